#pragma once
// TexturePuzzler composes the skier's texture from the pictures of the shop
// articles a driver wears: each equipment category owns one or two
// rectangles (regions) of the texture, and choosing an article pastes its
// picture into its region. It also pastes the venue's design and the start
// number. The target texture keeps its source bitmap, which is painted in
// place and uploaded.
//
// Regions file (data table, header skipped): per record an id (1 to 14), a
// name, then x, y, width and height in texture pixels. Ids 1 and 2 are the
// two regions of category 0, 3 to 8 categories 1 to 6, 9 both ski
// categories 7 and 8, 10 to 12 categories 9 to 11, 13 and 14 the two
// number regions; other ids are passed over. Every paste is clipped to its
// region and to the texture.

#include <cstddef>
#include <cstdint>

class sBitmap;
class sTexture;
class ShopCatalog;
struct DriverRecord;

class TexturePuzzler {
public:
  static constexpr int kCategories = 13;  // 0-11 the articles, 12 the number
  static constexpr int kNumberCategory = 12;
  static constexpr int kDesignCategory = 10;
  static constexpr int kItemsPerBlock = 30;
  static constexpr const char* kRegionsFile = "gamedata/shop/texturkoordinaten_u.txt";

  struct Region {
    int x, y, width, height;
  };

  TexturePuzzler() = default;
  ~TexturePuzzler() { ReleaseTexture(); }
  TexturePuzzler(const TexturePuzzler&) = delete;
  TexturePuzzler& operator=(const TexturePuzzler&) = delete;

  // Reads the regions file from the archives; a missing file or a field of
  // the wrong kind is fatal, naming the file.
  void ReadRegions();
  // The regions from a file's bytes; false with a message naming the file
  // for a field of the wrong kind.
  bool ParseRegions(const void* data, size_t size, const char* name);
  // Forgets the cached choices and takes the texture (a reference) as the
  // target.
  void Update(sTexture* texture);
  // Pastes the article's picture into its category's region (category 0
  // also its second picture into the second region); true when it painted.
  bool ApplyItem(int category, int item, int variant, bool force);
  // Pastes the venue's design; true when it painted.
  bool SetVenueDesign(int venue, bool force);
  // Pastes the design anew and the number into both number regions when
  // the number changed; true when it painted.
  bool SetNumber(int number, int venue);
  // Every category of the driver's equipment for the discipline; one
  // upload when anything was painted, which the result tells.
  bool ApplyProfile(const DriverRecord& driver, int discipline);
  void ReleaseTexture();

  // What the pictures come from: the shop's articles, the venue designs
  // and the start numbers by index (the menu hands them over; none until
  // it does).
  const ShopCatalog* catalog = nullptr;
  sBitmap* const* designs = nullptr;
  int designCount = 0;
  sBitmap* const* numbers = nullptr;
  int numberCount = 0;

  sTexture* Target() const { return target_; }
  const Region& RegionOf(int category, int index) const { return regions_[category][index]; }
  int Uploads() const { return uploads_; }

private:
  // The article's picture `index` (0 to 3); null for an item outside its
  // block or without that picture.
  const sBitmap* ItemPicture(int category, int item, int index) const;
  // Converts the picture to ARGB8888 and copies (or with `modulate`
  // multiplies) it into the region, clipped; rebuilds the region's mips.
  bool Paste(const sBitmap* picture, const Region& region, bool modulate);
  // The category's first picture into its first region, cached.
  bool Repaint(int category, int item);
  void Upload();

  uint8_t downhillSkis_ = 0;  // the downhill skis were pasted last
  sTexture* target_ = nullptr;
  Region regions_[kCategories][2] = {};
  int cachedItem_[kCategories] = {};
  int cachedVariant_[kCategories] = {};
  int lastDesign_ = -1;
  int lastNumber_ = -1;
  int uploads_ = 0;
};
