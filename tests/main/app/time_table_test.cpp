// The time table: every venue, discipline and level looked up where its
// record put it, damaged records, range checks, and the computer drivers'
// run times drawn from it.
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/time_table.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/league_content.hpp"
#include "tools/content/text_content.hpp"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A value that tells every entry and index apart.
double Value(int venue, int discipline, int level, int index)
{
  // The index part runs from 0.125 to 0.625, so no entry is 0, not even 0/0/0, and a written entry
  // can be told from an empty one. Eighths need just three decimals and are exact in binary: venue
  // 17, discipline 3, level 2, index 4 gives 1732.625.
  return 100 * venue + 10 * discipline + level + 0.125 * (index + 1);
}

// The record of column names that comes before the data in each table here. It has two strings
// where a data record has eleven fields, and the reader must pass over it without storing
// anything.
DataTableWriter Header()
{
  DataTableWriter w;
  w.String(u"venue");
  w.String(u"times");
  w.EndRecord();
  return w;
}

// Lays out one data record as the reader expects it: three integers for the indices, five
// decimals, three strings of comment. The indices are not checked here, so that tests can write
// ones outside the table.
void WriteRecord(DataTableWriter& w, int venue, int discipline, int level, const double (&values)[5])
{
  w.Integer(venue);
  w.Integer(discipline);
  w.Integer(level);
  for (double value : values)
    w.Decimal(value, 3);
  w.String(u"a");
  w.String(u"b");
  w.String(u"c");
  w.EndRecord();
}

void WriteRecord(DataTableWriter& w, int venue, int discipline, int level)
{
  double values[5];
  for (int k = 0; k < 5; k++)
    values[k] = Value(venue, discipline, level, k);
  WriteRecord(w, venue, discipline, level, values);
}

// Feeds the written bytes to the table directly from memory, so these tests need no pack file.
void Read(sTimeTable& table, const DataTableWriter& w)
{
  TextTokenizer tokens;
  tokens.OpenBytes(w.Bytes().data(), w.Bytes().size());
  table.Read(tokens);
}

TEST(TimeTable, EveryVenueDisciplineAndLevelIsFoundWhereItsRecordPutIt)
{
  DataTableWriter w = Header();
  // Written from the last entry back, so that a reader relying on the order
  // fails.
  for (int venue = 17; venue >= 0; venue--)
    for (int discipline = 3; discipline >= 0; discipline--)
      for (int level = 2; level >= 0; level--)
        WriteRecord(w, venue, discipline, level);
  sTimeTable table;
  Read(table, w);
  for (int venue = 0; venue < 18; venue++)
    for (int discipline = 0; discipline < 4; discipline++)
      for (int level = 0; level < 3; level++) {
        const float* values = table.Get(venue, discipline, level);
        for (int k = 0; k < 5; k++) {
          // The table holds floats, so the expected double is narrowed before the comparison.
          EXPECT_FLOAT_EQ(values[k], float(Value(venue, discipline, level, k)))
              << venue << "/" << discipline << "/" << level << " value " << k;
          EXPECT_EQ(table.GetValue(venue, discipline, level, k), values[k]);
        }
      }
}

TEST(TimeTable, DamagedRecords)
{
  // Each case puts one damaged record between two good ones. A fatal case ends at the expected
  // message, so its "later" is not looked at; the others tell whether reading went on behind the
  // damage.
  const struct {
    const char* what;
    std::function<void(DataTableWriter&)> write;
    bool fatal;
    bool later;  // the record behind it is read
  } cases[] = {
      {"an integer 45 for 45,0",
       [](DataTableWriter& w) {
         w.Integer(0);
         w.Integer(0);
         w.Integer(0);
         // The first of the five values must be a decimal token; an integer token is not accepted
         // in its place.
         w.Integer(45);
         w.EndRecord();
       },
       true, false},
      {"a string for the venue",
       [](DataTableWriter& w) {
         w.String(u"3");
         w.EndRecord();
       },
       true, false},
      {"a record that runs into the next one",
       [](DataTableWriter& w) {
         // With no end of record, the good record's 5, 3 and 2 follow directly: 5 stands in the
         // place of the level and the integer 3 in that of the first decimal.
         w.Integer(3);
         w.Integer(0);
       },
       true, false},
      {"venue 18", [](DataTableWriter& w) { WriteRecord(w, 18, 0, 0); }, false, true},
      {"venue -1", [](DataTableWriter& w) { WriteRecord(w, -1, 0, 0); }, false, true},
      {"discipline 4", [](DataTableWriter& w) { WriteRecord(w, 0, 4, 0); }, false, true},
      {"level 3", [](DataTableWriter& w) { WriteRecord(w, 0, 0, 3); }, false, true},
      {"an empty record", [](DataTableWriter& w) { w.EndRecord(); }, false, false},
      {"no comments", [](DataTableWriter& w) {
         // The three trailing strings may be absent, as the five values are complete without them.
         w.Integer(1);
         w.Integer(1);
         w.Integer(1);
         for (int k = 0; k < 5; k++)
           w.Decimal(9, 1);
         w.EndRecord();
       }, false, true},
  };
  for (const auto& c : cases) {
    DataTableWriter w = Header();
    WriteRecord(w, 2, 1, 0);
    c.write(w);
    WriteRecord(w, 5, 3, 2);
    // A new table for each case, so that entries read in an earlier case can't pass for this
    // one's.
    auto table = std::make_unique<sTimeTable>();
    if (c.fatal) {
      SCOPED_TRACE(c.what);
      EXPECT_FATAL(Read(*table, w), "Probleme beim Einlesen des Timetables! (gamedata/timetable_u.txt)");
      continue;
    }
    Read(*table, w);
    // What was read before the damage must stay in the table.
    EXPECT_FLOAT_EQ(table->GetValue(2, 1, 0, 2), float(Value(2, 1, 0, 2))) << c.what;
    // If read, this value is 532.125; if reading stopped at the damage, the entry is still 0.
    EXPECT_EQ(table->GetValue(5, 3, 2, 0) != 0, c.later) << c.what;
  }
}

TEST(TimeTable, HeaderOnlyGivesAnEmptyTable)
{
  sTimeTable table;
  Read(table, Header());
  EXPECT_EQ(table.GetValue(0, 0, 0, 0), 0);
  EXPECT_EQ(table.GetValue(17, 3, 2, 4), 0);
}

TEST(TimeTable, IndicesOutsideTheTableAreFatal)
{
  sTimeTable table;
  // The valid indices end at venue 17, discipline 3, level 2 and value 4; the calls below go one
  // step past one end or the other.
  EXPECT_FATAL(table.Get(18, 0, 0), "Assertion");
  EXPECT_FATAL(table.Get(0, -1, 0), "Assertion");
  EXPECT_FATAL(table.Get(0, 0, 3), "Assertion");
  EXPECT_FATAL(table.GetValue(0, 0, 0, 5), "Assertion");
  EXPECT_FATAL(table.GetValue(0, 0, 0, -1), "Assertion");
}

TEST(TimeTable, BuildReadsTheTableFromTheArchives)
{
  std::string folder = TestTempDir("time_table");
  std::vector<uint8_t> bytes = MakeTimeTable();
  sPackWriter pack;
  pack.Add(kTimeTableFile, bytes.data(), bytes.size());
  ASSERT_TRUE(pack.Save((folder + "/with.pak").c_str()));
  OpenPackFile((folder + "/with.pak").c_str());
  sTimeTable table;
  table.Build();
  // The last entry of the table is positive only if the content was read through to its end.
  EXPECT_GT(table.GetValue(17, 3, 2, TV_BASE), 0);
  // The first pack must be closed before the second is opened, or its time table could still be
  // found and the missing file would not show.
  ClosePackFiles();

  ASSERT_TRUE(sPackWriter().Save((folder + "/without.pak").c_str()));
  OpenPackFile((folder + "/without.pak").c_str());
  sTimeTable missing;
  EXPECT_FATAL(missing.Build(), "Datei gamedata/timetable_u.txt konnte nicht gefunden werden!!!");
  ClosePackFiles();
}

// A time table with one entry: splits at 30 s and 60 s of a 100 s run, the
// gaps 2 s and 8 s.
struct RunTimesTest : testing::Test {
  std::unique_ptr<sTimeTable> table = std::make_unique<sTimeTable>();
  DriverRecord driver{};

  void SetUp() override
  {
    DataTableWriter w = Header();
    // In order: first split, second split, base time, smallest gap and largest gap, all in
    // seconds.
    WriteRecord(w, 4, 2, 1, {30, 60, 100, 2, 8});
    WriteRecord(w, 4, 2, 2, {30, 60, 0, 2, 8});  // no base time
    Read(*table, w);
    // ComputeRunTimes takes its times from this global pointer, which does not own the table.
    // TearDown clears it before the fixture's table is destroyed.
    sTimeTab = table.get();
    driver.Reset();
    driver.id = 123;
  }
  void TearDown() override { sTimeTab = nullptr; }

  RunTimes Times(int talent, float lower = 0, float upper = 100, int level = 1)
  {
    // The talent is stored at index 2 because the runs below are in discipline 2.
    driver.talents.values[2] = talent;
    return driver.ComputeRunTimes(4, 2, level, lower, upper);
  }
};

TEST_F(RunTimesTest, TalentPlacesTheFinishBetweenTheGaps)
{
  // The draw moves the finish, so the bounds are tried with 29 seeds, 1 to 197.
  for (uint32_t seed = 1; seed < 200; seed += 7) {
    sSetRandomSeed(seed);
    // Results are in milliseconds. The finish is the base plus a gap of 2 + 6 * F seconds: F up to
    // 1/6 gives 102 to 103 s, F above 5/6 gives 107 to 108 s.
    RunTimes best = Times(100);
    RunTimes worst = Times(0);
    // F lies in (0, 1/6] at the upper bound and in (5/6, 1] at the lower.
    EXPECT_GE(best.finish, 102000 - 0.5f);
    EXPECT_LE(best.finish, 103000 + 0.5f);
    EXPECT_GT(worst.finish, 107000 - 0.5f);
    EXPECT_LE(worst.finish, 108000 + 0.5f);
    // The splits keep their share of the base time, 30/100 and 60/100, and so grow with the drawn
    // finish: a finish of 102 s has its first split at 30.6 s, not at 30 s.
    EXPECT_NEAR(best.split1 / best.finish, 0.3f, 1e-5f);
    EXPECT_NEAR(best.split2 / best.finish, 0.6f, 1e-5f);
    EXPECT_EQ(best.id, 123);
  }
}

TEST_F(RunTimesTest, OneDrawPerRun)
{
  sSetRandomSeed(77);
  Times(50);
  // After one run the generator must stand at the second number of the seed's sequence. A further
  // draw in ComputeRunTimes would shift every later random number.
  int after = sRandomBits();
  sSetRandomSeed(77);
  sRandomBits();
  EXPECT_EQ(after, sRandomBits());
}

TEST_F(RunTimesTest, EqualBoundsAndAMissingBaseTimeStillGiveTimes)
{
  sSetRandomSeed(5);
  // Equal bounds leave a talent range of width 0, which must not become a division by zero in the
  // finish.
  RunTimes even = Times(40, 60, 60);
  EXPECT_TRUE(std::isfinite(even.finish));
  EXPECT_TRUE(std::isfinite(even.split1));
  EXPECT_GT(even.finish, 100000);
  // Level 2 has a base time of 0, so the splits have no share to be scaled by; they come out as 0
  // instead of infinite.
  RunTimes none = Times(40, 0, 100, 2);
  EXPECT_TRUE(std::isfinite(none.finish));
  EXPECT_EQ(none.split1, 0);
  EXPECT_EQ(none.split2, 0);
}

TEST_F(RunTimesTest, OutsideTheTableIsFatal)
{
  EXPECT_FATAL(driver.ComputeRunTimes(18, 0, 0, 0, 100), "Assertion");
  EXPECT_FATAL(driver.ComputeRunTimes(0, 4, 0, 0, 100), "Assertion");
  EXPECT_FATAL(driver.ComputeRunTimes(0, 0, 3, 0, 100), "Assertion");
  // Cleared last, as the three checks above are about indices and need a table in place.
  sTimeTab = nullptr;
  EXPECT_FATAL(driver.ComputeRunTimes(0, 0, 0, 0, 100), "Assertion");
}

}  // namespace
