// The game played end to end as a player plays it: the application on the
// content tool's content on a fixed clock, driven only by key codes (the
// options and the quit by the game pad; in a race the confirm key while it
// waits), the player's skier steered by the race's autopilot. Each test prints the places it passed
// through ("route: intro 0 14 race 13 0"): the intro, the menu's screen
// numbers, each race.
//
// The quick race from the intro draws every frame; the tests that race
// several times draw on a device that draws nothing, so that a race takes
// seconds instead of minutes: what they test is the way through the menu
// and what it books.
#include "base/gfx/device_context.hpp"
#include "main/app/game_app.hpp"
#include "main/app/intro_sequence.hpp"
#include "main/app/league_system.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/career_hub_screens.hpp"
#include "main/menu/screens/main_menu_screen.hpp"
#include "main/menu/screens/options_screens.hpp"
#include "main/menu/screens/single_race_screens.hpp"
#include "main/race/game.hpp"
#include "tests/base/gfx/null_device.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <ostream>

namespace {

constexpr uint32_t kEscape = 27, kEnter = 10, kLeft = 0x10028, kRight = 0x10029, kUp = 0x10026, kDown = 0x10027;
// Registry indices of the screens.
constexpr int kMainMenu = 0, kDriverEdit = 10, kTrackChoice = 12, kResults = 13, kQuickStart = 14;
constexpr int kParticipants = 15, kRaceType = 16, kRaceList = 17, kCupSummary = 18;
constexpr int kCareerStart = 19, kNotices = 20, kCareerMenu = 23, kLeague = 24, kCreate = 25, kHub = 26;
constexpr int kWorkout = 29, kPreparation = 31, kShop = 34, kSuits = 35, kStandings = 46;
constexpr int kOptions = 72, kGraphics = 73, kSound = 74, kGameOptions = 75;
// Frames a race may take at the most.
constexpr int kRaceFrames = 60000;
// Logic steps a painted frame while the race does not wait for the player.
constexpr int kRunTicks = 10;
// Frames the intro (or the outro) may take at the most.
constexpr int kIntroFrames = 3000;
// The intro shows pictures 0 to 2.
constexpr int kLastIntroPicture = 2;

// A key pressed for a frame, then the frames until the menu stands.
void Key(MenuHarness& harness, uint32_t key)
{
  harness.Tap(key);
  harness.Frame();
  ASSERT_TRUE(harness.Settle());
}

// Main button `bar` of the current screen chosen by the arrow keys from
// the first, then confirmed.
void ChooseBar(MenuHarness& harness, int bar)
{
  harness.Frame();
  for (int step = 0; step < bar; step++)
    harness.Tap(kDown);
  harness.Frame();
  ASSERT_EQ(harness.gui().hoveredMain, bar);
  Key(harness, kEnter);
}

// A requested race played to its end with the autopilot, `afterFrame`
// called after each of its frames; false when it did not start or did not
// come back to the menu.
bool PlayRace(MenuHarness& harness, const std::function<void()>& afterFrame = [] {})
{
  QuickRace race([&harness](int ticks) { harness.Run(ticks); });
  if (!race.Follow())
    return false;
  while (sGameApp->CurrentState() == FS_RACE && race.frames < kRaceFrames) {
    race.Play(QuickRace::kNoTrainingRun, kRunTicks);
    afterFrame();
  }
  return sGameApp->CurrentState() == FS_MENU && harness.Settle();
}

void PrintRoute(const MenuHarness& harness)
{
  std::printf("route: %s\n", harness.Route().c_str());
}

// The place of a driver in the single race's standings, -1 for none.
int StandingsPlace(const EventSeries& series, int id)
{
  auto place = std::find(std::begin(series.regularIds), std::end(series.regularIds), id);
  return place == std::end(series.regularIds) ? -1 : int(place - std::begin(series.regularIds));
}

// The player's entry of an event: his runs raced and stored; printed.
void ExpectRaced(const RaceEvent& event, int id)
{
  auto entry = std::find_if(std::begin(event.entries), std::end(event.entries),
                            [id](const ResultEntry& e) { return e.id == id; });
  ASSERT_NE(entry, std::end(event.entries)) << "driver " << id;
  EXPECT_TRUE(entry->runs[1].valid) << "his first run raced";
  std::printf("driver %d: run 1 %d ms (%d gates missed), run 2 %d ms\n", id, entry->runs[1].time,
              entry->runs[1].missedGates, entry->runs[2].time);
}

// The tests that race several times draw nothing.
struct Undrawn : testing::Test {
  void SetUp() override { sSetAdapterFactory(MakeNullAdapter); }
  void TearDown() override { sSetAdapterFactory(nullptr); }
};

TEST(PlayThrough, IntroMainMenuQuickStartRaceResultsAndBack)
{
  MenuHarness harness("play_quick", 0, false, MenuHarness::kIntro);
  ASSERT_EQ(sGameApp->CurrentState(), FS_INTRO);
  harness.Frame(20);
  const IntroSequence& intro = *sGameApp->GetIntro();
  EXPECT_EQ(intro.Picture(), 0) << "the first picture shows";
  // A key skips to the intro's last picture, which leads to the menu.
  Key(harness, kEnter);
  EXPECT_EQ(intro.Picture(), kLastIntroPicture);
  for (int i = 0; i < kIntroFrames && sGameApp->CurrentState() == FS_INTRO; i++)
    harness.Frame();
  ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
  ASSERT_TRUE(harness.Settle());
  ASSERT_EQ(harness.Current(), kMainMenu);

  ChooseBar(harness, 0);
  ASSERT_EQ(harness.Current(), kQuickStart);
  harness.Tap(kEnter);
  ASSERT_EQ(harness.RequestedFlowState(), FS_RACE);
  const int player = harness.menu().cupDrivers[0].id;
  ASSERT_TRUE(PlayRace(harness));
  ASSERT_EQ(harness.Current(), kResults);
  EXPECT_GE(StandingsPlace(harness.menu().singleSeries, player), 0) << "the player is in the results";
  ExpectRaced(harness.menu().singleSeries.events[0], player);

  Key(harness, kEscape);
  EXPECT_EQ(harness.Current(), kMainMenu);
  EXPECT_EQ(harness.Route(), "intro 0 14 race 13 0");
  PrintRoute(harness);
}

// Steps a selector of the focused row by the right key until `value`
// reads `wanted`; false when it never does.
bool StepTo(MenuHarness& harness, const int& value, int wanted, int steps)
{
  for (int i = 0; i < steps && value != wanted; i++) {
    harness.Tap(kRight);
    harness.Frame();
  }
  return value == wanted;
}

// From the main menu: the single race's participants with one added (the
// first base driver under his own names).
void AddParticipant(MenuHarness& harness)
{
  ChooseBar(harness, 2);
  ASSERT_EQ(harness.Current(), kParticipants);
  ChooseBar(harness, 0);
  ASSERT_EQ(harness.Current(), kDriverEdit);
  Key(harness, kEnter);  // the base driver taken; his names follow
  ChooseBar(harness, 0);  // done
  ASSERT_EQ(harness.Current(), kParticipants);
  ASSERT_EQ(harness.menu().cupDriverCount, 1);
}

// From the main menu: one participant, the race type's page passed, one
// race of the discipline at the venue added through the track choice; the
// race list stands.
void PrepareSingleRace(MenuHarness& harness, int discipline, int venue)
{
  ASSERT_NO_FATAL_FAILURE(AddParticipant(harness));
  ChooseBar(harness, 3);
  ASSERT_EQ(harness.Current(), kRaceType);
  Key(harness, kEnter);
  ASSERT_EQ(harness.Current(), kRaceList);
  ChooseBar(harness, 0);
  ASSERT_EQ(harness.Current(), kTrackChoice);
  auto& track = static_cast<RaceTrackScreen&>(*harness.menu().Screen(kTrackChoice));
  ASSERT_TRUE(StepTo(harness, track.discipline, discipline, 4));
  harness.Tap(kDown);  // the venue's row
  ASSERT_TRUE(StepTo(harness, track.venue, venue, 20));
  Key(harness, kEnter);
  ASSERT_EQ(harness.Current(), kRaceList);
}

struct DisciplineCase {
  const char* name;
  int discipline, venue;
};
// The case's name in the test's name.
void PrintTo(const DisciplineCase& c, std::ostream* out)
{
  *out << c.name;
}
// The venues whose courses the test's archives hold.
constexpr DisciplineCase kDisciplines[] = {
    {"downhill", 0, 0}, {"super_g", 1, 3}, {"giant_slalom", 2, 8}, {"slalom", 3, 0}};
// The slalom's course of the first venue, besides the archives' own.
constexpr int kSlalomLevel = 3;

struct SingleRaceOfEachDiscipline : Undrawn, testing::WithParamInterface<DisciplineCase> {};

TEST_P(SingleRaceOfEachDiscipline, ThroughParticipantsRaceTypeAndTrackChoiceToTheResults)
{
  ArchiveChanges archives;
  archives.moreLevels = {kSlalomLevel};
  MenuHarness harness("play_single", 0, false, MenuHarness::kMenu, archives);
  const DisciplineCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(PrepareSingleRace(harness, c.discipline, c.venue));
  const EventSeries& series = harness.menu().singleSeries;
  ASSERT_EQ(series.count, 1);
  EXPECT_EQ(series.events[0].discipline, c.discipline);
  EXPECT_EQ(series.events[0].venue, c.venue);

  ChooseBar(harness, 2);  // start
  ASSERT_EQ(harness.RequestedFlowState(), FS_RACE);
  EXPECT_EQ(harness.menu().race.discipline, c.discipline);
  EXPECT_EQ(harness.menu().race.venue, c.venue);
  const int player = harness.menu().cupDrivers[0].id;
  ASSERT_TRUE(PlayRace(harness));
  ASSERT_EQ(harness.Current(), kResults);
  EXPECT_GE(StandingsPlace(series, player), 0);
  ExpectRaced(series.events[0], player);
  Key(harness, kEscape);
  EXPECT_EQ(harness.Current(), kMainMenu);
  EXPECT_EQ(harness.Route(), "0 15 10 15 16 17 12 17 race 13 0");
  PrintRoute(harness);
}

INSTANTIATE_TEST_SUITE_P(Disciplines, SingleRaceOfEachDiscipline, testing::ValuesIn(kDisciplines),
                         [](const testing::TestParamInfo<DisciplineCase>& info) { return info.param.name; });

// The first league's downhill cup: races at venues 0, 3, 4, 5 and 6, whose
// courses besides the first venue's the archives get. The league's series
// counts its final too, which the cup of a single race leaves out: the
// copied series ends at an empty sixth event.
constexpr int kCupLevels[] = {7, 11, 12, 13};
constexpr int kCupRaces = 5;

using Cup = Undrawn;

TEST_F(Cup, SummaryEachRaceWithItsStandingsAndTheCupsEnd)
{
  ArchiveChanges archives;
  archives.moreLevels.assign(std::begin(kCupLevels), std::end(kCupLevels));
  MenuHarness harness("play_cup", 0, false, MenuHarness::kMenu, archives);
  Menu& menu = harness.menu();
  ASSERT_NO_FATAL_FAILURE(AddParticipant(harness));
  ChooseBar(harness, 2);
  ASSERT_EQ(harness.Current(), kCupSummary);
  auto& summary = static_cast<RaceSummaryScreen&>(*menu.Screen(kCupSummary));
  EXPECT_EQ(summary.league, 0);
  EXPECT_EQ(summary.discipline, 0);
  harness.Tap(kEnter);  // start
  ASSERT_EQ(harness.RequestedFlowState(), FS_RACE);
  const EventSeries& series = menu.singleSeries;
  ASSERT_EQ(series.count, kCupRaces + 1);
  EXPECT_EQ(series.events[kCupRaces].venue, -1);
  const int player = menu.cupDrivers[0].id;

  // The races follow each other without the menu; after each its event
  // holds every starter's run, and the standings count it.
  QuickRace race([&harness](int ticks) { harness.Run(ticks); });
  ASSERT_NE(race.Follow(), nullptr);
  int event = 0;
  while (sGameApp->CurrentState() == FS_RACE && race.frames < kCupRaces * kRaceFrames) {
    race.Play(QuickRace::kNoTrainingRun, kRunTicks);
    if (menu.race.eventIndex == event)
      continue;
    SCOPED_TRACE(event);
    ExpectRaced(series.events[event], player);
    int timed = int(std::count_if(std::begin(series.events[event].entries), std::end(series.events[event].entries),
                                  [](const ResultEntry& e) { return e.HasRaceTime(); }));
    EXPECT_GE(timed, kStarters - 1) << "the computer drivers' times";
    event = menu.race.eventIndex;
  }
  ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
  ASSERT_TRUE(harness.Settle());
  EXPECT_EQ(event, kCupRaces) << "each race seen to its end";

  // The cup's end: its standings over the five races.
  ASSERT_EQ(harness.Current(), kResults);
  EXPECT_GE(StandingsPlace(series, player), 0);
  EXPECT_GT(series.regularPoints[0], 0) << "the leader scored";
  std::printf("cup leader %d with %d points\n", series.regularIds[0], series.regularPoints[0]);
  Key(harness, kEscape);
  EXPECT_EQ(harness.Current(), kMainMenu);
  EXPECT_EQ(harness.Route(), "0 15 10 15 18 race race race race race 13 0");
  PrintRoute(harness);
}

// The frames until a condition holds, at most `limit`; whether it does.
template <class Condition>
bool FramesUntil(MenuHarness& harness, Condition condition, int limit)
{
  for (int i = 0; i < limit && !condition(); i++)
    harness.Frame();
  return condition();
}

// A yes-or-no box answered yes: the up key moves from no to yes.
void AnswerYes(MenuHarness& harness)
{
  harness.Frame();
  harness.Tap(kUp);
  Key(harness, kEnter);
}

// A profile the player made in an earlier session (with a standard
// driver's values and talents, and the easiest level, six missed gates
// allowed) starts a career of the first league from the main menu; the
// career's hub stands.
void StartNewCareer(MenuHarness& harness)
{
  GameData& data = harness.menu().data;
  DriverProfile& player = data.profiles[0];
  player.InitNew();
  player.CopyFrom(harness.menu().standardDrivers[0], 0);
  player.difficulty = 0;
  player.money = 1000;
  data.profileCount = 1;

  ChooseBar(harness, 3);
  ASSERT_EQ(harness.Current(), kCareerMenu);
  ChooseBar(harness, 0);
  ASSERT_EQ(harness.Current(), kLeague);
  Key(harness, kEnter);
  ASSERT_EQ(harness.Current(), kCreate);
  // Confirm takes the focused profile into the career and goes on.
  Key(harness, kEnter);
  ASSERT_EQ(harness.Current(), kHub);
  ASSERT_TRUE(data.career.active);
  ASSERT_EQ(data.GetCurrentProfile(), &player);
}

using NewCareer = Undrawn;

// The career's first event is the downhill of the first venue.
TEST_F(NewCareer, FirstEventPrizeMoneyAPurchaseInTheShopAndTheStandings)
{
  MenuHarness harness("play_career");
  Menu& menu = harness.menu();
  ASSERT_NO_FATAL_FAILURE(StartNewCareer(harness));
  DriverProfile& player = menu.data.profiles[0];

  // ---- the pre-race chain: the workout, the own ski preparation
  ChooseBar(harness, 0);
  ASSERT_EQ(harness.Current(), kWorkout);
  harness.Tap(kEnter);
  auto& workout = static_cast<CareerWorkoutScreen&>(*menu.Screen(kWorkout));
  ASSERT_TRUE(FramesUntil(harness, [&] { return !workout.running; }, 400));
  Key(harness, kEnter);  // its result
  ASSERT_EQ(harness.Current(), kPreparation);
  ChooseBar(harness, 0);
  AnswerYes(harness);
  EXPECT_EQ(harness.Current(), kCareerStart) << "the skipped events simulated";
  ASSERT_TRUE(FramesUntil(harness, [&] { return harness.RequestedFlowState() == FS_RACE; }, 400));
  EXPECT_EQ(menu.race.mode, RM_CAREER);
  EXPECT_EQ(menu.race.eventIndex, 0);
  const int moneyBefore = player.money;

  // ---- the race, then its notices: the prize of the place reached. The
  // autopilot misses gates of the generated course at the career's speeds:
  // a disqualified run gets a time as it is entered, so that what is
  // tested is how the menu books a place.
  League& league = *sLeagues.Current();
  int series = 0;
  bool special = false;
  RaceEvent& raced = *league.NthEventByDate(0, &series, &special);
  ASSERT_TRUE(PlayRace(harness, [&] {
    for (ResultEntry& entry : raced.entries)
      if (entry.id == player.id && entry.runs[1].missedGates == 99)
        entry.runs[1] = {70000, 0, 120, 1};
  }));
  ASSERT_EQ(harness.Current(), kNotices);
  ExpectRaced(raced, player.id);
  const int place = raced.FindDriver(player.id, false);
  ASSERT_GE(place, 0) << "the player has a race time";
  const int prize = CompetitionPrizeOf(menu.competitionPrizes, 0, place).money;
  const CareerIncident* incident = menu.careerTables.Incident(player.incidentIndex);
  EXPECT_GT(prize, 0);
  EXPECT_EQ(player.money, moneyBefore + prize + (incident ? incident->moneyChange : 0)) << "place " << place + 1;
  std::printf("place %d: prize %d, money %d -> %d\n", place + 1, prize, moneyBefore, player.money);
  for (int i = 0; i < 60 && harness.Current() != kHub; i++)
    Key(harness, kEnter);
  ASSERT_EQ(harness.Current(), kHub);

  // ---- a suit bought in the shop: the one before the suit worn, which
  // the player's level allows
  ChooseBar(harness, 3);
  ASSERT_EQ(harness.Current(), kShop);
  ChooseBar(harness, 2);
  ASSERT_EQ(harness.Current(), kSuits);
  const int worn = player.equipment[0].item;
  ASSERT_GT(worn, 0);
  harness.Tap(kLeft);
  harness.Frame();
  const int item = player.equipment[0].item;
  ASSERT_EQ(item, worn - 1) << "the skier wears the item looked at";
  const int price = menu.shop.GetItem(ShopCatalog::BlockStart(SC_SUITS) + item)->values[SV_PRICE];
  ASSERT_LE(price, player.money);
  const int moneyThen = player.money;
  Key(harness, kEnter);  // buy
  Key(harness, kEnter);  // yes
  EXPECT_EQ(harness.Current(), kShop);
  EXPECT_EQ(player.money, moneyThen - price);
  EXPECT_EQ(player.equipment[0].item, item) << "owned and worn";
  std::printf("suit %d bought for %d\n", item, price);
  Key(harness, kEscape);
  ASSERT_EQ(harness.Current(), kHub);

  // ---- the standings after the first event
  ChooseBar(harness, 5);
  ASSERT_EQ(harness.Current(), kStandings);
  ASSERT_GE(player.overallRank, 0);
  EXPECT_EQ(league.overallIds[player.overallRank], player.id);
  std::printf("overall rank %d\n", player.overallRank + 1);
  Key(harness, kEscape);
  EXPECT_EQ(harness.Current(), kHub);
  EXPECT_EQ(harness.Route(), "0 23 24 25 26 29 31 19 race 20 26 34 35 34 26 46 26");
  PrintRoute(harness);
}

// The virtual pad as the player moves it: the menu's default buttons (0
// back, 2 confirm) and the stick's directions.
class Pad {
public:
  explicit Pad(MenuHarness& harness) : harness_(harness) {}
  void Confirm() { Button(2); }
  void Back() { Button(0); }
  void Up() { Push(1, -kFull); }
  void Down() { Push(1, kFull); }
  void Left() { Push(0, -kFull); }
  void Right() { Push(0, kFull); }
  // Main button `bar` of the current screen, from the first.
  void ChooseBar(int bar)
  {
    harness_.Frame();
    for (int step = 0; step < bar; step++)
      Down();
    ASSERT_EQ(harness_.gui().hoveredMain, bar);
    Confirm();
  }

private:
  static constexpr int kFull = 32767;
  // Down for a frame, up for one, then the menu settles.
  void Button(int button)
  {
    harness_.PadButton(button, true);
    harness_.Frame();
    harness_.PadButton(button, false);
    harness_.Frame();
    ASSERT_TRUE(harness_.Settle());
  }
  void Push(int axis, int value)
  {
    harness_.PadStick(axis, value);
    harness_.Frame();
    harness_.PadStick(axis, 0);
    harness_.Frame();
  }
  MenuHarness& harness_;
};

// The options changed by the pad (the graphics preset, the menu music's
// volume, the language), the game quit by the main menu's quit box and
// started again in the same folder: the options and the career stand as
// they were left.
TEST(PlayThrough, OptionsAndTheCareerAreKeptOverAQuitAndARestart)
{
  MenuHarness harness("play_restart", 0, true);
  ASSERT_NO_FATAL_FAILURE(StartNewCareer(harness));
  ChooseBar(harness, 9);  // back to the main menu
  ASSERT_EQ(harness.Current(), kMainMenu);
  const DriverProfile player = harness.menu().data.profiles[0];
  const GameOptions before = harness.menu().data.options;

  Pad pad(harness);
  pad.ChooseBar(7);
  ASSERT_EQ(harness.Current(), kOptions);
  pad.ChooseBar(0);
  ASSERT_EQ(harness.Current(), kGraphics);
  pad.Right();  // the preset
  pad.Confirm();
  ASSERT_EQ(harness.Current(), kOptions);
  pad.ChooseBar(1);
  ASSERT_EQ(harness.Current(), kSound);
  pad.Down();  // the second slider, the menu music
  for (int i = 0; i < 10; i++)
    pad.Left();
  pad.Confirm();
  pad.ChooseBar(2);
  ASSERT_EQ(harness.Current(), kGameOptions);
  pad.Up();  // from the first row to the last, the language
  pad.Right();
  pad.Confirm();
  const GameOptions changed = harness.menu().data.options;
  EXPECT_NE(changed.detail[0].i, before.detail[0].i);
  EXPECT_LT(changed.volume.menuMusic, before.volume.menuMusic);
  EXPECT_NE(changed.language, before.language);
  pad.Back();
  ASSERT_EQ(harness.Current(), kMainMenu);

  // Quit: the box's answer moves from no to yes; the outro ends the game.
  pad.Back();
  ASSERT_EQ(harness.ScreenState(kMainMenu), MainMenuScreen::kQuitBox);
  harness.Frame();
  pad.Down();
  pad.Confirm();
  ASSERT_TRUE(FramesUntil(harness, [] { return sGameApp->CurrentState() == FS_QUIT; }, kIntroFrames));

  harness.Restart();
  ASSERT_EQ(harness.Current(), kMainMenu);
  const GameData& data = harness.menu().data;
  EXPECT_EQ(data.options.detail[0].i, changed.detail[0].i);
  EXPECT_FLOAT_EQ(data.options.volume.menuMusic, changed.volume.menuMusic);
  EXPECT_EQ(data.options.language, changed.language);
  EXPECT_TRUE(data.career.active);
  ASSERT_EQ(data.profileCount, 1);
  EXPECT_EQ(std::u16string(data.profiles[0].lastName), std::u16string(player.lastName));
  EXPECT_EQ(data.profiles[0].money, player.money);
  EXPECT_EQ(data.career.calendarPosition, 0);
  EXPECT_EQ(harness.Route(), "0 23 24 25 26 0 72 73 72 74 72 75 72 0 outro 0");
  PrintRoute(harness);
}

}  // namespace
