// The league system: the calendar from the cup table, a season of results
// through the cups of a league, the standings promotion is decided on,
// leagues that keep to themselves, and the league's records in the save
// game.
#include "base/core/word_cursor.hpp"
#include "main/app/cup_table.hpp"
#include "main/app/game_data.hpp"
#include "main/app/league_system.hpp"
#include "main/app/save_game.hpp"
#include "main/app/text_tokenizer.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/league_content.hpp"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The player's id lies outside 100 to 146, the ids RaceSeason gives the computer drivers, so a
// standings row tells by its id alone who holds it.
constexpr int kPlayer = 5;

// The closing 1 marks the run as valid. The round trip tests read it back as `runs[1].valid`.
RunResult Timed(int32_t time, int32_t gates = 0)
{
  return {time, gates, 0, 1};
}

// The order of the arguments differs from that of the fields: league and discipline come first
// here but sit behind day and month in the record. The special flag is stored as 1 or 0.
EventHeader Record(int league, int discipline, int day, int month, bool special = false)
{
  return {3, day, month, discipline, league, uint8_t(special ? 1 : 0), 0};
}

// The content tool's cup table, read as the game reads it.
std::unique_ptr<LeagueSystem> SeasonFromContent()
{
  std::vector<uint8_t> bytes = MakeCupTable();
  TextTokenizer tokens;
  tokens.OpenBytes(bytes.data(), bytes.size());
  auto table = std::make_unique<CupTable>();
  // A failed read is reported here but does not stop the helper. It still returns a league system,
  // built from whatever the table then holds.
  EXPECT_EQ(ReadCupTable(tokens, *table), 0);
  auto leagues = std::make_unique<LeagueSystem>();
  leagues->Reset();
  leagues->LoadCalendar(*table);
  return leagues;
}

std::vector<uint32_t> Words(const LeagueSystem& leagues)
{
  // The buffer is larger than the record, which takes 77915 words. The writer counts in bytes,
  // hence the factor 4 here and the division when the vector is trimmed to what was written.
  std::vector<uint32_t> words(80000, 0);
  sWordWriter w(words.data(), words.size() * 4);
  leagues.Write(w);
  EXPECT_TRUE(w.Ok());
  words.resize(w.Written() / 4);
  return words;
}

// The player and 47 computer drivers in league l; every event of the
// season raced: computer driver 100 + k in place k + 1 (the player third),
// both runs in the two-run disciplines.
void RaceSeason(League& league)
{
  // The player and the 47 others fill all 48 entries of an event. The assertions in this helper
  // end only the helper: a test that calls it runs on after a failure.
  ASSERT_TRUE(league.AddDriver(kPlayer));
  for (int id = 100; id < 147; id++)
    ASSERT_TRUE(league.AddDriver(id));
  // Positions run through the whole league by date, across its series and with the special events
  // included. The call also reports which series the event belongs to, and that decides the number
  // of runs.
  for (int position = 0; position < league.EventCount(); position++) {
    int series = -1;
    ASSERT_NE(league.NthEventByDate(position, &series, nullptr), nullptr) << "position " << position;
    int runs = series >= 2 ? 2 : 1;
    for (int run = 1; run <= runs; run++) {
      // 60015 lies between driver 101 with 60010 and driver 102 with 60020, so the player is
      // third. With two runs the sums are 120030 between 120020 and 120040, the same place.
      ASSERT_TRUE(league.EnterResult(position, kPlayer, run, Timed(60015)));
      for (int id = 100; id < 147; id++)
        ASSERT_TRUE(league.EnterResult(position, id, run, Timed(60000 + 10 * (id - 100))));
    }
  }
}

TEST(LeagueSystem, CalendarFillsRegularEventsWithoutAGapAroundTheSpecialOne)
{
  auto table = std::make_unique<CupTable>();
  table->count = 0;
  for (auto& league : table->counts)
    for (int& count : league)
      count = 0;
  // League 0, downhill: regular, special, regular, regular.
  for (const EventHeader& e : {Record(0, 0, 1, 12), Record(0, 0, 20, 3, true), Record(0, 0, 2, 12), Record(0, 0, 3, 12)})
    table->events[table->count++] = e;
  table->counts[0][0] = 4;
  // League 1, slalom: 16 regular and 2 special records; one of each has no room.
  for (int i = 0; i < 16; i++)
    table->events[table->count++] = Record(1, 3, 1 + i, 1);
  table->events[table->count++] = Record(1, 3, 1, 3, true);
  table->events[table->count++] = Record(1, 3, 2, 3, true);
  // The count covers all 18 records of this league and discipline, the two that find no room
  // included.
  table->counts[1][3] = 18;
  // Counts beyond the table's records take only what is there.
  table->counts[2][0] = 50;

  auto leagues = std::make_unique<LeagueSystem>();
  leagues->LoadCalendar(*table);
  EventSeries& downhill = leagues->leagues[0].series[0];
  EXPECT_EQ(downhill.count, 4) << "the special record counts";
  EXPECT_EQ(downhill.RegularCount(), 3);
  EXPECT_EQ(downhill.events[0].day, 1);
  EXPECT_EQ(downhill.events[1].day, 2) << "no gap behind the special record";
  EXPECT_EQ(downhill.events[2].day, 3);
  // The slot behind the last regular event stays empty, marked by -1. The special event has a
  // place of its own and takes none of these slots.
  EXPECT_EQ(downhill.events[3].venue, -1);
  EXPECT_EQ(downhill.special.day, 20);
  EXPECT_EQ(downhill.regularIds[0], -1);
  EXPECT_EQ(downhill.regularPoints[0], -1) << "the calendar sets all four standings arrays to -1";

  EventSeries& slalom = leagues->leagues[1].series[3];
  // 15 regular events and one special make 16. The record of day 16 is dropped, so slot 14 with
  // day 15 is the last one filled.
  EXPECT_EQ(slalom.count, 16);
  EXPECT_EQ(slalom.RegularCount(), 15);
  EXPECT_EQ(slalom.events[14].day, 15);
  EXPECT_EQ(slalom.special.day, 1) << "the first special record stays";
  EXPECT_EQ(leagues->leagues[1].EventCount(), 16);
  EXPECT_EQ(leagues->leagues[2].EventCount(), 0);

  // Loading a calendar makes league 0 the current one without a call of SelectLeague.
  EXPECT_EQ(leagues->CurrentLeague(), 0);
  EXPECT_EQ(leagues->leagues[2].series[1].nameTexts[0], 532 + 20 + 1);
  EXPECT_EQ(leagues->leagues[2].series[1].nameTexts[1], 537 + 20 + 1);
}

TEST(LeagueSystem, ASeasonThroughTheCupsOfALeague)
{
  auto leagues = SeasonFromContent();
  League& league = leagues->leagues[1];
  RaceSeason(league);
  int regular = 0;
  for (EventSeries& series : league.series) {
    regular += series.RegularCount();
    // Argument 0 computes the standings of the regular events and 1 those of the special event.
    // They are kept in separate arrays, so the second call leaves the first result alone.
    series.ComputeStandings(0);
    EXPECT_EQ(series.regularIds[0], 100);
    EXPECT_EQ(series.regularIds[2], kPlayer) << "third in every race, third in the cup";
    // Third place is worth 60 points, so a cup with five regular events would give the player 300.
    EXPECT_EQ(series.regularPoints[2], 60 * series.RegularCount());
    series.ComputeStandings(1);
    EXPECT_EQ(series.specialIds[2], kPlayer);
    EXPECT_EQ(series.specialPoints[0], 100) << "the final is scored on its own";
  }
  league.ComputeOverallStandings();
  EXPECT_EQ(league.overallIds[0], 100);
  EXPECT_EQ(league.overallPoints[0], 100 * regular) << "special events do not count overall";
  EXPECT_EQ(league.overallIds[2], kPlayer);
  EXPECT_EQ(league.overallPoints[47], 0);
  // Place 30 earns one point a race, so the total equals the number of regular events. The last of
  // the 48 drivers gets none.
  EXPECT_EQ(league.overallPoints[29], regular) << "place 30 in every race";
}

TEST(LeagueSystem, EnteringAResultRecomputesTheStandings)
{
  auto leagues = SeasonFromContent();
  League& league = leagues->leagues[0];
  RaceSeason(league);
  league.ComputeOverallStandings();
  int before = league.overallPoints[0];
  int series = -1;
  // Starts as true so that the false expected below can only come from the call.
  bool special = true;
  RaceEvent* first = league.NthEventByDate(0, &series, &special);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(special);
  EventSeries& cup = league.series[series];
  cup.ComputeStandings(0);
  ASSERT_EQ(cup.regularValid, 1);

  // The player wins the first race: the series and the overall standings
  // are out of date, and the next request has the new points.
  ASSERT_TRUE(league.EnterResult(0, kPlayer, 1, Timed(1000)));
  ASSERT_TRUE(league.EnterResult(0, kPlayer, 2, Timed(1000)));
  // Entering a result only clears the valid flags. The points change when the standings are next
  // computed.
  EXPECT_EQ(cup.regularValid, 0);
  EXPECT_EQ(league.overallValid, 0);
  league.ComputeOverallStandings();
  // Driver 100 falls from 100 points to 80 in this one race. With ten regular events the total
  // would go from 1000 to 980.
  EXPECT_EQ(league.overallPoints[0], before - 20) << "driver 100 second once, still ahead";
  auto at = std::find(league.overallIds, league.overallIds + kEventEntries, kPlayer);
  // `before / 100` is the number of regular events, as driver 100 had won each. The player had 60
  // from each and gains 40 by winning one: with ten events, 640.
  EXPECT_EQ(league.overallPoints[at - league.overallIds], 60 * (before / 100) + 40);
  EXPECT_FALSE(league.EnterResult(league.EventCount(), kPlayer, 1, Timed(1000))) << "no event behind the season";

  // A result of the special event leaves the regular standings valid.
  cup.ComputeStandings(0);
  RaceEvent* final = nullptr;
  // Searches the season by date for the special event of series 0 and stops at the first match.
  for (int p = 0; p < league.EventCount() && !final; p++) {
    RaceEvent* e = league.NthEventByDate(p, &series, &special);
    if (special && series == 0)
      final = e;
  }
  ASSERT_NE(final, nullptr);
  // Both standings are made valid first. Otherwise a flag found at 0 afterwards would not show
  // that the new result cleared it.
  league.series[0].ComputeStandings(0);
  league.series[0].ComputeStandings(1);
  league.SetRunResult(*final, 0, kPlayer, 1, Timed(1000));
  EXPECT_EQ(league.series[0].regularValid, 1);
  EXPECT_EQ(league.series[0].specialValid, 0);
}

TEST(LeagueSystem, LeaguesKeepTheirOwnResultsAndTheCareerChoosesOne)
{
  auto leagues = SeasonFromContent();
  RaceSeason(leagues->leagues[1]);
  for (int l : {0, 2}) {
    League& other = leagues->leagues[l];
    other.ComputeOverallStandings();
    EXPECT_EQ(other.overallIds[0], -1) << "league " << l << " has no drivers";
    EXPECT_EQ(other.overallPoints[0], 0);
  }
  leagues->SelectLeague(2);
  EXPECT_EQ(leagues->Current(), &leagues->leagues[2]);
  EXPECT_FATAL(leagues->SelectLeague(3), "Assertion");
  EXPECT_FATAL(leagues->SelectLeague(-1), "Assertion");
  // The refused indices, one past the last league and one below the first, leave the earlier
  // choice in place.
  EXPECT_EQ(leagues->CurrentLeague(), 2);

  // A new career clears the results and keeps the calendar.
  int events = leagues->leagues[1].EventCount();
  leagues->ClearResults();
  EXPECT_EQ(leagues->leagues[1].EventCount(), events);
  // Entry 47 is the last one, filled by RaceSeason, so -1 here shows the clearing reaches the end
  // of the list.
  EXPECT_EQ(leagues->leagues[1].series[0].events[0].entries[47].id, -1);
  EXPECT_GT(leagues->leagues[1].series[0].events[0].day, 0);
  // Unlike ClearResults, Reset also drops the calendar and the choice of league.
  leagues->Reset();
  EXPECT_EQ(leagues->leagues[1].EventCount(), 0);
  EXPECT_EQ(leagues->leagues[1].series[0].events[0].day, -1);
  EXPECT_EQ(leagues->CurrentLeague(), -1);
}

TEST(LeagueSystem, RecordRoundTripKeepsEveryWord)
{
  auto leagues = SeasonFromContent();
  RaceSeason(leagues->leagues[2]);
  leagues->leagues[2].ComputeOverallStandings();
  std::vector<uint32_t> words = Words(*leagues);
  // One version word, three leagues of 25971 words and one end marker: 1 + 77913 + 1.
  ASSERT_EQ(words.size(), 77915u);
  auto back = std::make_unique<LeagueSystem>();
  sWordReader r(words.data(), words.size() * 4);
  ASSERT_TRUE(back->Read(r));
  EXPECT_EQ(Words(*back), words);
  EXPECT_EQ(back->CurrentLeague(), -1) << "the current league is not stored";
  EXPECT_EQ(back->leagues[2].overallValid, 1);
  const RaceEvent& raced = back->leagues[2].series[0].events[0];
  // Runs are indexed by their number, so the single run of a series 0 event is in `runs[1]`, not
  // `runs[0]`.
  EXPECT_EQ(raced.entries[0].runs[1].valid, 1) << "saved results still show";
}

TEST(LeagueSystem, DamagedRecordsFail)
{
  auto leagues = std::make_unique<LeagueSystem>();
  std::vector<uint32_t> good = Words(*leagues);
  // League n, counted from 0, starts at word 1 + n * 25971 with its version and closes with its
  // end marker. The first league therefore ends at word 25971 and the second starts at 25972.
  constexpr int kLeagueWords = 25971;
  const struct {
    const char* what;
    int word;
    uint32_t value;
  } cases[] = {
      {"system version 2", 0, 2},
      {"league version 1", 1, 1},
      {"second league's version", 1 + kLeagueWords, 3},
      {"league end marker", kLeagueWords, 0},
      {"system end marker", 77914, 0},
      {"series count 17", 1 + 1 + 1, 17},
      {"16 regular records", 1 + 1 + 2, 16},
  };
  for (const auto& c : cases) {
    // Each case damages one word of a fresh copy and reads into a new object, so no case can fail
    // because of an earlier one.
    std::vector<uint32_t> bad = good;
    bad[size_t(c.word)] = c.value;
    auto read = std::make_unique<LeagueSystem>();
    sWordReader r(bad.data(), bad.size() * 4);
    EXPECT_FALSE(read->Read(r)) << c.what;
  }
  auto read = std::make_unique<LeagueSystem>();
  // Four bytes less leaves out exactly the last word, the end marker of the system.
  sWordReader cut(good.data(), good.size() * 4 - 4);
  EXPECT_FALSE(read->Read(cut)) << "cut short";
}

// The league inside the whole save game: the file keeps its size, and
// save, load, save gives the same bytes with the results shown again.
TEST(LeagueSystem, SaveGameKeepsTheSeason)
{
  auto season = SeasonFromContent();
  RaceSeason(season->leagues[0]);
  std::vector<uint32_t> words = Words(*season);
  sWordReader copy(words.data(), words.size() * 4);
  // The save functions take no league argument and work on the global `sLeagues`, so the season is
  // carried into it through its written form.
  ASSERT_TRUE(sLeagues.Read(copy));

  auto data = std::make_unique<GameData>();
  data->SetDefaults();
  std::vector<uint8_t> first(kSaveBufferBytes), second(kSaveBufferBytes);
  int length = WriteSaveImage(*data, first.data());
  ASSERT_EQ(length, kSaveGameBytes);
  // Emptied before the load, so the results found afterwards must come from the image.
  sLeagues.Reset();
  ASSERT_EQ(ReadSaveImage(*data, first.data(), length), SaveFault::None);
  EXPECT_EQ(sLeagues.leagues[0].series[0].events[0].entries[0].runs[1].valid, 1);
  ASSERT_EQ(WriteSaveImage(*data, second.data()), length);
  EXPECT_TRUE(std::equal(first.begin(), first.begin() + length, second.begin()));
  // The global outlives this test, so the season is removed for the tests that follow.
  sLeagues.Reset();
}

}  // namespace
