// The single race driven as a player drives it, on the content tool's
// content at 1024x768: participants added, named, cancelled and removed,
// a race list and a cup of the leagues prepared and started, and the
// pictures of each page kept as BMP files in the test's folder.
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/single_race_screens.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_tables.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kDriverEdit = 10, kRaceListSelf = 11, kTrackChoice = 12, kResults = 13;
constexpr int kParticipants = 15, kRaceType = 16, kRaceList = 17, kCupSummary = 18;
// The centres of the main bars and of the corner buttons.
constexpr float kBarX = 200, kCornerX = 56;
constexpr float kCornerLow = 561, kCornerMiddle = 521, kCornerHigh = 481;
constexpr uint32_t kEnter = 10;

float BarY(int bar)
{
  return 113 + 46.5f * float(bar);
}

class SingleRace : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    harness = new MenuHarness("menu_single_race", kLarge);
  }
  static void TearDownTestSuite()
  {
    delete harness;
    harness = nullptr;
  }
  // Every test starts on the participants' page with none added; its
  // pictures go to a folder of its own.
  void SetUp() override
  {
    folder = TestTempDir("pictures");
    ASSERT_TRUE(harness->Settle());
    ASSERT_TRUE(harness->Visit(0));
    harness->Click(kBarX, BarY(2));
    ASSERT_TRUE(harness->Settle());
    ASSERT_EQ(harness->Current(), kParticipants);
  }
  static Menu& menu() { return harness->menu(); }
  static void Shot(const char* name) { harness->Shot(folder, name); }
  static void ClickAndSettle(float x, float y)
  {
    harness->Click(x, y);
    ASSERT_TRUE(harness->Settle());
  }
  // Adds a participant from base driver `base` with its own names.
  static void AddParticipant(int base)
  {
    ClickAndSettle(kBarX, BarY(0));
    ASSERT_EQ(harness->Current(), kDriverEdit);
    static_cast<DriverEditScreen&>(*menu().Screen(kDriverEdit)).baseIndex = base;
    ClickAndSettle(kCornerX, kCornerLow);  // the base driver taken
    ClickAndSettle(kBarX, BarY(0));        // done
    ASSERT_EQ(harness->Current(), kParticipants);
  }
  // Adds a race of the discipline at a place of its venue list through the
  // track choice; the venue it takes.
  static int AddRace(int place, int discipline)
  {
    harness->Click(kBarX, BarY(0));
    EXPECT_TRUE(harness->Settle());
    EXPECT_EQ(harness->Current(), kTrackChoice);
    auto& track = static_cast<RaceTrackScreen&>(*menu().Screen(kTrackChoice));
    track.discipline = discipline;
    VenueList& list = menu().race.venueLists[discipline];
    list.position = place % list.count;
    int venue = list.list[list.position];
    harness->Frame();
    harness->Click(kCornerX, kCornerLow);
    EXPECT_TRUE(harness->Settle());
    EXPECT_EQ(harness->Current(), kRaceList);
    return venue;
  }
  // Whether the main button of a label text was drawn disabled.
  static bool Disabled(int text)
  {
    const WidgetReport* widget = harness->FindWidget(GetText(text));
    return widget && widget->disabled;
  }
  // The race was requested but is not run: the menu stays.
  static void StayInTheMenu()
  {
    sGameApp->RequestFlowState(FS_MENU);
    harness->menu().Screen(harness->Current())->OnLeave();
    harness->Frame();
  }

  static MenuHarness* harness;
  static std::string folder;
};
MenuHarness* SingleRace::harness = nullptr;
std::string SingleRace::folder;

TEST_F(SingleRace, ParticipantsTakeTheIdsOfTheirSlotsAndACancelLeavesNone)
{
  EXPECT_EQ(menu().cupDriverCount, -1);
  Shot("participants_none");
  // A cancel in the driver editor leaves the list as it was.
  ClickAndSettle(kBarX, BarY(0));
  ASSERT_EQ(harness->Current(), kDriverEdit);
  EXPECT_EQ(menu().cupDriverCount, 0) << "the editor builds slot 0";
  Shot("driver_edit_base");
  ClickAndSettle(kCornerX, kCornerHigh);
  EXPECT_EQ(harness->Current(), kParticipants);
  EXPECT_EQ(menu().cupDriverCount, -1);

  for (int k = 0; k < SingleRaceScreen::kMaxParticipants; k++) {
    SCOPED_TRACE(k);
    AddParticipant(k);
    ASSERT_EQ(menu().cupDriverCount, k + 1);
    const DriverRecord& slot = menu().cupDrivers[k];
    const DriverRecord* base = menu().GetSelectableDriver(k);
    EXPECT_EQ(slot.id, kFirstCupDriverId + k);
    EXPECT_EQ(std::u16string(slot.lastName), std::u16string(base->lastName));
    EXPECT_EQ(slot.nation, base->nation);
  }
  harness->Frame();
  EXPECT_TRUE(Disabled(284)) << "six at most";
  Shot("participants_six");

  // Removing the selected last one moves the selection up; the later ones
  // keep ids that follow their slots.
  auto& hub = static_cast<SingleRaceScreen&>(*menu().Screen(kParticipants));
  hub.selectedRow = 5;
  harness->Click(kBarX, BarY(1));
  EXPECT_EQ(menu().cupDriverCount, 5);
  EXPECT_EQ(hub.selectedRow, 4);
  hub.selectedRow = 0;
  harness->Click(kBarX, BarY(1));
  ASSERT_EQ(menu().cupDriverCount, 4);
  for (int slot = 0; slot < 4; slot++)
    EXPECT_EQ(menu().cupDrivers[slot].id, kFirstCupDriverId + slot);
  EXPECT_EQ(std::u16string(menu().cupDrivers[0].lastName),
            std::u16string(menu().GetSelectableDriver(1)->lastName));
}

TEST_F(SingleRace, NamesAreTypedAndALongEditIsCutToTheRecordsRoom)
{
  ClickAndSettle(kBarX, BarY(0));
  auto& edit = static_cast<DriverEditScreen&>(*menu().Screen(kDriverEdit));
  ClickAndSettle(kCornerX, kCornerLow);
  ASSERT_FALSE(edit.baseMode);
  Shot("driver_edit_names");

  // The first name typed, then the last.
  harness->Click(kBarX, BarY(1));
  ASSERT_EQ(edit.editState, 1);
  std::fill(std::begin(edit.editBuffer), std::end(edit.editBuffer), u'\0');
  for (uint32_t key : {'E', 'v', 'a'})
    harness->Tap(key);
  harness->Tap(kEnter);
  EXPECT_EQ(std::u16string(edit.firstName), u"Eva");
  ASSERT_EQ(edit.editState, 2) << "the last name follows";
  // A buffer filled past the record's room (the edit field is wider than
  // a name may be) is cut when it becomes the name.
  std::fill_n(edit.editBuffer, DriverEditScreen::kEditUnits - 1, u'x');
  edit.editBuffer[DriverEditScreen::kEditUnits - 1] = 0;
  harness->Tap(kEnter);
  EXPECT_EQ(edit.editState, 0);
  EXPECT_EQ(std::u16string(edit.lastName).size(), size_t(kNameLength - 1));
  EXPECT_TRUE(edit.namesValid);

  // Both names emptied: the box, and done stays disabled.
  harness->Click(kBarX, BarY(1));
  edit.editBuffer[0] = 0;
  harness->Tap(kEnter);
  edit.editBuffer[0] = 0;
  harness->Tap(kEnter);
  EXPECT_EQ(edit.state, DriverEditScreen::kEmptyNamesBox);
  harness->Frame();
  EXPECT_TRUE(harness->gui().boxOpen);
  harness->Tap(kEnter);
  harness->Frame();
  EXPECT_EQ(edit.state, 0);
  EXPECT_TRUE(Disabled(733));

  ClickAndSettle(kCornerX, kCornerMiddle);  // cancel
  EXPECT_EQ(menu().cupDriverCount, -1);
}

TEST_F(SingleRace, RaceListHoldsTenRacesAndStartsThemWithTheGroupsDrivers)
{
  AddParticipant(0);
  AddParticipant(1);
  ClickAndSettle(kBarX, BarY(3));
  ASSERT_EQ(harness->Current(), kRaceType);
  auto& type = static_cast<RaceTypeScreen&>(*menu().Screen(kRaceType));
  type.raceType = 1;
  Shot("race_type");
  ClickAndSettle(kCornerX, kCornerLow);
  ASSERT_EQ(harness->Current(), kRaceList);
  EXPECT_EQ(menu().singleRaceType, 1);
  Shot("race_list_none");

  // A cancelled track choice leaves no race.
  ClickAndSettle(kBarX, BarY(0));
  Shot("track_choice");
  ClickAndSettle(kCornerX, kCornerMiddle);
  EXPECT_EQ(menu().singleSeries.count, -1);

  int venues[RaceDriverSelectScreen::kMaxRaces];
  for (int k = 0; k < RaceDriverSelectScreen::kMaxRaces; k++)
    venues[k] = AddRace(k, k % 4);
  harness->Frame();
  EXPECT_TRUE(Disabled(735)) << "ten at most";
  const EventSeries& series = menu().singleSeries;
  ASSERT_EQ(series.count, RaceDriverSelectScreen::kMaxRaces);
  for (int k = 0; k < series.count; k++) {
    EXPECT_EQ(series.events[k].venue, venues[k]);
    EXPECT_EQ(series.events[k].discipline, k % 4);
    EXPECT_EQ(series.events[k].league, 1);
    EXPECT_EQ(series.events[k].month, 12);
    EXPECT_EQ(series.events[k].day, k + 1);
  }
  Shot("race_list");

  // The last race removed: the selection moves to the new last.
  auto& list = static_cast<RaceDriverSelectScreen&>(*menu().Screen(kRaceList));
  list.selectedRace = 9;
  harness->Click(kBarX, BarY(1));
  EXPECT_EQ(series.count, 9);
  EXPECT_EQ(list.selectedRace, 8);
  list.selectedRace = 0;
  harness->Click(kBarX, BarY(1));
  ASSERT_EQ(series.count, 8);
  EXPECT_EQ(series.events[0].venue, venues[1]);
  EXPECT_EQ(series.events[0].day, 1) << "days follow the list";

  harness->Click(kBarX, BarY(2));
  ASSERT_EQ(harness->RequestedFlowState(), FS_RACE);
  const RaceSetup& race = menu().race;
  EXPECT_EQ(race.mode, RM_SINGLE);
  EXPECT_EQ(race.cupKind, 1);
  EXPECT_EQ(race.venue, venues[1]);
  EXPECT_EQ(race.discipline, 1);
  EXPECT_EQ(race.cup, &menu().singleSeries);
  EXPECT_EQ(series.count, 9) << "an empty race behind the list ends it";
  EXPECT_EQ(series.events[8].venue, -1);
  EXPECT_EQ(race.startOrder[0], &menu().cupDrivers[0]);
  EXPECT_EQ(race.startOrder[1], &menu().cupDrivers[1]);
  for (int place = 2; place < kStarters; place++)
    EXPECT_EQ(race.startOrder[place]->id, 200 + place) << place;
  for (int slot = 0; slot < 2; slot++) {
    EXPECT_GE(menu().cupDrivers[slot].rating, 0.7f);
    EXPECT_LT(menu().cupDrivers[slot].rating, 0.9f);
  }
  EXPECT_EQ(menu().targetScreen, kResults);
  StayInTheMenu();
}

TEST_F(SingleRace, CupRaceTakesTheLeaguesSeriesInOrder)
{
  AddParticipant(2);
  ClickAndSettle(kBarX, BarY(2));
  ASSERT_EQ(harness->Current(), kCupSummary);
  auto& cup = static_cast<RaceSummaryScreen&>(*menu().Screen(kCupSummary));
  cup.league = 2;
  cup.discipline = 1;
  Shot("cup_summary");
  // A series longer than the table shows nine rows and draws no more.
  EventSeries& league = sLeagues.leagues[2].series[1];
  EventSeries saved = league;
  league.count = kSeriesEvents;
  harness->Frame(2);
  league = saved;

  harness->Click(kCornerX, kCornerLow);
  ASSERT_EQ(harness->RequestedFlowState(), FS_RACE);
  const EventSeries& series = menu().singleSeries;
  ASSERT_EQ(series.count, league.count);
  for (int k = 0; k < series.count; k++) {
    EXPECT_EQ(series.events[k].venue, league.events[k].venue);
    EXPECT_EQ(series.events[k].discipline, league.events[k].discipline);
    EXPECT_EQ(series.events[k].league, 2);
    EXPECT_EQ(series.events[k].day, k + 1);
  }
  EXPECT_EQ(series.nameTexts[0], 740);
  const RaceSetup& race = menu().race;
  EXPECT_EQ(race.cupKind, 2);
  EXPECT_EQ(race.startOrder[0], &menu().cupDrivers[0]);
  EXPECT_EQ(race.startOrder[1]->id, 301);
  EXPECT_EQ(race.startOrder[47]->id, 347);
  EXPECT_EQ(menu().singleRaceType, 2);
  StayInTheMenu();
}

TEST_F(SingleRace, CancelledCupIsPreparedAnewOnTheNextVisit)
{
  auto& cup = static_cast<RaceSummaryScreen&>(*menu().Screen(kCupSummary));
  ClickAndSettle(kBarX, BarY(2));
  cup.league = 1;
  menu().singleSeries.count = 3;
  ClickAndSettle(kCornerX, kCornerHigh);
  EXPECT_EQ(harness->Current(), kParticipants);
  EXPECT_TRUE(cup.cancelled);
  ClickAndSettle(kBarX, BarY(2));
  EXPECT_EQ(cup.league, 0);
  EXPECT_EQ(menu().singleSeries.count, -1);
}

// Screen 11, which nothing leads to, starts the computer drivers of its
// group from its first place on.
TEST_F(SingleRace, OwnListStartsTheGroupsComputerDrivers)
{
  AddParticipant(0);
  auto& own = static_cast<RaceDriverListScreen&>(*menu().Screen(kRaceListSelf));
  EventSeries& series = menu().singleSeries;
  series.count = 1;
  series.events[0].venue = 3;
  series.events[0].discipline = 2;
  own.group = 2;
  own.StartRace();
  const RaceSetup& race = menu().race;
  EXPECT_EQ(race.cupKind, 0);
  EXPECT_EQ(race.startOrder[1]->id, 301);
  EXPECT_EQ(race.startOrder[47]->id, 347);
  StayInTheMenu();
}

TEST_F(SingleRace, ResultsPageControlStaysWithinFourPages)
{
  menu().GotoScreen(kResults, false, false);
  ASSERT_TRUE(harness->Settle());
  auto& results = static_cast<RaceResultScreen&>(*menu().Screen(kResults));
  results.page = 0;
  // The - and + buttons of the page control.
  const struct {
    float x;
    int page;
  } steps[] = {{394, 0}, {434, 1}, {434, 2}, {434, 3}, {434, 3}, {394, 2}};
  for (const auto& step : steps) {
    harness->Click(step.x, 552);
    EXPECT_EQ(results.page, step.page);
  }
}

// The pages as a player reads them: the English wording of the content
// tool in place of the test archives' "EN <id>", a race list and a cup
// prepared, and results with run times. Each page is kept as a picture.
TEST_F(SingleRace, PagesWithTheirWording)
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseTextSource(kTextSource, entries, error)) << error;
  std::vector<uint8_t> english = MakeTextTable(entries, TextLanguage::English);
  TextTable* archived = sEnglishTexts;
  sEnglishTexts = ParseTextTable(english.data(), english.size());
  SetLanguage(1);
  menu().GotoScreen(0, false, false);
  ASSERT_TRUE(harness->Settle());
  Shot("words_main_menu");
  menu().GotoScreen(14, false, false);
  ASSERT_TRUE(harness->Settle());
  Shot("words_quick_start");

  // The single race is chosen on the main menu, which drops the quick
  // start's series.
  menu().GotoScreen(0, false, false);
  ASSERT_TRUE(harness->Settle());
  ClickAndSettle(kBarX, BarY(2));
  AddParticipant(0);
  AddParticipant(3);
  Shot("words_participants");
  ClickAndSettle(kBarX, BarY(0));
  Shot("words_driver_edit_base");
  ClickAndSettle(kCornerX, kCornerLow);
  Shot("words_driver_edit_names");
  ClickAndSettle(kCornerX, kCornerMiddle);
  ClickAndSettle(kBarX, BarY(3));
  Shot("words_race_type");
  ClickAndSettle(kCornerX, kCornerLow);
  Shot("words_race_list_none");
  ClickAndSettle(kBarX, BarY(0));
  Shot("words_track_choice");
  ClickAndSettle(kCornerX, kCornerLow);
  AddRace(3, 2);
  AddRace(5, 3);
  Shot("words_race_list");
  menu().GotoScreen(kParticipants, false, false);
  ASSERT_TRUE(harness->Settle());
  ClickAndSettle(kBarX, BarY(2));
  static_cast<RaceSummaryScreen&>(*menu().Screen(kCupSummary)).league = 1;
  Shot("words_cup_summary");

  // Results: the participants and the first group's drivers with times.
  EventSeries& series = menu().singleSeries;
  series.Init(nullptr, 0, 739);
  series.count = 1;
  series.events[0].venue = 2;
  series.events[0].discipline = 0;
  for (int place = 0; place < kStarters; place++) {
    int id = place < 2 ? menu().cupDrivers[place].id : 100 + place;
    series.AddDriver(id);
    RunResult run{};
    run.Set(61000 + 370 * ((place * 7) % kStarters), 0);
    series.events[0].SetRunResult(id, 1, run);
    series.events[0].SetRunResult(id, 2, run);
  }
  series.regularValid = 0;
  menu().GotoScreen(kResults, false, false);
  ASSERT_TRUE(harness->Settle());
  Shot("words_results");

  FreeTextTable(sEnglishTexts);
  sEnglishTexts = archived;
  SetLanguage(1);
}

}  // namespace
