// The driver tables: the ids of the computer drivers' groups, the talents
// in their discipline slots, rows the readers refuse, and the lookup of any
// id across the lists.
#include "main/app/driver_record.hpp"
#include "main/menu/menu_drivers.hpp"
#include "tests/main/menu/menu_fixture.hpp"
#include "tools/content/menu_tables_content.hpp"

#include <functional>
#include <string>

namespace {

using Row = std::function<void(DataTableWriter&)>;

// Writes two names, the nation and then as many talents as the list holds. A list shorter than
// four, such as {1, 1}, makes the record that ends too early among the bad rows.
void ComputerRow(DataTableWriter& w, int nation, std::initializer_list<int> talents)
{
  w.String(u"Ada");
  w.String(u"Quarn");
  w.Integer(nation);
  for (int talent : talents)
    w.Integer(talent);
  w.EndRecord();
}

// The number columns of a standard driver's row, preset to values the reader accepts, so that a
// test case changes just the column it is about. The values within each array differ, so a number
// read into the wrong slot shows up.
struct StandardColumns {
  int talents[4] = {1, 2, 3, 4};
  int stats[4] = {10, 20, 30, 40};
  int articles[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  int nation = 5, jersey = 9, difficulty = 2;
};

void StandardRow(DataTableWriter& w, const StandardColumns& c = {})
{
  w.String(u"Bo");
  w.String(u"Vennik");
  for (int value : c.talents)
    w.Integer(value);
  for (int value : c.stats)
    w.Integer(value);
  for (int value : c.articles)
    w.Integer(value);
  // A text between the numbers. The nation 5 and the jersey 9 that the tests find in the record
  // show that the reader gets past it.
  w.String(u"not kept");
  w.Integer(c.nation);
  w.Integer(c.jersey);
  w.Integer(c.difficulty);
  w.EndRecord();
}

// Calls `row` `count` times behind the header record, so all rows of a table come out alike and a
// fault in `row` is already in the first one.
DataTableWriter Rows(int count, const Row& row)
{
  DataTableWriter w = TableWithHeader();
  for (int i = 0; i < count; i++)
    row(w);
  return w;
}

TEST(DriverTables, ComputerDriversTakeTheirGroupsIds)
{
  TextTokenizer tokens;
  OpenContent(tokens, kComputerDriverFile);
  DriverRecord drivers[kComputerDrivers];
  int count = 0;
  ReadComputerDriverTable(tokens, drivers, count);
  ASSERT_EQ(count, kComputerDrivers);
  // The groups hold 48 drivers and start at multiples of 100: rows 0 to 47 take ids 100 to 147,
  // row 48 jumps to 200, and row 143 is the last of the third group, 300 + (143 - 96) = 347.
  for (auto [row, id] : {std::pair{0, 100}, {47, 147}, {48, 200}, {143, 347}})
    EXPECT_EQ(drivers[row].id, id) << "row " << row;
  EXPECT_EQ(drivers[0].human, 0);
  EXPECT_NE(drivers[0].firstName[0], 0);
}

TEST(DriverTables, TalentsGoToTheirDisciplineSlots)
{
  // The tables' order is downhill, super-G, slalom, giant slalom; the
  // record's downhill, super-G, giant slalom, slalom.
  TextTokenizer tokens;
  Open(tokens, Rows(1, [](DataTableWriter& w) { ComputerRow(w, 3, {1, 2, 3, 4}); }));
  DriverRecord computer[kComputerDrivers];
  int count = 0;
  ReadComputerDriverTable(tokens, computer, count);
  EXPECT_EQ(computer[0].nation, 3);
  // The row holds 1, 2, 3, 4, so the slalom talent 3 ends up in slot 3 and the giant slalom talent
  // 4 in slot 2.
  const int expected[4] = {1, 2, 4, 3};
  for (int d = 0; d < 4; d++)
    EXPECT_EQ(computer[0].talents.values[d], expected[d]) << "computer, discipline " << d;

  // Two rows, because the second one shows that ids count up from 50: it gets 51.
  Open(tokens, Rows(2, [](DataTableWriter& w) { StandardRow(w); }));
  DriverRecord standard[kStandardDrivers];
  ReadStandardDriverTable(tokens, standard, count);
  ASSERT_EQ(count, 2);
  const DriverRecord& d = standard[1];
  EXPECT_EQ(d.id, 51);
  EXPECT_EQ(d.human, 1);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(d.talents.values[i], expected[i]) << "standard, discipline " << i;
    // The stats 10 to 40 keep the table's order; the swap concerns the talents alone.
    EXPECT_EQ(d.athlete.values[i], 10.0f * float(i + 1));
  }
  for (int choice = 0; choice < 8; choice++)
    EXPECT_EQ(d.equipment[choice].item, choice);
  EXPECT_EQ(d.equipment[8].item, 0) << "poles are not in the table";
  EXPECT_EQ(d.equipment[9].item, 0) << "binding plates are not in the table";
  // The jersey column, 9, is stored as equipment too, behind the two slots that no column fills.
  EXPECT_EQ(d.equipment[10].item, 9);
  EXPECT_EQ(d.nation, 5);
  EXPECT_EQ(d.difficulty, 2);
}

TEST(DriverTables, BadRowsAndTooManyRowsAreFatal)
{
  // Each reader has one message for all bad values of its table, so a failing case is known by its
  // `what` and not by the text.
  const char* const kComputer = "Probleme beim Lesen von Computerfahrer";
  const char* const kStandard = "Probleme beim Lesen von Standardfahrern";
  auto standard = [](auto change) {
    // `change` is captured by value, because the Row is kept in `cases` and called long after the
    // outer lambda has returned.
    return Row([change](DataTableWriter& w) {
      StandardColumns c;
      change(c);
      StandardRow(w, c);
    });
  };
  // The cases with a single row break one thing each. The two with many rows, 145 and 11, use
  // valid rows, so that their number alone makes the reader stop.
  const struct {
    const char* what;
    bool computer;
    Row row;
    int rows;
    const char* message;
  } cases[] = {
      {"a decimal nation", true,
       [](DataTableWriter& w) {
         w.String(u"A");
         w.String(u"B");
         w.Decimal(3, 1);
         w.EndRecord();
       },
       1, kComputer},
      {"nation 18", true, [](DataTableWriter& w) { ComputerRow(w, 18, {1, 1, 1, 1}); }, 1, kComputer},
      {"nation -1", true, [](DataTableWriter& w) { ComputerRow(w, -1, {1, 1, 1, 1}); }, 1, kComputer},
      {"talent 26", true, [](DataTableWriter& w) { ComputerRow(w, 0, {1, 26, 1, 1}); }, 1, kComputer},
      {"a row cut short", true, [](DataTableWriter& w) { ComputerRow(w, 0, {1, 1}); }, 1, kComputer},
      {"an empty row", true, [](DataTableWriter& w) { w.EndRecord(); }, 1, kComputer},
      {"145 rows", true, [](DataTableWriter& w) { ComputerRow(w, 0, {1, 1, 1, 1}); }, 145,
       "Zu viele Computerfahrer!!!"},
      {"stat 101", false, standard([](StandardColumns& c) { c.stats[2] = 101; }), 1, kStandard},
      {"talent -1", false, standard([](StandardColumns& c) { c.talents[0] = -1; }), 1, kStandard},
      {"article 30", false, standard([](StandardColumns& c) { c.articles[7] = 30; }), 1, kStandard},
      {"jersey 30", false, standard([](StandardColumns& c) { c.jersey = 30; }), 1, kStandard},
      {"difficulty 3", false, standard([](StandardColumns& c) { c.difficulty = 3; }), 1, kStandard},
      {"nation 18", false, standard([](StandardColumns& c) { c.nation = 18; }), 1, kStandard},
      {"11 rows", false, standard([](StandardColumns&) {}), 11, "Zu viele Standardfahrer!!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tokenizer for each case, as a fatal error leaves the last one somewhere inside its
    // table.
    TextTokenizer tokens;
    Open(tokens, Rows(c.rows, c.row));
    // One array serves both readers. The standard list is the shorter one, since 11 rows are
    // already too many for it.
    DriverRecord drivers[kComputerDrivers];
    int count = 0;
    if (c.computer)
      EXPECT_FATAL(ReadComputerDriverTable(tokens, drivers, count), c.message);
    else
      EXPECT_FATAL(ReadStandardDriverTable(tokens, drivers, count), c.message);
  }
}

using DriverLookup = MenuTest;

TEST_F(DriverLookup, EveryRangeSearchesItsList)
{
  Menu& m = *menu;
  m.data.profileCount = 2;
  // The profile ids 24 and 1337 lie right beside the cup drivers' 25 and the further drivers'
  // 1336, so a range bound that is off by one would search the wrong list.
  m.data.profiles[0].id = 24;
  m.data.profiles[1].id = 1337;
  m.data.profiles[2].id = 7;  // beyond the profile count
  m.cupDrivers[0].id = 25;
  m.cupDrivers[11].id = 49;
  m.furtherDrivers[0].id = 400;
  m.furtherDrivers[11].id = 1336;
  // No list holds -1, so this yields the fallback record, whose address the misses at 7, 99 and
  // 399 are compared with.
  DriverRecord* fallback = m.FindDriver(-1);
  const struct {
    int id;
    DriverRecord* found;
  } cases[] = {
      {24, &m.data.profiles[0]},  {25, &m.cupDrivers[0]},       {49, &m.cupDrivers[11]},
      {50, &m.standardDrivers[0]}, {99, fallback},              {100, &m.computerDrivers[0]},
      {399, fallback},            {400, &m.furtherDrivers[0]},  {1336, &m.furtherDrivers[11]},
      {1337, &m.data.profiles[1]}, {7, fallback},               {347, &m.computerDrivers[143]},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.FindDriver(c.id), c.found) << "id " << c.id;
}

TEST_F(DriverLookup, UnknownIdsShareOneFallbackResetAtEveryMiss)
{
  DriverRecord* first = menu->FindDriver(99);
  EXPECT_EQ(std::u16string(first->firstName), u"Standardfahrer");
  EXPECT_EQ(first->human, 1);
  // Spoils the shared record, so that the next miss has something to reset. A caller cannot keep
  // the result of one miss across another, as both pointers lead to the same record.
  first->lastName[0] = u'X';
  first->talents.values[0] = 9;
  DriverRecord* second = menu->FindDriver(1000);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->lastName[0], 0) << "reset again";
  EXPECT_EQ(second->talents.values[0], 0);
  EXPECT_EQ(second->id, -1);
}

TEST_F(DriverLookup, SelectableDriversAreTheStandardDriversThenTheProfiles)
{
  // With three profiles the last valid index is kStandardDrivers + 2. The next one and -1 give
  // null, unlike FindDriver, which hands out its fallback record.
  menu->data.profileCount = 3;
  EXPECT_EQ(menu->standardCount, kStandardDrivers);
  EXPECT_EQ(menu->GetSelectableDriver(0), &menu->standardDrivers[0]);
  EXPECT_EQ(menu->GetSelectableDriver(kStandardDrivers - 1), &menu->standardDrivers[kStandardDrivers - 1]);
  EXPECT_EQ(menu->GetSelectableDriver(kStandardDrivers), &menu->data.profiles[0]);
  EXPECT_EQ(menu->GetSelectableDriver(kStandardDrivers + 2), &menu->data.profiles[2]);
  EXPECT_EQ(menu->GetSelectableDriver(kStandardDrivers + 3), nullptr);
  EXPECT_EQ(menu->GetSelectableDriver(-1), nullptr);
}

}  // namespace
