/*
 * Stores the shop's articles in one fixed array, divided into a block of indices per category,
 * with separate tables for the counts and the listed articles. Lookups by article, list slot or
 * category check their range, while SetPicture and BlockStart expect a valid argument. Pictures
 * are counted references, so they must be changed through SetPicture.
 */
#include "main/app/shop_catalog.hpp"

#include "base/gfx/bitmap.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/text_table.hpp"

#include <cstring>

void ShopItem::SetPicture(int slot, sBitmap* bitmap)
{
  // Taking the new reference first keeps the bitmap alive when the slot already holds this same
  // one.
  if (bitmap)
    bitmap->AddRef();
  if (pictures[slot])
    pictures[slot]->Release();
  pictures[slot] = bitmap;
}

const ShopItem* ShopCatalog::GetItem(int index) const
{
  return index >= 0 && index < kItems ? &items_[index] : nullptr;
}

ShopItem* ShopCatalog::GetItem(int index)
{
  return index >= 0 && index < kItems ? &items_[index] : nullptr;
}

int ShopCatalog::GetListedItem(int slot) const
{
  return slot >= 0 && slot < kListed ? listed_[slot] : -1;
}

void ShopCatalog::SetListedItem(int slot, int item)
{
  if (slot >= 0 && slot < kListed)
    listed_[slot] = item;
}

// Jerseys take 20 articles, so the start numbers begin at 350.
int ShopCatalog::BlockStart(int category)
{
  return category < SC_NUMBERS ? category * kBlock : 350;
}

int ShopCatalog::BlockSize(int category)
{
  // 350 - 330 gives 20 jerseys; the line below gives 400 - 350 = 50 start numbers.
  if (category == SC_JERSEYS)
    return BlockStart(SC_NUMBERS) - BlockStart(SC_JERSEYS);
  return category == SC_NUMBERS ? kItems - BlockStart(SC_NUMBERS) : kBlock;
}

int ShopCatalog::Count(int category) const
{
  return category >= 0 && category < SC_COUNT ? counts_[category] : 0;
}

void ShopCatalog::SetCount(int category, int count)
{
  if (category >= 0 && category < SC_COUNT)
    counts_[category] = count;
}

void ShopCatalog::CategoryText(int index, char16_t* out)
{
  // Article 65 gives 286 + 2 = 288; 269 gives 294.
  CopyName(out, 256, GetText(index < 270 ? 286 + index / 30 : 295));
}

void ShopCatalog::Clear()
{
  for (ShopItem& item : items_) {
    item.value = 0;
    std::memset(item.name, 0, sizeof item.name);
    std::memset(item.values, 0, sizeof item.values);
  }
  std::memset(counts_, 0, sizeof counts_);
  for (int32_t& slot : listed_)
    slot = -1;
}

void ShopCatalog::Free()
{
  for (ShopItem& item : items_)
    for (int slot = 0; slot < ShopItem::kPictures; slot++)
      item.SetPicture(slot, nullptr);
  Clear();
}
