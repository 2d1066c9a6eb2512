// A generated downhill raced through the application's race state at
// 1024x768 on the real (offscreen) device, as a player sees it: screenshots
// at the start, in the middle and at the finish are saved as BMP files into
// the test's own data folder (kandrell2006/screenshots/sq0000N.bmp), and
// each is checked by its pixels: the terrain fills the lower part of the
// picture, and where the frame's race view projects the poles of the gates
// close ahead, the picture shows a pole's colour. The same mid-course frame
// with and without the post-processing shows what the passes do.
#include "base/draw/render_target_compositor.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/game_app.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024, kHeight = 768;
constexpr int32_t kScreenSize1024 = 1;  // "res.sav": the second screen size
constexpr uint32_t kPoleRed = 0xE02020, kPoleBlue = 0x2040E0;
// Poles further than this are too thin to cover a pixel for sure.
constexpr float kPoleCheckDistance = 60.0f;

bool Near(uint32_t a, uint32_t b, int tolerance)
{
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// A frame as the window showed it: 0xRRGGBB pixels, row by row.
struct Shot {
  const char* name = "";
  sViewport view;  // the race view the frame was drawn with
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
};

class RaceShots : public testing::Test {
protected:
  void TearDown() override { Close(); }
  // A game folder of its own and the engine on it, the application started.
  void Open(const std::string& name)
  {
    game_.emplace(TestTempDir(name));
    engine_.emplace(GameRunOptions(kScreenSize1024));
    StartGameApp();
    ASSERT_EQ(sPlatform.clientWidth, kWidth);
    ASSERT_EQ(sPlatform.clientHeight, kHeight);
  }
  void Close()
  {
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
    sBitmap* picture = sEng->Screenshot();
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);
    shot.pixels.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++)
        shot.pixels[size_t(y) * kWidth + size_t(x)] =
            reinterpret_cast<const uint32_t*>(picture->pixels + size_t(y) * size_t(picture->lineBytes))[x] & 0xFFFFFF;
    char path[1024];
    bool saved = sScreenshotPath(number, path, sizeof path) && sSaveBitmap(picture, path);
    picture->Release();
    ASSERT_TRUE(saved);
  }
  // A race with the post-processing option, the picture at the middle gate
  // as screenshot `number`; false when the race did not get there.
  bool ShootTheMiddle(int option, int number, const char* name)
  {
    Game* game = race_.Start(0, [option](RaceSetup& setup) { setup.detail[RaceSetup::kPostFxWord].i = option; });
    if (!game || (game->compositor != nullptr) != (option == 2))
      return false;
    while (sGameApp->CurrentState() == FS_RACE && race_.frames < 60000) {
      race_.Play(QuickRace::kRaceThisRun, 10);
      if (game->phase == RP_RUNNING && game->physics->nextGate >= game->physics->gateCount / 2) {
        TakeShot(number, name);
        return true;
      }
    }
    return false;
  }

  std::optional<GameFolder> game_;
  std::optional<sEngineScope> engine_;
  QuickRace race_{[this](int ticks) { Frame(ticks); }};
  sViewport frameView_;
  Shot shots_[3];
};

// The share of the pixels of rows `top` to `bottom` (not included) that
// differ from the clear colour.
double FilledShare(const Shot& shot, int top, int bottom, uint32_t clear)
{
  int64_t filled = 0, all = 0;
  for (int y = top; y < bottom; y++)
    for (int x = 0; x < kWidth; x++, all++)
      filled += shot.At(x, y) != (clear & 0xFFFFFF);
  return double(filled) / double(all);
}

// The darkest channel of a pixel.
int Darkest(uint32_t colour)
{
  return std::min({int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)});
}

struct PoleSpot {
  int x, y;
  uint32_t colour;  // the pole's
};

// The poles of the gates ahead within `reach`, where the frame's race view
// puts them in the picture (square pixels, as the device draws them).
std::vector<PoleSpot> PolesInView(const Shot& shot, const Game& game, float reach)
{
  const SkierPhysics& physics = *game.physics;
  const Course& course = *game.course;
  const float pixels[4] = {0.0f, 0.0f, float(kWidth), float(kHeight)};
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(shot.view, pixels);
  sMatrix33 identity;
  identity.Identity();
  transform.SetObject(identity, sFVector{0, 0, 0});
  transform.UpdateModelView();
  std::vector<PoleSpot> spots;
  for (int gate = 0; gate < physics.gateCount; gate++) {
    const CourseNode& node = course.nodes[physics.gates[gate].index];
    for (int point : {node.poleA, node.poleB}) {
      sFVector pole = course.points[point].position;
      pole.y += 0.9f;
      sFVector to;
      to.SetSub(pole, shot.view.position);
      sFVector screen;
      if (std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z) > reach || !transform.Project(pole, screen))
        continue;
      int x = int(std::floor(screen.x)), y = int(std::floor(screen.y));
      if (x >= 16 && y >= 4 && x < kWidth - 16 && y < kHeight - 4)
        spots.push_back({x, y, course.points[point].poleKind == 2 ? kPoleBlue : kPoleRed});
    }
  }
  return spots;
}

// The scene of a race frame: the terrain fills the lower part of the
// picture, and where the frame's race view projects the poles of the gates
// close ahead, the picture shows a pole's colour.
void ExpectTheMountainAndTheGates(const Shot& shot, const Game& game)
{
  SCOPED_TRACE(shot.name);
  // The finish camera that looks from 0.3 m above the snow at a skier
  // closer than 200 m has a view about 150 degrees wide (zoom 0.2): its
  // near plane cuts the snow under it, and the bottom quarter shows the sky.
  int bottom = shot.view.zoomY < 0.5f ? kHeight * 3 / 4 : kHeight;
  EXPECT_GT(FilledShare(shot, kHeight * 2 / 3, bottom, shot.view.clearColour), 0.97);

  std::vector<PoleSpot> spots = PolesInView(shot, game, kPoleCheckDistance);
  int shown = 0;
  for (const PoleSpot& spot : spots) {
    bool found = false;
    for (int dy = -3; dy <= 3 && !found; dy++)
      for (int dx = -3; dx <= 3 && !found; dx++)
        found = Near(shot.At(spot.x + dx, spot.y + dy), spot.colour, 40);
    shown += found;
  }
  std::printf("%s: %d poles within %.0f m in view, %d show their colour\n", shot.name, int(spots.size()),
              double(kPoleCheckDistance), shown);
  // A pole may stand behind a bump of the snow or the skier: most of them
  // show.
  if (!spots.empty()) {
    EXPECT_GE(shown * 2, int(spots.size()));
  }
}

// How far the darkest thing of the picture (a pole's core) lies below the
// snow: the median of the darkest channel over the lower half less its
// least value over the picture.
int DarkRange(const Shot& shot)
{
  std::vector<int> snow;
  int least = 255;
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      int level = Darkest(shot.At(x, y));
      least = std::min(least, level);
      if (y >= kHeight / 2)
        snow.push_back(level);
    }
  auto middle = snow.begin() + std::ptrdiff_t(snow.size() / 2);
  std::nth_element(snow.begin(), middle, snow.end());
  return *middle - least;
}

// The brightness of the bright parts: the 98th percentile of the
// brightest channel.
int BrightLevel(const Shot& shot)
{
  std::vector<int> levels;
  levels.reserve(shot.pixels.size());
  for (uint32_t colour : shot.pixels)
    levels.push_back(std::max({int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)}));
  auto at = levels.begin() + std::ptrdiff_t(levels.size() * 98 / 100);
  std::nth_element(levels.begin(), at, levels.end());
  return *at;
}

TEST_F(RaceShots, StartMiddleAndFinishShowTheMountainAndTheGates)
{
  Open("race_shots");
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
  for (const Shot& shot : shots_)
    ExpectTheMountainAndTheGates(shot, *game);
  EXPECT_TRUE(fs::exists(game_->folder + "/kandrell2006/screenshots/sq00002.bmp"));
}

// The same mid-course frame of the same run with post-processing option 2
// and option 0 (screenshots 0 and 1 of the folder "race_shots_postfx"):
// the scene is there in both; option 2 lays the scene over its blurred glow.
TEST_F(RaceShots, PostProcessingGlowsOverTheSameMidCourseFrame)
{
  const int options[2] = {2, 0};
  for (int i = 0; i < 2; i++) {
    Open(i == 0 ? "race_shots_postfx" : "race_shots_plain");
    ASSERT_TRUE(ShootTheMiddle(options[i], i, i == 0 ? "option 2" : "option 0"));
    ExpectTheMountainAndTheGates(shots_[i], *race_.game);
    if (race_.game->compositor) {
      EXPECT_EQ(race_.game->compositor->BlitCount(), 16) << "highlight, grey, three blurs of four, copy, scene";
    }
    Close();
    race_ = QuickRace{[this](int ticks) { Frame(ticks); }};
  }
  std::printf("bright level %d and %d, dark range %d and %d\n", BrightLevel(shots_[0]), BrightLevel(shots_[1]),
              DarkRange(shots_[0]), DarkRange(shots_[1]));
  // The bright parts come out brighter.
  EXPECT_GT(BrightLevel(shots_[0]), BrightLevel(shots_[1]) + 8);
  // The dark things in the bright snow take the glow's soft light: their
  // hard edges against the snow soften.
  EXPECT_GT(DarkRange(shots_[1]), 60);
  EXPECT_LT(DarkRange(shots_[0]), DarkRange(shots_[1]) * 85 / 100);
}

}  // namespace
