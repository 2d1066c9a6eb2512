// A generated downhill raced through the application's race state at
// 1024x768 on the real (offscreen) device, as a player sees it: screenshots
// at the start, in the middle and at the finish are saved as BMP files into
// the test's own data folder (kandrell2006/screenshots/sq0000N.bmp), and
// each is checked by its pixels: the terrain fills the lower part of the
// picture, and where the frame's race view projects the poles of the gates
// close ahead, the picture shows a pole's colour. The same mid-course frame
// with and without the post-processing shows what the passes do. A third
// case shows the 2D layer over the intro, the loading screen and the race.
#include "base/core/profiler.hpp"
#include "base/draw/render_target_compositor.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/game_app.hpp"
#include "main/app/intro_sequence.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/race_effect.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// A frame as the window showed it: 0xRRGGBB pixels, row by row.
struct Shot {
  const char* name = "";
  sViewport view;  // the race view the frame was drawn with
  sFVector skier;  // the skier's position then
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
};

class RaceShots : public testing::Test {
protected:
  void SetUp() override { Open(""); }
  void TearDown() override
  {
    engine_.reset();
    game_.reset();
  }
  // A folder for the case (ctest runs them side by side), with `suffix` for
  // a further one of the same case, and the engine on it.
  void Open(const std::string& suffix)
  {
    game_.emplace(TestTempDir(std::string("race_shots_") +
                              testing::UnitTest::GetInstance()->current_test_info()->name() + suffix));
    engine_.emplace(GameRunOptions(kScreenSize1024));
  }
  // The application started at the race shots' size.
  void StartApp()
  {
    StartGameApp();
    ASSERT_EQ(sPlatform.clientWidth, kWidth);
    ASSERT_EQ(sPlatform.clientHeight, kHeight);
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
    shot.skier = sGameApp->GetGame()->physics->bodyPosition;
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
    // The glow is judged on the scene: the HUD, drawn over it unblurred
    // after the passes, stays out of the picture.
    game->cockpit->visible = 0;
    while (sGameApp->CurrentState() == FS_RACE && race_.frames < 60000) {
      race_.Play(QuickRace::kRaceThisRun, 10);
      if (game->phase == RP_RUNNING && game->physics->nextGate >= game->physics->gateCount / 2) {
        TakeShot(number, name);
        return true;
      }
    }
    return false;
  }

  // The application and a race in the chase view behind the skier: the
  // skier option (the view from his eyes, as the player's key switches it)
  // off; null when the race did not start.
  Game* StartChaseRace()
  {
    StartGameApp();
    Game* game = race_.Start();
    if (game) {
      game->skierOption = 0;
      game->physics->optionFlag = 0;
    }
    return game;
  }

  // Plays the race until `ms` into the phase; false when it did not get
  // there.
  bool PlayUntil(const Game& game, int phase, int ms)
  {
    while (sGameApp->CurrentState() == FS_RACE && race_.frames < 20000 &&
           !(game.phase == phase && game.msInPhase > ms))
      race_.Play(QuickRace::kRaceThisRun, 10);
    return game.phase == phase;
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

// The transform of a shot's race view to pixels of its picture (square
// pixels, as the device draws them).
sTransformSet ShotTransform(const Shot& shot)
{
  const float pixels[4] = {0.0f, 0.0f, float(kWidth), float(kHeight)};
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(shot.view, pixels);
  sMatrix33 identity;
  identity.Identity();
  transform.SetObject(identity, sFVector{0, 0, 0});
  transform.UpdateModelView();
  return transform;
}

struct PoleSpot {
  int x, y;
  uint32_t colour;  // the pole's
};

// The poles of the gates ahead within `reach`, where the frame's race view
// puts them in the picture.
std::vector<PoleSpot> PolesInView(const Shot& shot, const Game& game, float reach)
{
  const SkierPhysics& physics = *game.physics;
  const Course& course = *game.course;
  const sTransformSet transform = ShotTransform(shot);
  // The skier stands in front of the poles behind it: those within its
  // outline on the picture are not looked for.
  sFVector body = shot.skier, onScreen;
  body.y += 0.7f;
  bool skierInView = transform.Project(body, onScreen);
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
      if (skierInView && std::fabs(screen.x - onScreen.x) < 120.0f && std::fabs(screen.y - onScreen.y) < 200.0f)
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
  StartApp();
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

// The start house in the Ready phase, with the crew beside the gate: the
// venue's sky dome and mountains fill the top of the picture, not the
// view's clear colour.
TEST_F(RaceShots, TheReadyPhaseShowsTheStartHouseUnderTheSky)
{
  StartApp();
  Game* game = race_.Start();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(PlayUntil(*game, RP_READY, 300));
  TakeShot(0, "ready");
  EXPECT_GT(FilledShare(shots_[0], 0, 40, game->level->viewColour), 0.99);
}

// A race in dense fog (F 85) below freezing, half a second into the run:
// the sky and the far mountains take the fog's colour.
TEST_F(RaceShots, DenseFogTakesTheFarVenue)
{
  StartApp();
  Game* game = race_.Start(0, [](RaceSetup& setup) {
    setup.conditions.values[0] = 85.0f;
    setup.conditions.values[1] = -8.0f;
  });
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(PlayUntil(*game, RP_RUNNING, 500));
  TakeShot(0, "fog");
  const uint32_t fog = game->effect->fog.colour & 0xFFFFFF;
  EXPECT_TRUE(Near(shots_[0].At(kWidth / 2, 4), fog, 12)) << std::hex << shots_[0].At(kWidth / 2, 4);
}

// A race in rain (F 70, 4 degrees), three seconds into the run: the effect
// takes the weather for rain, the skis have left their tracks, and the
// picture is saved to be looked at.
TEST_F(RaceShots, RainFallsInAMildRace)
{
  StartApp();
  Game* game = race_.Start(0, [](RaceSetup& setup) {
    setup.conditions.values[0] = 70.0f;
    setup.conditions.values[1] = 4.0f;
  });
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(PlayUntil(*game, RP_RUNNING, 3000));
  TakeShot(0, "rain");
  EXPECT_TRUE(game->effect->weather.Counts().rain);
  EXPECT_EQ(game->effect->weather.Counts().precipitation, 3072);
  EXPECT_GT(game->effect->tracks.Count(), 10);
}

// The same mid-course frame of the same run with post-processing option 2
// and option 1 (screenshot 0 of the case's folder and screenshot 1 of its
// folder "..._plain"), both without lightmaps, so that the passes are all
// that differs: the scene is there in both; option 2 lays the scene over
// its blurred glow.
TEST_F(RaceShots, PostProcessingGlowsOverTheSameMidCourseFrame)
{
  const int options[2] = {2, 1};
  for (int i = 0; i < 2; i++) {
    if (i > 0) {
      TearDown();
      Open("_plain");
      race_ = QuickRace{[this](int ticks) { Frame(ticks); }};
    }
    StartApp();
    ASSERT_TRUE(ShootTheMiddle(options[i], i, i == 0 ? "option 2" : "option 1"));
    ExpectTheMountainAndTheGates(shots_[i], *race_.game);
    if (race_.game->compositor) {
      EXPECT_EQ(race_.game->compositor->BlitCount(), 16) << "highlight, grey, three blurs of four, copy, scene";
    }
  }
  std::printf("bright level %d and %d, dark range %d and %d\n", BrightLevel(shots_[0]), BrightLevel(shots_[1]),
              DarkRange(shots_[0]), DarkRange(shots_[1]));
  // The bright parts come out brighter, or white where the snow is near
  // white already.
  EXPECT_GE(BrightLevel(shots_[0]), std::min(255, BrightLevel(shots_[1]) + 8));
  // The dark things in the bright snow take the glow's soft light: their
  // hard edges against the snow soften.
  EXPECT_GT(DarkRange(shots_[1]), 60);
  EXPECT_LT(DarkRange(shots_[0]), DarkRange(shots_[1]) * 90 / 100);
}

// The records of the race effect's spray that the frame's race view puts
// inside the picture.
int SprayInView(const Shot& shot, const Game& game)
{
  const sTransformSet transform = ShotTransform(shot);
  int inside = 0;
  for (int i = 0; i < SnowSpray::kPool; i++) {
    const SprayRecord& r = game.effect->spray.Records()[i];
    sFVector screen;
    inside += r.life >= 0 && transform.Project(r.position, screen) && screen.x >= 0 && screen.y >= 0 &&
              screen.x < float(kWidth) && screen.y < float(kHeight);
  }
  return inside;
}

// The chase view while the skier carves, the snow thrown up at his skis
// (screenshot 0), and the skier crashed after a pole hit, the snow thrown
// up from his body (screenshot 1). The chase camera behind the skier sees
// the spray trail behind his skis; the crash's cloud stands in its view.
TEST_F(RaceShots, SnowSprayWhileCarvingAndInACrash)
{
  Game* game = StartChaseRace();
  ASSERT_NE(game, nullptr);
  SkierPhysics& physics = *game->physics;
  auto carving = [&] {
    return game->phase == RP_RUNNING && game->msInPhase > 1500 && physics.speed * 360.0f > 40.0f &&
           game->effect->spray.Live() > 40;
  };
  while (sGameApp->CurrentState() == FS_RACE && race_.frames < 60000 && !carving())
    race_.Play(QuickRace::kRaceThisRun, 2);
  ASSERT_TRUE(carving());
  TakeShot(0, "carving");
  int carved = SprayInView(shots_[0], *game);
  // A pole hit crashes a downhill skier one time in four.
  for (int i = 0; i < 200 && !physics.crashed; i++) {
    physics.race->poleHit = 1;
    race_.Play(QuickRace::kRaceThisRun, 1);
  }
  ASSERT_TRUE(physics.crashed);
  for (int i = 0; i < 40; i++)
    race_.Play(QuickRace::kRaceThisRun, 2);
  TakeShot(1, "crash");
  int crashed = SprayInView(shots_[1], *game);
  std::printf("spray records in view: %d carving, %d crashed\n", carved, crashed);
  EXPECT_GT(carved, 10);
  EXPECT_GT(crashed, 10);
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

// The mean of the darkest channel over a rectangle of a shot.
double MeanLevel(const Shot& shot, int left, int top, int right, int bottom)
{
  int64_t sum = 0, all = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, kHeight); y++)
    for (int x = std::max(left, 0); x < std::min(right, kWidth); x++, all++)
      sum += Darkest(shot.At(x, y));
  return all ? double(sum) / double(all) : 255.0;
}

// Mid-run in the chase view behind the skier (screenshot 0), then the same
// frame without the shadow the sun casts of him and without the course
// objects: the cast shadow darkens the snow around the spot under him, and
// the course objects ahead (nets, boards, camera stands) show.
TEST_F(RaceShots, MidRunTheSkiersShadowAndTheCourseObjectsShow)
{
  Game* game = StartChaseRace();
  ASSERT_NE(game, nullptr);
  SkierPhysics& physics = *game->physics;
  while (sGameApp->CurrentState() == FS_RACE && race_.frames < 60000 &&
         !(game->phase == RP_RUNNING && game->msInPhase > 6000))
    race_.Play(QuickRace::kRaceThisRun, 5);
  ASSERT_EQ(game->phase, RP_RUNNING);
  Effect& effect = *game->effect;
  ASSERT_TRUE(effect.shadowPass.Ready());
  ASSERT_FALSE(effect.courseObjects.objects.empty());
  TakeShot(0, "mid-run");
  const Shot& full = shots_[0];
  effect.shadowPass.Exit();
  TakeShot(1, "without the cast shadow");
  effect.objectPainter.Exit();
  TakeShot(2, "without the course objects");

  // Around the spot under the skis, where the cast shadow lies.
  sFVector skis = physics.SkiMidpoint(false);
  skis.y = game->level->HeightAt(skis);
  sFVector spot;
  ASSERT_TRUE(ShotTransform(full).Project(skis, spot));
  const int x = int(spot.x), y = int(spot.y);
  const double with = MeanLevel(full, x - 60, y - 40, x + 60, y + 40);
  const double without = MeanLevel(shots_[1], x - 60, y - 40, x + 60, y + 40);
  double objects = 0;
  for (size_t i = 0; i < full.pixels.size(); i++)
    objects += full.pixels[i] != shots_[2].pixels[i] && shots_[1].pixels[i] != shots_[2].pixels[i];
  objects /= double(full.pixels.size());
  std::printf("snow around the skis: %.1f with the cast shadow, %.1f without; course objects change %.2f %%\n", with,
              without, 100 * objects);
  EXPECT_LT(with, without - 2.0);
  EXPECT_GT(objects, 0.001);
}

}  // namespace
