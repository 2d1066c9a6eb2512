// A generated race through the application at 1024x768 on the offscreen
// device, as a player sees the HUD: at the racer panel, the start meter in
// the countdown, the first split, with the pause box open, at the finish,
// in the pass results and the final results. Each frame's texts are read
// from the print queue before the application flushes it, checked for what
// the phase shows and roughly where; the pictures are saved as BMP
// screenshots (into KANDRELL_SHOT_DIR too when it is set) and checked for
// a panel box and the pause box's rows by their pixels.
#include "base/core/strings.hpp"
#include "base/draw/font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/race_event.hpp"
#include "main/app/game_app.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "main/show/cockpit.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int32_t kScreenSize1024 = 1;
constexpr float kScale = kWidth / 800.0f;

struct ShapeCorner {
  float x, y;
  uint32_t colour;
};

struct PrintedText {
  std::string text;
  float x, y;
};

std::string Narrow(const char16_t* text)
{
  std::string out;
  for (; *text; text++)
    out += char(*text);
  return out;
}

uint32_t PixelAt(const sBitmap& picture, float virtualX, float virtualY)
{
  int x = int(virtualX * kScale), y = int(virtualY * kScale);
  return reinterpret_cast<const uint32_t*>(picture.pixels + size_t(y) * size_t(picture.lineBytes))[x] & 0xFFFFFF;
}

class CockpitRace : public testing::Test {
protected:
  void SetUp() override
  {
    folder_.emplace(TestTempDir("cockpit_race"));
    engine_.emplace(GameRunOptions(kScreenSize1024));
    sGameApp->paintOver = [this] { Record(); };
  }
  void TearDown() override
  {
    sGameApp->paintOver = nullptr;
    for (sBitmap* picture : pictures_)
      picture->Release();
    engine_.reset();
    folder_.reset();
  }

  // The texts of the frame, as queued.
  void Record()
  {
    texts_.clear();
    for (int i = 0; const PrintNode* node = sPrintQ->Node(i); i++)
      texts_.push_back({std::string(node->text, size_t(node->length)), node->x, node->y});
  }
  // A printed text that holds `part`, within `box` (virtual screen) when
  // given; null when none.
  const PrintedText* Find(const std::string& part, float x0 = 0, float y0 = 0, float x1 = 800, float y1 = 600) const
  {
    for (const PrintedText& t : texts_)
      if (t.text.find(part) != std::string::npos && t.x >= x0 && t.x < x1 && t.y >= y0 && t.y < y1)
        return &t;
    return nullptr;
  }
  void Frame(int ticks = 1) { GameFrame(ticks); }
  // The top left corners of the HUD's quads of a sprite in the last frame.
  std::vector<ShapeCorner> Quads(int sprite) const
  {
    std::vector<ShapeCorner> corners;
    for (const SpriteQuad* q = sGameApp->GetGame()->cockpit->sprites->FlushedQuad(sprite); q; q = q->next)
      corners.push_back({q->corner[0].x, q->corner[0].y, q->corner[0].colour});
    return corners;
  }
  // A quad of the sprite with its corner within the box.
  bool HasQuad(int sprite, float x0, float y0, float x1, float y1) const
  {
    for (const ShapeCorner& c : Quads(sprite))
      if (c.x >= x0 && c.x < x1 && c.y >= y0 && c.y < y1)
        return true;
    return false;
  }
  // The last frame's picture, saved as screenshot `number`.
  sBitmap* Shot(int number)
  {
    sBitmap* picture = sEng->Screenshot();
    pictures_.push_back(picture);
    char path[1024];
    EXPECT_TRUE(sScreenshotPath(number, path, sizeof path));
    EXPECT_TRUE(sSaveBitmap(picture, path));
    if (const char* copy = std::getenv("KANDRELL_SHOT_DIR")) {
      std::string named = std::string(copy) + "/hud" + std::to_string(number) + ".bmp";
      EXPECT_TRUE(sSaveBitmap(picture, named.c_str()));
    }
    return picture;
  }
  // Frames (player confirming as QuickRace does) until `done` holds.
  bool RunUntil(const std::function<bool()>& done, int limit = 60000)
  {
    for (int i = 0; i < limit && sGameApp->CurrentState() == FS_RACE; i++) {
      if (done())
        return true;
      race_.Play(QuickRace::kRaceThisRun, 10);
    }
    return false;
  }

  std::optional<GameFolder> folder_;
  std::optional<sEngineScope> engine_;
  QuickRace race_;
  std::vector<PrintedText> texts_;
  std::vector<sBitmap*> pictures_;
  EventSeries series_;
};

TEST_F(CockpitRace, EveryPhaseShowsItsPanels)
{
  StartGameApp();
  Game* game = race_.Start(1);
  ASSERT_NE(game, nullptr);
  // The physics keeps its copy of the autopilot and steers; the HUD shows
  // the progress bar instead of the developer's map marker.
  game->setup->autopilot = 0;
  // The race's results go to an event of a series of our own.
  series_.count = 1;
  for (int i = 0; i < game->StarterCount(); i++)
    series_.events[0].AddDriver(game->Starter(i).driver->id);
  game->setup->cup = &series_;
  game->setup->eventIndex = 0;
  const Cockpit& hud = *game->cockpit;
  DriverRecord& human = *game->setup->startOrder[0];
  sCopyWString(human.firstName, u"Annika", kNameLength);
  sCopyWString(human.lastName, u"Kandrellova", kNameLength);
  // 17 letters: the panel shortens the first name.
  const std::string name = "A. Kandrellova";

  // The racer panel of the player, slid in, under the training question:
  // the name in the blue box, the question's rows.
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_READY && game->questionOpen; }));
  while (game->msInPhase < 2600)
    Frame();
  sBitmap* racer = Shot(0);
  EXPECT_NE(Find(name, 200, 450, 560, 500), nullptr) << name;
  EXPECT_NE(Find(Narrow(GetText(47)), 400, 500, 800, 540), nullptr);
  for (int id : {28, 30, 31})
    EXPECT_NE(Find(Narrow(GetText(id)), 160, 240, 640, 330), nullptr) << id;
  // The flag of the player's nation beside the name, the question's marks.
  EXPECT_TRUE(HasQuad(Cockpit::kFlagSprite + human.nation, 200, 465, 215, 480));
  EXPECT_TRUE(HasQuad(9, 140, 260, 180, 290));
  EXPECT_TRUE(HasQuad(8, 600, 260, 640, 290));
  uint32_t box = PixelAt(*racer, 250, 490);
  EXPECT_GT(box & 0xFF, (box >> 16) & 0xFF) << std::hex << box;

  // The start meter in the countdown, its percentage blinking.
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_COUNTDOWN && game->msInPhase > 300 && BlinkShows(hud.phaseClock); }));
  Frame();
  Shot(1);
  EXPECT_NE(Find("%", 700, 270, 800, 300), nullptr);
  // 24 meter segments and 24 auto-start strips.
  EXPECT_EQ(Quads(12).size(), 48u);

  // The first split: the split panel sliding in, the bar with its marks.
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_RUNNING && game->checkpoint == 1 && game->splitDisplayMs < 5000; }));
  Frame();
  Shot(2);
  EXPECT_NE(Find(Narrow(GetText(42)), 560, 10, 800, 40), nullptr);
  EXPECT_NE(Find(Narrow(GetText(53)), 0, 10, 250, 40), nullptr);
  EXPECT_NE(Find(".", 660, 45, 800, 80), nullptr);
  EXPECT_NE(Find(Narrow(GetText(46)), 660, 80, 800, 110), nullptr);
  // The progress marker on the bar, the first split's mark reached.
  EXPECT_TRUE(HasQuad(16, 29, 134, 31, 538));
  bool reached = false;
  for (const ShapeCorner& mark : Quads(17))
    reached |= mark.colour == 0xFF00FF00 || mark.colour == 0xFFFF0000;
  EXPECT_TRUE(reached);

  // The pause box over the running race, then the race goes on.
  sGameApp->OnKey(27);
  Frame();
  Frame();
  sBitmap* paused = Shot(3);
  for (int id : {33, 34, 35})
    EXPECT_NE(Find(Narrow(GetText(id)), 160, 240, 640, 330), nullptr) << id;
  EXPECT_NE(PixelAt(*paused, 400, 300), PixelAt(*pictures_[2], 400, 300));
  game->cockpit->pauseBox->selection = 1;
  game->cockpit->pauseBox->answered = 1;
  Frame();
  ASSERT_FALSE(game->paused);

  // The finish comparison in the left panel, the running panel sliding out.
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_FINISH && game->msInPhase > 1000; }));
  Frame();
  Shot(4);
  EXPECT_NE(Find(Narrow(GetText(53)), 0, 10, 250, 40), nullptr);

  // The pass results on the player's page, and the final results.
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_PASS_RESULTS; }));
  Frame();
  ASSERT_EQ(game->phase, RP_PASS_RESULTS);
  Shot(5);
  // The player's training time on the first page.
  const ResultEntry& entry = series_.events[0].entries[series_.events[0].FindDriver(human.id, true)];
  char16_t time[32];
  FormatCockpitTime(time, 32, entry.runs[0].time, CT_TABLE);
  ASSERT_GT(entry.runs[0].time, 0);
  EXPECT_NE(Find(Narrow(time), 80, 96, 720, 470), nullptr) << Narrow(time);
  EXPECT_EQ(hud.passPage, 0);
  // The page buttons.
  EXPECT_TRUE(HasQuad(3, 319, 530, 321, 532));
  EXPECT_TRUE(HasQuad(4, 447, 530, 449, 532));
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_FINAL_RESULTS; }));
  Frame();
  ASSERT_EQ(game->phase, RP_FINAL_RESULTS);
  Shot(6);
  EXPECT_EQ(hud.finalPage, 0);
}

TEST_F(CockpitRace, TheFirstSplitTableCutsLongNamesBeforeTheirTimes)
{
  StartGameApp();
  Game* game = race_.Start(1);
  ASSERT_NE(game, nullptr);
  // Before the player's run the table holds the computer starters' times.
  ASSERT_TRUE(RunUntil([&] { return game->phase == RP_READY && game->questionOpen; }));
  const char16_t* longName = u"Kandrellovanskaya-Brennaskivold";
  for (const SplitEntry& entry : game->splits.tables[0])
    if (entry.driverId >= 0)
      sCopyWString(sMenu->FindDriver(entry.driverId)->lastName, longName, kNameLength);
  Frame();
  const mFont* font = game->cockpit->Font(Cockpit::kFontTable);
  int names = 0;
  for (const PrintedText& t : texts_) {
    if (t.text.empty() || t.text[0] != ' ' || t.x < 60 || t.x > 70 || t.y > 220)
      continue;
    names++;
    std::u16string wide(t.text.begin(), t.text.end());
    EXPECT_LT(wide.size(), sGetWStringLen(longName) + 1u) << t.text;
    EXPECT_LE(t.x + font->GetTextWidth(wide.c_str(), int(wide.size())), 237.0f) << t.text;
  }
  EXPECT_GT(names, 0);
}

}  // namespace
