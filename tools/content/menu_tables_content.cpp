#include "tools/content/menu_tables_content.hpp"

#include "base/core/debug.hpp"
#include "main/menu/menu_drivers.hpp"
#include "tools/content/text_content.hpp"

#include <algorithm>
#include <initializer_list>

namespace {

// A table's header record: one string a column.
DataTableWriter Header(std::initializer_list<const char16_t*> columns)
{
  DataTableWriter table;
  for (const char16_t* column : columns)
    table.String(column);
  table.EndRecord();
  return table;
}

void Integers(DataTableWriter& table, std::initializer_list<int> values)
{
  for (int value : values)
    table.Integer(value);
}

// ---- drivers: names of our own, built from parts so that every name is
// one of a kind

const char16_t* const kFirstNames[36] = {
    u"Aldo",  u"Brin",   u"Caspar", u"Dario", u"Elin",  u"Fenna", u"Goran", u"Hanno", u"Ilka",
    u"Jorin", u"Kalle",  u"Lior",   u"Mads",  u"Nelio", u"Oda",   u"Pirmin", u"Quirin", u"Runa",
    u"Silas", u"Tilda",  u"Ulrik",  u"Vito",  u"Wenke", u"Xaver", u"Yannis", u"Zora",  u"Anouk",
    u"Benno", u"Corvin", u"Dela",   u"Ennio", u"Frida", u"Gero",  u"Hedda", u"Ivo",   u"Jelka",
};
const char16_t* const kNameStarts[12] = {u"Arv",  u"Brenn", u"Cald", u"Dorm", u"Esk",  u"Fjor",
                                         u"Grisk", u"Halv", u"Ilm",  u"Jarn", u"Kvel", u"Lorv"};
const char16_t* const kNameEnds[12] = {u"aski",  u"envold", u"irdal", u"ovane", u"ustrin", u"ellmoor",
                                       u"anger", u"ickholt", u"ofen",  u"utar",  u"embrek", u"isand"};

constexpr int kGroupDrivers = 48;
constexpr int kNations = 18;

// The computer drivers: three groups of 48, each stronger than the one
// before and rising within itself.
std::vector<uint8_t> ComputerDrivers()
{
  DataTableWriter table = Header({u"first name", u"last name", u"nation", u"downhill", u"super-G", u"slalom",
                                  u"giant slalom"});
  constexpr int kGroupBase[3] = {2, 8, 14};
  for (int n = 0; n < kComputerDrivers; n++) {
    int group = n / kGroupDrivers, place = n % kGroupDrivers;
    table.String(kFirstNames[n * 5 % 36]);
    table.String(std::u16string(kNameStarts[n % 12]) + kNameEnds[n / 12]);
    table.Integer(n * 7 % kNations);
    for (int discipline = 0; discipline < 4; discipline++)
      table.Integer(std::clamp(kGroupBase[group] + place * 9 / 47 + (n * (discipline + 3)) % 5 - 2, 0, 25));
    table.EndRecord();
  }
  return table.Bytes();
}

// The standard drivers; the last is the built-in career athlete.
struct StandardDriver {
  const char16_t* first;
  const char16_t* last;
  int talents[4];  // the table's order: downhill, super-G, slalom, giant slalom
  int stats[4];
  int articles[8];  // equipment choices 0 to 7
  int nation;
  int jersey;
  int difficulty;
};
const StandardDriver kStandardDriverRows[kStandardDrivers] = {
    {u"Maren", u"Vellquist", {14, 12, 9, 10}, {62, 55, 48, 51}, {3, 4, 2, 3, 2, 3, 2, 3}, 0, 0, 2},
    {u"Tobin", u"Hallgrast", {9, 10, 15, 14}, {50, 60, 58, 47}, {2, 1, 5, 2, 3, 1, 4, 2}, 3, 1, 1},
    {u"Sanna", u"Orvedal", {12, 14, 10, 12}, {57, 52, 55, 53}, {4, 3, 3, 1, 4, 2, 1, 4}, 6, 2, 1},
    {u"Jasper", u"Kronvasse", {16, 13, 7, 9}, {66, 49, 44, 58}, {5, 6, 1, 4, 1, 4, 3, 5}, 9, 3, 2},
    {u"Lumi", u"Ambrosten", {8, 9, 16, 13}, {46, 58, 62, 45}, {1, 2, 6, 5, 5, 5, 5, 1}, 12, 4, 0},
    {u"Oskar", u"Tarnheim", {11, 11, 11, 11}, {53, 53, 53, 53}, {2, 2, 2, 2, 2, 2, 2, 2}, 15, 5, 1},
    {u"Inka", u"Feldmaro", {13, 15, 8, 11}, {59, 51, 50, 56}, {6, 5, 4, 6, 6, 6, 0, 6}, 1, 6, 2},
    {u"Reto", u"Schimmelsand", {7, 8, 13, 15}, {44, 56, 59, 49}, {0, 0, 7, 0, 0, 0, 6, 0}, 4, 7, 0},
    {u"Vada", u"Kesselmoor", {10, 12, 12, 10}, {52, 54, 51, 50}, {7, 7, 0, 7, 7, 7, 7, 7}, 8, 8, 1},
    {u"Tiro", u"Veskallen", {7, 6, 3, 4}, {6, 7, 4, 3}, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 9, 0},
};

std::vector<uint8_t> StandardDrivers()
{
  DataTableWriter table = Header({u"first name", u"last name", u"downhill", u"super-G", u"slalom",
                                  u"giant slalom", u"stat 1", u"stat 2", u"stat 3", u"stat 4", u"suit",
                                  u"downhill skis", u"slalom skis", u"bindings", u"helmet", u"goggles", u"gloves",
                                  u"boots", u"number", u"nation", u"jersey", u"difficulty"});
  int number = 1;
  for (const StandardDriver& d : kStandardDriverRows) {
    table.String(d.first);
    table.String(d.last);
    for (int value : d.talents)
      table.Integer(value);
    for (int value : d.stats)
      table.Integer(value);
    for (int value : d.articles)
      table.Integer(value);
    Integers(table, {number++, d.nation, d.jersey, d.difficulty});
    table.EndRecord();
  }
  return table.Bytes();
}

}  // namespace

std::vector<MenuTableFile> MakeMenuTableFiles()
{
  return {
      {kComputerDriverFile, ComputerDrivers()},
      {kStandardDriverFile, StandardDrivers()},
  };
}

std::vector<uint8_t> MenuTableBytes(const std::string& name)
{
  for (MenuTableFile& file : MakeMenuTableFiles())
    if (file.first == name)
      return std::move(file.second);
  sFatal("mkcontent: %s is no menu table\n", name.c_str());
}

void MakeMenuTables(ContentOutput& out)
{
  for (const auto& [name, bytes] : MakeMenuTableFiles())
    out.Add(ContentArchive::Packfile, name.c_str(), bytes);
}
