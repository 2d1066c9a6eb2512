// The skier as a player sees it: a generated downhill raced through the
// application's race state at 1024x768 on the real (offscreen) device,
// with screenshots saved into the test's own data folder: the skier in the
// chase view at the start, carving mid-course, in a fall (after pole hits
// forced as the course tracker reports them), and the nearest pole bent
// after a touch (forced on the tracker). Each picture shows the skier's
// suit where its spine bone projects.
#include "base/draw/bone_painter.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/game_app.hpp"
#include "main/race/game.hpp"
#include "main/race/game_effect.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int32_t kScreenSize1024 = 1;
constexpr uint32_t kSpine = 0xF110;

class SkierShots : public testing::Test {
protected:
  void SetUp() override
  {
    game_.emplace(TestTempDir("skier_shots"));
    engine_.emplace(GameRunOptions(kScreenSize1024));
  }
  void TearDown() override
  {
    engine_.reset();
    game_.reset();
  }
  void Frame(int ticks)
  {
    frameView_.Copy(sRaceView);
    GameFrame(ticks);
  }
  // A world point in pixels of the last frame's view; false behind it.
  bool Project(const sFVector& point, sFVector& screen) const
  {
    const float pixels[4] = {0.0f, 0.0f, float(kWidth), float(kHeight)};
    sTransformSet transform;
    transform.Init();
    transform.SetFromViewport(frameView_, pixels);
    sMatrix33 identity;
    identity.Identity();
    transform.SetObject(identity, sFVector{0, 0, 0});
    transform.UpdateModelView();
    return transform.Project(point, screen);
  }
  // The nearest pole in the picture, clear of the skier in the middle.
  bool NearestPoleInSight(const GameEffect& tracker) const
  {
    const sDistanceRecord& nearest = tracker.points[0];
    sFVector screen;
    return nearest.key < 12.0f && Project(sFVector{nearest.x, nearest.y, nearest.z}, screen) &&
           std::fabs(screen.x - float(kWidth / 2)) > 120.0f && screen.x > 40.0f && screen.x < float(kWidth - 40);
  }
  // Saves the last frame as screenshot `number` and checks that the
  // skier's suit covers the pixels round its chest bone.
  void TakeShot(Game& game, int number, const char* name)
  {
    Frame(0);
    sBitmap* picture = sEng->Screenshot();
    char path[1024];
    ASSERT_TRUE(sScreenshotPath(number, path, sizeof path));
    ASSERT_TRUE(sSaveBitmap(picture, path));
    const SkierPhysics& physics = *game.physics;
    sFMatrix bone;
    physics.model->GetBoneMatrix(physics.model->FindBone(kSpine), bone);
    // A little above the spine bone: the suit's back.
    bone.m[3][1] += 0.1f;
    sFVector chest = physics.bodyPosition;
    const sMatrix33& f = physics.bodyFrame;
    for (int k = 0; k < 3; k++)
      (&chest.x)[k] += bone.m[3][0] * f.m[2][k] + bone.m[3][1] * f.m[1][k] + bone.m[3][2] * f.m[0][k];
    sFVector screen;
    ASSERT_TRUE(Project(chest, screen)) << name;
    int x = int(std::floor(screen.x)), y = int(std::floor(screen.y)), suit = 0;
    // A square of 49 pixels a side: in the crash the snow dust lies over
    // parts of the back.
    for (int dy = -24; dy <= 24; dy++)
      for (int dx = -24; dx <= 24; dx++) {
        int px = std::clamp(x + dx, 0, kWidth - 1), py = std::clamp(y + dy, 0, kHeight - 1);
        uint32_t c = reinterpret_cast<const uint32_t*>(picture->pixels + size_t(py) * size_t(picture->lineBytes))[px];
        int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        suit += r > g + 25 && r > b + 25;
      }
    std::printf("%s: the skier's back at %d, %d; %d of 2401 pixels round it show the red suit; light at the skier %d\n",
                name, x, y, suit, game.gameEffect->LightAtSkier());
    EXPECT_GT(suit, 40) << name;
    picture->Release();
  }

  std::optional<GameFolder> game_;
  std::optional<sEngineScope> engine_;
  QuickRace race_{[this](int ticks) { Frame(ticks); }};
  sViewport frameView_;
};

TEST_F(SkierShots, TheSkierAtTheStartCarvingInACrashAndABentPole)
{
  StartGameApp();
  Game* game = race_.Start();
  ASSERT_NE(game, nullptr);
  // The chase view behind the skier, not the view from the skier's head.
  game->skierOption = 0;
  game->physics->optionFlag = 0;
  int taken = 0;
  while (taken < 4 && sGameApp->CurrentState() == FS_RACE && race_.frames < 60000) {
    race_.Play(QuickRace::kRaceThisRun, 10);
    SkierPhysics& physics = *game->physics;
    if (taken == 0 && game->phase == RP_RUNNING && game->msInPhase > 300) {
      TakeShot(*game, taken++, "start");
    } else if (taken == 1 && game->phase == RP_RUNNING && physics.nextGate >= 4) {
      TakeShot(*game, taken++, "carving");
    } else if (taken == 2 && game->phase == RP_RUNNING && NearestPoleInSight(*game->gameEffect)) {
      // The nearest pole, ahead beside the skier, as touched 160 ms ago.
      GameEffect& tracker = *game->gameEffect;
      TrackerPointState& state = tracker.states[tracker.points[0].user];
      state.touched = 1;
      state.animationStart = 0;
      state.animationTime = 160;
      TakeShot(*game, taken++, "pole");
    } else if (taken == 3 && !physics.crashed && game->phase == RP_RUNNING) {
      // A pole hit that makes the skier fall, as the course tracker reports
      // one, until the fall comes.
      game->physicsRace.poleHit = 1;
    } else if (taken == 3 && physics.crashed && physics.crashTime > 600) {
      TakeShot(*game, taken++, "crash");
    }
  }
  EXPECT_EQ(taken, 4);
}

}  // namespace
