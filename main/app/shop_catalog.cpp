#include "main/app/shop_catalog.hpp"

#include "main/app/driver_record.hpp"
#include "main/app/text_table.hpp"

#include <cstring>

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

void ShopCatalog::CategoryText(int index, char16_t* out)
{
  CopyName(out, 256, GetText(index < 270 ? 286 + index / 30 : 295));
}

void ShopCatalog::Clear()
{
  std::memset(items_, 0, sizeof items_);
  std::memset(tail_, 0, sizeof tail_);
  for (int32_t& slot : listed_)
    slot = -1;
}
