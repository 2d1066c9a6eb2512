// One event series: the special event's own slot (a full series of 15
// regular events and a special event), calendar order with shared dates,
// standings with ties, and the series' record.
#include "base/core/word_cursor.hpp"
#include "main/app/event_series.hpp"
#include "tests/support/harness.hpp"

#include <memory>
#include <vector>

namespace {

// A result that counts as timed. Smaller times place better: 50000 comes before 51000.
RunResult Timed(int32_t time)
{
  return {time, 0, 0, 1};
}

// Sets a venue along with the date, because venue -1 marks a cleared event.
void SetDate(RaceEvent& e, int day, int month)
{
  e.venue = 3;
  e.day = day;
  e.month = month;
}

// 15 regular events from 1 December on, a day apart, and a special event
// on 20 March: count 16.
std::unique_ptr<EventSeries> FullSeries()
{
  auto s = std::make_unique<EventSeries>();
  for (int i = 0; i < kSeriesEvents; i++)
    SetDate(s->events[i], 1 + i, 12);
  SetDate(s->special, 20, 3);
  s->special.special = 1;
  // The count takes in the special event although it lies outside events[]: 15 + 1 = 16.
  s->count = kSeriesEvents + 1;
  return s;
}

TEST(EventSeries, FifteenRegularEventsAndTheSpecialOneStayInTheirSlots)
{
  auto s = FullSeries();
  EXPECT_EQ(s->RegularCount(), 15);
  // The first driver added lands in the last entry, 47. Had an event taken him twice, entry 46
  // would hold him too.
  EXPECT_TRUE(s->AddDriver(7)) << "each event takes the driver once";
  for (const RaceEvent& e : s->events)
    EXPECT_EQ(e.entries[47].id, 7);
  EXPECT_EQ(s->special.entries[47].id, 7);
  EXPECT_EQ(s->special.entries[46].id, -1) << "the special event is entered once, not as a 16th regular event";

  for (int n = 0; n < 15; n++)
    EXPECT_EQ(s->NthEventByDate(n).day, 1 + n) << "position " << n;
  // The calendar does not start in January: 20 March comes behind all the December dates.
  RaceEvent last = s->NthEventByDate(15);
  EXPECT_EQ(last.special, 1) << "the 16th position is the special event";
  EXPECT_EQ(last.day, 20);
  EXPECT_EQ(s->NthEventByDate(16).venue, -1) << "nothing behind it: a cleared event";

  // The special event's result does not reach the regular standings.
  s->special.SetRunResult(7, 1, Timed(50000));
  // 0 asks for the regular standings, 1 for the special event's; each fills its own ids and
  // points.
  s->ComputeStandings(0);
  EXPECT_EQ(s->regularPoints[0], 0);
  s->ComputeStandings(1);
  EXPECT_EQ(s->specialIds[0], 7);
  EXPECT_EQ(s->specialPoints[0], 100);
}

TEST(EventSeries, RegularCountLeavesOutTheSpecialEvent)
{
  // The special event is taken off only when its flag is set: 4 becomes 3. The result stays within
  // 0 to 15, so 16 without the flag still gives 15, and 0 with the flag gives 0 rather than -1.
  const struct {
    int count;
    bool special;
    int regular;
  } cases[] = {
      {0, false, 0}, {3, false, 3}, {4, true, 3}, {1, true, 0}, {16, true, 15}, {16, false, 15}, {0, true, 0},
  };
  for (const auto& c : cases) {
    EventSeries s;
    s.count = c.count;
    s.special.special = c.special;
    EXPECT_EQ(s.RegularCount(), c.regular) << c.count << (c.special ? " with a special event" : "");
  }
}

TEST(EventSeries, EventsOnADateTakenBeforeAreNeverPickedAgain)
{
  EventSeries s;
  SetDate(s.events[0], 10, 1);
  SetDate(s.events[1], 5, 12);
  SetDate(s.events[2], 10, 1);  // the same day as event 0
  SetDate(s.events[3], 1, 8);
  s.count = 4;
  // In season order these are 1 August, 5 December and 10 January. Four events on three dates
  // leave three positions, so position 3 is already empty.
  const int days[] = {1, 5, 10};
  for (int n = 0; n < 3; n++)
    EXPECT_EQ(s.NthEventByDate(n).day, days[n]) << "position " << n;
  EXPECT_EQ(s.NthEventByDate(3).venue, -1) << "the later positions moved up";
  EXPECT_EQ(s.NthEventByDate(-1).venue, -1);

  // The shared date answers with the first regular event of that date.
  CalendarPick pick = PickByDate(&s, 1, 2);
  // Events 0 and 2 share 10 January; slot 2 is never reached by a position.
  EXPECT_EQ(pick.slot, 0);
}

TEST(EventSeries, CalendarOverSeriesTakesTheOneTestedLastOnASharedDate)
{
  // Both series have an event on 3 January; 4 January belongs to the second series' special event
  // alone. That makes two positions in all.
  auto series = std::make_unique<EventSeries[]>(2);
  SetDate(series[0].events[0], 3, 1);
  series[0].count = 1;
  SetDate(series[1].events[0], 3, 1);
  SetDate(series[1].special, 4, 1);
  series[1].special.special = 1;
  series[1].count = 2;
  CalendarPick first = PickByDate(series.get(), 2, 0);
  // Between series the later one wins a shared date, whereas within one series the first regular
  // event does.
  EXPECT_EQ(first.series, 1);
  EXPECT_EQ(first.slot, 0);
  CalendarPick second = PickByDate(series.get(), 2, 1);
  EXPECT_EQ(second.series, 1);
  EXPECT_EQ(second.slot, kSpecialSlot);
  EXPECT_EQ(PickByDate(series.get(), 2, 2).series, -1);

  // Only the count changes; the dates and the special flag are still set. Position 1 was this
  // series' 4 January and is now empty, since series 0 has just the one date.
  series[1].count = 0;
  EXPECT_EQ(PickByDate(series.get(), 2, 1).series, -1) << "a series of count 0 is passed over, special event and all";
}

TEST(EventSeries, StandingsSumThePlacesAndEqualPointsShareNoPlace)
{
  EventSeries s;
  SetDate(s.events[0], 1, 12);
  SetDate(s.events[1], 2, 12);
  s.count = 2;
  for (int id : {1, 2, 3, 4})
    ASSERT_TRUE(s.AddDriver(id));
  // Event 0: 1, 2, 3; event 1: 2, 1, 4. Driver 3 is without time in event 1.
  s.events[0].SetRunResult(1, 1, Timed(50000));
  s.events[0].SetRunResult(2, 1, Timed(51000));
  s.events[0].SetRunResult(3, 1, Timed(52000));
  s.events[1].SetRunResult(2, 1, Timed(50000));
  s.events[1].SetRunResult(1, 1, Timed(51000));
  s.events[1].SetRunResult(4, 1, Timed(52000));
  // At 10000 this would be the fastest time of the event. If run 0 counted, driver 3 would get 100
  // points here and the sums below would be wrong.
  s.events[1].SetRunResult(3, 0, Timed(10000));  // training only: no race time
  s.ComputeStandings(0);
  // The flag marks the standings as computed; while it is set, ComputeStandings(0) leaves them as
  // they are.
  EXPECT_EQ(s.regularValid, 1);
  // 1 and 2: 100 + 80 each; 3: 60; 4: 60.
  EXPECT_EQ(s.regularPoints[0], 180);
  EXPECT_EQ(s.regularPoints[1], 180);
  EXPECT_EQ(s.regularPoints[2], 60);
  EXPECT_EQ(s.regularPoints[3], 60);
  EXPECT_EQ(s.regularPoints[4], 0);
  // The order among equal points is left open, so either order of the pair passes.
  std::vector<int> top2 = {s.regularIds[0], s.regularIds[1]};
  std::vector<int> next2 = {s.regularIds[2], s.regularIds[3]};
  EXPECT_TRUE((top2 == std::vector<int>{1, 2}) || (top2 == std::vector<int>{2, 1}));
  EXPECT_TRUE((next2 == std::vector<int>{3, 4}) || (next2 == std::vector<int>{4, 3}));
  EXPECT_EQ(s.regularIds[4], -1) << "empty entries follow with 0";

  // Cached until a result invalidates it.
  s.events[1].SetRunResult(4, 1, Timed(40000));
  s.ComputeStandings(0);
  EXPECT_EQ(s.regularPoints[2], 60) << "still the cached standings";
  s.regularValid = 0;
  s.ComputeStandings(0);
  // Drivers 1 and 2 are level again at 160, so only the points are checked here, not who stands
  // first.
  EXPECT_EQ(s.regularPoints[0], 160) << "1: 100 + 60, 2: 80 + 80";
  EXPECT_EQ(s.regularIds[2], 4);
  EXPECT_EQ(s.regularPoints[2], 100);
}

TEST(EventSeries, ThirtyFirstPlaceScoresNothing)
{
  EventSeries s;
  SetDate(s.events[0], 1, 12);
  s.count = 1;
  for (int id = 1; id <= 31; id++) {
    ASSERT_TRUE(s.AddDriver(id));
    // Times rise with the id, so driver n takes place n: 30 gets the last point and 31 none.
    s.events[0].SetRunResult(id, 1, Timed(60000 + id));
  }
  s.ComputeStandings(0);
  EXPECT_EQ(s.regularIds[29], 30);
  EXPECT_EQ(s.regularPoints[29], 1);
  // Place 31 shares its 0 points with the empty entries.
  for (int i = 0; i < 30; i++)
    EXPECT_NE(s.regularIds[i], 31);
  EXPECT_EQ(s.regularPoints[30], 0);
}

TEST(EventSeries, InitCopiesTheListUpToItsEndAndTheSpecialBehindIt)
{
  // Venue -1 ends the regular events, and the record right behind it becomes the special event.
  const EventHeader list[] = {
      {1, 5, 12, 0, 0, 0, 0},
      {3, 9, 12, 0, 0, 0, 0},
      {-1, 0, 0, 0, 0, 0, 0},
      {7, 2, 3, 0, 0, 0, 0},
  };
  EventSeries s;
  // Entered beforehand so that the check after Init can tell a cleared entry list from one that
  // was empty all along.
  s.AddDriver(5);
  ASSERT_EQ(s.special.entries[47].id, 5);
  s.Init(list, 4, 740);
  // The end record is not counted, and here neither is the special event taken from behind it.
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.events[1].venue, 3);
  EXPECT_EQ(s.events[2].venue, -1);
  EXPECT_EQ(s.special.venue, 7);
  EXPECT_EQ(s.special.day, 2);
  EXPECT_EQ(s.special.entries[47].id, -1) << "cleared";
  EXPECT_EQ(s.nameTexts[0], 740);

  // A list without its end record stops at the bound and at 15 events.
  std::vector<EventHeader> long_list(20, EventHeader{2, 1, 1, 0, 0, 0, 0});
  // Twenty equal records without an end: the 15 slots are the limit, and no record is left to
  // serve as special event.
  s.Init(long_list.data(), 20, -1);
  EXPECT_EQ(s.count, 15);
  EXPECT_EQ(s.special.venue, -1);
  EXPECT_EQ(s.nameTexts[0], 740) << "no name given: the name stays";
  // The second record is valid too, but lies outside the given size of 1.
  s.Init(list, 1, -1);
  EXPECT_EQ(s.count, 1) << "the size bounds the list";
  // With size 0 a null list is allowed and gives an empty series.
  s.Init(nullptr, 0, -1);
  EXPECT_EQ(s.count, 0);
}

TEST(EventSeries, RecordRoundTripAndDamagedCounts)
{
  auto s = FullSeries();
  s->AddDriver(9);
  s->events[4].SetRunResult(9, 1, Timed(70000));
  s->ComputeStandings(0);
  // Larger than the record needs; the words are cut to the written length afterwards, so that
  // back() is the end marker.
  std::vector<uint32_t> words(7000, 0);
  sWordWriter w(words.data(), words.size() * 4);
  s->Write(w);
  words.resize(w.Written() / 4);
  ASSERT_EQ(words.size(), 6468u);
  EXPECT_EQ(words[1], 16u) << "count";
  EXPECT_EQ(words[2], 15u) << "regular records";
  EXPECT_EQ(words.back(), 0xDDFFEEFFu);

  auto back = std::make_unique<EventSeries>();
  sWordReader r(words.data(), words.size() * 4);
  ASSERT_TRUE(back->Read(r));
  EXPECT_EQ(back->count, 16);
  // The ids are filled although the flag is 0: they were read, but the next ComputeStandings(0)
  // will not rely on them.
  EXPECT_EQ(back->regularValid, 0) << "standings are computed anew";
  EXPECT_EQ(back->regularIds[0], 9);
  EXPECT_EQ(back->events[4].entries[0].id, 9) << "sorted by the standings";
  EXPECT_EQ(back->events[4].entries[0].runs[1].valid, 1);

  // Word 0 is the version, 1 the count, 2 the number of regular records and 6467, the last of
  // 6468, the end marker.
  const struct {
    const char* what;
    int word;
    uint32_t value;
  } cases[] = {
      {"count 17", 1, 17},
      {"count -1", 1, uint32_t(-1)},
      {"16 regular records", 2, 16},
      {"regular records -1", 2, uint32_t(-1)},
      {"version 2", 0, 2},
      {"no end marker", 6467, 0},
  };
  for (const auto& c : cases) {
    // Each case changes one word in a fresh copy of the good record, so the refusal can only come
    // from that word.
    std::vector<uint32_t> bad = words;
    bad[size_t(c.word)] = c.value;
    auto read = std::make_unique<EventSeries>();
    sWordReader br(bad.data(), bad.size() * 4);
    EXPECT_FALSE(read->Read(br)) << c.what;
  }
}

}  // namespace
