// The cup table as the league takes it: rows by column, damaged rows
// refused without losing the rows around them, the 120-event limit, and
// rows grouped by league and discipline whatever their order in the file.
#include "main/app/cup_table.hpp"
#include "main/app/text_tokenizer.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_content.hpp"

#include <functional>
#include <memory>

namespace {

// The six numbers a case can vary; the two text columns are the same in every row WriteRow makes.
struct Row {
  int league, discipline, venue, day, month, special;
};

// Writes all eight columns in the order they are read by. The venue's name stands between
// discipline and venue number, so dropping either text would shift the numbers behind it by a
// column.
void WriteRow(DataTableWriter& w, const Row& r)
{
  w.String(u"Cup");
  w.Integer(r.league);
  w.Integer(r.discipline);
  w.String(u"Venue");
  w.Integer(r.venue);
  w.Integer(r.day);
  w.Integer(r.month);
  w.Integer(r.special);
  w.EndRecord();
}

// Starts a table with its heading record, which counts neither as an event nor as refused: four
// good rows behind it give 4 events and a result of 0.
DataTableWriter Header()
{
  DataTableWriter w;
  w.String(u"name");
  w.String(u"league");
  w.EndRecord();
  return w;
}

// Passes on ReadCupTable's result, the number of rows refused.
int Read(const DataTableWriter& w, CupTable& table)
{
  TextTokenizer tokens;
  tokens.OpenBytes(w.Bytes().data(), w.Bytes().size());
  return ReadCupTable(tokens, table);
}

TEST(CupTable, DamagedRowsAreRefusedAndTheirNeighboursKept)
{
  const struct {
    const char* what;
    std::function<void(DataTableWriter&)> write;
  } cases[] = {
      {"league 3", [](DataTableWriter& w) { WriteRow(w, {3, 0, 3, 1, 12, 0}); }},
      {"league -1", [](DataTableWriter& w) { WriteRow(w, {-1, 0, 3, 1, 12, 0}); }},
      {"discipline 4", [](DataTableWriter& w) { WriteRow(w, {0, 4, 3, 1, 12, 0}); }},
      {"venue 18", [](DataTableWriter& w) { WriteRow(w, {0, 0, 18, 1, 12, 0}); }},
      {"day 32", [](DataTableWriter& w) { WriteRow(w, {0, 0, 3, 32, 12, 0}); }},
      {"month 0", [](DataTableWriter& w) { WriteRow(w, {0, 0, 3, 1, 0, 0}); }},
      {"special flag 2", [](DataTableWriter& w) { WriteRow(w, {0, 0, 3, 1, 12, 2}); }},
      {"a decimal venue",
       [](DataTableWriter& w) {
         w.String(u"Cup");
         w.Integer(0);
         w.Integer(0);
         w.String(u"Venue");
         // The other columns hold valid values, so only the kind of this field can get the row
         // refused.
         w.Decimal(3, 1);
         w.Integer(1);
         w.Integer(12);
         w.Integer(0);
         w.EndRecord();
       }},
      {"a row cut short",
       [](DataTableWriter& w) {
         w.String(u"Cup");
         w.Integer(0);
         // The record ends behind the league. The missing columns must not be filled from the row
         // that follows.
         w.EndRecord();
       }},
      {"an empty row", [](DataTableWriter& w) { w.EndRecord(); }},
  };
  for (const auto& c : cases) {
    DataTableWriter w = Header();
    // A good row on either side of the damaged one: the first shows that earlier rows stay, the
    // last that reading finds the next row's start again.
    WriteRow(w, {0, 0, 3, 1, 12, 0});
    c.write(w);
    WriteRow(w, {0, 0, 4, 2, 12, 1});
    auto table = std::make_unique<CupTable>();
    EXPECT_EQ(Read(w, *table), 1) << c.what;
    // Must hold before events[1] is looked at, hence the assertion that ends the test.
    ASSERT_EQ(table->count, 2) << c.what;
    EXPECT_EQ(table->counts[0][0], 2) << c.what;
    // Venue 4 and special 1 differ from the first row's 3 and 0, so a repeated first row would not
    // pass.
    EXPECT_EQ(table->events[1].venue, 4) << c.what << ": the row behind it is read";
    EXPECT_EQ(table->events[1].special, 1) << c.what;
  }
}

TEST(CupTable, RowsAreGroupedByLeagueAndDiscipline)
{
  DataTableWriter w = Header();
  WriteRow(w, {2, 1, 0, 5, 1, 0});
  WriteRow(w, {0, 3, 1, 6, 1, 0});
  WriteRow(w, {2, 1, 3, 7, 1, 1});
  WriteRow(w, {0, 0, 4, 8, 1, 0});
  auto table = std::make_unique<CupTable>();
  EXPECT_EQ(Read(w, *table), 0);
  ASSERT_EQ(table->count, 4);
  // Every row has its own day, so the day tells which row landed where. The two rows of league 2,
  // discipline 1 keep their order in the file, 5 before 7.
  const int days[] = {8, 6, 5, 7};  // league 0 downhill, league 0 slalom, league 2 super-G twice
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(table->events[i].day, days[i]) << "record " << i;
  EXPECT_EQ(table->counts[0][0], 1);
  EXPECT_EQ(table->counts[0][3], 1);
  EXPECT_EQ(table->counts[2][1], 2);
  EXPECT_EQ(table->counts[1][0], 0);
  EXPECT_EQ(table->events[3].league, 2);
  EXPECT_EQ(table->events[3].discipline, 1);
}

TEST(CupTable, RowsBeyondTheCalendarAreRefused)
{
  DataTableWriter w = Header();
  // All rows are valid in themselves and go round the 12 groups: i = 14 gives league 2, discipline
  // 0, day 15. Only the limit can refuse the last three.
  for (int i = 0; i < kCupRecords + 3; i++)
    WriteRow(w, {i % 3, i / 3 % 4, 3, 1 + i % 28, 1, 0});
  auto table = std::make_unique<CupTable>();
  EXPECT_EQ(Read(w, *table), 3);
  EXPECT_EQ(table->count, kCupRecords);
  int sum = 0;
  for (auto& league : table->counts)
    for (int count : league)
      sum += count;
  // The group counts must add up to the stored events; a refused row that was still counted in its
  // group would show here.
  EXPECT_EQ(sum, kCupRecords);
}

}  // namespace
