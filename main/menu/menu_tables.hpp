#pragma once
// The menu's game-data tables: the shop, the prize tables, the quick-start
// presets, the help texts and the wax types, each read from its UTF-16
// table with TextTokenizer and TableRow. Every reader stays inside its
// table; damaged data is the table's fatal error unless the table passes
// such rows over, as said at each reader.

#include "main/app/race_setup.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/language_pair.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class sBitmap;
class sSpriteHandler;
class TextTokenizer;

// ---- shop

// The shop tables, one per category in category order. The first eleven
// have a price column.
extern const char* const kShopFiles[SC_COUNT];
extern const char* const kShopSpriteFile;
extern const char* const kShopPictureListFile;
constexpr int kPricedShopFiles = 11;

// The shop's picture names and its sprite set, while the shop tables are
// read: line n of the name list names sprite n of the set.
class ShopPictures {
public:
  // The name list: 8-bit text, one name a line, each line ended by a line
  // feed. A text of 8192 bytes or more, an empty line or a line longer
  // than 80 characters is fatal.
  ShopPictures(const sSpriteHandler& sprites, const char* names, size_t size);

  // The picture of a table's name column: null for "-", else the source
  // bitmap of sprite n's texture, where line n reads "gfx/shop/" + name.
  // A name no line holds, or a line whose sprite is missing or has no
  // texture with a source bitmap, is fatal.
  sBitmap* Picture(const char16_t* name) const;

private:
  const sSpriteHandler& sprites_;
  std::vector<std::string> lines_;
};

// A category's table into its block of the catalogue (its count set).
// Columns: quality, list number (1 to 16 puts the article into that list
// slot, 0 none), the price (tables with prices only), the name, the
// second and third quality, the hint (0 to 16), the level it needs, four
// picture names and a last value kept as it is; ShopValue says where each
// goes. A bad row is fatal ("Probleme beim Lesen von Shopdaten"), and so is
// a row beyond the category's block ("Zu viele Artikel!!!"), so that a
// category never reaches into the next one.
void ReadShopTable(TextTokenizer& tokens, ShopCatalog& shop, int category, bool priced,
                   const ShopPictures& pictures);

// ---- prizes

// A competition prize: money and points of a league's place.
struct CompetitionPrize {
  int32_t money, points;
};
struct CompetitionPrizeTable {
  static constexpr int kPlaces = 25;
  CompetitionPrize entries[3][kPlaces];
  void Clear();
};

// A cup prize of a tier (the league), a cup (0 the overall ranking, 1 a
// series' final ranking) and a place 0 to 2.
struct CupPrize {
  int32_t points, money, specialPoints, specialMoney;
};
struct CupPrizeTable {
  static constexpr int kCups = 6;
  static constexpr int kPlaces = 3;
  CupPrize entries[3][kCups][kPlaces];
  void Clear();
};

extern const char* const kCompetitionPrizeFile;
extern const char* const kCupPrizeFile;

// Clears the table; each row gives league (1 to 3), place (1 to 25),
// points, money. A row with a column of the wrong kind or a place outside
// 1 to 25 is passed over; a league outside 1 to 3 is fatal.
void ReadCompetitionPrizeTable(TextTokenizer& tokens, CompetitionPrizeTable& table);
// Clears the table; each row gives a cup code, the cup's name (not kept),
// a place (1 to 3) and the four values in CupPrize's order. Codes 1 to 5
// are tier 0, cups 0 to 4; 6 to 10 tier 1, cups 0 to 4; 11 to 16 tier 2,
// cups 0 to 5; any other code tier 0, cup 0. A row with a column of the
// wrong kind or a place outside 1 to 3 is passed over.
void ReadCupPrizeTable(TextTokenizer& tokens, CupPrizeTable& table);

// ---- quick-start presets

struct QuickStartPreset {
  int32_t group;  // opponent group 0 to 2
  int32_t venue;
  int32_t discipline;
  int32_t driver;  // index of a standard driver
};
constexpr int kQuickStartPresets = 12;
extern const char* const kQuickStartPresetFile;

// Rows of opponent group, venue, name (not kept), discipline and driver
// index, behind a header. A row whose group is outside 0 to 2, whose venue
// has no course of the discipline or whose driver index is not a standard
// driver's is passed over; reading stops at 12 presets, at the first row
// with a column of the wrong kind, or at the end. Returns the count.
int ReadQuickStartPresetTable(TextTokenizer& tokens, QuickStartPreset* presets, int standardDrivers);

// ---- help texts and credits

struct InfoText {
  char16_t title[128];
  char16_t body[1536];
  void Clear();
};
constexpr int kInfoTexts = 46;
extern const char* const kInfoTextFile;
extern const char* const kCreditsFiles[2];  // German, English

// Both tables of 46, cleared, then filled from entries without a header:
// the index (1 to 46, the text at position index - 1), the German title
// and body strings to the record's end, the English title and body
// strings to the next record's end, then a record that is not kept. Body
// strings are joined; titles and bodies are cut to their fields. An index
// outside 1 to 46 or an entry cut short is fatal.
void ReadInfoTextTable(TextTokenizer& tokens, LanguagePair<InfoText>& texts);

// ---- wax types

constexpr int kWaxNameLength = 60;
struct WaxType {
  char16_t first[kWaxNameLength];
  char16_t second[kWaxNameLength];
  int32_t kind;  // 1 one family of waxes, any other the second
  int32_t temperature, humidity, snow;
  int32_t effects[2];  // the second is the price of ten units
  void Clear();
};
constexpr int kWaxTypes = 20;
extern const char* const kWaxTypeFile;

// Rows of kind, name, snow, temperature, humidity and the two effects. A
// row with a column of the wrong kind or a condition value outside -1000
// to 1000 is not kept; reading ends at the 20th row kept, and fewer than
// 20 are fatal.
void ReadWaxTypeTable(TextTokenizer& tokens, std::vector<WaxType>& types);
// A name of up to 59 characters is split at its first blank into the first
// part (before it) and the second (behind it); without a blank the whole
// name is the second part. A longer name is cut into the first part.
void SplitWaxName(const char16_t* name, WaxType& type);

// What the wax rating reads: the race conditions the mix is meant for and
// the weights (0 to 1) of the two lists of the wax panel, the first list
// for wax types 10 to 19, the second for types 0 to 9.
struct WaxMix {
  RaceConditions conditions;
  float weights[2][10];
  // The weight of wax type 0 to 19.
  float Weight(int type) const { return weights[type < 10 ? 1 : 0][type % 10]; }
};
// The race conditions the wax rating reads: the humidity in per cent, the
// temperature in degrees and the share of fresh snow (0 to 1).
constexpr int kHumidityCondition = 0;
constexpr int kTemperatureCondition = 1;
constexpr int kSnowMixCondition = 2;
