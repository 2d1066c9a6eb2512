// The race's tables and record keeping: the level table against the venue
// lists, the second run's order, the split tables, the result slots of the
// passes, the skier tuning and the post-processing values.
#include "main/app/driver_record.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/race_levels.hpp"
#include "main/race/race_post_fx.hpp"
#include "main/race/race_skier_tuning.hpp"
#include "main/race/race_splits.hpp"
#include "main/race/race_start_list.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Feeds hand-made input to lookup, ordering and tuning functions and compares their return values
// and the tables they fill. Most tests own their data and need no setup; the split and tuning
// tests run on the broker fixture and end by provoking a fatal error. The tuning test works
// through shared state: the computation takes the discipline from the global physics setup and
// leaves its results there, so that setup is initialised first.
TEST(GameTables, LevelTableHoldsACourseExactlyWhereTheVenueListsHaveOne)
{
  EXPECT_STREQ(RaceLevelName(0), "level/aare_dh");
  EXPECT_EQ(RaceLevelName(-1), nullptr);
  EXPECT_EQ(RaceLevelName(kRaceLevels), nullptr);
  // Sets drop duplicates, so a level that no venue reaches, or two levels sharing a name, leaves
  // one of them short of kRaceLevels.
  std::set<int> numbers;
  std::set<std::string> names;
  const char* suffix[4] = {"_dh", "_sg", "_gs", "_sl"};
  for (int d = 0; d < kDisciplineCount; d++) {
    VenueList list;
    list.Init(d);
    for (int v = 0; v < kRaceVenues; v++) {
      bool listed = std::find(list.list, list.list + list.count, v) != list.list + list.count;
      int n = RaceLevelNumber(v, d);
      // Checked both ways: a listed venue without a level fails, and so does a level for an
      // unlisted venue.
      EXPECT_EQ(n >= 0, listed) << "venue " << v << " discipline " << d;
      // A negative number has no name, and building a std::string from a null pointer is
      // undefined.
      if (n < 0)
        continue;
      numbers.insert(n);
      std::string name = RaceLevelName(n);
      EXPECT_EQ(name.substr(0, 6), "level/");
      EXPECT_EQ(name.substr(name.size() - 3), suffix[d]);
      names.insert(name);
    }
  }
  EXPECT_EQ(numbers.size(), size_t(kRaceLevels));
  EXPECT_EQ(names.size(), size_t(kRaceLevels));
  EXPECT_EQ(RaceLevelNumber(-1, 0), -1);
  EXPECT_EQ(RaceLevelNumber(0, 4), -1);
  EXPECT_EQ(RaceLevelNumber(18, 0), -1);
}

StartListEntry Entry(int time)
{
  StartListEntry e = {};
  e.first.Set(time, 0);
  return e;
}

TEST(GameTables, SecondRunRunsFromTheSlowestToTheFastestAndKeepsTies)
{
  // Drivers are told apart by their second slot's time.
  StartListEntry list[kStartListSize] = {Entry(5000), Entry(3000), Entry(5000), Entry(7000), Entry(0)};
  for (int i = 0; i < 5; i++)
    list[i].second.time = i;
  // The result is the index of the first starter: all five start here, while forty entries below
  // give 40 - 30 = 10.
  EXPECT_EQ(OrderSecondRun(list, 5), 0);
  const int expected[5] = {4, 3, 0, 2, 1};  // no time first, then 7, the tied 5s in order, 3
  for (int i = 0; i < 5; i++)
    EXPECT_EQ(list[i].second.time, expected[i]) << i;

  StartListEntry many[kStartListSize];
  // Built fastest first, so the sort has to turn the whole list round; the ten left out are then
  // 60390 down to 60300, at indices 0 to 9.
  for (int i = 0; i < 40; i++)
    many[i] = Entry(60000 + i * 10);
  EXPECT_EQ(OrderSecondRun(many, 40), 10) << "the 30 fastest start";
  EXPECT_EQ(many[39].first.time, 60000) << "the fastest last";
}

TEST(GameTables, StartListIsFilledInReverseUpToTheFirstMissingDriver)
{
  DriverRecord a{}, b{}, c{};
  // The remaining slots are null, which ends the order when ten drivers are asked for below.
  DriverRecord* order[kStarters] = {&a, &b, &c};
  StartListEntry list[kStartListSize];
  EXPECT_EQ(FillStartList(list, order, 3), 3);
  EXPECT_EQ(list[0].driver, &c);
  EXPECT_EQ(list[2].driver, &a);
  EXPECT_EQ(list[3].driver, nullptr);
  EXPECT_EQ(FillStartList(list, order, 10), 3) << "the order ends at its first null";
  // The reversal runs over the three drivers found, not the ten asked for, which would put c at
  // index 7.
  EXPECT_EQ(list[0].driver, &c);
}

TEST(GameTables, ResultSlotsOfThePasses)
{
  // Pass 0 (training) and pass 1 share the first slot; the league and the
  // race event keep run 0 for training and runs 1 and 2 for the race runs.
  const int slots[3] = {0, 0, 1};
  for (int pass = 0; pass < 3; pass++) {
    EXPECT_EQ(ResultSlotOfPass(pass), slots[pass]);
    EXPECT_EQ(EventRunOfPass(pass), pass);
  }
}

class SplitTablesTest : public BrokerTest {};

TEST_F(SplitTablesTest, EqualTimesGoBehindAndTheSixthFallsOut)
{
  SplitTables splits;
  splits.Clear();
  EXPECT_EQ(splits.Record(0, 50000, 0, 1), 0);
  EXPECT_EQ(splits.Record(0, 50000, 0, 2), 1) << "an equal time goes behind";
  EXPECT_EQ(splits.Record(0, 40000, 1, 3), 0);
  // The new entry was recorded with 1 and reads 0, the one it pushed down was recorded with 0 and
  // reads 1: older is not simply the third argument.
  EXPECT_EQ(splits.tables[0][0].older, 0);
  EXPECT_EQ(splits.tables[0][1].older, 1);
  EXPECT_EQ(splits.Record(0, 60000, 0, 4), 3);
  EXPECT_EQ(splits.Record(0, 70000, 0, 5), 4);
  // The table held 40, 50, 50, 60 and 70 seconds; 45 goes in at index 1, moves driver 4 to the
  // last row and pushes driver 5 out.
  EXPECT_EQ(splits.Record(0, 45000, 0, 6), 1);
  EXPECT_EQ(splits.tables[0][4].driverId, 4) << "the fifth fell out";
  EXPECT_EQ(splits.Record(0, 90000, 0, 7), 5) << "behind the five";
  // A time too slow for the table is still kept as the checkpoint's last one.
  EXPECT_EQ(splits.last[0].time, 90000);
  EXPECT_EQ(splits.tables[1][0].driverId, -1);
  EXPECT_FATAL(splits.Record(3, 1000, 0, 1), "unknown checkpoint!");
}

class SkierTuningTest : public BrokerTest {};

TEST_F(SkierTuningTest, ValuesFromTheAthleteAndSkisClampedAfterPrinting)
{
  sPhysicsSetup.Init(Downhill);
  DriverRecord driver;
  driver.Reset();
  driver.athlete.Set(50, 50, 50, 50);
  driver.talents.Set(2, 2, 2, 2);
  driver.rating = 0.5f;
  driver.equipment[1].item = 0;
  ComputeSkierTuning(driver, nullptr);
  // The ski's share is read from the table, so the expectations below follow a change of its
  // values.
  SkiValues e = RaceSkiValues(Downhill, 0);
  float m = (100 * 0.2f + 50 * 0.6f) * 0.01f;
  // With m = 0.5 this is 1 - (0.002 + 0.05 + 0.125 + e0 / 1000), or 0.823 - e0 / 1000.
  EXPECT_FLOAT_EQ(sPhysicsSetup.friction, 1 - (2 * 0.004f * 0.25f + 0.5f * 0.1f + m * 0.25f + e.e0 * 0.01f * 0.1f));
  EXPECT_FLOAT_EQ(sPhysicsSetup.runFriction, 0.5f);
  EXPECT_FLOAT_EQ(sPhysicsSetup.runUpSpeed, 1 - (100 * 0.2f + 5 + 25) * 0.01f);
  EXPECT_FLOAT_EQ(sPhysicsSetup.steerFriction, (1 - (20 + 30) * 0.01f) * 0.35f + e.e2 * 0.01f * 0.65f);
  EXPECT_FLOAT_EQ(sPhysicsSetup.steerSpeed, 1 - ((10 + 40) * 0.01f * 0.65f + e.e1 * 0.01f * 0.35f));

  // An athlete beyond the scale: printed, then raced at the bound.
  driver.athlete.Set(150, 150, 150, 150);
  driver.equipment[1].item = 99;  // outside the ski table: its first entry
  // Drops what the first computation may have printed, so the search below sees this run's text
  // alone.
  app.printed.clear();
  ComputeSkierTuning(driver, nullptr);
  EXPECT_EQ(sPhysicsSetup.runFriction, 0.0f);
  EXPECT_NE(app.printed.find("**** OUT OF BOUNDS: RunFriction   -0.5"), std::string::npos) << "[" << app.printed << "]";
  // 4 lies past the last discipline, which the computation reads from the setup, not from an
  // argument.
  sPhysicsSetup.discipline = 4;
  EXPECT_FATAL(ComputeSkierTuning(driver, nullptr), "unknown talent!");
}

TEST(GameTables, PostFxValuesStayAtTheirDefaultsAndDarkenSlowly)
{
  PostFxValues fx;
  fx.Init();
  EXPECT_STREQ(PostFxValues::kNames[PostFxValues::GrayColor], "GrayColor");
  EXPECT_FLOAT_EQ(fx.current[PostFxValues::BlurVal][2], 1.48f);
  EXPECT_FLOAT_EQ(fx.offsets[PostFxValues::GrayColor][0], 0.53f);
  for (int i = 0; i < 100; i++)
    fx.Update(0.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(fx.brightness, 0.0f);
  EXPECT_GT(fx.darknessSum, 500.0f);
  EXPECT_GT(fx.darknessRatio, 0.0f);
  // The updates leave the colour at its default; only the darkness values have moved.
  EXPECT_FLOAT_EQ(fx.current[PostFxValues::HighlightColor][0], 0.37f);
  fx.tweak[PostFxValues::AddColor] = 1;
  fx.Tweak(2000);
  EXPECT_FLOAT_EQ(fx.current[PostFxValues::AddColor][1], 2.0f);
}

}  // namespace
