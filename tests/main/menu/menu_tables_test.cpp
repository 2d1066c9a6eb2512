// The game-data tables: the shop's blocks, list slots and pictures, the
// prize tables' columns and codes, the presets passed over, the cups, the
// help texts and the wax types; and the menu reading them at construction
// and at every Enter.
#include "base/core/memory.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "main/app/cup_table.hpp"
#include "main/app/league_system.hpp"
#include "main/menu/menu_tables.hpp"
#include "tests/main/menu/menu_fixture.hpp"
#include "main/race/race_levels.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tools/content/menu_tables_content.hpp"

#include <functional>
#include <string>

namespace {

// ---- shop

// A set of `count` sprites of 2x2 pictures and the name list
// "gfx/shop/p<n>" for them.
struct Pictures {
  // The count sets the number of sprites, not of names. A list given by the caller replaces the
  // generated one, so a test can name more pictures than the set holds.
  explicit Pictures(int count, const std::string& list = "")
  {
    sprites.Allocate(count, 0);
    for (int n = 0; n < count; n++) {
      sBitmap* picture = sNEW(sBitmap);
      picture->Create(BK_ARGB8888, 2, 2, 1);
      sprites.AddSprite(picture, -1);
      // This gives up the reference from creating the picture. The sprite set still hands the
      // picture out as its texture's source, which the lookup test compares with.
      picture->Release();
    }
    names = list;
    // The condition asks the parameter and not the member, which is no longer empty after the
    // first name. With two sprites the list becomes gfx/shop/p0 and gfx/shop/p1, a line for each.
    for (int n = 0; list.empty() && n < count; n++)
      names += "gfx/shop/p" + std::to_string(n) + "\n";
  }
  ShopPictures Make() const { return ShopPictures(sprites, names.data(), names.size()); }

  sSpriteHandler sprites;
  std::string names;
};

// The defaults make a row that the reader accepts, so a test overrides just the column it is
// about. Designated initialisers must name the fields in the order declared here.
struct ShopColumns {
  int quality = 40, list = 0, price = 100, hint = 0, level = 0;
  // Table rows hold the short name: p0 is looked up as gfx/shop/p0. A dash stands for no picture.
  const char16_t* pictures[4] = {u"p0", u"-", u"-", u"-"};
};

// The order of the calls is the column order of the file. Without a price the row is one integer
// shorter, so its third column is the article's name, where a priced row has a number.
void ShopRow(DataTableWriter& w, bool priced, const ShopColumns& c = {})
{
  w.Integer(c.quality);
  w.Integer(c.list);
  if (priced)
    w.Integer(c.price);
  w.String(u"Article");
  // The fixed 55 comes back as SV_QUALITY2, and the 7 written last as SV_LAST; being unlike the
  // other values, they show a column that has slipped.
  for (int value : {55, 66, c.hint, c.level})
    w.Integer(value);
  for (const char16_t* picture : c.pictures)
    w.String(picture);
  w.Integer(7);
  w.EndRecord();
}

DataTableWriter ShopTable(int rows, bool priced, const ShopColumns& c = {})
{
  DataTableWriter w = TableWithHeader();
  for (int i = 0; i < rows; i++)
    ShopRow(w, priced, c);
  return w;
}

using ShopTables = BrokerTest;

// The category decides whether a price column is expected, not the table. A table written with the
// wrong layout for its category therefore reaches the reader as a damaged one.
void ReadShop(ShopCatalog& shop, int category, const DataTableWriter& table, const Pictures& pictures = Pictures(1))
{
  TextTokenizer tokens;
  Open(tokens, table);
  ReadShopTable(tokens, shop, category, category < kPricedShopFiles, pictures.Make());
}

TEST_F(ShopTables, CategoriesKeepTheirBlocks)
{
  auto shop = std::make_unique<ShopCatalog>();
  ReadShop(*shop, SC_SUITS, ShopTable(20, true));
  ReadShop(*shop, SC_BINDINGS, ShopTable(2, true));
  EXPECT_EQ(shop->Count(SC_SUITS), 20);
  EXPECT_EQ(shop->Count(SC_BINDINGS), 2);
  // Item 19 is the last of the twenty suits. Their block runs from 0 to 29, and the places they do
  // not fill stay empty instead of going to the bindings.
  EXPECT_EQ(shop->GetItem(19)->values[SV_QUALITY], 40);
  for (int item = 20; item < 30; item++)
    EXPECT_EQ(shop->GetItem(item)->name[0], 0) << "item " << item << " stays free";
  EXPECT_EQ(std::u16string(shop->GetItem(30)->name), u"Article") << "the bindings start at 30";
  // The tables without a price column: jerseys from 330, numbers from 350.
  ReadShop(*shop, SC_JERSEYS, ShopTable(3, false));
  // Fifty numbers from 350 on fill the places up to 399, which is checked below as the last one.
  ReadShop(*shop, SC_NUMBERS, ShopTable(50, false));
  EXPECT_EQ(shop->GetItem(330)->values[SV_HINT], 0);
  // With no price column in the file the price stays 0, and the columns behind it must still land
  // in their own values.
  EXPECT_EQ(shop->GetItem(330)->values[SV_PRICE], 0);
  EXPECT_EQ(shop->GetItem(330)->values[SV_QUALITY2], 55);
  EXPECT_EQ(shop->GetItem(330)->values[SV_LAST], 7);
  EXPECT_EQ(shop->GetItem(399)->values[SV_QUALITY], 40);
  EXPECT_EQ(shop->Count(SC_NUMBERS), 50);
}

TEST_F(ShopTables, ListNumbersFillTheirSlots)
{
  auto shop = std::make_unique<ShopCatalog>();
  DataTableWriter w = TableWithHeader();
  // The helmets' block starts at 150, so these rows become items 150, 151 and 152. A list number n
  // takes slot n - 1: 3 goes to slot 2 and 16 to slot 15. The 0 of the first row claims no slot.
  ShopRow(w, true);
  ShopRow(w, true, {.list = 3});
  ShopRow(w, true, {.list = 16});
  ReadShop(*shop, SC_HELMETS, w);
  EXPECT_EQ(shop->GetListedItem(2), 151);
  EXPECT_EQ(shop->GetListedItem(15), 152);
  EXPECT_EQ(shop->GetListedItem(0), -1);
  EXPECT_EQ(shop->GetItem(151)->values[SV_LIST], 3);
}

TEST_F(ShopTables, DamagedTablesAreFatal)
{
  const char* const kBad = "Probleme beim Lesen von Shopdaten";
  // Each case is one step outside a limit or plainly beyond it. List numbers end at 16, as do
  // hints; the row limits are the sizes of the blocks: 20 jerseys, 50 numbers and 30 for the skis
  // and faces tried here.
  const struct {
    const char* what;
    int category, rows;
    ShopColumns columns;
    const char* message;
  } cases[] = {
      {"list number 17", SC_SUITS, 1, {.list = 17}, kBad},
      {"list number -1", SC_SUITS, 1, {.list = -1}, kBad},
      {"hint 17", SC_POLES, 1, {.hint = 17}, kBad},
      {"a negative price", SC_GLOVES, 1, {.price = -5}, kBad},
      {"a negative level", SC_BOOTS, 1, {.level = -1}, kBad},
      {"31 rows", SC_SLALOM_SKIS, 31, {}, "Zu viele Artikel!!!"},
      {"31 faces", SC_FACES, 31, {}, "Zu viele Artikel!!!"},
      {"21 jerseys", SC_JERSEYS, 21, {}, "Zu viele Artikel!!!"},
      {"51 numbers", SC_NUMBERS, 51, {}, "Zu viele Artikel!!!"},
      {"an unknown picture", SC_SUITS, 1, {.pictures = {u"p0", u"p9", u"-", u"-"}}, "Shopbild gfx/shop/p9 fehlt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new catalogue for each case keeps rows that were read before a fatal error out of the next
    // case.
    auto shop = std::make_unique<ShopCatalog>();
    EXPECT_FATAL(ReadShop(*shop, c.category, ShopTable(c.rows, c.category < kPricedShopFiles, c.columns)), c.message);
  }
  auto shop = std::make_unique<ShopCatalog>();
  // The record ends after its first column, so the reader meets the end of the row where the list
  // number belongs.
  DataTableWriter w = TableWithHeader();
  w.Integer(1);
  w.EndRecord();
  EXPECT_FATAL(ReadShop(*shop, SC_SUITS, w), kBad);
  // A price-less table read as one with prices lacks a column.
  EXPECT_FATAL(ReadShop(*shop, SC_SUITS, ShopTable(1, false)), kBad);
}

TEST_F(ShopTables, PicturesAreLookedUpByLineAndSprite)
{
  // "-" is none; a name the list holds must name a sprite of the set.
  auto shop = std::make_unique<ShopCatalog>();
  // The position of a name in the list is the index of its sprite. The row names p1 before p0, so
  // the pictures must follow the names and not the order of the columns.
  Pictures two(2);
  ReadShop(*shop, SC_SUITS, ShopTable(1, true, {.pictures = {u"p1", u"p0", u"-", u"-"}}), two);
  EXPECT_EQ(shop->Count(SC_SUITS), 1);
  const ShopItem& suit = *shop->GetItem(0);
  EXPECT_EQ(suit.pictures[0], two.sprites.Material(1)->textures[0]->source);
  EXPECT_EQ(suit.pictures[1], two.sprites.Material(0)->textures[0]->source);
  EXPECT_EQ(suit.pictures[2], nullptr);
  // The list has p1 on its second line, but the set holds a single sprite: finding the name is not
  // enough, its index must exist in the set too.
  EXPECT_FATAL(ReadShop(*shop, SC_SUITS, ShopTable(1, true, {.pictures = {u"p1", u"-", u"-", u"-"}}),
                        Pictures(1, "gfx/shop/p0\ngfx/shop/p1\n")),
               "Shopbild gfx/shop/p1 fehlt");
  // A name that no line of 80 characters can hold matches none.
  std::u16string longName(600, u'x');
  ShopColumns columns;
  // The columns keep a bare pointer, so the long string has to live until the table has been
  // written.
  columns.pictures[0] = longName.c_str();
  EXPECT_FATAL(ReadShop(*shop, SC_SUITS, ShopTable(1, true, columns)), "fehlt");

  // The limits count differently: a line may have 80 characters without its line break, while the
  // 8192 bytes are 8191 letters and the break.
  const struct {
    const char* what;
    std::string list;
  } badLists[] = {
      {"an empty line", "gfx/shop/p0\n\ngfx/shop/p1\n"},
      {"a line of 81 characters", std::string(81, 'a') + "\n"},
      {"8192 bytes", std::string(8191, 'a') + "\n"},
  };
  for (const auto& c : badLists) {
    SCOPED_TRACE(c.what);
    EXPECT_FATAL(ShopPictures(Pictures(1).sprites, c.list.data(), c.list.size()), "demo_shopsprite.txt");
  }
}

// ---- prizes, presets and cups

TEST(PrizeTables, CompetitionPrizesTakeMoneyBeforePoints)
{
  DataTableWriter w = TableWithHeader();
  // The columns are league, place, points and money, and both indices start at 0 in the table:
  // league 2, place 3 is entries[1][2]. Places run from 1 to 25, so the rows with 26 and 0 are
  // dropped without an error.
  const int rows[][4] = {{2, 3, 11, 22}, {1, 26, 5, 5}, {1, 0, 5, 5}, {3, 25, 7, 8}};
  for (const int* row : rows) {
    for (int i = 0; i < 4; i++)
      w.Integer(row[i]);
    w.EndRecord();
  }
  // A string in the place column is no fatal error here, unlike in the shop's tables, and the rows
  // read before it are kept.
  w.Integer(1);
  w.String(u"bad");
  w.EndRecord();
  TextTokenizer tokens;
  Open(tokens, w);
  CompetitionPrizeTable table;
  ReadCompetitionPrizeTable(tokens, table);
  EXPECT_EQ(table.entries[1][2].money, 22);
  EXPECT_EQ(table.entries[1][2].points, 11);
  EXPECT_EQ(table.entries[2][24].money, 8) << "the row behind the skipped ones";
  EXPECT_EQ(table.entries[0][0].money, 0);

  // A league outside 1 to 3 is fatal, even though a place out of range is merely skipped.
  DataTableWriter bad = TableWithHeader();
  for (int value : {4, 1, 1, 1})
    bad.Integer(value);
  bad.EndRecord();
  Open(tokens, bad);
  EXPECT_FATAL(ReadCompetitionPrizeTable(tokens, table), "Liga 4 wird im Spiel nicht verwendet!!!");
}

TEST(PrizeTables, CupCodesGiveTierAndCup)
{
  DataTableWriter w = TableWithHeader();
  // The four prizes are the code times 1, 2, 3 and 4, so a value tells its row and column: for
  // code 12 the special money is 48. The entries are indexed by tier, cup and place less one, so
  // code 12 with place 3 is entries[2][1][2].
  for (auto [code, place] : {std::pair{17, 1}, {12, 3}, {3, 2}, {6, 4}, {16, 1}}) {
    w.Integer(code);
    w.String(u"cup");
    for (int value : {place, code, 2 * code, 3 * code, 4 * code})
      w.Integer(value);
    w.EndRecord();
  }
  TextTokenizer tokens;
  Open(tokens, w);
  CupPrizeTable table;
  ReadCupPrizeTable(tokens, table);
  EXPECT_EQ(table.entries[0][0][0].points, 17) << "code 17: tier 0, cup 0";
  EXPECT_EQ(table.entries[2][1][2].specialMoney, 48);
  EXPECT_EQ(table.entries[0][2][1].money, 6);
  EXPECT_EQ(table.entries[2][5][0].specialPoints, 48);
  EXPECT_EQ(table.entries[1][0][0].points, 0) << "place 4 is passed over";
}

TEST(QuickStartPresets, RowsOutsideTheGameArePassedOver)
{
  // The columns are group, venue, discipline and driver, with the name written between venue and
  // discipline. The two rows kept move together to presets 0 and 1, leaving no gap for those
  // passed over.
  DataTableWriter w = TableWithHeader();
  const int rows[][4] = {
      {0, 0, 0, 9},    // kept
      {0, 0, 0, 10},   // driver index of the standard count
      {3, 0, 0, 1},    // group 3
      {0, 0, 4, 1},    // discipline 4
      {0, 2, 0, 1},    // venue 2 has no downhill
      {0, 18, 3, 1},   // venue 18
      {2, 10, 3, -1},  // driver -1
      {2, 10, 3, 2},   // kept
  };
  for (const int* row : rows) {
    w.Integer(row[0]);
    w.Integer(row[1]);
    w.String(u"preset");
    w.Integer(row[2]);
    w.Integer(row[3]);
    w.EndRecord();
  }
  w.Decimal(1, 1);  // a bad row ends the table
  w.EndRecord();
  // These three rows are good ones. Had reading gone on behind the bad row, the count would be 5
  // and not 2.
  for (int i = 0; i < 3; i++) {
    for (int value : {1, 3})
      w.Integer(value);
    w.String(u"preset");
    for (int value : {0, 0})
      w.Integer(value);
    w.EndRecord();
  }
  TextTokenizer tokens;
  Open(tokens, w);
  QuickStartPreset presets[kQuickStartPresets];
  ASSERT_EQ(ReadQuickStartPresetTable(tokens, presets, kStandardDrivers), 2);
  EXPECT_EQ(presets[0].driver, 9);
  EXPECT_EQ(presets[1].venue, 10);
  EXPECT_EQ(presets[1].group, 2);

  DataTableWriter many = TableWithHeader();
  // Fourteen valid rows must give exactly as many presets as the array has places. The remainder
  // keeps the driver index between 0 and 9, so no row is dropped for its driver.
  for (int i = 0; i < 14; i++) {
    many.Integer(1);
    many.Integer(3);
    many.String(u"preset");
    many.Integer(0);
    many.Integer(i % 10);
    many.EndRecord();
  }
  Open(tokens, many);
  EXPECT_EQ(ReadQuickStartPresetTable(tokens, presets, kStandardDrivers), kQuickStartPresets);
}

using MenuCups = MenuTest;

TEST_F(MenuCups, ARowOfTheWrongKindIsFatalOneOutOfRangeIsPassedOver)
{
  // The cups loaded with the fixture's own content give league 2 some events. That makes the later
  // check for 0 meaningful: a new start must replace the old events, not add to them.
  EXPECT_GT(sLeagues.leagues[2].EventCount(), 0) << "the content tool's cups";
  // A cup table of a downhill in league 0 and one more row.
  auto cups = [](int league, bool decimalVenue) {
    DataTableWriter w = TableWithHeader();
    // The first row is valid in both tables, so the outcome depends on the second: its league is
    // out of range, or its venue has the wrong type.
    for (int row = 0; row < 2; row++) {
      w.String(u"Cup");
      w.Integer(row == 0 ? 0 : league);
      w.Integer(0);
      w.String(u"Venue");
      // A decimal where an integer belongs makes the row one of the wrong kind, which is fatal. A
      // league of 3 is readable and merely skipped, as the leagues run from 0 to 2.
      if (row == 1 && decimalVenue)
        w.Decimal(3, 1);
      else
        w.Integer(3);
      for (int value : {1 + row, 3, 0})
        w.Integer(value);
      w.EndRecord();
    }
    return w.Bytes();
  };
  Start({{kCupTableFile, cups(3, false)}});
  EXPECT_EQ(sLeagues.leagues[0].EventCount(), 1) << "league 3 is passed over";
  EXPECT_EQ(sLeagues.leagues[2].EventCount(), 0);
  Stop();
  EXPECT_FATAL(Start({{kCupTableFile, cups(0, true)}}), "Probleme beim Lesen der Cuppresets!");
}

// ---- help texts and wax types

void HelpEntry(DataTableWriter& w, int index, const std::vector<std::u16string>& german,
               const std::vector<std::u16string>& english)
{
  // An entry takes three records: the index with the German title and body, the English title and
  // body without an index, and a closing one with a single string.
  w.Integer(index);
  for (const auto* texts : {&german, &english}) {
    for (const std::u16string& text : *texts)
      w.String(text);
    w.EndRecord();
  }
  w.String(u"role");
  w.EndRecord();
}

TEST(InfoTexts, BodiesAreJoinedAndCut)
{
  DataTableWriter w;
  // The first string of a record is the title and the strings behind it form the body, joined with
  // nothing between them; the blank after the comma is part of the first piece.
  HelpEntry(w, 1, {u"Titel", u"Erster Teil, ", u"zweiter Teil."}, {u"Title", u"Body."});
  std::u16string piece(500, u'b');
  // Index 46 is the highest one and lands in entry 45. The title of 200 characters is cut to 127
  // and the four pieces, 2000 characters together, to 1535.
  HelpEntry(w, 46, {std::u16string(200, u't'), piece, piece, piece, piece}, {u"T", u""});
  TextTokenizer tokens;
  Open(tokens, w);
  LanguagePair<InfoText> texts;
  ReadInfoTextTable(tokens, texts);
  ASSERT_EQ(texts.Table(0).size(), size_t(kInfoTexts));
  EXPECT_EQ(std::u16string(texts.Table(0)[0].title), u"Titel");
  EXPECT_EQ(std::u16string(texts.Table(0)[0].body), u"Erster Teil, zweiter Teil.");
  EXPECT_EQ(std::u16string(texts.Table(1)[0].body), u"Body.");
  EXPECT_EQ(std::u16string(texts.Table(0)[45].title).size(), 127u);
  EXPECT_EQ(std::u16string(texts.Table(0)[45].body).size(), 1535u);
  EXPECT_EQ(texts.Table(1)[1].title[0], 0) << "an entry the table does not give stays empty";
}

TEST(InfoTexts, DamagedEntriesAreFatal)
{
  // Each function appends one damaged entry to the table. The one cut short lacks the end of its
  // record as well as the English part, so the data stops in the middle of an entry.
  const struct {
    const char* what;
    std::function<void(DataTableWriter&)> write;
    const char* message;
  } cases[] = {
      {"index 47", [](DataTableWriter& w) { HelpEntry(w, 47, {u"T"}, {u"T"}); }, "Hilfetext 47 gibt es nicht!!!"},
      {"index 0", [](DataTableWriter& w) { HelpEntry(w, 0, {u"T"}, {u"T"}); }, "Hilfetext 0 gibt es nicht!!!"},
      {"a title that is a number",
       [](DataTableWriter& w) {
         w.Integer(3);
         w.Integer(4);
         w.EndRecord();
       },
       "Probleme beim Lesen der Hilfetexte"},
      {"an entry cut short",
       [](DataTableWriter& w) {
         w.Integer(3);
         w.String(u"T");
         w.String(u"B");
       },
       "Probleme beim Lesen der Hilfetexte"},
      {"a string where the index belongs", [](DataTableWriter& w) { w.String(u"T"); },
       "Probleme beim Lesen der Hilfetexte"},
  };
  for (const auto& c : cases) {
    DataTableWriter w;
    // A good entry goes first, so the reader has to find the damage further on and not just at the
    // start of the table.
    HelpEntry(w, 1, {u"T"}, {u"T"});
    c.write(w);
    TextTokenizer tokens;
    Open(tokens, w);
    LanguagePair<InfoText> texts;
    SCOPED_TRACE(c.what);
    EXPECT_FATAL(ReadInfoTextTable(tokens, texts), c.message);
  }
}

// The name is the second column and the temperature the fourth. The closing 5 and 100 are the
// wax's effects, the 100 being effects[1].
void WaxRow(DataTableWriter& w, const std::u16string& name, int temperature = -5)
{
  w.Integer(1);
  w.String(name);
  for (int value : {2, temperature, 2, 5, 100})
    w.Integer(value);
  w.EndRecord();
}

// The second column holds a number where the name belongs, and the row ends there.
void BadWaxRow(DataTableWriter& w)
{
  w.Integer(1);
  w.Integer(2);
  w.EndRecord();
}

TEST(WaxTypes, TwentyGoodRowsAreNeeded)
{
  TextTokenizer tokens;
  std::vector<WaxType> types;
  DataTableWriter nineteen = TableWithHeader();
  for (int i = 0; i < 19; i++)
    WaxRow(nineteen, u"Glide " + std::u16string(1, char16_t(u'A' + i)));
  // Neither of these two rows counts: one is malformed, and the other has a temperature of 1001,
  // which is out of range. The total stays at 19, one short, and that is what makes the table
  // fatal.
  BadWaxRow(nineteen);
  WaxRow(nineteen, u"Out of range", 1001);
  Open(tokens, nineteen);
  EXPECT_FATAL(ReadWaxTypeTable(tokens, types), "Nur 19 Wachssorten gelesen!!!");

  DataTableWriter twenty = TableWithHeader();
  // With a bad row before each good one, the reader must pick up again at the next record every
  // time. The names run from A to T, so type 19 has to be T.
  for (int i = 0; i < 20; i++) {
    BadWaxRow(twenty);
    WaxRow(twenty, u"Glide " + std::u16string(1, char16_t(u'A' + i)));
  }
  // A good row behind the twentieth must neither be added nor replace one already read.
  WaxRow(twenty, u"Beyond twenty");
  Open(tokens, twenty);
  ReadWaxTypeTable(tokens, types);
  ASSERT_EQ(types.size(), size_t(kWaxTypes));
  EXPECT_EQ(std::u16string(types[19].second), u"T");
  EXPECT_EQ(types[19].temperature, -5);
  EXPECT_EQ(types[19].snow, 2);
  EXPECT_EQ(types[19].effects[1], 100);
}

TEST(WaxTypes, NamesSplitAtTheirFirstBlank)
{
  // This name has 61 characters. It is not split at its blank: the first part takes its leading 59
  // characters, blank included, and the second stays empty. A short name without a blank goes to
  // the second part instead.
  const std::u16string longName = std::u16string(30, u'a') + u" " + std::u16string(30, u'b');
  const struct {
    std::u16string name, first, second;
  } cases[] = {
      {u"Glide Blue Extra", u"Glide", u"Blue Extra"},
      {u"Powder", u"", u"Powder"},
      {longName, longName.substr(0, 59), u""},
  };
  for (const auto& c : cases) {
    // The type is cleared for every case, so a part left unwritten reads as empty and not as the
    // previous case's text.
    WaxType type{};
    SplitWaxName(c.name.c_str(), type);
    EXPECT_EQ(std::u16string(type.first), c.first);
    EXPECT_EQ(std::u16string(type.second), c.second);
  }
}

// ---- the menu's reading

using MenuTables = MenuTest;

// Enter reads them and Exit frees them (the entered menu's are checked in
// the menu shots, over the whole application).
TEST_F(MenuTables, EnterTablesAreReadAndFreed)
{
  // These tables are there as soon as the menu is constructed. The help texts are still empty at
  // this point, as they wait for ReadEnterTables.
  EXPECT_EQ(menu->computerCount, kComputerDrivers);
  EXPECT_EQ(menu->presetCount, kQuickStartPresets);
  EXPECT_GT(menu->competitionPrizes.entries[0][0].money, 0);
  EXPECT_TRUE(menu->infoTexts.Current().empty());
  // The second pass shows that reading works again after freeing, and the exact sizes show that
  // nothing of the first pass is left to be added to.
  for (int pass = 0; pass < 2; pass++) {
    menu->ReadEnterTables();
    EXPECT_EQ(menu->infoTexts.Current().size(), size_t(kInfoTexts));
    EXPECT_EQ(menu->waxTypes.size(), size_t(kWaxTypes));
    EXPECT_FALSE(menu->credits[0].empty());
    // The two credits are those of the two languages, so equal texts would mean that one language
    // was read twice.
    EXPECT_NE(menu->credits[0], menu->credits[1]);
    EXPECT_GT(menu->careerTables.TrainerCount(), 1);
    menu->FreeEnterTables();
    EXPECT_TRUE(menu->infoTexts.Current().empty());
    EXPECT_TRUE(menu->waxTypes.empty());
    EXPECT_TRUE(menu->credits[1].empty());
    EXPECT_EQ(menu->careerTables.TrainerCount(), 0);
  }
}

// The texture puzzler pastes an article's picture into its category's
// region of the skier's texture: the content's pictures have that size.
TEST_F(MenuTables, EveryArticleHoldsAPictureOfItsRegionsSize)
{
  const struct {
    int category, width, height;
  } sizes[] = {
      {SC_SUITS, 64, 32},         {SC_BINDINGS, 32, 32},  {SC_GOGGLES, 32, 16}, {SC_DOWNHILL_SKIS, 128, 16},
      {SC_SLALOM_SKIS, 128, 16},  {SC_FACES, 64, 16},     {SC_JERSEYS, 32, 16}, {SC_NUMBERS, 64, 32},
  };
  for (const auto& c : sizes)
    for (int n = 0; n < menu->shop.Count(c.category); n++) {
      // The catalogue is one array for all categories, so the article's number within its category
      // is added to the start of the block.
      const ShopItem& item = *menu->shop.GetItem(ShopCatalog::BlockStart(c.category) + n);
      // This one is an assertion that ends the test, because the size checks below follow the
      // pointer.
      ASSERT_NE(item.pictures[0], nullptr) << "category " << c.category << " article " << n;
      EXPECT_EQ(item.pictures[0]->width, c.width);
      EXPECT_EQ(item.pictures[0]->height, c.height);
      // The check works both ways: a suit must have a second picture, and an article of the other
      // categories listed must not.
      EXPECT_EQ(item.pictures[1] != nullptr, c.category == SC_SUITS) << "a suit's back";
    }
}

TEST_F(MenuTables, EveryStandardDriversArticlesAreInTheShop)
{
  // Equipment choices and the categories they take their articles from.
  const std::pair<int, int> choices[] = {{0, SC_SUITS},       {1, SC_DOWNHILL_SKIS}, {2, SC_SLALOM_SKIS},
                                         {3, SC_BINDINGS},    {4, SC_HELMETS},       {5, SC_GOGGLES},
                                         {6, SC_GLOVES},      {7, SC_BOOTS},         {10, SC_JERSEYS}};
  // A driver's item number counts within its category and not through the whole catalogue: helmet
  // 2 is the catalogue's item 152. That is why it is compared with the category's count.
  for (const DriverRecord& driver : menu->standardDrivers)
    for (auto [choice, category] : choices)
      EXPECT_LT(driver.equipment[choice].item, menu->shop.Count(category))
          << "driver " << driver.id << ", choice " << choice;
  EXPECT_GE(menu->shop.Count(SC_FACES), kRaceVenues);
  EXPECT_EQ(menu->shop.Count(SC_NUMBERS), 50);
}

}  // namespace
