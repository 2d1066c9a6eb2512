// The first menu screens driven as a player drives them, on the content
// tool's content at 1024x768: the main menu's help panel and single-race
// reset, the quick start with its race and the results it comes back to.
// The pictures are kept as BMP files in the test's folder.
#include "main/app/game_app.hpp"
#include "main/menu/driver_cards.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/main_menu_screen.hpp"
#include "main/menu/screens/quick_start_screen.hpp"
#include "main/menu/screens/single_race_screens.hpp"
#include "main/race/game.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kSingleRace = 15, kQuickStart = 14, kResults = 13;
// The centres of the first and third main bars, the corner buttons.
constexpr float kBarX = 200, kQuickStartBarY = 120, kSingleRaceBarY = 220;
constexpr float kCornerX = 56, kLowerY = 560;
constexpr uint32_t kEscape = 27, kEnter = 10;
// The middle of the message box's No button.
constexpr float kNoX = 446, kNoY = 344;

class Screens : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    harness = new MenuHarness("menu_screens", kLarge);
    folder = TestTempDir("menu_screens_pictures");
  }
  static void TearDownTestSuite()
  {
    delete harness;
    harness = nullptr;
  }
  void SetUp() override
  {
    ASSERT_TRUE(harness->Settle());
    ASSERT_TRUE(harness->Visit(0));
  }
  static Menu& menu() { return harness->menu(); }
  static void Shot(const char* name) { harness->Shot(folder, name); }

  static MenuHarness* harness;
  static std::string folder;
};
MenuHarness* Screens::harness = nullptr;
std::string Screens::folder;

TEST_F(Screens, MainMenuShowsTheHelpOfTheBarLastHoveredAndDropsAPreparedRace)
{
  auto& main = static_cast<MainMenuScreen&>(*menu().Screen(0));
  EXPECT_EQ(menu().singleSeries.count, -1) << "none prepared yet";
  Shot("main_menu");
  harness->MoveMouse(kBarX, kSingleRaceBarY);
  harness->Frame();
  EXPECT_EQ(main.helpIndex, 39);
  menu().cupDriverCount = 3;
  harness->Click(kBarX, kSingleRaceBarY);
  EXPECT_EQ(harness->Target(), kSingleRace);
  EXPECT_EQ(menu().cupDriverCount, -1);
  ASSERT_TRUE(harness->Settle());
  menu().singleSeries.count = 4;
  menu().GotoScreen(0, false, false);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(menu().singleSeries.count, -1) << "entering the main menu drops it";
  EXPECT_EQ(main.helpIndex, 39) << "the help survives the visit";
}

// Each bar chosen by the keys: its help while it has the focus, then its
// screen (the last opens the quit box).
TEST_F(Screens, MainMenuBarsLeadToTheirScreensWithTheirHelp)
{
  const struct {
    int target, help;
  } bars[] = {{14, 1}, {1, 0}, {15, 39}, {23, 2}, {60, 3}, {68, 4}, {69, 5}, {72, 6}, {78, 18}, {-1, 19}};
  auto& main = static_cast<MainMenuScreen&>(*menu().Screen(0));
  sGameApp->input.lastDevice = GameInput::KeyboardDevice;
  for (int bar = 0; bar < int(std::size(bars)); bar++) {
    SCOPED_TRACE(bar);
    harness->gui().hoveredMain = bar;
    harness->Frame();
    EXPECT_EQ(main.helpIndex, bars[bar].help);
    harness->Tap(kEnter);
    if (bars[bar].target < 0) {
      EXPECT_EQ(harness->ScreenState(0), MainMenuScreen::kQuitBox);
      continue;
    }
    EXPECT_EQ(harness->Target(), bars[bar].target);
    ASSERT_TRUE(harness->Settle());
    menu().GotoScreen(0, false, false);
    ASSERT_TRUE(harness->Settle());
  }
  // No closes the box and stays.
  harness->Frame();
  ASSERT_TRUE(harness->gui().boxOpen);
  harness->Tap(kEscape);
  harness->Frame();
  EXPECT_TRUE(harness->gui().boxOpen) << "Escape keeps it open";
  harness->Click(kNoX, kNoY);
  EXPECT_EQ(harness->ScreenState(0), 0);
  EXPECT_NE(harness->RequestedFlowState(), FS_OUTRO);
}

TEST_F(Screens, NationFlagsOfEveryNationAndNoneOutsideTheTable)
{
  for (int nation = 0; nation < 18; nation++)
    for (int phase : {0, 15})
      EXPECT_GE(NationFlagSprite(nation, phase), 0) << nation;
  EXPECT_EQ(NationFlagSprite(3, 17), NationFlagSprite(3, 1));
  // Every step of every flag a sprite of its own in the flags' run of the
  // bank, clear of the GUI's plain quads and button pictures.
  std::set<int> sprites;
  for (int nation = 0; nation < 18; nation++)
    for (int phase = 0; phase < 16; phase++) {
      int sprite = NationFlagSprite(nation, phase);
      EXPECT_GE(sprite, 131) << nation;
      EXPECT_LE(sprite, 418) << nation;
      sprites.insert(sprite);
    }
  EXPECT_EQ(sprites.size(), size_t(18 * 16));
  EXPECT_EQ(NationFlagSprite(-1, 0), -1);
  EXPECT_EQ(NationFlagSprite(18, 0), -1);
}

// A short computer table starts only the drivers it holds: the start list
// ends at the first empty place.
TEST_F(Screens, QuickStartWithAShortComputerTableStartsOnlyItsDrivers)
{
  menu().GotoScreen(kQuickStart, false, false);
  ASSERT_TRUE(harness->Settle());
  auto& quick = static_cast<QuickStartScreen&>(*menu().Screen(kQuickStart));
  int saved = menu().computerCount;
  menu().computerCount = 5;
  quick.StartRace();
  menu().computerCount = saved;
  RaceSetup& race = menu().race;
  for (int i = 1; i < 5; i++)
    EXPECT_EQ(race.startOrder[i], &menu().computerDrivers[i]);
  EXPECT_EQ(race.startOrder[5], nullptr);
  EXPECT_EQ(race.startOrder[47], nullptr);
  int entered = int(std::count_if(std::begin(menu().singleSeries.events[0].entries),
                                  std::end(menu().singleSeries.events[0].entries),
                                  [](const ResultEntry& e) { return e.id >= 0; }));
  EXPECT_EQ(entered, 5) << "no reset record of id -1 is entered";
  // The race is not run: the menu stays.
  sGameApp->RequestFlowState(FS_MENU);
  quick.OnLeave();
  harness->Frame();
}

TEST_F(Screens, QuickStartRacesAndComesBackToTheResultsAndTheMainMenu)
{
  harness->Click(kBarX, kQuickStartBarY);
  ASSERT_TRUE(harness->Settle());
  ASSERT_EQ(harness->Current(), kQuickStart);
  EXPECT_EQ(menu().singleSeries.count, 2);
  Shot("quick_start");

  harness->Click(kCornerX, kLowerY);
  RaceSetup& race = menu().race;
  ASSERT_EQ(harness->RequestedFlowState(), FS_RACE);
  EXPECT_EQ(race.mode, RM_SINGLE);
  EXPECT_EQ(race.starters, kStarters);
  DriverRecord* driver = menu().GetSelectableDriver(menu().presets[0].driver);
  EXPECT_EQ(race.startOrder[0], driver) << "the preset's own record";
  EXPECT_GE(driver->rating, 0.7f);
  EXPECT_LT(driver->rating, 0.9f);
  for (int i = 1; i < kStarters; i++)
    EXPECT_EQ(race.startOrder[i], &menu().computerDrivers[i]) << i;
  EXPECT_EQ(race.cup, &menu().singleSeries);
  EXPECT_EQ(menu().singleSeries.count, 2);
  EXPECT_EQ(menu().targetScreen, kResults);
  EXPECT_EQ(menu().cupDriverCount, 1);
  EXPECT_EQ(menu().cupDrivers[0].id, driver->id);

  QuickRace quick;
  ASSERT_NE(quick.Follow(), nullptr);
  while (sGameApp->CurrentState() == FS_RACE && quick.frames < 60000)
    quick.Play(QuickRace::kNoTrainingRun, 10);
  ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
  ASSERT_TRUE(harness->Settle());
  ASSERT_EQ(harness->Current(), kResults);
  const EventSeries& series = menu().singleSeries;
  auto place = std::find(std::begin(series.regularIds), std::end(series.regularIds), driver->id);
  ASSERT_NE(place, std::end(series.regularIds));
  auto& results = static_cast<RaceResultScreen&>(*menu().Screen(kResults));
  EXPECT_EQ(results.page, int(place - std::begin(series.regularIds)) / RaceResultScreen::kPageRows)
      << "the player's page";
  Shot("results");

  harness->Click(kCornerX, kLowerY);
  EXPECT_EQ(harness->Target(), 0);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), 0);
  EXPECT_EQ(series.count, -1);
}

}  // namespace
