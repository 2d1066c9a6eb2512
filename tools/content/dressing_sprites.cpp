#include "tools/content/dressing_sprites.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/bitmap.hpp"
#include "tools/content/sprite_banks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kSide = 64;

uint32_t Argb(float alpha, uint32_t rgb)
{
  return uint32_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)) << 24 | (rgb & 0xFFFFFF);
}

// A kSide square whose pixel at (x, y), both 0..1 at the pixel centres,
// is paint(x, y).
template <class Paint>
sBitmap* Picture(Paint paint)
{
  sBitmap* picture = NewPicture(kSide, kSide);
  for (int y = 0; y < kSide; y++) {
    auto* row = reinterpret_cast<uint32_t*>(picture->pixels + size_t(y) * size_t(picture->lineBytes));
    for (int x = 0; x < kSide; x++)
      row[x] = paint((float(x) + 0.5f) / kSide, (float(y) + 0.5f) / kSide);
  }
  return picture;
}

// 0..1 from an integer cell, the same every run.
float Hash(int a, int b)
{
  uint32_t h = uint32_t(a) * 73856093u ^ uint32_t(b) * 19349663u;
  h = (h ^ (h >> 13)) * 0x5BD1E995u;
  return float((h ^ (h >> 15)) & 0xFFFF) / 65535.0f;
}

// A strip beside the course: across x from the strip's outer edge (0) to
// the course (1), along y (repeating). A sprayed dye line of dashes of
// uneven length runs at `line` across it; the rest is clear. The strips
// are drawn with the alpha test, so the dashes have crisp edges.
sBitmap* SideStrip(uint32_t dye, float line, bool mirrored)
{
  return Picture([=](float x, float y) {
    float across = mirrored ? 1.0f - x : x;
    int dash = int(y * 8.0f);
    bool gap = Hash(dash, 7) < 0.2f;
    float width = 0.025f + 0.015f * Hash(dash, 3);
    bool on = !gap && std::fabs(across - line) < width;
    return on ? Argb(1.0f, dye) : Argb(0.0f, dye);
  });
}

// The middle of the course: the two worn edges of the racing line, thin
// broken grooves along it.
sBitmap* MiddleStrip(uint32_t groove)
{
  return Picture([=](float x, float y) {
    int dash = int(y * 6.0f);
    bool left = std::fabs(x - 0.3f) < 0.015f && Hash(dash, 1) > 0.3f;
    bool right = std::fabs(x - 0.7f) < 0.015f && Hash(dash, 2) > 0.3f;
    return Argb(left || right ? 1.0f : 0.0f, groove);
  });
}

// Groomed snow of the course for the lightmaps: a light veil with the
// ridges of the groomer across the course (along x the course's width,
// y along it), `ridges` to the picture.
sBitmap* CourseSnow(int ridges, float strength)
{
  return Picture([=](float, float y) {
    float ridge = 0.5f + 0.5f * std::cos(y * float(ridges) * 6.2831853f);
    return Argb(0.25f + strength * ridge, 0xFFFFFF);
  });
}

// The fence traces and the ground shadows in one picture, x along the
// fence. Rows 0 to 1/4: the tall fence's trace, 1/4 to 3/8 the low one's,
// each dark at the fence (its larger v) with posts every eighth and fading
// outward; 1/2 to 1: a soft shadow, across x and along y.
sBitmap* FenceAndShadow()
{
  constexpr uint32_t kShade = 0x283040;
  return Picture([=](float x, float y) {
    bool post = std::fmod(x * 8.0f, 1.0f) < 0.12f;
    if (y < 0.375f) {
      float bottom = y < 0.25f ? 0.25f : 0.375f, top = y < 0.25f ? 0.0f : 0.25f;
      float t = (y - top) / (bottom - top);  // 0 outward, 1 at the fence
      float net = t > 0.85f ? 0.95f : 0.6f * t;
      return Argb(post ? std::max(net, 0.8f * t) + 0.1f : net, kShade);
    }
    if (y < 0.5f)
      return Argb(0.0f, kShade);
    float dx = x * 2.0f - 1.0f, dy = (y - 0.5f) * 4.0f - 1.0f;
    float d = std::sqrt(dx * dx + dy * dy);
    float a = std::clamp(1.0f - d, 0.0f, 1.0f);
    return Argb(0.7f * a * a * (3.0f - 2.0f * a), kShade);
  });
}

// The course border's strips: four bands a quarter of the height each
// (red, blue, yellow, white), every one a solid rope at its top and its
// foot with a see-through net of two lines between.
sBitmap* BorderPicture()
{
  const uint32_t kBands[4] = {0xE04020, 0x2060D0, 0xF0C020, 0xF0F0F0};
  sBitmap* picture = NewPicture(64, 64);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  for (int y = 0; y < 64; y++) {
    int row = y % 16;
    uint32_t alpha = row < 2 || row >= 14 ? 0xFF : row == 6 || row == 10 ? 0xC0 : 0x50;
    for (int x = 0; x < 64; x++)
      pixels[y * 64 + x] = alpha << 24 | kBands[y / 16];
  }
  return picture;
}

}  // namespace

std::vector<sBitmap*> DressingPictures()
{
  constexpr uint32_t kBlueDye = 0x1E48C8, kRedDye = 0xC82828, kGroove = 0xC4D0E0;
  std::vector<sBitmap*> pictures;
  pictures.push_back(BorderPicture());
  AddLabelledTiles(pictures, "zorva", 2);
  pictures.push_back(SideStrip(kRedDye, 0.7f, false));
  pictures.push_back(CourseSnow(4, 0.12f));
  pictures.push_back(FenceAndShadow());
  AddLabelledTiles(pictures, "zorva", 7);
  pictures.push_back(CourseSnow(6, 0.10f));
  pictures.push_back(CourseSnow(3, 0.15f));
  pictures.push_back(CourseSnow(5, 0.08f));
  pictures.push_back(SoftDisc(kSide, 0x90303848, 0.2f));
  pictures.push_back(SoftDisc(kSide, 0x60C8D4E4, 0.4f));
  pictures.push_back(SoftDisc(kSide, 0x80FFFFFF, 0.3f));
  pictures.push_back(SideStrip(kBlueDye, 0.7f, false));
  pictures.push_back(MiddleStrip(kGroove));
  pictures.push_back(SideStrip(kBlueDye, 0.7f, true));
  pictures.push_back(MiddleStrip(kGroove));
  pictures.push_back(SideStrip(kRedDye, 0.7f, true));
  sVERIFY(int(pictures.size()) == kDressingSprites);
  return pictures;
}
