/*
 * Pastes article, design and number pictures into fixed rectangles of one ARGB8888 bitmap and
 * sends the result to the device. ParseRegions fills the rectangles and Update sets the target;
 * until both have run, Paste finds nothing to paint and returns false. The public calls look up a
 * picture and hand it to Paste, which changes only the bitmap, so Upload has to follow before the
 * change can show. The cached items and the last design and number let repeated calls return
 * early.
 */
#include "main/app/texture_puzzler.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/texture.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/app/table_row.hpp"
#include "main/app/text_tokenizer.hpp"

#include <algorithm>

namespace {

// The categories of the regions file's ids 1 to 14 (and the region index).
struct RegionTarget {
  int category, index;
};
// Writes at most two targets, so `out` needs room for two. Only id 9 yields two, because both ski
// categories share one rectangle. Id 5 gives category 3, region 0; id 14 gives category 12, region
// 1; an unknown id leaves the count at 0.
void TargetsOf(int id, RegionTarget* out, int& count)
{
  count = 0;
  if (id == 1 || id == 2)
    out[count++] = {0, id - 1};
  else if (id >= 3 && id <= 8)
    out[count++] = {id - 2, 0};
  else if (id == 9)
    out[count++] = {7, 0}, out[count++] = {8, 0};
  else if (id >= 10 && id <= 12)
    out[count++] = {id - 1, 0};
  else if (id == 13 || id == 14)
    out[count++] = {TexturePuzzler::kNumberCategory, id - 13};
}

// Equipment slots of the categories that ApplyProfile pastes in turn.
struct SlotOf {
  int category, slot;
};
// Pairs of category and equipment slot: {1, 3} paints category 1 from equipment[3]. The order is
// the paint order, so where regions overlap the later paste lies on top.
constexpr SlotOf kBodySlots[] = {{1, 3}, {2, 9}, {3, 5}, {4, 6}, {5, 4}, {6, 7}};
constexpr SlotOf kLastSlots[] = {{11, 10}, {9, 8}};

}  // namespace

// Stops at the first bad field; regions stored from earlier records stay in place. The record
// number in the message starts at 1 behind the header.
bool TexturePuzzler::ParseRegions(const void* data, size_t size, const char* name)
{
  TextTokenizer tokens;
  tokens.OpenBytes(data, size);
  tokens.SkipRecord();
  TableRow row(tokens);
  bool ok = true;
  for (int number = 1; row.Begin(); number++) {
    int id = 0;
    Region r = {};
    if (!row.Int(id) || !row.String() || !row.Int(r.x) || !row.Int(r.y) || !row.Int(r.width) ||
        !row.Int(r.height)) {
      sDPrintF("%s: record %d: a field of the wrong kind\n", name, number);
      ok = false;
      break;
    }
    RegionTarget targets[2];
    int count = 0;
    TargetsOf(id, targets, count);
    // A repeated id overwrites the earlier rectangle. The values are stored unchecked, since Paste
    // does the clipping.
    for (int i = 0; i < count; i++)
      regions_[targets[i].category][targets[i].index] = r;
    row.End();
  }
  tokens.Close();
  return ok;
}

void TexturePuzzler::ReadRegions()
{
  int size = 0;
  void* data = PackFileExists(kRegionsFile) ? LoadPackFile(kRegionsFile, &size) : nullptr;
  if (!data)
    sFatal("Datei %s konnte nicht gefunden werden!!!\n", kRegionsFile);
  bool ok = ParseRegions(data, size_t(size), kRegionsFile);
  // The regions are held by value, so the file's bytes can go before the result is checked.
  sFreeMem(data);
  if (!ok)
    sFatal("%s: a field of the wrong kind\n", kRegionsFile);
}

void TexturePuzzler::Update(sTexture* texture)
{
  // -1 matches no valid item, so the next choice in each category is painted anew on the new
  // target.
  for (int c = 0; c < kCategories; c++)
    cachedItem_[c] = cachedVariant_[c] = -1;
  downhillSkis_ = 0;
  // The new reference is taken before the old one is dropped; otherwise passing the current target
  // again could destroy it in between.
  if (texture)
    texture->AddRef();
  ReleaseTexture();
  target_ = texture;
  sDPrintF("\n---- TexturePuzzler::Update - UseTex %08x  UserBitmap %08x   Typ %d\n\n",
           unsigned(uintptr_t(texture)), unsigned(uintptr_t(texture ? texture->source : nullptr)),
           texture && texture->source ? int(texture->source->kind) : 0);
}

void TexturePuzzler::ReleaseTexture()
{
  sRelease(target_);
}

const sBitmap* TexturePuzzler::ItemPicture(int category, int item, int index) const
{
  // Articles lie in blocks of 30 per category, so category 7, item 4 is article 214. The range
  // check keeps an item from reaching into the neighbouring category's block.
  if (!catalog || item < 0 || item >= kItemsPerBlock)
    return nullptr;
  const ShopItem* article = catalog->GetItem(category * kItemsPerBlock + item);
  return article ? article->pictures[index] : nullptr;
}

bool TexturePuzzler::Paste(const sBitmap* picture, const Region& region, bool modulate)
{
  sBitmap* target = target_ ? target_->source : nullptr;
  if (!picture || !target || target->kind != BK_ARGB8888 || picture->width <= 0 || picture->height <= 0)
    return false;
  // Clipped to the region, the picture and the texture; the region comes
  // from a file, so its sums are taken in 64 bits.
  const int64_t x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
  // A region at x = -5 with width 40 and a picture 64 wide gives x0 = 0 and x1 = 35. The blit then
  // starts at source column 5 and copies 35 columns.
  const int64_t x1 = std::min(int64_t(region.x) + std::min(region.width, picture->width), int64_t(target->width));
  const int64_t y1 = std::min(int64_t(region.y) + std::min(region.height, picture->height), int64_t(target->height));
  if (x1 <= x0 || y1 <= y0)
    return false;
  // The picture is const and may have another format, so a temporary ARGB8888 copy is blitted and
  // released at the end.
  sBitmap* converted = sNEW(sBitmap);
  converted->Create(BK_ARGB8888, picture->width, picture->height, 1);
  converted->ExpandToARGB(picture);
  sBlitRect rect = {};
  rect.sx = int(x0 - region.x);
  rect.sy = int(y0 - region.y);
  rect.dx = int(x0);
  rect.dy = int(y0);
  rect.w = int(x1 - x0);
  rect.h = int(y1 - y0);
  if (modulate)
    target->ModulateRect(converted, rect);
  else
    target->CopyRect(converted, rect);
  target->BuildMipsRect(rect);
  converted->Release();
  return true;
}

void TexturePuzzler::Upload()
{
  // Counts every request, even when there is no device to upload to.
  uploads_++;
  if (target_ && target_->source && sEng && sEng->HasDevice())
    target_->Upload(target_->source);
}

bool TexturePuzzler::ApplyItem(int category, int item, int variant, bool force)
{
  // Categories 7 and 8 paint the same rectangle, so a cached ski item counts only while its own
  // kind was pasted last. After category 7 item 3 and then category 8 item 5, asking for category
  // 7 item 3 paints again.
  if (!force && cachedItem_[category] == item && !(category == 7 && !downhillSkis_) &&
      !(category == 8 && downhillSkis_))
    return false;
  cachedItem_[category] = item;
  cachedVariant_[category] = variant;
  if (category == 7)
    downhillSkis_ = 1;
  if (category == 8)
    downhillSkis_ = 0;
  if (category > 11)
    return false;
  bool painted = Paste(ItemPicture(category, item, 0), regions_[category][0], false);
  // Paste stands first in the expression so that it runs even when the first picture was already
  // painted; the other order would skip it.
  if (category == 0)
    painted = Paste(ItemPicture(category, item, 1), regions_[category][1], false) || painted;
  return painted;
}

bool TexturePuzzler::Repaint(int category, int item)
{
  cachedItem_[category] = item;
  return Paste(ItemPicture(category, item, 0), regions_[category][0], false);
}

bool TexturePuzzler::ApplyProfile(const DriverRecord& driver, int discipline)
{
  sVERIFY(discipline >= 0 && discipline <= 3);
  bool painted = ApplyItem(0, driver.equipment[0].item, driver.equipment[0].variant, false);
  for (const SlotOf& s : kBodySlots)
    if (driver.equipment[s.slot].item != cachedItem_[s.category])
      painted = Repaint(s.category, driver.equipment[s.slot].item) || painted;
  // Disciplines 0 and 1 take the skis of equipment[1], 2 and 3 those of equipment[2]. The flag is
  // set after the test, which needs its old value, and here because Repaint does not touch it.
  if (discipline <= 1) {
    if (!downhillSkis_ || driver.equipment[1].item != cachedItem_[7])
      painted = Repaint(7, driver.equipment[1].item) || painted;
    downhillSkis_ = 1;
  } else {
    if (downhillSkis_ || driver.equipment[2].item != cachedItem_[8])
      painted = Repaint(8, driver.equipment[2].item) || painted;
    downhillSkis_ = 0;
  }
  for (const SlotOf& s : kLastSlots)
    if (driver.equipment[s.slot].item != cachedItem_[s.category])
      painted = Repaint(s.category, driver.equipment[s.slot].item) || painted;
  if (painted)
    Upload();
  return painted;
}

bool TexturePuzzler::SetVenueDesign(int venue, bool force)
{
  // Venues 15 and 16 share designs 0 and 1, so a change from venue 0 to 15 paints nothing unless
  // forced.
  int design = venue == 15 ? 0 : venue == 16 ? 1 : venue;
  if (!force && design == lastDesign_)
    return false;
  lastDesign_ = design;
  const sBitmap* picture = design >= 0 && design < designCount ? designs[design] : nullptr;
  if (!Paste(picture, regions_[kDesignCategory][0], false))
    return false;
  Upload();
  return true;
}

bool TexturePuzzler::SetNumber(int number, int venue)
{
  if (number == lastNumber_)
    return false;
  lastNumber_ = number;
  // The number is multiplied into the pixels already there, so the design is forced back first;
  // without it the previous number would show through.
  SetVenueDesign(venue, true);
  const sBitmap* picture = number >= 0 && number < numberCount ? numbers[number] : nullptr;
  bool painted = Paste(picture, regions_[kNumberCategory][0], true);
  painted = Paste(picture, regions_[kNumberCategory][1], true) || painted;
  if (painted)
    Upload();
  return painted;
}
