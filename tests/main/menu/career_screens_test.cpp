// The career driven as two players drive it, on the content tool's content
// at 1024x768 with a fixed clock and the seeded generator: a new career,
// the participation plan, the workout, the skipped events simulated, the
// race on autopilot, the notices with the prize, the season end and the
// save game read back; and the pre-race chain's faults mended. The
// pictures are kept as BMP files in the test's folder.
#include "base/core/random.hpp"
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/save_game.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/career_event_screens.hpp"
#include "main/menu/screens/career_hub_screens.hpp"
#include "main/race/race_levels.hpp"
#include "platform/files.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kMainMenu = 0, kStart = 19, kEvents = 20, kTalents = 21, kSeasonEnd = 22, kCareerMenu = 23;
constexpr int kLeague = 24, kCreate = 25, kHub = 26, kCalendar = 27, kWorkout = 29, kTrainers = 30;
constexpr int kPreparation = 31, kShop = 34, kBet = 45, kStandings = 46, kAwards = 58;
// The main bars' centres: bar i at y 127 + 41.4 i.
constexpr float kBarX = 200;
float BarY(int bar)
{
  return 127.3f + 41.40625f * float(bar);
}
// The corner buttons at (40, y), 32 high: their centres.
constexpr float kCornerX = 56, kUpperY = 521, kLowerY = 561;
// The message box's right-hand button (OK, yes, accept) and left one.
constexpr float kBoxRightX = 616, kBoxY = 344;
// The participant table's first row.
constexpr float kFirstRowX = 200, kFirstRowY = 162;

class Career : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    harness = new MenuHarness("career_screens", kLarge);
    folder = TestTempDir("career_screens_pictures");
  }
  static void TearDownTestSuite()
  {
    delete harness;
    harness = nullptr;
  }
  void SetUp() override
  {
    ASSERT_TRUE(harness->Settle());
    Goto(kMainMenu);
    GameData& data = menu().data;
    data.career.SetDefaults();
    const char16_t* names[2][2] = {{u"Ada", u"Berg"}, {u"Cleo", u"Dorn"}};
    for (int i = 0; i < 2; i++) {
      DriverProfile& profile = data.profiles[i];
      profile.InitNew();
      // A standard driver's talents and values, with which the autopilot
      // finishes its runs.
      profile.CopyFrom(menu().standardDrivers[0], i);
      profile.difficulty = 0;  // six missed gates allowed
      CopyName(profile.firstName, kNameLength, names[i][0]);
      CopyName(profile.lastName, kNameLength, names[i][1]);
      profile.money = 1000;
    }
    data.profileCount = 2;
    data.value = -1;
    sSetRandomSeed(1234);
  }
  static Menu& menu() { return harness->menu(); }
  static DriverProfile& Player(int i) { return menu().data.profiles[i]; }
  static void Goto(int screen)
  {
    menu().GotoScreen(screen, false, false);
    ASSERT_TRUE(harness->Settle());
    ASSERT_EQ(harness->Current(), screen);
  }
  // A click and the transition it starts.
  static void ClickAndSettle(float x, float y)
  {
    harness->Click(x, y);
    ASSERT_TRUE(harness->Settle());
  }
  static void Shot(const char* name) { harness->Shot(folder, name); }
  // The text of the message box of the last frame; empty without one.
  static std::u16string BoxText()
  {
    for (const WidgetReport& report : harness->Widgets())
      if (report.kind == -2)
        return report.label;
    return u"";
  }
  // Answers the notices of screen 20 (and the talent points of 21) with
  // their right-hand button until the chain leads elsewhere.
  static void AnswerNotices(int until)
  {
    for (int i = 0; i < 60 && harness->Current() != until; i++) {
      if (harness->Current() == kTalents) {
        harness->Click(kCornerX, 560);
        harness->Frame();
      }
      harness->Click(kBoxRightX, kBoxY);
      ASSERT_TRUE(harness->Settle());
    }
    ASSERT_EQ(harness->Current(), until);
  }
  // The workout of the current player: started, run, its result answered.
  static void RunWorkout(bool shot)
  {
    ASSERT_EQ(harness->Current(), kWorkout);
    auto& workout = static_cast<CareerWorkoutScreen&>(*menu().Screen(kWorkout));
    harness->Click(kCornerX, kLowerY);
    ASSERT_TRUE(workout.running);
    int frames = 0;
    while (workout.running && frames < 400) {
      harness->Frame();
      frames++;
      if (shot && frames == 100)
        harness->SaveBmp(folder + "/29_workout_running.bmp");
    }
    EXPECT_FALSE(workout.running);
    EXPECT_LE(frames, 210) << "20 units take two seconds";
    EXPECT_GE(frames, 190);
    EXPECT_EQ(workout.state, 1) << "the result box";
    harness->Click(kBoxRightX, kBoxY);
    ASSERT_TRUE(harness->Settle());
  }
  // Where the own preparation (screens 31-33) ends: the ski service done,
  // its race factor set, and the hub's start pressed again.
  static void FinishPreparation(DriverProfile& profile)
  {
    ASSERT_EQ(harness->Current(), kPreparation);
    profile.skiServiceDone = 1;
    profile.rating = 0.8f;
    Goto(kHub);
    ClickAndSettle(kBarX, BarY(0));
  }
  // The first downhill of the calendar from `from` on, moved to the venue
  // whose course the test's archives hold and the autopilot finishes
  // (level 0); -1 none.
  static int RaceablePosition(League& league, int from)
  {
    for (int p = from; p < kCalendarPositions; p++) {
      int series = 0;
      bool special = false;
      RaceEvent* event = league.NthEventByDate(p, &series, &special);
      if (event && series == 0 && !special) {
        event->venue = 0;
        EXPECT_EQ(RaceLevelNumber(event->venue, series), 0);
        return p;
      }
    }
    return -1;
  }
  static std::vector<uint8_t> SaveFile()
  {
    char path[512];
    EXPECT_TRUE(platform::UserDataPath("memcard.raw", path, sizeof path));
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  static MenuHarness* harness;
  static std::string folder;
};
MenuHarness* Career::harness = nullptr;
std::string Career::folder;

TEST_F(Career, TwoPlayersRaceOneEventOfTheirSeasonFromCreationToTheSeasonEnd)
{
  GameData& data = menu().data;
  // ---- a new career in league 0
  Goto(kCareerMenu);
  EXPECT_EQ(menu().Screen(kCareerMenu)->mainButtonCount, 3) << "no built-in profile yet";
  Shot("23_career_menu");
  ClickAndSettle(kBarX, BarY(0));
  ASSERT_EQ(harness->Current(), kLeague);
  EXPECT_FALSE(data.career.active);
  Shot("24_league");
  ClickAndSettle(kCornerX, 560);
  ASSERT_EQ(harness->Current(), kCreate);
  for (int i = 0; i < 2; i++) {
    harness->Click(kFirstRowX, kFirstRowY);
    harness->Frame();
  }
  auto& create = static_cast<CareerCreateScreen&>(*menu().Screen(kCreate));
  ASSERT_EQ(create.selection.count, 2);
  EXPECT_EQ(create.selection.ids[0], 0);
  EXPECT_EQ(create.selection.ids[1], 1);
  Shot("25_create");
  ClickAndSettle(kCornerX, 560);
  ASSERT_EQ(harness->Current(), kHub);
  ASSERT_TRUE(data.career.active);
  EXPECT_EQ(data.career.extra, 2);
  EXPECT_EQ(data.career.league, 0);
  League& league = *sLeagues.Current();
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(league.overallIds[Player(i).overallRank], i);
    EXPECT_EQ(Player(i).NextUnlocked(0), 0) << "the whole plan";
  }
  EXPECT_EQ(std::count_if(std::begin(league.overallIds), std::end(league.overallIds), [](int id) { return id >= 0; }),
            kEventEntries);
  Shot("26_hub");

  // ---- only one calendar position kept, the first after position 2
  // whose course the archives hold
  const int kept = RaceablePosition(league, 3);
  ASSERT_GE(kept, 3);
  ASSERT_LT(kept, CareerCalendarScreen::kPageRows);
  ClickAndSettle(kBarX, BarY(6));
  ASSERT_EQ(harness->Current(), kCalendar);
  auto& calendar = static_cast<CareerCalendarScreen&>(*menu().Screen(kCalendar));
  for (int row = 0; row < kept; row++) {
    harness->Click(346, 214.7f + 29.9f * float(row) + 6);
    harness->Frame();
  }
  EXPECT_EQ(std::count(calendar.flags, calendar.flags + kept, 1), 0) << "unchecked by their boxes";
  std::fill(std::begin(calendar.flags) + kept + 1, std::end(calendar.flags), 0);
  Shot("27_calendar");
  ClickAndSettle(kCornerX, kLowerY);
  ASSERT_EQ(harness->Current(), kHub);
  EXPECT_EQ(Player(0).NextUnlocked(0), kept);
  EXPECT_EQ(Player(0).NextUnlocked(kept + 1), -1);
  EXPECT_TRUE(Player(0).participationChanged);

  // ---- the pre-race chain of both players
  ClickAndSettle(kBarX, BarY(0));
  EXPECT_TRUE(Player(0).preparationActive);
  Shot("29_workout");
  AthleteStats before = Player(0).athlete;
  RunWorkout(true);
  EXPECT_TRUE(Player(0).workoutDone);
  EXPECT_TRUE(Player(0).feePaid) << "no trainer, nothing to pay";
  for (int k = 0; k < 4; k++)
    EXPECT_GE(Player(0).athlete.values[k], before.values[k]);
  FinishPreparation(Player(0));
  ASSERT_EQ(harness->Current(), kHub) << "the second player's notices lead to his hub";
  EXPECT_EQ(data.career.currentSlot, 1);
  EXPECT_EQ(Player(1).NextUnlocked(0), kept) << "the plan passed on";
  ClickAndSettle(kBarX, BarY(0));
  RunWorkout(false);
  int moneyBefore[2] = {Player(0).money, Player(1).money};
  ASSERT_EQ(harness->Current(), kPreparation);
  Player(1).skiServiceDone = 1;
  Player(1).rating = 0.8f;
  Goto(kHub);

  // ---- skipped events simulated, the race started
  harness->Click(kBarX, BarY(0));
  auto& start = static_cast<CareerStartScreen&>(*menu().Screen(kStart));
  for (int i = 0; i < 200 && !(harness->Current() == kStart && start.progress > 0); i++)
    harness->Frame();
  ASSERT_EQ(harness->Current(), kStart);
  EXPECT_EQ(start.target, kept);
  EXPECT_EQ(start.skippedCount, kept);
  EXPECT_LT(start.progress, 100);
  harness->SaveBmp(folder + "/19_start.bmp");
  for (int i = 0; i < 20 && harness->RequestedFlowState() != FS_RACE; i++)
    harness->Frame();
  ASSERT_EQ(harness->RequestedFlowState(), FS_RACE);
  for (int p = 0; p < kept; p++) {
    int series = 0;
    bool special = false;
    RaceEvent* skipped = league.NthEventByDate(p, &series, &special);
    ASSERT_NE(skipped, nullptr);
    int timed = 0;
    for (const ResultEntry& entry : skipped->entries)
      timed += entry.HasRaceTime();
    EXPECT_EQ(timed, kEventEntries - 2) << "every computer driver of position " << p;
  }
  RaceSetup& race = menu().race;
  EXPECT_EQ(race.mode, RM_CAREER);
  EXPECT_EQ(race.eventIndex, kept);
  EXPECT_EQ(race.starters, kStarters);
  for (int i = 0; i < kStarters; i++)
    EXPECT_EQ(race.startOrder[i]->id, league.overallIds[i]) << i;
  EXPECT_EQ(menu().targetScreen, kEvents);

  QuickRace quick;
  ASSERT_NE(quick.Follow(), nullptr);
  std::vector<uint8_t> saved = SaveFile();
  // The autopilot misses the gates of the test's generated course, so each
  // player's disqualified race run gets a time as it is entered: what is
  // tested is how the menu books it.
  int series = 0;
  bool special = false;
  RaceEvent& raced = *league.NthEventByDate(kept, &series, &special);
  while (sGameApp->CurrentState() == FS_RACE && quick.frames < 80000) {
    quick.Play(QuickRace::kNoTrainingRun, 10);
    for (ResultEntry& entry : raced.entries)
      if ((entry.id == 0 || entry.id == 1) && entry.runs[1].missedGates == 99)
        entry.runs[1] = {70000 + 500 * entry.id, 0, 120, 1};
  }
  ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
  ASSERT_TRUE(harness->Settle());
  ASSERT_EQ(harness->Current(), kEvents);

  // ---- the notices pay the prize of the place reached
  EXPECT_EQ(data.career.calendarPosition, kept + 1);
  EXPECT_EQ(data.career.currentSlot, 0);
  for (int i = 0; i < 2; i++) {
    DriverProfile& player = Player(i);
    int place = raced.FindDriver(player.id, false);
    ASSERT_GE(place, 0);
    const CareerIncident* incident = menu().careerTables.Incident(player.incidentIndex);
    int expected = moneyBefore[i] + CompetitionPrizeOf(menu().competitionPrizes, 0, place).money +
                   (incident ? incident->moneyChange : 0);
    EXPECT_EQ(player.money, expected) << "player " << i << " in place " << place + 1;
    EXPECT_FALSE(player.noRaceYet);
    EXPECT_FALSE(player.workoutDone) << "the chain starts anew";
  }
  harness->Frame();
  std::u16string placeLine = Format(GetText(306), raced.FindDriver(0, false) + 1);
  EXPECT_EQ(BoxText().substr(0, placeLine.size()), placeLine);
  Shot("20_prize");
  AnswerNotices(kHub);
  EXPECT_EQ(data.career.currentSlot, 0);

  // ---- the game data saved for the race reads back with the career running
  {
    std::vector<uint8_t> now(kSaveBufferBytes);
    int length = WriteSaveImage(data, now.data());
    GameData back;
    back.SetDefaults();
    ASSERT_EQ(ReadSaveImage(back, saved.data(), int(saved.size())), SaveFault::None);
    EXPECT_TRUE(back.career.active);
    EXPECT_EQ(back.career.calendarPosition, kept);
    EXPECT_EQ(back.career.currentSlot, 1);
    EXPECT_EQ(back.profileCount, 2);
    for (int i = 0; i < 2; i++) {
      EXPECT_EQ(back.profiles[i].money, moneyBefore[i]);
      EXPECT_TRUE(back.profiles[i].workoutDone);
      EXPECT_TRUE(back.profiles[i].skiServiceDone);
      EXPECT_EQ(back.profiles[i].NextUnlocked(0), kept);
      EXPECT_EQ(back.profiles[i].NextUnlocked(kept + 1), -1);
    }
    GameData restore;
    restore.SetDefaults();
    ASSERT_EQ(ReadSaveImage(restore, now.data(), length), SaveFault::None) << "the leagues as they stand";
  }

  // ---- no next event: the season ends, the career too
  EXPECT_NE(harness->FindWidget(GetText(212)), nullptr) << "the start button ends the season";
  ClickAndSettle(kBarX, BarY(0));
  EXPECT_EQ(harness->Previous(), kStart) << "screen 19 finds no event";
  ASSERT_EQ(harness->Current(), kSeasonEnd);
  harness->Frame();
  Shot("22_season_end");
  AnswerNotices(kHub);
  EXPECT_EQ(data.career.currentSlot, 1) << "the second player's season end follows";
  ClickAndSettle(kBarX, BarY(0));
  ASSERT_EQ(harness->Current(), kSeasonEnd);
  AnswerNotices(kMainMenu);
  EXPECT_FALSE(data.career.active);

  // ---- saved and read back: the profiles are the same
  std::vector<uint8_t> image(kSaveBufferBytes);
  int length = WriteSaveImage(data, image.data());
  GameData back;
  back.SetDefaults();
  ASSERT_EQ(ReadSaveImage(back, image.data(), length), SaveFault::None);
  for (int i = 0; i < 2; i++) {
    const DriverProfile& a = Player(i);
    const DriverProfile& b = back.profiles[i];
    EXPECT_EQ(b.money, a.money);
    EXPECT_EQ(b.points, a.points);
    EXPECT_EQ(b.equipment[0].item, a.equipment[0].item);
    EXPECT_EQ(std::memcmp(b.placing, a.placing, sizeof a.placing), 0) << "titles";
    EXPECT_EQ(std::memcmp(b.cups, a.cups, sizeof a.cups), 0) << "podium places";
  }
  EXPECT_EQ(std::memcmp(back.records[1].places, data.records[1].places, sizeof data.records[1].places), 0);
}

// The hub's pages of the shop and the standings, reached and left; their
// own steps (a purchase with money equal to the price, the standings on
// the player's page) come with those pages.
TEST_F(Career, TheHubLeadsToTheShopAndTheStandings)
{
  const int ids[2] = {0, 1};
  CreateCareer(0, ids, 2);
  Goto(kHub);
  ClickAndSettle(kBarX, BarY(3));
  EXPECT_EQ(harness->Current(), kShop);
  Goto(kHub);
  ClickAndSettle(kBarX, BarY(5));
  EXPECT_EQ(harness->Current(), kStandings);
}

TEST_F(Career, ACancelledWorkoutOrAnUnpaidFeeEndsThePreRaceChain)
{
  const int ids[2] = {0, 1};
  CreateCareer(0, ids, 2);
  Goto(kHub);
  ClickAndSettle(kBarX, BarY(0));
  ASSERT_EQ(harness->Current(), kWorkout);
  EXPECT_TRUE(Player(0).preparationActive);
  ClickAndSettle(kCornerX, kUpperY);
  ASSERT_EQ(harness->Current(), kHub);
  EXPECT_FALSE(Player(0).preparationActive) << "cancelled";
  EXPECT_FALSE(Player(0).workoutDone);

  // A trainer whose fee the player cannot pay: no gains, no trainer.
  const CareerTables& tables = menu().careerTables;
  int hired = 1;
  ASSERT_GT(tables.Trainer(hired).fee, 0);
  Player(0).trainerIndex = hired;
  Player(0).money = tables.Trainer(hired).fee - 1;
  AthleteStats before = Player(0).athlete;
  ClickAndSettle(kBarX, BarY(0));
  harness->Frame();
  Shot("29_workout_trainer");
  RunWorkout(false);
  ASSERT_EQ(harness->Current(), kHub);
  EXPECT_EQ(std::memcmp(&Player(0).athlete, &before, sizeof before), 0) << "the stats restored";
  EXPECT_EQ(Player(0).trainerIndex, 0) << "dismissed";
  EXPECT_FALSE(Player(0).workoutDone);
  EXPECT_FALSE(Player(0).feeUnpaid) << "consumed on the way back";
  EXPECT_EQ(Player(0).money, tables.Trainer(hired).fee - 1);

  // Paid: the fee goes, the chain goes on to the preparation.
  Player(0).trainerIndex = hired;
  Player(0).money = tables.Trainer(hired).fee;
  ClickAndSettle(kBarX, BarY(0));
  RunWorkout(false);
  EXPECT_EQ(harness->Current(), kPreparation);
  EXPECT_EQ(Player(0).money, 0) << "money equal to the fee is enough";
  EXPECT_TRUE(Player(0).feePaid);
  EXPECT_TRUE(Player(0).workoutDone);
}

TEST_F(Career, TrainersBetAndAwardsPages)
{
  const int ids[1] = {0};
  CreateCareer(0, ids, 1);
  Player(0).money = 5000;
  Goto(kTrainers);
  auto& trainers = static_cast<CareerPage30Screen&>(*menu().Screen(kTrainers));
  ASSERT_GE(trainers.list.size(), 2u);
  EXPECT_EQ(trainers.list[0], 0) << "no trainer first";
  EXPECT_EQ(trainers.chosen, 1) << "the league's first trainer";
  for (int index : trainers.list)
    EXPECT_TRUE(index == 0 || menu().careerTables.Trainer(index).league == 1);
  Shot("30_trainers");
  ClickAndSettle(kCornerX, kLowerY);
  EXPECT_EQ(trainers.state, 1) << "the hire box";
  ClickAndSettle(kBoxRightX, kBoxY);
  EXPECT_EQ(harness->Current(), kWorkout);
  EXPECT_EQ(Player(0).trainerIndex, 1);

  Goto(kBet);
  auto& bet = static_cast<CareerPage45Screen&>(*menu().Screen(kBet));
  bet.bet = 700;
  ClickAndSettle(kCornerX, kLowerY);
  harness->Frame();
  Shot("45_bet");
  ClickAndSettle(kBoxRightX, kBoxY);
  EXPECT_EQ(harness->Current(), kHub);
  EXPECT_EQ(Player(0).money, 4300);
  EXPECT_EQ(Player(0).bet, 700);
  EXPECT_TRUE(Player(0).betPlaced);

  Player(0).SeriesPodium(0, 0, 1) = 1;
  Goto(kAwards);
  auto& awards = static_cast<CareerPage58Screen&>(*menu().Screen(kAwards));
  harness->Frame();
  EXPECT_EQ(awards.bestPlace, 1);
  Shot("58_awards");
  awards.series = 1;
  harness->Frame();
  EXPECT_EQ(awards.bestPlace, -1);
}

// A career race left by its pause box: every player's runs are
// disqualified, every computer driver's are simulated, and the notices
// start with no place.
TEST_F(Career, ARaceWithoutResultsBooksPlayersDisqualifiedAndSimulatesTheOthers)
{
  const int ids[2] = {0, 1};
  CreateCareer(0, ids, 2);
  League& league = *sLeagues.Current();
  for (int i = 0; i < kStarters; i++)
    menu().race.startOrder[i] = menu().FindDriver(league.overallIds[i]);
  menu().careerResultsPending = 1;
  menu().raceWithoutResults = 1;
  Player(0).bet = 300;
  Goto(kEvents);
  EXPECT_FALSE(menu().careerResultsPending);
  EXPECT_FALSE(menu().raceWithoutResults) << "consumed";
  EXPECT_EQ(menu().data.career.calendarPosition, 1);
  int series = 0;
  bool special = false;
  const RaceEvent& event = *league.NthEventByDate(0, &series, &special);
  int timed = 0;
  for (const ResultEntry& entry : event.entries) {
    if (entry.id == 0 || entry.id == 1) {
      EXPECT_EQ(entry.runs[1].missedGates, 99);
      EXPECT_EQ(entry.runs[1].time, 0);
    }
    timed += entry.HasRaceTime();
  }
  EXPECT_EQ(timed, kEventEntries - 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(Player(i).racePlace, -1);
    EXPECT_FALSE(Player(i).noRaceYet);
  }
  AnswerNotices(kHub);
  EXPECT_EQ(Player(0).bet, 0) << "a bet on a race without a place is lost";
}

}  // namespace
