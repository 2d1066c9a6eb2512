#pragma once
// The shop catalogue: 400 articles in ten categories of 30 (article index =
// category x 30 + index within the category) and a list of 16 article
// indices. The shop screens fill it; the equipment score reads it.

#include <cstdint>

class sBitmap;

struct ShopItem {
  int32_t value;
  char16_t name[80];
  // Article values; the first is the quality that the equipment score uses.
  int32_t values[11];
  // The article's pictures (counted references, null for none), which the
  // texture puzzler pastes onto the skier.
  sBitmap* pictures[4];
};

class ShopCatalog {
public:
  static constexpr int kItems = 400;
  static constexpr int kListed = 16;

  ShopCatalog() { Clear(); }
  // The article for 0 to 399, null outside.
  const ShopItem* GetItem(int index) const;
  ShopItem* GetItem(int index);
  // The article index in list slot 0 to 15, -1 outside.
  int GetListedItem(int slot) const;
  // The category name of an article into a buffer of 256 characters: text
  // 286 + index / 30 below 270, text 295 from 270 up.
  static void CategoryText(int index, char16_t* out);
  // Every article's int, name and values to 0, the block behind the last
  // article to 0, the list slots to -1.
  void Clear();

private:
  ShopItem items_[kItems];
  int32_t tail_[11];
  int32_t listed_[kListed];
};
