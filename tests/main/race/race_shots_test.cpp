// A generated downhill raced through the application's race state at
// 1024x768 on the real (offscreen) device, as a player sees it: screenshots
// at the start, in the middle and at the finish are saved as BMP files into
// the test's own data folder (kandrell2006/screenshots/sq0000N.bmp), and
// each is checked by its pixels: the terrain fills the lower part of the
// picture, and where the frame's race view projects the poles of the gates
// close ahead, the picture shows a pole's colour. A second case shows the
// 2D layer over the intro, the loading screen and the race.
#include "base/core/profiler.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/game_app.hpp"
#include "main/app/intro_sequence.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
  sBitmap* picture = nullptr;
};

class RaceShots : public testing::Test {
protected:
  void SetUp() override
  {
    // A folder for each case: ctest runs them side by side.
    game_.emplace(TestTempDir(std::string("race_shots_") +
                              testing::UnitTest::GetInstance()->current_test_info()->name()));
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
  void Frame(int ticks = 1)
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

// The share of the pixels of a rectangle that differ between two pictures
// of the same size.
double ChangedShare(const sBitmap& a, const sBitmap& b, int left, int top, int right, int bottom)
{
  int64_t changed = 0, all = 0;
  for (int y = top; y < bottom; y++)
    for (int x = left; x < right; x++, all++)
      changed += PixelAt(a, x, y) != PixelAt(b, x, y);
  return all ? double(changed) / double(all) : 0.0;
}

// The share of the nearly white pixels of a rectangle.
double WhiteShare(const sBitmap& picture, int left, int top, int right, int bottom)
{
  int64_t white = 0, all = 0;
  for (int y = top; y < bottom; y++)
    for (int x = left; x < right; x++, all++)
      white += Near(PixelAt(picture, x, y), 0xFFFFFF, 0x30);
  return all ? double(white) / double(all) : 0.0;
}

// The 2D layer as a player sees it, at 1024x768 on the real (offscreen)
// device: the intro halfway through its first fade-in, the loading screen
// before a race (bar, texts and the course's lines), a race frame with the
// race's debug overlay, the profiler's overlay and the usage bars, and the
// course's three best records in a table over the race. Each is saved as
// screenshot 10 to 13 (sq00010.bmp ...) and checked by what it adds to the
// picture under it.
TEST_F(RaceShots, TheTwoDimensionalLayerOverIntroLoadingAndRace)
{
  StartGameApp();
  auto save = [&](sBitmap* picture, int number) {
    char path[1024];
    ASSERT_TRUE(sScreenshotPath(number, path, sizeof path));
    ASSERT_TRUE(sSaveBitmap(picture, path));
  };
  sBitmap* pictures[6] = {};

  // The intro, halfway through the first picture's fade-in.
  IntroSequence* intro = sGameApp->GetIntro();
  for (int i = 0; i < 2000; i++) {
    Frame();
    if (sGameApp->CurrentState() == FS_INTRO && intro->State() == IntroSequence::kFadeIn &&
        (intro->OverlayColour() >> 24) <= 0x80)
      break;
  }
  ASSERT_EQ(sGameApp->CurrentState(), FS_INTRO);
  ASSERT_EQ(intro->State(), IntroSequence::kFadeIn);
  std::printf("intro: picture %d, overlay %08x\n", intro->ShownPicture(), intro->OverlayColour());
  pictures[0] = sEng->Screenshot();
  save(pictures[0], 10);

  // A race of one skier on the autopilot, waited for at its start.
  Game* game = race_.Start();
  ASSERT_NE(game, nullptr);
  Menu* menu = sGameApp->GetMenu();
  while (race_.frames < 3000 && !(game->phase == RP_RUNNING && game->msInPhase > 500))
    race_.Play(QuickRace::kRaceThisRun);
  ASSERT_EQ(game->phase, RP_RUNNING);

  // The loading screen as it stands before this race, the bar at 60 %:
  // the venue, the course's length and drop, the record and its holder.
  sGameApp->BeginLoading(10, "gfx/main/demo_controls_en_pch.raw");
  sGameApp->LoadingProgress(6);
  sGameApp->DrawLoading();
  pictures[1] = sEng->Screenshot();
  save(pictures[1], 11);
  sGameApp->EndLoading();
  sEng->ClearBackground();

  // The race with the overlays, its ticks and paints timed by the profiler
  // as the window times them, then the last frame again without them: the
  // game stands still between the two.
  game->overlay = 1;
  sGameApp->profilerDisplay = 1;
  for (int i = 0; i < 40; i++) {
    PerfBegin(PERF_ONTICK);
    for (int tick = 0; tick < 3; tick++) {
      gRunNow += 10;
      sGameApp->OnTick(gRunNow, 10);
    }
    PerfEnd(PERF_ONTICK);
    PerfBegin(PERF_ONPAINT);
    sGameApp->OnPaint();
    PerfEnd(PERF_ONPAINT);
    sPerformerFrameStep();
  }
  Frame(0);
  pictures[3] = sEng->Screenshot();
  save(pictures[3], 12);
  game->overlay = 0;
  sGameApp->profilerDisplay = 0;
  Frame(0);
  pictures[2] = sEng->Screenshot();

  // The course's three best records in the application's table, over the
  // race at (230, 150), 340 wide.
  const RaceSetup& race = menu->race;
  const TrackRecords& records = menu->data.records[1];
  sGameApp->paintOver = [&] { records.DrawTop3(*sGameApp->Table(), race.venue, race.discipline, 230, 150); };
  Frame(0);
  pictures[4] = sEng->Screenshot();
  save(pictures[4], 13);
  sGameApp->paintOver = nullptr;
  Frame(0);
  pictures[5] = sEng->Screenshot();

  for (sBitmap* picture : pictures) {
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);
  }
  // Virtual 800x600 to pixels.
  auto px = [](float x) { return int(x * float(kWidth) / 800.0f); };
  auto py = [](float y) { return int(y * float(kHeight) / 600.0f); };
  // The loading bar: 60 % in its colour, the rest in its faint track.
  int barY = int(float(kHeight) * 0.9088f), barLeft = int(float(kWidth) * 0.17578125f) + 2;
  int barRight = int(float(kWidth) * 0.8203125f) - 2, filledRight = barLeft + (barRight - barLeft) * 6 / 10;
  EXPECT_TRUE(Near(PixelAt(*pictures[1], barLeft + 4, barY), 0xEC7321, 8)) << std::hex << PixelAt(*pictures[1], barLeft + 4, barY);
  EXPECT_TRUE(Near(PixelAt(*pictures[1], filledRight - 8, barY), 0xEC7321, 8));
  EXPECT_FALSE(Near(PixelAt(*pictures[1], barRight - 8, barY), 0xEC7321, 40));
  // Its white texts: the course lines at the top, texts 191 and 192 above
  // the bar.
  EXPECT_GT(WhiteShare(*pictures[1], px(200), py(55), px(600), py(200)), 0.02);
  EXPECT_GT(WhiteShare(*pictures[1], px(200), py(465), px(600), py(530)), 0.02);
  // The overlays: the debug lines down the left, the profiler's and the
  // usage bars' marks; the rest of the race stays as it was.
  double overlay = ChangedShare(*pictures[3], *pictures[2], 0, 0, kWidth, kHeight);
  double lines = ChangedShare(*pictures[3], *pictures[2], 0, 0, px(400), py(300));
  std::printf("overlays change %.1f %% of the frame, %.1f %% of its top left quarter\n", 100 * overlay, 100 * lines);
  EXPECT_GT(lines, 0.05);
  EXPECT_LT(overlay, 0.6);
  // The table: its rectangle changes, most of the frame does not.
  double inside = ChangedShare(*pictures[4], *pictures[5], px(232), py(152), px(568), py(230));
  double outside = ChangedShare(*pictures[4], *pictures[5], 0, py(300), kWidth, kHeight);
  std::printf("the table changes %.1f %% of its rectangle, %.1f %% of the lower half\n", 100 * inside, 100 * outside);
  EXPECT_GT(inside, 0.8);
  EXPECT_LT(outside, 0.01);
  for (sBitmap* picture : pictures)
    picture->Release();
  EXPECT_TRUE(fs::exists(game_->folder + "/kandrell2006/screenshots/sq00013.bmp"));
}

}  // namespace
