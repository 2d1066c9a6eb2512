#pragma once
// The shop catalogue: 400 articles in blocks by category (article index =
// category x 30 + index within the category; the start numbers from 350
// on), the number of articles of
// each of the 13 categories, and a list of 16 article indices. The menu
// reads it from the shop tables; the equipment score, the shop pages and
// the texture puzzler read it.

#include <cstdint>

class sBitmap;

// The article values, by the columns of a shop table row.
enum ShopValue : int {
  SV_QUALITY = 0,   // the quality that the equipment score weights
  SV_QUALITY2 = 1,  // the skis' second and third quality
  SV_QUALITY3 = 2,
  SV_HINT = 3,      // the hint (1 to 16) that unlocks the article; 0 none
  SV_LEVEL = 4,     // the level the article needs
  SV_LIST = 5,      // the list slot + 1 the article fills; 0 none
  SV_PRICE = 6,     // 0 in the tables without prices
  SV_LAST = 7,      // the row's last column, kept; nothing reads it
  SV_COUNT = 11,
};

struct ShopItem {
  static constexpr int kPictures = 4;

  int32_t value;
  char16_t name[80];
  int32_t values[SV_COUNT];
  // Counted references to the source bitmaps of the article's pictures;
  // null for none. A suit has two (the texture's two suit regions), every
  // other article one.
  sBitmap* pictures[kPictures] = {};

  // Holds the bitmap (one more reference) in the slot, releasing the one
  // held before.
  void SetPicture(int slot, sBitmap* bitmap);
};

// The categories in the order of the shop tables.
enum ShopCategory : int {
  SC_SUITS,
  SC_BINDINGS,
  SC_BINDING_PLATES,
  SC_GOGGLES,
  SC_GLOVES,
  SC_HELMETS,
  SC_BOOTS,
  SC_DOWNHILL_SKIS,
  SC_SLALOM_SKIS,
  SC_POLES,
  SC_FACES,    // one design per venue (the texture puzzler's venue designs)
  SC_JERSEYS,  // items 330 to 349
  SC_NUMBERS,  // the start numbers, items 350 to 399
  SC_COUNT,
};

class ShopCatalog {
public:
  static constexpr int kItems = 400;
  static constexpr int kListed = 16;
  static constexpr int kBlock = 30;

  ShopCatalog() { Clear(); }
  // Releases the pictures it still holds.
  ~ShopCatalog() { Free(); }
  // The catalogue holds counted references: it is never copied.
  ShopCatalog(const ShopCatalog&) = delete;
  ShopCatalog& operator=(const ShopCatalog&) = delete;

  // The article for 0 to 399, null outside.
  const ShopItem* GetItem(int index) const;
  ShopItem* GetItem(int index);
  // The article index in list slot 0 to 15, -1 outside.
  int GetListedItem(int slot) const;
  // Puts the article index into list slot 0 to 15.
  void SetListedItem(int slot, int item);
  // The first article of a category and the number of articles its block
  // holds: 30 each up to the faces, 20 jerseys (330 on), 50 start numbers
  // (350 on).
  static int BlockStart(int category);
  static int BlockSize(int category);
  // The articles read for a category; 0 outside 0 to 12.
  int Count(int category) const;
  void SetCount(int category, int count);
  // The category name of an article into a buffer of 256 characters: text
  // 286 + index / 30 below 270, text 295 from 270 up.
  static void CategoryText(int index, char16_t* out);
  // Every article's int, name and values to 0 (the pictures stay), the
  // counts to 0, the list slots to -1.
  void Clear();
  // Releases and nulls every article's pictures, then Clear.
  void Free();

private:
  ShopItem items_[kItems];
  int32_t counts_[SC_COUNT];
  int32_t listed_[kListed];
};
