#include "tools/content/menu_content.hpp"

#include "base/gfx/bitmap.hpp"
#include "tools/content/picture_shapes.hpp"
#include "tools/content/sprite_banks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

uint32_t* Row(sBitmap* bitmap, int y)
{
  return reinterpret_cast<uint32_t*>(bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes));
}

// Plain white: tinted by the colour it is drawn in (fades, panels, bars).
sBitmap* White(int)
{
  return SolidTile(16, 16, 0xFFFFFFFF);
}

// A bar with soft upper and lower edges.
sBitmap* Bar(int)
{
  sBitmap* bar = NewPicture(64, 32);
  for (int y = 0; y < 32; y++) {
    float edge = std::min(float(y) + 0.5f, 31.5f - float(y)) / 6.0f;
    uint32_t alpha = uint32_t(std::lround(std::clamp(edge, 0.0f, 1.0f) * 255.0f));
    for (int x = 0; x < 64; x++)
      Row(bar, y)[x] = alpha << 24 | 0xFFFFFF;
  }
  return bar;
}

// A white disc: the round button backdrops and highlights.
sBitmap* Disc(int)
{
  return SoftDisc(64, 0xFFFFFFFF, 0.85f);
}

// The backdrops: a sky from pale blue to white.
sBitmap* Sky(int)
{
  sBitmap* sky = NewPicture(128, 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++)
      Row(sky, y)[x] = MixColour(0xFF9CC8EC, 0xFFF4F8FC, float(y) / 127.0f);
  return sky;
}

sBitmap* Numbered(int sprite)
{
  return LabelledTile("menu " + std::to_string(sprite));
}

// The painter of each range of sprites; sprites of no row are numbered
// tiles.
struct SpriteRange {
  int first, last;
  sBitmap* (*paint)(int sprite);
};
constexpr SpriteRange kSpriteRanges[] = {
    {0, 3, White},      // plain quads and the frame's mask
    {7, 7, Disc},       // highlights of the button kinds
    {9, 9, Disc},
    {17, 17, Disc},
    {87, 87, White},    // the fade and the message box
    {89, 89, Disc},
    {91, 91, Disc},
    {97, 97, Disc},
    {99, 99, Disc},
    {105, 105, Disc},
    {107, 107, Disc},
    {448, 451, Bar},    // value bars
    {475, 475, Sky},    // the backdrops
    {477, 477, Sky},
    {476, 476, White},  // panel body and frame
    {480, 480, White},
    {478, 479, Bar},    // the main-button bars
    {481, 484, Disc},   // button backdrops and turning highlights
};

}  // namespace

std::vector<sBitmap*> MakeMenuSpritePictures()
{
  std::vector<sBitmap*> pictures;
  for (int sprite = 0; sprite < kMenuSprites; sprite++) {
    const SpriteRange* range = nullptr;
    for (const SpriteRange& row : kSpriteRanges)
      if (row.first <= sprite && sprite <= row.last)
        range = &row;
    pictures.push_back(range ? range->paint(sprite) : Numbered(sprite));
  }
  return pictures;
}
