// The race's scenery at 1024x768 on the offscreen device, as a player sees
// it: in the fly-by before his start the forest stands beside the course,
// so the picture holds tree-green pixels; at the start, mid-course and at
// the finish the spectators show (their renderer draws some before the
// finish). The
// screenshots are saved as BMP files into the test's own data folder
// (kandrell2006/screenshots/sq0000N.bmp).
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/game_app.hpp"
#include "main/race/game.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int32_t kScreenSize1024 = 1;  // "res.sav": the second screen size

// Pixels whose green stands clearly above their red and blue.
int GreenPixels(const sBitmap& picture)
{
  int count = 0;
  for (int y = 0; y < picture.height; y++)
    for (int x = 0; x < picture.width; x++) {
      uint32_t p = reinterpret_cast<const uint32_t*>(picture.pixels + size_t(y) * size_t(picture.lineBytes))[x];
      int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
      count += g > r + 8 && g > b + 4;
    }
  return count;
}

// One more frame without steps, saved as screenshot `number` (its path
// given back); null when there is no picture.
sBitmap* SaveShot(int number, std::string& path)
{
  GameFrame(0);
  sBitmap* picture = sEng->Screenshot();
  char name[1024];
  if (!picture || !sScreenshotPath(number, name, sizeof name))
    return picture;
  path = name;
  EXPECT_TRUE(sSaveBitmap(picture, name));
  return picture;
}

TEST(FxShots, TheFlyByShowsTheForest)
{
  GameFolder game(TestTempDir("fx_shots"));
  sEngineScope engine(GameRunOptions(kScreenSize1024));
  StartGameApp();
  QuickRace race;
  Game* run = race.Start();
  ASSERT_NE(run, nullptr);
  // Two seconds into the fly-by.
  for (int i = 0; i < 20 && run->phase == RP_INTRO; i++)
    GameFrame(10);
  ASSERT_EQ(run->phase, RP_INTRO);
  std::string path;
  sBitmap* picture = SaveShot(0, path);
  ASSERT_NE(picture, nullptr);
  EXPECT_GT(GreenPixels(*picture), 2000) << path;
  picture->Release();
}

// The start, the middle of the course and the finish of a played race.
TEST(FxShots, TheStartTheForestAndTheFinish)
{
  GameFolder game(TestTempDir("fx_scenery_shots"));
  sEngineScope engine(GameRunOptions(kScreenSize1024));
  StartGameApp();
  QuickRace race;
  Game* run = race.Start();
  ASSERT_NE(run, nullptr);
  int taken = 0;
  auto shoot = [&](const char* name) {
    std::string path;
    sBitmap* picture = SaveShot(taken++, path);
    ASSERT_NE(picture, nullptr);
    std::printf("%s: %s, %d spectators drawn, the nearest %.1f away\n", name, path.c_str(),
                run->audience->Renderer().Queued(), run->audience->CrowdDistance());
    picture->Release();
  };
  for (int i = 0; i < 20 && run->phase == RP_INTRO; i++)
    GameFrame(10);
  ASSERT_EQ(run->phase, RP_INTRO);
  shoot("fly-by");
  // The chase view behind the skier.
  run->skierOption = 0;
  run->physics->optionFlag = 0;
  int finishMs = 0;
  const int gates = run->physics->gateCount;
  while (taken < 5 && sGameApp->CurrentState() == FS_RACE && race.frames < 30000) {
    race.Play(QuickRace::kRaceThisRun, 20);
    if (taken == 1 && run->phase == RP_RUNNING && run->msInPhase > 200) {
      shoot("start");
    } else if (taken == 2 && run->phase == RP_RUNNING && run->physics->nextGate >= gates / 2) {
      shoot("mid-course");
    } else if (taken == 3 && run->phase == RP_RUNNING && run->physics->nextGate >= gates - 1) {
      shoot("before the finish");
      EXPECT_GT(run->audience->Renderer().Queued(), 0) << "the crowd at the finish";
    } else if (taken == 4 && run->phase == RP_FINISH && (finishMs += 20) > 1500) {
      shoot("finish");
    }
  }
  EXPECT_EQ(taken, 5);
}

}  // namespace
