#include "tools/content/menu_tables_content.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_tables.hpp"
#include "main/race/race_levels.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/race_banks.hpp"
#include "tools/content/text_content.hpp"
#include "tools/content/tsv_source.hpp"

#include <algorithm>
#include <initializer_list>

namespace {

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

// ---- shop

struct ShopTable {
  int rows;
  const char* picture;  // picture names: this, the row's number, and "a" and "b" for a suit's two
  const char16_t* noun;
};
// By category.
const ShopTable kShopTables[SC_COUNT] = {
    {12, "suit", u"suit"},       {10, "binding", u"bindings"}, {8, "plate", u"binding plate"},
    {10, "goggles", u"goggles"}, {8, "gloves", u"gloves"},     {10, "helmet", u"helmet"},
    {10, "boots", u"boots"},     {12, "skidh", u"downhill skis"}, {12, "skisl", u"slalom skis"},
    {8, "poles", u"poles"},      {kRaceVenues, "face", u"venue design"}, {20, "jersey", u"jersey"},
    {50, "number", u"start number"},
};
// The model names of the equipment, from the plainest up.
const char16_t* const kModels[12] = {u"Piste",   u"Firn",  u"Grat",   u"Kante",    u"Lawine", u"Sturm",
                                     u"Gipfel",  u"Falke", u"Komet",  u"Nordwand", u"Zenit",  u"Polaris"};
// The hint that unlocks the second-best article of a category (the best is
// not offered on several shop pages).
constexpr int kCategoryHints[10] = {5, 8, 11, 2, 3, 6, 9, 14, 4, 12};
constexpr int kEquipmentCategories = 10;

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
  std::vector<std::string> names(ShopItem::kPictures, "-");
  names[0] = PictureName(category, row, 0);
  if (category == SC_SUITS)
    names[1] = PictureName(category, row, 1);
  return names;
}

std::vector<uint8_t> ShopRows(int category)
{
  bool priced = category < kPricedShopFiles;
  DataTableWriter table;
  for (const char16_t* column : {u"quality", u"list"})
    table.String(column);
  if (priced)
    table.String(u"price");
  for (const char16_t* column : {u"name", u"quality 2", u"quality 3", u"hint", u"level", u"picture 1",
                                 u"picture 2", u"picture 3", u"picture 4", u"last"})
    table.String(column);
  table.EndRecord();
  const ShopTable& shop = kShopTables[category];
  bool equipment = category < kEquipmentCategories;
  for (int row = 0; row < shop.rows; row++) {
    int last = shop.rows - 1;
    int quality = equipment ? 20 + 75 * row / last : 0;
    table.Integer(quality);
    table.Integer(equipment && row == 0 ? category + 1 : 0);
    if (priced)
      table.Integer(equipment ? 150 + 250 * row * row / last : 0);
    if (equipment)
      table.String(std::u16string(kModels[row]) + u" " + shop.noun);
    else
      table.String(std::u16string(shop.noun) + u" " + Number(row + 1));
    // Skis: speed and turn rise with the model, carving the other way
    // round for the downhill skis.
    int second = equipment ? 25 + 70 * row / last : 0;
    int third = category == SC_DOWNHILL_SKIS ? 70 - 40 * row / last : second;
    table.Integer(second);
    table.Integer(third);
    table.Integer(equipment && row == last - 1 ? kCategoryHints[category] : 0);
    table.Integer(equipment ? row * 4 / shop.rows : 0);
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
  std::vector<std::string> lines;
  for (int category = 0; category < SC_COUNT; category++)
    for (int row = 0; row < kShopTables[category].rows; row++)
      for (const std::string& picture : RowPictures(category, row))
        if (picture != "-")
          lines.push_back("gfx/shop/" + picture);
  return lines;
}

std::vector<uint8_t> ShopPictureList()
{
  std::vector<uint8_t> bytes;
  for (const std::string& line : ShopPictureLines()) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\n');
  }
  return bytes;
}

// The set holds a sprite for every line of the name list.
std::vector<uint8_t> ShopSprites()
{
  LevelBroker broker;
  sSpriteHandler* sprites = sNEW(sSpriteHandler);
  sprites->SetSpriteCount(int(ShopPictureLines().size()));
  std::vector<uint8_t> bytes = ObjectStreamBytes(sprites);
  sprites->Release();
  return bytes;
}

// ---- prizes and presets

std::vector<uint8_t> CompetitionPrizes()
{
  DataTableWriter table = Header({u"league", u"place", u"points", u"money"});
  for (int league = 1; league <= 3; league++)
    for (int place = 1; place <= CompetitionPrizeTable::kPlaces; place++) {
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
        int scale = (league + 1) * (cup == 0 ? 3 : 1) * (4 - place);
        table.Integer(1 + 5 * league + cup);
        table.String(kRankings[cup]);
        Integers(table, {place, 50 * scale, 500 * scale, 40 * scale, 400 * scale});
        table.EndRecord();
      }
  return table.Bytes();
}

struct Preset {
  int group, venue, discipline, driver;
};
const Preset kPresets[kQuickStartPresets] = {
    {0, 0, 0, 0}, {0, 1, 3, 1}, {0, 8, 2, 2},  {0, 6, 1, 3}, {1, 3, 0, 4},  {1, 11, 3, 5},
    {1, 13, 2, 6}, {1, 9, 1, 7}, {2, 15, 0, 8}, {2, 16, 3, 0}, {2, 17, 2, 1}, {2, 7, 1, 2},
};

std::vector<uint8_t> QuickStartPresets()
{
  DataTableWriter table = Header({u"group", u"venue", u"name", u"discipline", u"driver"});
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
  std::string role;
};
struct MenuTexts {
  HelpText help[kInfoTexts];
  std::vector<std::u16string> credits[2];
};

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
  if (lines.empty() || lines[0] != "index\trole\tEnglish\tGerman")
    BadLine(0, "the header is not 'index, role, English, German' separated by tabs");
  size_t next = 0;  // the next help line: 2 n for the title of n + 1, 2 n + 1 for its body
  for (size_t i = 1; i < lines.size(); i++) {
    std::vector<std::string> fields = SplitFields(lines[i]);
    std::u16string english, german;
    if (fields.size() != 4)
      BadLine(i, "not four fields");
    if (!DecodeUtf8(fields[2], english) || !DecodeUtf8(fields[3], german) ||
        fields[2].find('"') != std::string::npos || fields[3].find('"') != std::string::npos)
      BadLine(i, "a text is not UTF-8 or holds a double quote");
    if (fields[0] == "credits") {
      texts.credits[0].push_back(german);
      texts.credits[1].push_back(english);
      continue;
    }
    size_t n = next / 2;
    bool title = next % 2 == 0;
    if (n >= size_t(kInfoTexts) || fields[0] != std::to_string(n + 1) + (title ? " title" : " body"))
      BadLine(i, "not the next help text's title or body");
    if (english.empty() || german.empty() || fields[1].empty())
      BadLine(i, "an empty field");
    HelpText& help = texts.help[n];
    (title ? help.title : help.body)[0] = german;
    (title ? help.title : help.body)[1] = english;
    help.role = fields[1];
    next++;
  }
  if (next != 2 * size_t(kInfoTexts))
    BadLine(lines.size() - 1, "help texts are missing");
  return texts;
}

// A body in strings that each fit the tokenizer's string token.
void BodyStrings(DataTableWriter& table, const std::u16string& body)
{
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
  for (const std::u16string& line : texts.credits[language])
    text += line + u"\n";
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(uint8_t(c & 0xFF));
    bytes.push_back(uint8_t(c >> 8));
  }
  return bytes;
}

// ---- wax types: types 0 to 9 one family (kind 1), 10 to 19 the other;
// the first of each is the basic wax

struct Wax {
  const char16_t* name;
  int snow, temperature, humidity;
  int glide, price;
};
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
    table.Integer(type < 10 ? 1 : 2);
    table.String(wax.name);
    Integers(table, {wax.snow, wax.temperature, wax.humidity, wax.glide, wax.price});
    table.EndRecord();
  }
  return table.Bytes();
}

}  // namespace

std::vector<MenuTableFile> MakeMenuTableFiles()
{
  MenuTexts texts = ParseMenuTexts();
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
  };
  for (int category = 0; category < SC_COUNT; category++)
    files.push_back({kShopFiles[category], ShopRows(category)});
  return files;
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
