// The content tool's league tables, read back through the game's readers:
// a time table for every venue, discipline and level, and a full season of
// cups that the calendar takes whole.
#include "main/app/cup_table.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/league_system.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/app/time_table.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/league_content.hpp"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Takes the generated bytes through the game's own tokenizer and reader, so a mismatch between the
// writer's layout and the reader's shows up as values out of order.
TEST(LeagueContent, TimeTableHoldsEveryVenueDisciplineAndLevel)
{
  std::vector<uint8_t> bytes = MakeTimeTable();
  TextTokenizer tokens;
  tokens.OpenBytes(bytes.data(), bytes.size());
  sTimeTable table;
  table.Read(tokens);
  for (int venue = 0; venue < kTimeVenues; venue++)
    for (int discipline = 0; discipline < kTimeDisciplines; discipline++)
      for (int level = 0; level < kTimeLevels; level++) {
        const float* v = table.Get(venue, discipline, level);
        SCOPED_TRACE(testing::Message() << venue << "/" << discipline << "/" << level);
        // The three times must be positive and strictly rising: first split, second split, then
        // the base time.
        EXPECT_GT(v[TV_SPLIT1], 0);
        EXPECT_LT(v[TV_SPLIT1], v[TV_SPLIT2]);
        EXPECT_LT(v[TV_SPLIT2], v[TV_BASE]);
        EXPECT_GT(v[TV_BASE], 30) << "a run lasts";
        EXPECT_LT(v[TV_GAP_LOW], v[TV_GAP_HIGH]);
        // Level 0 has no level below it to compare with. From level 1 on the upper gap must shrink
        // strictly; an equal gap fails too.
        if (level > 0) {
          EXPECT_LT(v[TV_GAP_HIGH], table.GetValue(venue, discipline, level - 1, TV_GAP_HIGH))
              << "a higher league races closer";
        }
      }
}

// Checks the rows one by one first, then loads the same table into a LeagueSystem and checks the
// season that results, league by league.
TEST(LeagueContent, CupTableIsAFullSeasonOfEveryLeague)
{
  std::vector<uint8_t> bytes = MakeCupTable();
  TextTokenizer tokens;
  tokens.OpenBytes(bytes.data(), bytes.size());
  auto table = std::make_unique<CupTable>();
  ASSERT_EQ(ReadCupTable(tokens, *table), 0) << "every row is taken";
  for (int i = 0; i < table->count; i++) {
    const EventHeader& e = table->events[i];
    VenueList venues;
    venues.Init(e.discipline);
    // The list is built anew for each event's discipline; std::find returning the end means that
    // the venue is not in it.
    EXPECT_NE(std::find(venues.list, venues.list + venues.count, e.venue), venues.list + venues.count)
        << "venue " << e.venue << " has a course for discipline " << e.discipline;
  }

  auto leagues = std::make_unique<LeagueSystem>();
  leagues->LoadCalendar(*table);
  for (int l = 0; l < kLeagues; l++) {
    League& league = leagues->leagues[l];
    SCOPED_TRACE(testing::Message() << "league " << l);
    EXPECT_LE(league.EventCount(), kCalendarPositions) << "the career's calendar holds the season";
    for (const EventSeries& series : league.series) {
      EXPECT_GE(series.RegularCount(), 5);
      EXPECT_EQ(series.special.special, 1) << "every cup ends in a special event";
      // Positions count from 0 in date order, so count - 1 is the latest event of the series.
      EXPECT_EQ(series.NthEventByDate(series.count - 1).special, 1) << "the special event comes last";
    }
    // One calendar position per event: no two events share a date.
    std::set<int> keys;
    for (int position = 0; position < league.EventCount(); position++) {
      RaceEvent* event = league.NthEventByDate(position, nullptr, nullptr);
      // Stops here on a gap in the calendar, as the next line dereferences the event.
      ASSERT_NE(event, nullptr) << "position " << position;
      keys.insert(event->DateKey());
    }
    // The set drops duplicates: if two of 20 events shared a date key, it would hold 19 and this
    // would fail.
    EXPECT_EQ(int(keys.size()), league.EventCount());
    // One position past the last event must give null rather than wrap round or repeat an event.
    EXPECT_EQ(league.NthEventByDate(league.EventCount(), nullptr, nullptr), nullptr);
  }
}

}  // namespace
