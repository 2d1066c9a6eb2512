// A generated downhill raced through the application's race state at
// 1024x768 on the real (offscreen) device, as a player sees it: screenshots
// at the start, in the middle and at the finish are saved as BMP files into
// the test's own data folder (kandrell2006/screenshots/sq0000N.bmp), and
// each is checked by its pixels: the terrain fills the lower part of the
// picture, and where the frame's race view projects the poles of the gates
// close ahead, the picture shows a pole's colour.
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/game_app.hpp"
#include "main/race/game.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024, kHeight = 768;
constexpr int32_t kScreenSize1024 = 1;  // "res.sav": the second screen size
constexpr uint32_t kPoleRed = 0xE02020, kPoleBlue = 0x2040E0;
// Poles further than this are too thin to cover a pixel for sure.
constexpr float kPoleCheckDistance = 60.0f;

uint32_t PixelAt(const sBitmap& picture, int x, int y)
{
  return reinterpret_cast<const uint32_t*>(picture.pixels + size_t(y) * size_t(picture.lineBytes))[x] & 0xFFFFFF;
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

struct Shot {
  const char* name;
  sViewport view;  // the race view the frame was drawn with
  sFVector skier;  // the skier's position then
  sBitmap* picture = nullptr;
};

class RaceShots : public testing::Test {
protected:
  void SetUp() override
  {
    game_.emplace(TestTempDir("race_shots"));
    engine_.emplace(GameRunOptions(kScreenSize1024));
  }
  void TearDown() override
  {
    for (Shot& shot : shots_)
      if (shot.picture)
        shot.picture->Release();
    engine_.reset();
    game_.reset();
  }
  // `ticks` steps of 10 ms and one paint; the race view the paint opens is
  // kept.
  void Frame(int ticks)
  {
    frameView_.Copy(sRaceView);
    GameFrame(ticks);
  }
  // The window's picture of the last frame, saved as screenshot `number`.
  void TakeShot(int number, const char* name)
  {
    Frame(0);
    Shot& shot = shots_[number];
    shot.name = name;
    shot.view.Copy(frameView_);
    shot.skier = sGameApp->GetGame()->physics->bodyPosition;
    shot.picture = sEng->Screenshot();
    char path[1024];
    ASSERT_TRUE(sScreenshotPath(number, path, sizeof path));
    ASSERT_TRUE(sSaveBitmap(shot.picture, path));
  }

  std::optional<GameFolder> game_;
  std::optional<sEngineScope> engine_;
  QuickRace race_{[this](int ticks) { Frame(ticks); }};
  sViewport frameView_;
  Shot shots_[3];
};

// The share of the pixels of rows `top` to `bottom` (not included) that
// differ from the clear colour.
double FilledShare(const sBitmap& picture, int top, int bottom, uint32_t clear)
{
  int64_t filled = 0, all = 0;
  for (int y = top; y < bottom; y++)
    for (int x = 0; x < picture.width; x++, all++)
      filled += PixelAt(picture, x, y) != (clear & 0xFFFFFF);
  return double(filled) / double(all);
}

TEST_F(RaceShots, StartMiddleAndFinishShowTheMountainAndTheGates)
{
  StartGameApp();
  ASSERT_EQ(sPlatform.clientWidth, kWidth);
  ASSERT_EQ(sPlatform.clientHeight, kHeight);
  Game* game = race_.Start();
  ASSERT_NE(game, nullptr);

  int taken = 0;
  while (taken < 3 && sGameApp->CurrentState() == FS_RACE && race_.frames < 60000) {
    // The race drawn at full size on the software device is slow: the run
    // paints every tenth tick.
    race_.Play(QuickRace::kRaceThisRun, 10);
    const SkierPhysics& physics = *game->physics;
    // The start: half a second into the run; the middle: at the middle
    // gate; the finish: a second after crossing the line.
    if (taken == 0 && game->phase == RP_RUNNING && game->msInPhase > 500)
      TakeShot(taken++, "start");
    else if (taken == 1 && game->phase == RP_RUNNING && physics.nextGate >= physics.gateCount / 2)
      TakeShot(taken++, "middle");
    else if (taken == 2 && game->phase == RP_FINISH && game->msInPhase > 1000)
      TakeShot(taken++, "finish");
  }
  ASSERT_EQ(taken, 3);

  const SkierPhysics& physics = *game->physics;
  const Course& course = *game->course;
  for (Shot& shot : shots_) {
    SCOPED_TRACE(shot.name);
    const sBitmap& picture = *shot.picture;
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    // The mountain fills the lower part of the picture. The finish camera
    // that looks from 0.3 m above the snow at a skier closer than 200 m
    // has a view about 150 degrees wide (zoom 0.2): its near plane cuts the
    // snow under it, and the bottom quarter shows the sky.
    int bottom = shot.view.zoomY < 0.5f ? kHeight * 3 / 4 : kHeight;
    EXPECT_GT(FilledShare(picture, kHeight * 2 / 3, bottom, shot.view.clearColour), 0.97);

    // The poles of the gates ahead within reach, where the view puts them.
    // In pixels of the picture: square pixels, as the device draws them.
    const float pixels[4] = {0.0f, 0.0f, float(kWidth), float(kHeight)};
    sTransformSet transform;
    transform.Init();
    transform.SetFromViewport(shot.view, pixels);
    sMatrix33 identity;
    identity.Identity();
    transform.SetObject(identity, sFVector{0, 0, 0});
    transform.UpdateModelView();
    // The skier stands in front of the poles behind it: those within its
    // outline on the picture are not looked for.
    sFVector body = shot.skier, onScreen;
    body.y += 0.7f;
    bool skierInView = transform.Project(body, onScreen);
    int candidates = 0, shown = 0;
    for (int gate = 0; gate < physics.gateCount; gate++) {
      const CourseNode& node = course.nodes[physics.gates[gate].index];
      for (int point : {node.poleA, node.poleB}) {
        sFVector pole = course.points[point].position;
        pole.y += 0.9f;
        sFVector to;
        to.SetSub(pole, shot.view.position);
        sFVector screen;
        if (std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z) > kPoleCheckDistance ||
            !transform.Project(pole, screen))
          continue;
        int x = int(std::floor(screen.x)), y = int(std::floor(screen.y));
        if (x < 4 || y < 4 || x >= kWidth - 4 || y >= kHeight - 4)
          continue;
        if (skierInView && std::fabs(screen.x - onScreen.x) < 120.0f && std::fabs(screen.y - onScreen.y) < 200.0f)
          continue;
        candidates++;
        uint32_t colour = course.points[point].poleKind == 2 ? kPoleBlue : kPoleRed;
        bool found = false;
        for (int dy = -3; dy <= 3 && !found; dy++)
          for (int dx = -3; dx <= 3 && !found; dx++)
            found = Near(PixelAt(picture, x + dx, y + dy), colour, 40);
        shown += found;
      }
    }
    std::printf("%s: %dx%d, %d poles within %.0f m in view, %d show their colour\n", shot.name, picture.width,
                picture.height, candidates, double(kPoleCheckDistance), shown);
    // A pole may stand behind a bump of the snow or the skier: most of them
    // show.
    if (candidates > 0) {
      EXPECT_GE(shown * 2, candidates);
    }
  }
  EXPECT_TRUE(fs::exists(game_->folder + "/kandrell2006/screenshots/sq00002.bmp"));
}

}  // namespace
