/*
 * Turns the tables below and the tab-separated texts of menu_texts.tsv into the bytes of the
 * menu's data files. MakeMenuTableFiles runs one producer for each file and pairs the bytes with a
 * name; MenuTableBytes and MakeMenuTables both go through that list. Most producers fill a
 * DataTableWriter with a header record and then a record a row, so a column has to change in the
 * header and in the row code together. The shop's rows, picture list and sprites are separate
 * files that must agree on one order: category, row, picture.
 */
#include "tools/content/menu_tables_content.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/bitmap.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_tables.hpp"
#include "main/race/race_levels.hpp"
#include "tools/content/skeleton_content.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/picture_shapes.hpp"
#include "tools/content/sprite_banks.hpp"
#include "tools/content/text_content.hpp"
#include "tools/content/tsv_source.hpp"

#include <algorithm>
#include <initializer_list>

namespace {

// Makes one UTF-16 unit of each byte without decoding, which is right for ASCII only. It serves
// numbers, picture names and the role column; texts that may hold umlauts go through DecodeUtf8
// instead.
std::u16string Widen(const std::string& text)
{
  return std::u16string(text.begin(), text.end());
}

std::u16string Number(int value)
{
  return Widen(std::to_string(value));
}

// A table's header record: one string a column.
DataTableWriter Header(std::initializer_list<const char16_t*> columns)
{
  DataTableWriter table;
  for (const char16_t* column : columns)
    table.String(column);
  // Closes the header, so that the caller's next value starts the first data record.
  table.EndRecord();
  return table;
}

// Adds to the record that is open and leaves it open: the caller ends it, often after adding
// strings or more numbers.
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
// The 12 starts and 12 ends give 144 different last names, as many as three groups of 48 drivers
// need.
const char16_t* const kNameStarts[12] = {u"Arv",  u"Brenn", u"Cald", u"Dorm", u"Esk",  u"Fjor",
                                         u"Grisk", u"Halv", u"Ilm",  u"Jarn", u"Kvel", u"Lorv"};
const char16_t* const kNameEnds[12] = {u"aski",  u"envold", u"irdal", u"ovane", u"ustrin", u"ellmoor",
                                       u"anger", u"ickholt", u"ofen",  u"utar",  u"embrek", u"isand"};

// Together with the three entries of kGroupBase this allows 144 computer drivers; with a larger
// kComputerDrivers the group and the name end would run past their arrays.
constexpr int kGroupDrivers = 48;
constexpr int kNations = 18;

// The computer drivers: three groups of 48, each stronger than the one
// before and rising within itself.
std::vector<uint8_t> ComputerDrivers()
{
  DataTableWriter table = Header({u"first name", u"last name", u"nation", u"downhill", u"super-G", u"slalom",
                                  u"giant slalom"});
  constexpr int kGroupBase[3] = {2, 8, 14};
  // Everything about a driver follows from n, so the file comes out the same on every run. Driver
  // 50 is in group 1 at place 2, is called Ivo Caldustrin (first name 250 % 36 = 34, start 2, end
  // 4) and has nation 350 % 18 = 8.
  for (int n = 0; n < kComputerDrivers; n++) {
    int group = n / kGroupDrivers, place = n % kGroupDrivers;
    // 5 and 36 share no factor, so any 36 drivers in a row have different first names. The last
    // name alone makes the full name unique: the start changes with every driver, the end after
    // every twelve.
    table.String(kFirstNames[n * 5 % 36]);
    table.String(std::u16string(kNameStarts[n % 12]) + kNameEnds[n / 12]);
    // 7 and 18 share no factor, so any 18 drivers in a row come from 18 different nations.
    table.Integer(n * 7 % kNations);
    // A skill is the group's base, plus 0 to 9 for the place, plus a spread of -2 to 2 that
    // depends on driver and discipline. The sums run from 2 + 0 - 2 = 0 for driver 0 to 14 + 9 + 2
    // = 25 for the downhill of driver 143, so the clamp matters only once these numbers are
    // changed.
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
  // Slalom stands before giant slalom here, the other way round than in the gate and frame tables
  // of DisciplinePicture.
  int talents[4];  // the table's order: downhill, super-G, slalom, giant slalom
  int stats[4];
  // In the order of the header's columns: suit, downhill skis, slalom skis, bindings, helmet,
  // goggles, gloves, boots. This is not the order of kShopTables, and binding plates and poles
  // have no choice here.
  int articles[8];  // equipment choices 0 to 7
  int nation;
  int jersey;
  int difficulty;
};
// The size comes from kStandardDrivers. More rows than that do not compile, but fewer leave rows
// at the end with null names, which the table writer is then handed; so change the constant and
// the rows together.
const StandardDriver kStandardDriverRows[kStandardDrivers] = {
    {u"Maren", u"Vellquist", {14, 12, 9, 10}, {62, 55, 48, 51}, {3, 4, 2, 3, 2, 3, 2, 3}, 0, 0, 0},
    {u"Tobin", u"Hallgrast", {9, 10, 15, 14}, {50, 60, 58, 47}, {2, 1, 5, 2, 3, 1, 4, 2}, 3, 1, 1},
    {u"Sanna", u"Orvedal", {12, 14, 10, 12}, {57, 52, 55, 53}, {4, 3, 3, 1, 4, 2, 1, 4}, 6, 2, 1},
    {u"Jasper", u"Kronvasse", {16, 13, 7, 9}, {66, 49, 44, 58}, {5, 6, 1, 4, 1, 4, 3, 5}, 9, 3, 2},
    {u"Lumi", u"Ambrosten", {8, 9, 16, 13}, {46, 58, 62, 45}, {1, 2, 6, 5, 5, 5, 5, 1}, 12, 4, 2},
    {u"Oskar", u"Tarnheim", {11, 11, 11, 11}, {53, 53, 53, 53}, {2, 2, 2, 2, 2, 2, 2, 2}, 15, 5, 1},
    {u"Inka", u"Feldmaro", {13, 15, 8, 11}, {59, 51, 50, 56}, {6, 5, 4, 6, 6, 6, 0, 6}, 1, 6, 2},
    {u"Reto", u"Schimmelsand", {7, 8, 13, 15}, {44, 56, 59, 49}, {0, 0, 7, 0, 0, 0, 6, 0}, 4, 7, 0},
    {u"Vada", u"Kesselmoor", {10, 12, 12, 10}, {52, 54, 51, 50}, {7, 7, 0, 7, 7, 7, 7, 7}, 8, 8, 1},
    {kBuiltinFirstName, kBuiltinLastName, {7, 6, 3, 4}, {6, 7, 4, 3}, {0, 0, 0, 0, 0, 0, 0, 0}, 0, 9, 0},
};

std::vector<uint8_t> StandardDrivers()
{
  // These 22 columns match the record below: two names, four talents, four stats, eight articles
  // and the four closing numbers.
  DataTableWriter table = Header({u"first name", u"last name", u"downhill", u"super-G", u"slalom",
                                  u"giant slalom", u"stat 1", u"stat 2", u"stat 3", u"stat 4", u"suit",
                                  u"downhill skis", u"slalom skis", u"bindings", u"helmet", u"goggles", u"gloves",
                                  u"boots", u"number", u"nation", u"jersey", u"difficulty"});
  // The number is not kept in the rows: it counts from 1 in their order, so a row moved up or down
  // changes its number in the file.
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

// ---- shop

struct ShopTable {
  // For the equipment categories this must be 2 to 12: ShopRows divides by rows - 1 and takes one
  // of the 12 model names for every row. The later categories are free of both limits.
  int rows;
  const char* picture;  // picture names: this, the row's number, and "a" and "b" for a suit's two
  const char16_t* noun;
};
// By category.
const ShopTable kShopTables[SC_COUNT] = {
    {12, "suit", u"suit"},
    {10, "binding", u"bindings"},
    {8, "plate", u"binding plate"},
    {10, "goggles", u"goggles"},
    {8, "gloves", u"gloves"},
    {10, "helmet", u"helmet"},
    {10, "boots", u"boots"},
    {12, "skidh", u"downhill skis"},
    {12, "skisl", u"slalom skis"},
    {8, "poles", u"poles"},
    {kRaceVenues, "face", u"venue design"},
    {20, "jersey", u"jersey"},
    {50, "number", u"start number"},
};
// The model names of the equipment, from the plainest up.
const char16_t* const kModels[12] = {u"Piste",   u"Firn",  u"Grat",   u"Kante",    u"Lawine", u"Sturm",
                                     u"Gipfel",  u"Falke", u"Komet",  u"Nordwand", u"Zenit",  u"Polaris"};
// The hint that unlocks the second-best article of a category (the best is
// not offered on several shop pages).
constexpr int kCategoryHints[10] = {5, 8, 11, 2, 3, 6, 9, 14, 4, 12};
// The categories up to the poles are equipment, with quality, level and hints of their own. Venue
// designs, jerseys and start numbers come after them and get 0 in those columns. The order of
// kShopTables therefore matters, and kCategoryHints needs an entry for each equipment category.
constexpr int kEquipmentCategories = 10;

// Rows count from 1 and are padded to two digits: row 8 of the goggles is "goggles_09", row 9 is
// "goggles_10". Suits add a letter for the picture, so picture 1 of their first row is "suit_01b";
// other categories ignore the picture argument.
std::string PictureName(int category, int row, int picture)
{
  std::string name = kShopTables[category].picture + std::string(row < 9 ? "_0" : "_") + std::to_string(row + 1);
  if (category == SC_SUITS)
    name += picture == 0 ? "a" : "b";
  return name;
}

// The picture names of a row's four columns; "-" for none.
std::vector<std::string> RowPictures(int category, int row)
{
  // Starts with a placeholder in every column, so the row has its full number of picture columns
  // however many pictures the category really has.
  std::vector<std::string> names(ShopItem::kPictures, "-");
  names[0] = PictureName(category, row, 0);
  if (category == SC_SUITS)
    names[1] = PictureName(category, row, 1);
  return names;
}

// Writes one category's table. The price column exists only for the categories below
// kPricedShopFiles; for the others it is left out altogether, not written as 0, which moves the
// later columns one place to the left.
std::vector<uint8_t> ShopRows(int category)
{
  bool priced = category < kPricedShopFiles;
  DataTableWriter table;
  for (const char16_t* column : {u"quality", u"list"})
    table.String(column);
  // This test and the one in the row loop have to stay the same, or the names and the values would
  // no longer line up.
  if (priced)
    table.String(u"price");
  for (const char16_t* column : {u"name", u"quality 2", u"quality 3", u"hint", u"level", u"picture 1",
                                 u"picture 2", u"picture 3", u"picture 4", u"last"})
    table.String(column);
  table.EndRecord();
  const ShopTable& shop = kShopTables[category];
  bool equipment = category < kEquipmentCategories;
  for (int row = 0; row < shop.rows; row++) {
    // The index of the best article. The scales below divide by it so that they end exactly on the
    // last row, whatever the number of rows.
    int last = shop.rows - 1;
    // Runs from 20 to 95. With 12 rows, row 5 gets 20 + 375 / 11 = 54; multiplying before dividing
    // keeps the steps even in whole numbers.
    int quality = equipment ? 20 + 75 * row / last : 0;
    table.Integer(quality);
    // The plainest article of an equipment category holds the category's number counted from 1;
    // the other rows hold 0.
    table.Integer(equipment && row == 0 ? category + 1 : 0);
    // The price grows with the square of the row, so the step from one model to the next gets
    // dearer: with 12 rows the first costs 150, the second 172 and the last 2900.
    if (priced)
      table.Integer(equipment ? 150 + 250 * row * row / last : 0);
    // Equipment is named by model and noun, as in "Piste suit"; the rest by noun and number, as in
    // "jersey 1".
    if (equipment)
      table.String(std::u16string(kModels[row]) + u" " + shop.noun);
    else
      table.String(std::u16string(shop.noun) + u" " + Number(row + 1));
    // Skis: speed and turn rise with the model, carving the other way
    // round for the downhill skis.
    int second = equipment ? 25 + 70 * row / last : 0;
    // For most equipment this repeats the second quality, which runs from 25 to 95. For the
    // downhill skis it falls from 70 to 30 instead, so the best pair has 95 and 30.
    int third = category == SC_DOWNHILL_SKIS ? 70 - 40 * row / last : second;
    table.Integer(second);
    table.Integer(third);
    // Sits on the last row but one, and only for equipment; a hint of 0 marks the rows without
    // one.
    table.Integer(equipment && row == last - 1 ? kCategoryHints[category] : 0);
    // Splits the rows into four levels, 0 to 3. With 10 rows, rows 0 to 2 get level 0, rows 3 and
    // 4 level 1, rows 5 to 7 level 2 and rows 8 and 9 level 3. Since row is below shop.rows, 4 is
    // never reached.
    table.Integer(equipment ? row * 4 / shop.rows : 0);
    // Writes the placeholders too, unlike ShopPictureLines, which leaves them out.
    for (const std::string& picture : RowPictures(category, row))
      table.String(Widen(picture));
    table.Integer(0);
    table.EndRecord();
  }
  return table.Bytes();
}

// One line a picture, in the order of the tables.
std::vector<std::string> ShopPictureLines()
{
  // A suit gives two lines and any other article one, because the "-" columns are skipped.
  // ShopSprites goes through the same three loops; a change to the order or the number of pictures
  // has to be made in both, or names and sprites would no longer pair up.
  std::vector<std::string> lines;
  for (int category = 0; category < SC_COUNT; category++)
    for (int row = 0; row < kShopTables[category].rows; row++)
      for (const std::string& picture : RowPictures(category, row))
        if (picture != "-")
          lines.push_back("gfx/shop/" + picture);
  return lines;
}

// Plain text in single bytes, not a data table. Every line ends with a line feed, the last one
// too.
std::vector<uint8_t> ShopPictureList()
{
  std::vector<uint8_t> bytes;
  for (const std::string& line : ShopPictureLines()) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\n');
  }
  return bytes;
}

// The colours the articles are painted in, the plainest first.
constexpr uint32_t kPalette[12] = {0xFF8A8F96, 0xFF2F5FB0, 0xFFC0392B, 0xFF1E8F5A, 0xFFE0A020, 0xFF6A3FA0,
                                   0xFF16A0B8, 0xFFD0D4D8, 0xFF202830, 0xFFE05A1A, 0xFFB01E6E, 0xFFF0E040};

// An article's picture: its colour with a lighter band running across at a
// slant, the band wider on the better models; a suit's back (picture 1)
// has the band the other way round. A start number is the number, black
// on white.
sBitmap* ShopPicture(int category, int row, int picture)
{
  // The size of the category's region of the skier's texture, which the
  // picture is pasted into.
  const SkierRegion& region = CategoryRegion(category);
  // The picture has exactly the size of its region, so that it can be pasted in without scaling.
  const int width = region.width, height = region.height;
  sBitmap* bitmap = NewPicture(width, height);
  // Start numbers return early and use neither palette nor band. The label is row + 1, the same
  // number that ShopRows puts in the article's name.
  if (category == SC_NUMBERS) {
    PaintLabel(bitmap, std::to_string(row + 1),
               {.frame = 0xFF000000, .fill = 0xFFFFFFFF, .text = 0xFF000000, .fontHeight = 22});
    return bitmap;
  }
  // The colours of neighbouring categories start three palette entries apart, so the first goggles
  // and the first gloves differ. Categories of more than 12 rows go through the palette again:
  // jersey 13 has the colour of jersey 1.
  uint32_t colour = kPalette[size_t(row + 3 * category) % 12];
  uint32_t band = MixColour(colour, 0xFFFFFFFF, 0.55f);
  // From 3 pixels on the first row to 9 on the last, out of a pattern that repeats every 16; row 5
  // of 12 gets 3 + 30 / 11 = 5. The lower bound of 1 covers a category with a single row, where
  // rows - 1 would be a division by zero.
  int bandWidth = 3 + 6 * row / std::max(kShopTables[category].rows - 1, 1);
  int slant = picture == 1 ? -1 : 1;
  // The index y * width below counts in pixels and relies on the bitmap's lines following each
  // other without padding.
  auto* pixels = reinterpret_cast<uint32_t*>(bitmap->pixels);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // With a slant of -1, x - y goes below zero, and a negative remainder would count as band
      // everywhere. Adding 4 * width prevents that as long as the region is not more than about
      // four times as high as it is wide.
      int across = (x + slant * y + 4 * width) % 16;
      pixels[y * width + x] = across < bandWidth ? band : colour;
    }
  return bitmap;
}

// The set holds a sprite for every line of the name list, in its order.
std::vector<uint8_t> ShopSprites()
{
  LevelBroker broker;
  std::vector<sBitmap*> pictures;
  for (int category = 0; category < SC_COUNT; category++)
    for (int row = 0; row < kShopTables[category].rows; row++)
      for (int picture = 0; picture < (category == SC_SUITS ? 2 : 1); picture++)
        pictures.push_back(ShopPicture(category, row, picture));
  // The position in this list is what ties a sprite to its line in the picture list.
  return WriteSpriteBank(pictures, 0);
}

// ---- prizes and presets

std::vector<uint8_t> CompetitionPrizes()
{
  DataTableWriter table = Header({u"league", u"place", u"points", u"money"});
  // Leagues count from 1 here, while CupPrizes counts them from 0 and builds them into its codes.
  for (int league = 1; league <= 3; league++)
    for (int place = 1; place <= CompetitionPrizeTable::kPlaces; place++) {
      // Falls evenly with the place: in league 1 the winner gets 50 points and 1000 money and
      // place 25 gets 2 and 40; league 3 pays three times that. The factor 26 - place would reach
      // 0 at place 26, so a larger kPlaces needs a new formula.
      Integers(table, {league, place, (26 - place) * 2 * league, (26 - place) * 40 * league});
      table.EndRecord();
    }
  return table.Bytes();
}

// Per league the overall ranking (codes 1, 6, 11) and a series' final
// ranking (codes 2, 7, 12).
std::vector<uint8_t> CupPrizes()
{
  DataTableWriter table = Header({u"cup", u"name", u"place", u"points", u"money", u"special points",
                                  u"special money"});
  const char16_t* const kRankings[2] = {u"overall", u"series"};
  for (int league = 0; league < 3; league++)
    for (int cup = 0; cup < 2; cup++)
      for (int place = 1; place <= CupPrizeTable::kPlaces; place++) {
        // The overall ranking is worth three times a series. Winning a series in the first league
        // gives 1 * 1 * 3 = 3, so 150 points and 1500 money; winning the overall ranking in the
        // third gives 3 * 3 * 3 = 27, so 1350 and 13500. The factor 4 - place is positive for
        // places 1 to 3 only.
        int scale = (league + 1) * (cup == 0 ? 3 : 1) * (4 - place);
        table.Integer(1 + 5 * league + cup);
        table.String(kRankings[cup]);
        Integers(table, {place, 50 * scale, 500 * scale, 40 * scale, 400 * scale});
        table.EndRecord();
      }
  return table.Bytes();
}

struct Preset {
  // The numbers go into the file as they stand, counted from 0.
  int group, venue, discipline, driver;
};
// Four presets for each of the three groups. Within a group the four disciplines come once each,
// and no venue is used twice in the whole table.
const Preset kPresets[kQuickStartPresets] = {
    {0, 0, 0, 0}, {0, 1, 3, 1}, {0, 8, 2, 2},  {0, 6, 1, 3}, {1, 3, 0, 4},  {1, 11, 3, 5},
    {1, 13, 2, 6}, {1, 9, 1, 7}, {2, 15, 0, 8}, {2, 16, 3, 0}, {2, 17, 2, 1}, {2, 7, 1, 2},
};

std::vector<uint8_t> QuickStartPresets()
{
  DataTableWriter table = Header({u"group", u"venue", u"name", u"discipline", u"driver"});
  // Counts on across the groups, so the names run from "Quick start 1" in file order.
  int number = 1;
  for (const Preset& preset : kPresets) {
    Integers(table, {preset.group, preset.venue});
    table.String(u"Quick start " + Number(number++));
    Integers(table, {preset.discipline, preset.driver});
    table.EndRecord();
  }
  return table.Bytes();
}

// ---- help texts and credits, from menu_texts.tsv

struct HelpText {
  std::u16string title[2], body[2];  // German, English
  // The title line and the body line both carry a role; the body's is read later and is the one
  // kept.
  std::string role;
};
struct MenuTexts {
  // One entry for each help text, in the order of their numbers: text 1 is help[0].
  HelpText help[kInfoTexts];
  // German, English. Both lists grow by one string for each credits line, so they stay equally
  // long.
  std::vector<std::u16string> credits[2];
};

// Takes an index counted from 0 and prints it counted from 1, as an editor shows it. It never
// returns, and the parser depends on that: after a check it uses the fields without testing them
// again.
[[noreturn]] void BadLine(size_t line, const char* fault)
{
  sFatal("menu_texts.tsv line %d: %s\n", int(line + 1), fault);
}

// Lines "<n> title" and "<n> body" for each help text 1 to 46, in order,
// and "credits" lines; fatal at the first bad line.
MenuTexts ParseMenuTexts()
{
  MenuTexts texts;
  std::vector<std::string> lines = SplitLines(kMenuTextSource);
  // The header has to match exactly, so that a file with swapped language columns stops here and
  // does not end up with its texts exchanged.
  if (lines.empty() || lines[0] != "index\trole\tEnglish\tGerman")
    BadLine(0, "the header is not 'index, role, English, German' separated by tabs");
  size_t next = 0;  // the next help line: 2 n for the title of n + 1, 2 n + 1 for its body
  for (size_t i = 1; i < lines.size(); i++) {
    std::vector<std::string> fields = SplitFields(lines[i]);
    std::u16string english, german;
    // Has to come before any use of fields[1] to fields[3].
    if (fields.size() != 4)
      BadLine(i, "not four fields");
    // The source has English before German, while the arrays keep German at 0 and English at 1.
    // This is where the two orders meet, so take care with the indices here and in the assignments
    // below.
    if (!DecodeUtf8(fields[2], english) || !DecodeUtf8(fields[3], german) ||
        fields[2].find('"') != std::string::npos || fields[3].find('"') != std::string::npos)
      BadLine(i, "a text is not UTF-8 or holds a double quote");
    // Credits lines may stand anywhere among the help lines, as they do not move next on. They
    // leave the loop before the check for empty fields, so an empty text is allowed and makes a
    // blank line in the credits.
    if (fields[0] == "credits") {
      texts.credits[0].push_back(german);
      texts.credits[1].push_back(english);
      continue;
    }
    // With next at 5, n is 2 and an odd count means a body, so the line must begin with "3 body".
    // This one comparison refuses gaps, repeats and lines out of order alike.
    size_t n = next / 2;
    bool title = next % 2 == 0;
    // The range test comes first: it stops a help line too many before texts.help is indexed with
    // it.
    if (n >= size_t(kInfoTexts) || fields[0] != std::to_string(n + 1) + (title ? " title" : " body"))
      BadLine(i, "not the next help text's title or body");
    // An empty body would also leave its record without a body string, since BodyStrings writes
    // nothing for it.
    if (english.empty() || german.empty() || fields[1].empty())
      BadLine(i, "an empty field");
    HelpText& help = texts.help[n];
    (title ? help.title : help.body)[0] = german;
    (title ? help.title : help.body)[1] = english;
    help.role = fields[1];
    next++;
  }
  // The loop catches wrong lines but not a file that stops early; this does, and reports the last
  // line read.
  if (next != 2 * size_t(kInfoTexts))
    BadLine(lines.size() - 1, "help texts are missing");
  return texts;
}

// A body in strings that each fit the tokenizer's string token.
void BodyStrings(DataTableWriter& table, const std::u16string& body)
{
  // Counted in UTF-16 units: a body of 950 becomes strings of 400, 400 and 150. The cuts ignore
  // word ends, so the pieces give the body back only when joined with nothing between them.
  constexpr size_t kPiece = 400;
  for (size_t start = 0; start < body.size(); start += kPiece)
    table.String(body.substr(start, kPiece));
}

// No header: per text its index, the German title and body, the English
// title and body, and its role.
std::vector<uint8_t> InfoTexts(const MenuTexts& texts)
{
  DataTableWriter table;
  for (int n = 0; n < kInfoTexts; n++) {
    const HelpText& help = texts.help[n];
    // A text takes three records: its index with the German title and body, the English title and
    // body, and the role. A body can be any number of strings, so the end of the record is what
    // shows where it stops.
    table.Integer(n + 1);
    for (int language : {0, 1}) {
      table.String(help.title[language]);
      BodyStrings(table, help.body[language]);
      table.EndRecord();
    }
    table.String(Widen(help.role));
    table.EndRecord();
  }
  return table.Bytes();
}

std::vector<uint8_t> Credits(const MenuTexts& texts, int language)
{
  std::u16string text;
  // Adds a line feed after every line, without a carriage return.
  for (const std::u16string& line : texts.credits[language])
    text += line + u"\n";
  // The byte order mark of little-endian UTF-16.
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t c : text) {
    // Low byte first, whatever the byte order of the machine that builds the content: U+00E4
    // becomes E4 00.
    bytes.push_back(uint8_t(c & 0xFF));
    bytes.push_back(uint8_t(c >> 8));
  }
  return bytes;
}

// ---- wax types: types 0 to 9 one family (kind 1), 10 to 19 the other;
// the first of each is the basic wax

struct Wax {
  const char16_t* name;
  // The kind is not a field here: WaxTypes takes it from the row's place in the table.
  int snow, temperature, humidity;
  int glide, price;
};
// Both families have the same ten steps of glide and price, from 3 and 40 up to 10 and 320, and
// their basic waxes differ in name only. Keep ten rows in each: one inserted into the first half
// would push that family's last wax into the second kind.
const Wax kWaxes[kWaxTypes] = {
    {u"Base White", 1, -5, 2, 3, 40},      {u"Powder Blue", 3, -12, 1, 6, 120},  {u"Powder Violet", 3, -8, 2, 6, 140},
    {u"Powder Red", 3, -3, 2, 7, 160},     {u"Powder Yellow", 4, 2, 3, 7, 180},  {u"Crystal Blue", 2, -14, 1, 8, 220},
    {u"Crystal Violet", 2, -9, 2, 8, 240}, {u"Crystal Red", 2, -4, 3, 8, 260},   {u"Crystal Yellow", 1, 1, 3, 9, 280},
    {u"Crystal Gold", 0, 4, 3, 10, 320},   {u"Base Grey", 1, -5, 2, 3, 40},      {u"Ice Blue", -2, -13, 1, 6, 120},
    {u"Ice Violet", -2, -9, 1, 6, 140},    {u"Ice Red", -1, -4, 2, 7, 160},      {u"Ice Yellow", -1, 1, 2, 7, 180},
    {u"Slush Blue", 0, -10, 2, 8, 220},    {u"Slush Violet", 0, -6, 3, 8, 240},  {u"Slush Red", 1, -2, 3, 8, 260},
    {u"Slush Yellow", 1, 2, 3, 9, 280},    {u"Slush Gold", 2, 5, 3, 10, 320},
};

std::vector<uint8_t> WaxTypes()
{
  DataTableWriter table = Header({u"kind", u"name", u"snow", u"temperature", u"humidity", u"glide", u"price"});
  for (int type = 0; type < kWaxTypes; type++) {
    const Wax& wax = kWaxes[type];
    // Splits the table at its middle; a different number of types in a family means changing this
    // 10 as well.
    table.Integer(type < 10 ? 1 : 2);
    table.String(wax.name);
    Integers(table, {wax.snow, wax.temperature, wax.humidity, wax.glide, wax.price});
    table.EndRecord();
  }
  return table.Bytes();
}

// ---- career tables

struct Trainer {
  const char16_t* first;
  const char16_t* last;
  int years;
  // 10 throughout in record 0, then 20 to 40 in the first league, 40 to 60 in the second and 60 to
  // 80 in the third.
  int ratings[4];
  // Rises from row to row within a league: 40 to 90, then 150 to 240, then 350 to 520.
  int fee;
  const char16_t* title[2];  // German, English
  const char16_t* description[2];
};
// Record 0, then eight a league.
const Trainer kTrainers[1 + 3 * 8] = {
    {u"", u"", 0, {10, 10, 10, 10}, 0, {u"-", u"-"},
     {u"Du trainierst allein und zahlst nichts.", u"You train on your own and pay nothing."}},
    {u"Hedi", u"Varnquell", 4, {30, 25, 25, 20}, 40, {u"Technik", u"Technique"},
     {u"Geduldig mit Anfängern.", u"Patient with beginners."}},
    {u"Ole", u"Fjellmarek", 6, {25, 35, 20, 25}, 50, {u"Kondition", u"Fitness"},
     {u"Läuft jeden Morgen auf den Berg.", u"Runs up the mountain every morning."}},
    {u"Mira", u"Oskvalden", 3, {35, 20, 30, 20}, 55, {u"Kraft", u"Strength"},
     {u"Baut dich im Kraftraum auf.", u"Builds you up in the gym."}},
    {u"Pavel", u"Drozvik", 8, {28, 28, 28, 28}, 60, {u"Allrounder", u"All-rounder"},
     {u"Von allem ein bisschen.", u"A little of everything."}},
    {u"Greta", u"Lindqvar", 5, {20, 40, 25, 30}, 65, {u"Ausdauer", u"Stamina"},
     {u"Lange Tage, lange Läufe.", u"Long days, long runs."}},
    {u"Bruno", u"Stellwarden", 10, {40, 25, 30, 25}, 70, {u"Abfahrt", u"Downhill"},
     {u"Liebt die schnellen Strecken.", u"Loves the fast courses."}},
    {u"Selma", u"Quarnholt", 2, {25, 30, 40, 30}, 75, {u"Slalom", u"Slalom"},
     {u"Jedes Tor zählt.", u"Every gate counts."}},
    {u"Anton", u"Weidrask", 12, {38, 38, 35, 35}, 90, {u"Meistertrainer", u"Master coach"},
     {u"Hat schon viele Talente entdeckt.", u"Has found many a talent."}},
    {u"Linnea", u"Harsvolden", 7, {50, 45, 45, 40}, 150, {u"Technik", u"Technique"},
     {u"Feilt an jeder Kurve.", u"Polishes every turn."}},
    {u"Marek", u"Soltvedrin", 9, {45, 55, 40, 45}, 160, {u"Kondition", u"Fitness"},
     {u"Niemand läuft ihm davon.", u"Nobody outruns him."}},
    {u"Judit", u"Farkesch", 6, {55, 40, 50, 40}, 170, {u"Kraft", u"Strength"},
     {u"Schwere Gewichte, starke Beine.", u"Heavy weights, strong legs."}},
    {u"Emil", u"Ravnsteg", 11, {48, 48, 48, 48}, 180, {u"Allrounder", u"All-rounder"},
     {u"Ruhig und gründlich.", u"Calm and thorough."}},
    {u"Carla", u"Benvedar", 8, {40, 60, 45, 50}, 190, {u"Ausdauer", u"Stamina"},
     {u"Kennt keine Pausen.", u"Knows no breaks."}},
    {u"Henrik", u"Abelsvarn", 14, {60, 45, 50, 45}, 200, {u"Abfahrt", u"Downhill"},
     {u"Früher selbst ein schneller Fahrer.", u"Once a fast racer himself."}},
    {u"Noemi", u"Cadrezza", 5, {45, 50, 60, 50}, 210, {u"Slalom", u"Slalom"},
     {u"Schnelle Füße, schnelle Tore.", u"Quick feet, quick gates."}},
    {u"Viktor", u"Almskaar", 16, {58, 58, 55, 55}, 240, {u"Meistertrainer", u"Master coach"},
     {u"Seine Fahrer stehen oft auf dem Podest.", u"His racers often stand on the podium."}},
    {u"Astrid", u"Wennervik", 10, {70, 65, 65, 60}, 350, {u"Technik", u"Technique"},
     {u"Arbeitet nur mit den Besten.", u"Works with the best only."}},
    {u"Lorenz", u"Gaistrom", 13, {65, 75, 60, 65}, 370, {u"Kondition", u"Fitness"},
     {u"Macht aus Läufern Maschinen.", u"Turns runners into machines."}},
    {u"Yara", u"Montevasso", 9, {75, 60, 70, 60}, 390, {u"Kraft", u"Strength"},
     {u"Stark wie ein Bergbach.", u"Strong as a mountain stream."}},
    {u"Konrad", u"Eschvald", 18, {68, 68, 68, 68}, 410, {u"Allrounder", u"All-rounder"},
     {u"Hat alles schon gesehen.", u"Has seen it all."}},
    {u"Freya", u"Solvrinne", 12, {60, 80, 65, 70}, 430, {u"Ausdauer", u"Stamina"},
     {u"Der längste Atem der Liga.", u"The longest breath of the league."}},
    {u"Matteo", u"Valdrighi", 15, {80, 65, 70, 65}, 450, {u"Abfahrt", u"Downhill"},
     {u"Kennt jede Welle jeder Piste.", u"Knows every bump of every slope."}},
    {u"Ines", u"Torvandel", 11, {65, 70, 80, 70}, 470, {u"Slalom", u"Slalom"},
     {u"Zwischen den Stangen zu Hause.", u"At home between the poles."}},
    {u"Gregor", u"Hohenwirth", 20, {78, 78, 75, 75}, 520, {u"Meistertrainer", u"Master coach"},
     {u"Der Trainer der Weltmeister.", u"The coach of champions."}},
};

// The league + 1 of record n of a table of `perLeague` records a league
// behind record 0.
int LeagueOf(int n, int perLeague)
{
  // With 8 a league, records 1 to 8 give 1, records 9 to 16 give 2 and records 17 to 24 give 3.
  // Record 0 is handled apart because it belongs to no league.
  return n == 0 ? 0 : (n - 1) / perLeague + 1;
}

std::vector<uint8_t> Trainers()
{
  DataTableWriter table = Header({u"picture", u"league", u"fee", u"years", u"rating 1", u"rating 2", u"rating 3",
                                  u"rating 4", u"first name", u"last name", u"title de", u"title en",
                                  u"description de", u"description en"});
  for (int n = 0; n < sCountOf(kTrainers); n++) {
    const Trainer& t = kTrainers[n];
    // The picture is the record's number less one, so record 0, training alone, gets -1. The 8
    // must match the size of kTrainers. The fee goes out before the years, the other way round
    // than in the struct.
    Integers(table, {n - 1, LeagueOf(n, 8), t.fee, t.years});
    for (int rating : t.ratings)
      table.Integer(rating);
    // Titles and descriptions come in pairs, German before English, as the header names them.
    for (const char16_t* text : {t.first, t.last, t.title[0], t.title[1], t.description[0], t.description[1]})
      table.String(text);
    table.EndRecord();
  }
  return table.Bytes();
}

struct Sponsor {
  // The two names hold a trade and a business name, such as "Gasthof" and "Firnblick", in the
  // columns where the trainers' table has a person's names.
  const char16_t* first;
  const char16_t* last;
  // The order of the initialisers, not of the file: Sponsors writes the fee first.
  int quality, reliability, fee, founded;
  const char16_t* text[2];  // German, English
  const char16_t* description[2];
};
// Record 0, then five a league.
const Sponsor kSponsors[1 + 3 * 5] = {
    {u"", u"", 0, 0, 0, 0, {u"-", u"-"},
     {u"Ohne Sponsor wachst du selbst.", u"Without a sponsor you wax yourself."}},
    {u"Bergbäckerei", u"Krümelhof", 35, 40, 30, 1962, {u"Brot und Brezeln", u"Bread and pretzels"},
     {u"Ein kleiner Betrieb mit großem Herz.", u"A small business with a big heart."}},
    {u"Sägewerk", u"Tannrieder", 40, 35, 35, 1948, {u"Holz aus dem Tal", u"Timber from the valley"},
     {u"Zuverlässig, aber nicht immer pünktlich.", u"Reliable, but not always on time."}},
    {u"Gasthof", u"Firnblick", 30, 55, 40, 1911, {u"Küche und Betten", u"Kitchen and beds"},
     {u"Das Team kommt nach dem Frühstück.", u"The team comes after breakfast."}},
    {u"Molkerei", u"Almgrund", 45, 45, 45, 1955, {u"Milch von der Alm", u"Milk from the pasture"},
     {u"Solide Arbeit, faire Preise.", u"Solid work, fair prices."}},
    {u"Seilbahn", u"Hornbrand", 50, 50, 55, 1930, {u"Hinauf in zehn Minuten", u"Up in ten minutes"},
     {u"Kennt den Schnee am Berg.", u"Knows the snow of the mountain."}},
    {u"Brauerei", u"Kaltenquell", 55, 60, 120, 1879, {u"Bier aus Quellwasser", u"Beer from spring water"},
     {u"Ein Team mit Erfahrung.", u"A team of experience."}},
    {u"Uhrmacher", u"Pendlinger", 60, 70, 140, 1898, {u"Zeit ist alles", u"Time is everything"},
     {u"Genau auf die Hundertstel.", u"Precise to the hundredth."}},
    {u"Versicherung", u"Gipfelschutz", 58, 65, 130, 1921, {u"Sicher ins Ziel", u"Safely to the finish"},
     {u"Vorsicht ist ihr Geschäft.", u"Caution is their business."}},
    {u"Stahlwerk", u"Eisenhütte Nord", 65, 55, 150, 1903, {u"Stahl für die Welt", u"Steel for the world"},
     {u"Kräftig, aber manchmal grob.", u"Strong, but sometimes rough."}},
    {u"Reisebüro", u"Sternenpass", 52, 62, 110, 1968, {u"Die Welt entdecken", u"Discover the world"},
     {u"Immer unterwegs, immer dabei.", u"Always on the road, always there."}},
    {u"Bank", u"Alpenkredit", 75, 80, 260, 1872, {u"Ihr Geld in guten Händen", u"Your money in good hands"},
     {u"Nur das Beste für ihre Fahrer.", u"Only the best for their racers."}},
    {u"Autowerk", u"Vellmann", 80, 75, 280, 1924, {u"Fahren mit Freude", u"Driving with joy"},
     {u"Ein Serviceteam wie ein Rennstall.", u"A service team like a racing stable."}},
    {u"Fluglinie", u"Wolkenweit", 78, 85, 300, 1950, {u"Über den Wolken", u"Above the clouds"},
     {u"Pünktlich wie der Fahrplan.", u"Punctual as the timetable."}},
    {u"Energie", u"Wasserkraft Süd", 85, 78, 320, 1936, {u"Strom vom Berg", u"Power from the mountain"},
     {u"Die stärkste Truppe im Zirkus.", u"The strongest crew on the circuit."}},
    {u"Telefon", u"Gipfelfunk", 90, 90, 380, 1985, {u"Immer verbunden", u"Always connected"},
     {u"Das beste Team, das es gibt.", u"The best team there is."}},
};

std::vector<uint8_t> Sponsors()
{
  DataTableWriter table = Header({u"picture", u"league", u"fee", u"quality", u"reliability", u"founded",
                                  u"first name", u"last name", u"text de", u"text en", u"description de",
                                  u"description en"});
  for (int n = 0; n < sCountOf(kSponsors); n++) {
    const Sponsor& s = kSponsors[n];
    // Here the leagues are five records long: records 1 to 5, 6 to 10 and 11 to 15. Record 0,
    // waxing on your own, again gets picture -1 and league 0.
    Integers(table, {n - 1, LeagueOf(n, 5), s.fee, s.quality, s.reliability, s.founded});
    for (const char16_t* text : {s.first, s.last, s.text[0], s.text[1], s.description[0], s.description[1]})
      table.String(text);
    table.EndRecord();
  }
  return table.Bytes();
}

struct Incident {
  int league, highestRank, lowestRank, lowestLevel, highestLevel;
  int stats[4];
  // Signed: a cost is negative although its text already says "costs %d", and a gain is positive.
  int money;
  // Both languages hold one %d in every row, the place for the amount; a new text needs it too.
  const char16_t* text[2];  // German, English
};
// The size follows from the rows, so an incident can be added without changing a constant.
const Incident kIncidents[] = {
    {0, 0, 0, 0, 0, {0, 0, -1, 0}, -100, {u"Du hast dir beim Aufwärmen den Knöchel verdreht. Der Arzt kostet %d.",
                                          u"You twisted your ankle warming up. The doctor costs %d."}},
    {0, 0, 0, 0, 0, {1, 0, 0, 0}, -50, {u"Ein Fitnesslager am See: anstrengend, aber es hilft. Kosten: %d.",
                                        u"A fitness camp at the lake: hard, but it helps. Cost: %d."}},
    {0, 0, 0, 0, 0, {0, 0, 0, 0}, 200, {u"Ein Fan schickt dir %d als Glückwunsch.",
                                        u"A fan sends you %d as congratulations."}},
    {0, 0, 10, 0, 0, {0, 1, 0, 0}, 300, {u"Die Lokalzeitung bringt dein Bild. Ein Händler zahlt dir %d.",
                                         u"The local paper prints your picture. A dealer pays you %d."}},
    {0, 30, 0, 0, 0, {0, 0, 0, -1}, -80, {u"Dein Ski ist gebrochen. Der neue kostet %d.",
                                          u"Your ski broke. The new one costs %d."}},
    {1, 0, 0, 0, 2, {0, 0, 1, 0}, -150, {u"Ein Kurs in Lawinenkunde kostet %d, macht dich aber sicherer.",
                                         u"An avalanche course costs %d but makes you safer."}},
    {2, 0, 0, 1, 0, {0, 0, 0, 0}, 600, {u"Ein Fernsehauftritt bringt dir %d ein.",
                                        u"A television appearance earns you %d."}},
    {2, 0, 0, 0, 0, {-1, 0, 0, 0}, -250, {u"Eine Grippe wirft dich zurück. Die Medizin kostet %d.",
                                          u"A flu sets you back. The medicine costs %d."}},
    {3, 0, 5, 2, 0, {0, 1, 0, 1}, 1200, {u"Ein Werbevertrag für Skibrillen: %d auf dein Konto.",
                                         u"An advertising deal for goggles: %d into your account."}},
    {3, 0, 0, 0, 0, {0, -1, 0, 0}, -400, {u"Das Hotel war zu laut, du hast kaum geschlafen. Das Zimmer kostet trotzdem %d.",
                                          u"The hotel was too loud, you hardly slept. The room still costs %d."}},
    {0, 0, 0, 3, 0, {1, 1, 0, 0}, -300, {u"Ein Höhentrainingslager kostet %d.", u"An altitude camp costs %d."}},
    {0, 0, 0, 0, 0, {0, 0, 0, 0}, 100, {u"Du findest %d im Schnee neben dem Lift.",
                                        u"You find %d in the snow beside the lift."}},
};

std::vector<uint8_t> Incidents()
{
  DataTableWriter table = Header({u"league", u"highest rank", u"lowest rank", u"blocked", u"lowest level",
                                  u"highest level", u"stat 1", u"stat 2", u"stat 3", u"stat 4", u"money",
                                  u"text de", u"text en"});
  for (const Incident& c : kIncidents) {
    // The "blocked" column has no field in Incident. The fixed 0 fills its place between the ranks
    // and the levels; without it the later values would move one column to the left.
    Integers(table, {c.league, c.highestRank, c.lowestRank, 0, c.lowestLevel, c.highestLevel});
    for (int change : c.stats)
      table.Integer(change);
    table.Integer(c.money);
    table.String(c.text[0]);
    table.String(c.text[1]);
    table.EndRecord();
  }
  return table.Bytes();
}

struct Offer {
  // The leagues count from 1 and have three offers each, with amounts of 300 to 500, 1000 to 1500
  // and 2500 to 4000.
  int league, amount;
  // As with the incidents, both languages hold one %d in every row.
  const char16_t* text[2];  // German, English
};
const Offer kOffers[] = {
    {1, 300, {u"Der Sportladen im Dorf bietet dir %d für ein Foto mit seinen Skiern.",
              u"The village sports shop offers you %d for a photo with its skis."}},
    {1, 500, {u"Ein Gasthof will dich auf seiner Speisekarte. Angebot: %d.",
              u"An inn wants you on its menu. Offer: %d."}},
    {1, 400, {u"Die Bergbahn bietet dir %d für einen Werbefilm.", u"The mountain railway offers you %d for a promotion film."}},
    {2, 1200, {u"Ein Getränkehersteller bietet dir %d für eine Plakatwand.",
               u"A drinks maker offers you %d for a billboard."}},
    {2, 1500, {u"Ein Uhrmacher möchte dich für %d als Gesicht seiner Saison.",
               u"A watchmaker wants you as the face of his season for %d."}},
    {2, 1000, {u"Ein Radiosender bietet dir %d für ein Interview.", u"A radio station offers you %d for an interview."}},
    {3, 3000, {u"Ein Autohersteller bietet dir %d für einen Werbespot.",
               u"A car maker offers you %d for a commercial."}},
    {3, 4000, {u"Eine Bank möchte dich für %d als Botschafter.", u"A bank wants you as its ambassador for %d."}},
    {3, 2500, {u"Ein Verlag bietet dir %d für deine Lebensgeschichte.", u"A publisher offers you %d for your life story."}},
};

std::vector<uint8_t> Offers()
{
  DataTableWriter table = Header({u"league", u"amount", u"text de", u"text en"});
  for (const Offer& o : kOffers) {
    Integers(table, {o.league, o.amount});
    table.String(o.text[0]);
    table.String(o.text[1]);
    table.EndRecord();
  }
  return table.Bytes();
}

// Thresholds in career points; talent points by difficulty 0 to 2.
std::vector<uint8_t> Levels()
{
  DataTableWriter table = Header({u"threshold", u"points easy", u"points normal", u"points hard"});
  // A row is a threshold and the points for easy, normal and hard. The thresholds rise from 0, and
  // each step up in difficulty gives one point less.
  const int kLevels[][4] = {{0, 6, 5, 4}, {300, 6, 5, 4}, {800, 5, 4, 3}, {1600, 5, 4, 3}, {3000, 4, 3, 2}};
  // Each row decays to a pointer here, so its length is lost; the four indices below rely on the
  // rows having four numbers.
  for (const int* level : kLevels) {
    Integers(table, {level[0], level[1], level[2], level[3]});
    table.EndRecord();
  }
  return table.Bytes();
}

}  // namespace

std::vector<MenuTableFile> MakeMenuTableFiles()
{
  // Parsed once for the three files that need it, and before any table is built, so a mistake in
  // the texts ends the run at once.
  MenuTexts texts = ParseMenuTexts();
  // The order here is the order in which MakeMenuTables adds the files to the archive.
  std::vector<MenuTableFile> files = {
      {kComputerDriverFile, ComputerDrivers()},
      {kStandardDriverFile, StandardDrivers()},
      {kShopSpriteFile, ShopSprites()},
      {kShopPictureListFile, ShopPictureList()},
      {kCompetitionPrizeFile, CompetitionPrizes()},
      {kCupPrizeFile, CupPrizes()},
      {kQuickStartPresetFile, QuickStartPresets()},
      {kInfoTextFile, InfoTexts(texts)},
      {kCreditsFiles[0], Credits(texts, 0)},
      {kCreditsFiles[1], Credits(texts, 1)},
      {kWaxTypeFile, WaxTypes()},
      {kTrainerFile, Trainers()},
      {kSponsorFile, Sponsors()},
      {kIncidentFile, Incidents()},
      {kOfferFile, Offers()},
      {kLevelFile, Levels()},
  };
  // The shop tables follow the fixed files, one for each category; kShopFiles must therefore be in
  // the order of kShopTables.
  for (int category = 0; category < SC_COUNT; category++)
    files.push_back({kShopFiles[category], ShopRows(category)});
  return files;
}

std::vector<uint8_t> MenuTableBytes(const std::string& name)
{
  // Builds the complete set of files for a single name, sprites included, so a caller that needs
  // several does better with MakeMenuTableFiles. The list lives until the loop is left, which is
  // why the bytes can be moved out of it.
  for (MenuTableFile& file : MakeMenuTableFiles())
    if (file.first == name)
      return std::move(file.second);
  // An unknown name ends the program; no empty result is returned for it.
  sFatal("mkcontent: %s is no menu table\n", name.c_str());
}

void MakeMenuTables(ContentOutput& out)
{
  // Everything goes into the one pack file archive under the name it has in the list.
  for (const auto& [name, bytes] : MakeMenuTableFiles())
    out.Add(ContentArchive::Packfile, name.c_str(), bytes);
}
