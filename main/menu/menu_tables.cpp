/*
 * Reads the menu's data files into the tables that the screens and the career use. Most readers
 * follow one path: a Menu method opens the file in a tokenizer, and a free function skips the
 * heading record and walks the rows through TableRow, with Begin and End around each. They differ
 * in how they treat bad rows: shop, help text and wax tables stop the program when their data is
 * unusable, while the prize tables pass over rows they cannot read. ReadEnterTables and
 * FreeEnterTables form a pair around the tables that can be dropped and read again.
 */
#include "main/menu/menu_tables.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "main/app/cup_table.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/league_system.hpp"
#include "main/app/table_row.hpp"
#include "main/app/text_tokenizer.hpp"
#include "main/menu/menu.hpp"
#include "main/race/race_levels.hpp"

#include <climits>
#include <cstring>
#include <memory>

// Indexed by shop category, so the order must follow the SC_ values. ReadShop expects a price
// column in the first kPricedShopFiles files and none in the rest.
const char* const kShopFiles[SC_COUNT] = {
    "gamedata/shop/demo_anzuege.txt",   "gamedata/shop/demo_bindungen.txt", "gamedata/shop/demo_bindungsplatten.txt",
    "gamedata/shop/demo_brillen.txt",   "gamedata/shop/demo_handschuhe.txt", "gamedata/shop/demo_helme.txt",
    "gamedata/shop/demo_schuhe.txt",    "gamedata/shop/demo_skier-dh.txt",  "gamedata/shop/demo_skier-sl.txt",
    "gamedata/shop/demo_stoecke.txt",   "gamedata/shop/demo_gesichter.txt", "gamedata/shop/demo_trikots.txt",
    "gamedata/shop/nummern_u.txt",
};
const char* const kShopSpriteFile = "gfx/demo_shopsprite_pch.fin";
const char* const kShopPictureListFile = "gfx/demo_shopsprite.txt";
const char* const kCompetitionPrizeFile = "gamedata/wettkampfpraemien_u.txt";
const char* const kCupPrizeFile = "gamedata/cuppraemien_u.txt";
const char* const kQuickStartPresetFile = "gamedata/demo_quickstartpresets.txt";
const char* const kInfoTextFile = "gamedata/demo_infotexte.txt";
const char* const kCreditsFiles[2] = {"gamedata/credits_d_u.txt", "gamedata/credits_e_u.txt"};
const char* const kWaxTypeFile = "gamedata/wachssorten_u.txt";

namespace {

constexpr char kMissingFile[] = "Datei %s konnte nicht gefunden werden!!!\n";

// ---- shop

constexpr size_t kPictureListBytes = 8192;
// The limit includes the folder in front: 80 less the 9 characters of the folder leaves 71 for a
// picture's name.
constexpr size_t kPictureLine = 80;
constexpr char kPictureFolder[] = "gfx/shop/";
constexpr int kHints = 16;

bool ShopRow(TableRow& row, bool priced, const ShopPictures& pictures, ShopItem& item)
{
  int32_t* v = item.values;
  // Files without a price column never reach the read of this value, so it is set beforehand.
  v[SV_PRICE] = 0;
  // Each call takes the next column and the chain stops at the first failure, so the order of the
  // calls is the order of the columns. A failed row can leave the item partly filled.
  if (!(row.Int(v[SV_QUALITY]) && row.Int(v[SV_LIST], 0, ShopCatalog::kListed) &&
        (!priced || row.Int(v[SV_PRICE], 0, INT_MAX)) && row.String(item.name, sCountOf(item.name)) &&
        row.Int(v[SV_QUALITY2]) && row.Int(v[SV_QUALITY3]) && row.Int(v[SV_HINT], 0, kHints) &&
        row.Int(v[SV_LEVEL], 0, INT_MAX)))
    return false;
  for (int slot = 0; slot < ShopItem::kPictures; slot++) {
    char16_t name[TextTokenizer::kStringLength + 1];
    if (!row.String(name, sCountOf(name)))
      return false;
    item.SetPicture(slot, pictures.Picture(name));
  }
  return row.Int(v[SV_LAST]);
}

// ---- prizes

// The tier and cup of a cup prize's code.
void CupOfCode(int code, int& tier, int& cup)
{
  tier = cup = 0;
  // The first two tiers have five cups each and the third has six. Code 13 is tier 2, cup 2, both
  // counted from 0.
  if (code >= 1 && code <= 5) {
    cup = code - 1;
  } else if (code >= 6 && code <= 10) {
    tier = 1;
    cup = code - 6;
  } else if (code >= 11 && code <= 16) {
    tier = 2;
    cup = code - 11;
  }
}

// ---- help texts

constexpr char kBadInfoText[] = "Probleme beim Lesen der Hilfetexte\n";

// The next token: a title, then body strings joined up to the record's end.
void ReadLanguageText(TextTokenizer& tokens, InfoText& text)
{
  if (!(tokens.Next() == TextTokenizer::kString && tokens.GetString(text.title, sCountOf(text.title))))
    sFatal(kBadInfoText);
  // Body strings are joined without a separator, and onto whatever body already holds, so the
  // caller clears the text first.
  for (;;) {
    int kind = tokens.Next();
    if (kind == TextTokenizer::kRecordEnd)
      return;
    char16_t piece[TextTokenizer::kStringLength + 1];
    if (!tokens.GetString(piece, sCountOf(piece)))
      sFatal(kBadInfoText);
    sAppendWString(text.body, piece, sCountOf(text.body));
  }
}

// ---- wax types

// Condition values within this bound keep the 16.16 wax rating inside 64
// bits.
constexpr int kWaxConditionBound = 1000;

bool WaxRow(TableRow& row, WaxType& type, char16_t* name, int nameSize)
{
  const int b = kWaxConditionBound;
  return row.Int(type.kind) && row.String(name, nameSize) && row.Int(type.snow, -b, b) &&
         row.Int(type.temperature, -b, b) && row.Int(type.humidity, -b, b) && row.Int(type.effects[0]) &&
         row.Int(type.effects[1]);
}

}  // namespace

ShopPictures::ShopPictures(const sSpriteHandler& sprites, const char* names, size_t size) : sprites_(sprites)
{
  sVERIFYMSG(size < kPictureListBytes, kShopPictureListFile);
  for (size_t start = 0; start < size;) {
    // The search is bounded by the size, so the list needs no terminator, and the last line may
    // end without a line feed.
    const void* feed = std::memchr(names + start, '\n', size - start);
    size_t end = feed ? size_t(static_cast<const char*>(feed) - names) : size;
    // An empty line stops the program. Dropping it would shift the lines after it, and Picture
    // uses the line number as the sprite number.
    sVERIFYMSG(end > start && end - start <= kPictureLine, kShopPictureListFile);
    lines_.emplace_back(names + start, end - start);
    start = end + 1;
  }
}

sBitmap* ShopPictures::Picture(const char16_t* name) const
{
  // A single dash in the table stands for no picture, which is different from a name that is not
  // found.
  if (name[0] == u'-' && name[1] == 0)
    return nullptr;
  // No line is longer than kPictureLine: a longer name, or one with a
  // character beyond 8 bits, matches none.
  std::string key = kPictureFolder;
  bool fits = true;
  for (int i = 0; name[i] && fits; i++) {
    fits = name[i] <= 0xFF && key.size() < kPictureLine;
    if (fits)
      key.push_back(char(name[i]));
  }
  // The position of the matching line is the sprite's number in the set; with duplicate lines the
  // first wins. A list longer than the set fails the count test below and is reported like a
  // missing picture.
  int sprite = -1;
  for (size_t line = 0; fits && line < lines_.size() && sprite < 0; line++)
    if (lines_[line] == key)
      sprite = int(line);
  const sMaterial* material = sprite >= 0 && sprite < sprites_.SpriteCount() ? sprites_.Material(sprite) : nullptr;
  const sTexture* texture = material ? material->textures[0] : nullptr;
  if (!texture || !texture->source)
    sFatal("Shopbild %s fehlt!!!\n", key.c_str());
  return texture->source;
}

void ReadShopTable(TextTokenizer& tokens, ShopCatalog& shop, int category, bool priced,
                   const ShopPictures& pictures)
{
  int first = ShopCatalog::BlockStart(category), size = ShopCatalog::BlockSize(category);
  int count = 0;
  tokens.SkipRecord();
  TableRow row(tokens);
  while (row.Begin()) {
    // Tested before the item is fetched, so a file with too many rows cannot write into the next
    // category's block.
    if (count == size)
      sFatal("Zu viele Artikel!!!\n");
    ShopItem& item = *shop.GetItem(first + count);
    if (!ShopRow(row, priced, pictures, item))
      sFatal("Probleme beim Lesen von Shopdaten\n");
    // List numbers start at 1 in the file and at 0 in the catalog; 0 marks an item that is on no
    // list.
    if (item.values[SV_LIST] > 0)
      shop.SetListedItem(item.values[SV_LIST] - 1, first + count);
    count++;
    row.End();
  }
  shop.SetCount(category, count);
}

void CompetitionPrizeTable::Clear()
{
  std::memset(entries, 0, sizeof entries);
}

void CupPrizeTable::Clear()
{
  std::memset(entries, 0, sizeof entries);
}

void ReadCompetitionPrizeTable(TextTokenizer& tokens, CompetitionPrizeTable& table)
{
  table.Clear();
  tokens.SkipRecord();
  TableRow row(tokens);
  while (row.Begin()) {
    int league, place, points, money;
    if (row.Int(league) && row.Int(place) && row.Int(points) && row.Int(money)) {
      if (league < 1 || league > 3)
        sFatal("Liga %d wird im Spiel nicht verwendet!!!\n", league);
      // An unknown league stops the program, but a place beyond the table is passed over. The file
      // gives points before money and the entry holds money first, so the two change places here.
      if (place >= 1 && place <= CompetitionPrizeTable::kPlaces)
        table.entries[league - 1][place - 1] = {money, points};
    }
    row.End();
  }
}

void ReadCupPrizeTable(TextTokenizer& tokens, CupPrizeTable& table)
{
  table.Clear();
  tokens.SkipRecord();
  TableRow row(tokens);
  while (row.Begin()) {
    int code, place;
    CupPrize prize;
    // The column after the code is not needed and is skipped. The place is checked against its
    // range while it is read, which keeps the index place - 1 inside the table.
    if (row.Int(code) && row.Skip() && row.Int(place, 1, CupPrizeTable::kPlaces) && row.Int(prize.points) &&
        row.Int(prize.money) && row.Int(prize.specialPoints) && row.Int(prize.specialMoney)) {
      int tier, cup;
      CupOfCode(code, tier, cup);
      table.entries[tier][cup][place - 1] = prize;
    }
    row.End();
  }
}

int ReadQuickStartPresetTable(TextTokenizer& tokens, QuickStartPreset* presets, int standardDrivers)
{
  int count = 0;
  tokens.SkipRecord();
  TableRow row(tokens);
  // The count is tested first, so no further row is begun once the array is full.
  while (count < kQuickStartPresets && row.Begin()) {
    QuickStartPreset preset;
    // A row that cannot be read ends the table, and the presets read before it stay valid.
    if (!(row.Int(preset.group) && row.Int(preset.venue) && row.String() && row.Int(preset.discipline) &&
          row.Int(preset.driver)))
      break;
    // A preset with an unknown group, course or driver is dropped without using up an entry, so
    // the array has no gaps up to the returned count.
    if (preset.group >= 0 && preset.group <= 2 && RaceLevelNumber(preset.venue, preset.discipline) >= 0 &&
        preset.driver >= 0 && preset.driver < standardDrivers)
      presets[count++] = preset;
    row.End();
  }
  return count;
}

void InfoText::Clear()
{
  // Works as long as the struct holds plain data; a member such as a std::string would be
  // destroyed by it.
  std::memset(this, 0, sizeof *this);
}

void ReadInfoTextTable(TextTokenizer& tokens, LanguagePair<InfoText>& texts)
{
  // Both languages start with a full set of blank texts, so a number the file leaves out gives an
  // empty text and not a missing entry.
  for (int language : {0, 1})
    texts.Table(language).assign(kInfoTexts, InfoText{});
  while (tokens.Next() != TextTokenizer::kEndOfText) {
    int index = 0;
    if (!tokens.GetInt(index))
      sFatal(kBadInfoText);
    if (index < 1 || index > kInfoTexts)
      sFatal("Hilfetext %d gibt es nicht!!!\n", index);
    // One number serves both languages: the title and body for language 0 come first, up to their
    // record end, then those for language 1.
    for (int language : {0, 1}) {
      InfoText& text = texts.Table(language)[size_t(index - 1)];
      text.Clear();
      ReadLanguageText(tokens, text);
    }
    tokens.SkipRecord();
  }
}

void WaxType::Clear()
{
  std::memset(this, 0, sizeof *this);
}

void SplitWaxName(const char16_t* name, WaxType& type)
{
  constexpr int kField = kWaxNameLength;
  type.first[0] = type.second[0] = 0;
  // A name too long for one field is not split; it is cut into first and second stays empty.
  if (sGetWStringLen(name) > kField) {
    CopyName(type.first, kField, name);
    return;
  }
  int blank = sFindWChar(name, u' ');
  if (blank < 0) {
    CopyName(type.second, kField, name);
    return;
  }
  // The blank goes to neither part. In "Rot Extra" it stands at 3, so first gets a size of 4,
  // three letters and the terminator, and second starts at 4.
  CopyName(type.first, blank + 1, name);
  CopyName(type.second, kField, name + blank + 1);
}

void ReadWaxTypeTable(TextTokenizer& tokens, std::vector<WaxType>& types)
{
  types.assign(kWaxTypes, WaxType{});
  int count = 0;
  tokens.SkipRecord();
  TableRow row(tokens);
  while (count < kWaxTypes && row.Begin()) {
    WaxType& type = types[size_t(count)];
    char16_t name[TextTokenizer::kStringLength + 1];
    // A failed row does not advance the count, so the next row is read into the same entry. That
    // entry is cleared because some of its columns may already be filled.
    if (WaxRow(row, type, name, sCountOf(name))) {
      SplitWaxName(name, type);
      count++;
    } else {
      type.Clear();
    }
    row.End();
  }
  // Too few types stop the program and rows beyond the limit are not read, so a finished table has
  // exactly kWaxTypes valid entries.
  if (count < kWaxTypes)
    sFatal("Nur %d Wachssorten gelesen!!!\n", count);
}

// ---- the menu's readers

// The presets name standard drivers: the drivers come first.
void Menu::ReadTables()
{
  ReadComputerDrivers();
  ReadStandardDrivers();
  ReadShop();
  ReadCompetitionPrizes();
  ReadCupPrizes();
  ReadQuickStartPresets();
}

void Menu::ReadEnterTables()
{
  ReadInfoTexts();
  ReadCredits();
  ReadWaxTypes();
  careerTables.Read();
}

void Menu::FreeEnterTables()
{
  infoTexts.Free();
  // Swapping with an empty temporary gives the memory back, whereas clear() may keep the capacity.
  for (std::u16string& text : credits)
    std::u16string().swap(text);
  std::vector<WaxType>().swap(waxTypes);
  careerTables.Free();
}

void Menu::ReadShop()
{
  sVERIFY(sBrokerInstance);
  // Every category's pictures are looked up in this set, so it is loaded first and held until the
  // method ends, when the pointer releases it.
  std::unique_ptr<sSimpleObject, sReleaseObject> set(sBrokerInstance->LoadFile(kShopSpriteFile));
  sVERIFYMSG(set && set->GetClass() == sClassCode::SpriteHandler, kShopSpriteFile);
  int size = 0;
  void* names = LoadPackFile(kShopPictureListFile, &size);
  if (!names)
    sFatal(kMissingFile, kShopPictureListFile);
  std::string list(static_cast<const char*>(names), size_t(size));
  sFreeMem(names);
  ShopPictures pictures(*static_cast<sSpriteHandler*>(set.get()), list.data(), list.size());
  // ReadShopTable overwrites just the items its file has rows for, so anything left from an
  // earlier read must go first.
  shop.Clear();
  for (int category = 0; category < SC_COUNT; category++) {
    TextTokenizer tokens;
    tokens.Open(kShopFiles[category]);
    ReadShopTable(tokens, shop, category, category < kPricedShopFiles, pictures);
  }
}

void Menu::ReadCups()
{
  TextTokenizer tokens;
  tokens.Open(kCupTableFile);
  // The calendar is read into a local table first, so the leagues are reset only after the file
  // has proved undamaged.
  CupTable table;
  int damaged = 0;
  ReadCupTable(tokens, table, &damaged);
  if (damaged > 0)
    sFatal("Probleme beim Lesen der Cuppresets!\n");
  tokens.Close();
  sLeagues.Reset();
  sLeagues.LoadCalendar(table);
}

void Menu::ReadCompetitionPrizes()
{
  TextTokenizer tokens;
  tokens.Open(kCompetitionPrizeFile);
  ReadCompetitionPrizeTable(tokens, competitionPrizes);
}

void Menu::ReadCupPrizes()
{
  TextTokenizer tokens;
  tokens.Open(kCupPrizeFile);
  ReadCupPrizeTable(tokens, cupPrizes);
}

void Menu::ReadQuickStartPresets()
{
  TextTokenizer tokens;
  tokens.Open(kQuickStartPresetFile);
  presetCount = ReadQuickStartPresetTable(tokens, presets, standardCount);
}

void Menu::ReadInfoTexts()
{
  TextTokenizer tokens;
  tokens.Open(kInfoTextFile);
  ReadInfoTextTable(tokens, infoTexts);
}

void Menu::ReadCredits()
{
  for (int language : {0, 1}) {
    char16_t* text = LoadPackUnicodeText(kCreditsFiles[language]);
    if (!text)
      sFatal(kMissingFile, kCreditsFiles[language]);
    // The assignment copies the text, so the loaded buffer can be freed straight after it.
    credits[language] = text;
    sFreeMem(text);
  }
}

void Menu::ReadWaxTypes()
{
  TextTokenizer tokens;
  tokens.Open(kWaxTypeFile);
  ReadWaxTypeTable(tokens, waxTypes);
}
