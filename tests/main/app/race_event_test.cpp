// One race event: the points table, calendar keys, entering drivers, the
// order by race time, and the event's record with its checks and the runs'
// valid flags after a load.
#include "base/core/word_cursor.hpp"
#include "main/app/race_event.hpp"
#include "tests/support/harness.hpp"

#include <vector>

namespace {

// The last field is the valid flag, so each result built here counts as a run that was made, even
// with a time of 0.
RunResult Timed(int32_t time, int32_t gates = 0, int32_t speed = 0)
{
  return {time, gates, speed, 1};
}

// The 400 words leave room over the record's 392. Ok() fails when the writer ran out of space, and
// Written() counts bytes, hence the division by 4.
std::vector<uint32_t> Record(const RaceEvent& event)
{
  std::vector<uint32_t> words(400, 0);
  sWordWriter w(words.data(), words.size() * 4);
  event.Write(w);
  EXPECT_TRUE(w.Ok());
  words.resize(w.Written() / 4);
  return words;
}

TEST(RaceEvent, PointsForPlaces1To31)
{
  // Indexed by place - 1: place 1 takes expected[0] = 100, place 30 gets 1 and place 31 is the
  // first to get nothing.
  const int expected[] = {100, 80, 60, 50, 45, 40, 36, 32, 29, 26, 24, 22, 20, 18, 16, 15,
                          14,  13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
  for (int place = 1; place <= 31; place++)
    EXPECT_EQ(LeaguePoints(place), expected[place - 1]) << "place " << place;
  EXPECT_EQ(LeaguePoints(0), 0) << "no place";
  EXPECT_EQ(LeaguePoints(48), 0);
}

TEST(RaceEvent, DateKeysRunFromAugustToJuly)
{
  // The key is 100 times a month number plus the day. August to December number 0 to 4, so 31.12.
  // gives 431; January to July number 9 to 15, so 1.1. gives 901. A day or month of -1 gives the
  // key -1.
  const struct {
    int day, month, key;
  } cases[] = {
      {1, 8, 1}, {31, 12, 431}, {1, 1, 901}, {31, 7, 1531}, {-1, 3, -1}, {5, -1, -1},
  };
  for (const auto& c : cases) {
    RaceEvent e;
    e.day = c.day;
    e.month = c.month;
    EXPECT_EQ(e.DateKey(), c.key) << c.day << "." << c.month;
  }
}

TEST(RaceEvent, DriversFillFromTheLastEntryAndAFullEventRefuses)
{
  RaceEvent e;
  EXPECT_TRUE(e.AddDriver(7));
  EXPECT_EQ(e.entries[47].id, 7);
  EXPECT_FALSE(e.AddDriver(7)) << "in already";
  // Ids 100 to 146 are 47 drivers; with driver 7 they make 48, and the last one lands in entry 0.
  for (int id = 100; id < 147; id++)
    EXPECT_TRUE(e.AddDriver(id));
  EXPECT_EQ(e.entries[0].id, 146);
  EXPECT_FALSE(e.AddDriver(500)) << "all 48 entries taken";
}

TEST(RaceEvent, ResultsSortByBothRunsAndMissingRunsComeLast)
{
  RaceEvent e;
  for (int id = 1; id <= 4; id++)
    e.AddDriver(id);
  // Counts as 60 + 1000 = 1060 s, behind the 123 s of driver 2 although this single run is faster
  // than either of his.
  e.SetRunResult(1, 1, Timed(60000));                    // one run only
  e.SetRunResult(2, 1, Timed(61000));
  e.SetRunResult(2, 2, Timed(62000));                    // 123 s
  e.SetRunResult(3, 1, Timed(60000));
  e.SetRunResult(3, 2, Timed(60500));                    // 120.5 s
  e.SetRunResult(4, 0, Timed(1000));                     // training only
  e.SortResults();
  EXPECT_EQ(e.entries[0].id, 3);
  EXPECT_EQ(e.entries[1].id, 2);
  EXPECT_EQ(e.entries[2].id, 1) << "a missing second run counts 1000 s";
  EXPECT_EQ(e.FindDriver(1, false), 2) << "one run is a race time";
  EXPECT_EQ(e.FindDriver(4, false), -1) << "training does not count";
  // With true, a driver without a race time is found too. Only a lower bound is checked, as he
  // ties with the 44 empty entries behind the three ranked drivers.
  EXPECT_GE(e.FindDriver(4, true), 3);
  EXPECT_EQ(e.FindDriver(99, true), -1);
}

TEST(RaceEvent, KeepOrderLeavesTheResultsAlone)
{
  RaceEvent e;
  e.AddDriver(1);
  e.AddDriver(2);
  e.SetRunResult(2, 1, Timed(50000));
  e.keepOrder = 1;
  e.SortResults();
  // Driver 1 was entered first and still sits in the last entry, so the sort moved nothing.
  EXPECT_EQ(e.entries[47].id, 1);
  e.SetRunResult(2, 2, Timed(50000));
  EXPECT_EQ(e.keepOrder, 0) << "a new result unlocks the order";
  e.SortResults();
  EXPECT_EQ(e.entries[0].id, 2);
}

TEST(RaceEvent, RecordKeepsEveryWordAndSavedRunsShowAgain)
{
  RaceEvent e;
  e.SetHeader({7, 14, 1, 3, 2, 1, 5});
  e.AddDriver(42);
  e.AddDriver(43);
  e.SetRunResult(42, 1, Timed(61234, 1, 120));
  e.SetRunResult(43, 1, Timed(0, 99, 0));  // disqualified
  std::vector<uint32_t> words = Record(e);
  // One version word, 48 entries of 8 words and 7 header words: 1 + 384 + 7 = 392. The header
  // therefore starts at word 385.
  ASSERT_EQ(words.size(), 392u);
  EXPECT_EQ(words[0], 1u) << "version";
  EXPECT_EQ(words[1 + 47 * 8], 42u) << "entry 47 holds the first driver";
  EXPECT_EQ(words[1 + 47 * 8 + 3], 61234u) << "run 1 time";
  EXPECT_EQ(words[1 + 47 * 8 + 4], 1u) << "run 1 missed gates";
  const uint32_t header[] = {5, 3, 2, 1, 1, 7, 14};  // int, discipline, league, special, month, venue, day
  for (int i = 0; i < 7; i++)
    EXPECT_EQ(words[385 + i], header[i]) << "header word " << i;

  RaceEvent back;
  sWordReader r(words.data(), words.size() * 4);
  ASSERT_TRUE(back.Read(r));
  EXPECT_EQ(Record(back), words) << "the same words again";
  const ResultEntry& driver = back.entries[47];
  EXPECT_EQ(driver.runs[1].time, 61234);
  EXPECT_EQ(driver.runs[1].topSpeed, 0) << "top speed is not stored";
  EXPECT_EQ(driver.runs[1].valid, 1) << "a stored run still shows after a load";
  // Its time is 0, so the 99 missed gates must be enough to mark the run as made.
  EXPECT_EQ(back.entries[46].runs[1].valid, 1) << "so does a disqualification";
  EXPECT_EQ(driver.runs[2].valid, 0) << "a run never made stays empty";
  EXPECT_EQ(back.venue, 7);
  EXPECT_EQ(back.special, 1);
}

TEST(RaceEvent, RecordWithAValueOutsideItsRangeFails)
{
  const struct {
    const char* what;
    int word;
    uint32_t value;
  } cases[] = {
      {"version 2", 0, 2},           {"discipline 4", 386, 4},      {"league 3", 387, 3},
      {"month 13", 389, 13},         {"venue 18", 390, 18},         {"venue -2", 390, uint32_t(-2)},
      {"day 32", 391, 32},           {"day 0", 391, 0},
  };
  RaceEvent e;
  e.SetHeader({3, 10, 12, 0, 0, 0, 0});
  std::vector<uint32_t> good = Record(e);
  // Each case starts from a fresh copy of the good record, so one wrong word alone must make Read
  // fail.
  for (const auto& c : cases) {
    std::vector<uint32_t> words = good;
    words[size_t(c.word)] = c.value;
    RaceEvent back;
    sWordReader r(words.data(), words.size() * 4);
    EXPECT_FALSE(back.Read(r)) << c.what;
  }
  RaceEvent cut;
  // Four bytes less drops the last header word, the day.
  sWordReader r(good.data(), good.size() * 4 - 4);
  EXPECT_FALSE(cut.Read(r)) << "a record cut short";
}

}  // namespace
