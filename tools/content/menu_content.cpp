#include "tools/content/menu_content.hpp"

#include "base/gfx/bitmap.hpp"
#include "tools/content/menu_pictures.hpp"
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

// A lit ball: the mountain's shading looked up by its normals, bright
// from the upper left, blue in the shadow.
sBitmap* LitBall(int)
{
  constexpr int kSide = 128;
  sBitmap* ball = NewPicture(kSide, kSide);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      float nx = (float(x) + 0.5f) / kSide * 2 - 1, ny = 1 - (float(y) + 0.5f) / kSide * 2;
      float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
      float light = std::clamp(-0.5f * nx + 0.6f * ny + 0.62f * nz, 0.0f, 1.0f);
      Row(ball, y)[x] = MixColour(0xFF3A5478, 0xFFF6F8FF, light);
    }
  return ball;
}

// Snow: white with faint blue streaks.
sBitmap* Snow(int)
{
  constexpr int kSide = 64;
  sBitmap* snow = NewPicture(kSide, kSide);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      float streak = 0.5f + 0.5f * std::sin(float(x) * 0.4f + float(y) * 0.9f);
      Row(snow, y)[x] = MixColour(0xFFFFFFFF, 0xFFCADCF0, streak * 0.5f);
    }
  return snow;
}

sBitmap* Numbered(int sprite)
{
  return LabelledTile("menu " + std::to_string(sprite));
}

// The painter of each range of sprites; sprites of no row are numbered
// tiles. A sprite in several rows takes the last.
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
    {459, 459, LitBall},  // the mountain's shading
    {460, 460, Snow},     // and its snow
    // The pictures of the single race and quick start pages; later rows
    // take a sprite from earlier ones.
    {14, 17, ArrowPicture},     // the arrow buttons and their highlights
    {102, 105, ArrowPicture},
    {463, 466, ArrowPicture},
    {482, 482, ButtonBackdrop},
    {109, 109, StarPicture},
    {110, 127, VenuePicture},
    {131, 418, FlagPicture},    // 16 steps of each nation's flag
    {452, 454, GroupPicture},
    {455, 458, DisciplinePicture},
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

std::vector<uint8_t> MakeMenuHeightmap()
{
  constexpr int kSide = 256;
  struct Peak {
    float x, y, height, width;
  };
  // Places and widths in samples, heights of 0..1.
  constexpr Peak kPeaks[] = {{128, 150, 0.7f, 58}, {64, 178, 0.4f, 50}, {194, 168, 0.45f, 46}, {128, 215, 0.22f, 90}};
  std::vector<uint8_t> bytes(size_t(kSide) * kSide * 2);
  for (int y = 0; y < kSide; y++)
    for (int x = 0; x < kSide; x++) {
      float h = 0;
      for (const Peak& p : kPeaks) {
        float dx = (float(x) - p.x) / p.width, dy = (float(y) - p.y) / p.width;
        h = std::max(h, p.height * std::exp(-(dx * dx + dy * dy)));
      }
      // Gullies down the slopes.
      h *= 0.97f + 0.03f * std::sin(float(x) * 0.2f + std::sin(float(y) * 0.07f) * 3);
      auto sample = uint16_t(std::clamp(h, 0.0f, 1.0f) * 65535.0f);
      size_t at = (size_t(y) * kSide + size_t(x)) * 2;
      bytes[at] = uint8_t(sample);
      bytes[at + 1] = uint8_t(sample >> 8);
    }
  return bytes;
}

std::vector<NamedBank> MenuFiles()
{
  std::vector<NamedBank> files;
  files.push_back({"gfx/menu/menu.raw", MakeMenuHeightmap()});
  return files;
}
