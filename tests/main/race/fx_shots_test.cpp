// The race's fly-by at 1024x768 on the offscreen device, as a player sees
// it before his start: the forest stands beside the course, so the picture
// holds tree-green pixels. The screenshot is saved as a BMP file into the
// test's own data folder (kandrell2006/screenshots/sq00000.bmp).
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/game_app.hpp"
#include "main/race/game.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <optional>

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
  GameFrame(0);
  sBitmap* picture = sEng->Screenshot();
  ASSERT_NE(picture, nullptr);
  char path[1024];
  ASSERT_TRUE(sScreenshotPath(0, path, sizeof path));
  EXPECT_TRUE(sSaveBitmap(picture, path));
  EXPECT_GT(GreenPixels(*picture), 2000) << path;
  picture->Release();
}

}  // namespace
