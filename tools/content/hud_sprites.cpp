#include "tools/content/hud_sprites.hpp"

#include "base/gfx/bitmap.hpp"
#include "tools/content/picture_shapes.hpp"
#include "tools/content/sprite_banks.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// A picture whose every pixel is `shade` of its centre (x, y in 0..1).
sBitmap* Shaded(int width, int height, const std::function<uint32_t(float x, float y)>& shade)
{
  sBitmap* picture = NewPicture(width, height);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      pixels[y * width + x] = shade((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
  return picture;
}

uint32_t Alpha(float cover, uint32_t colour = kWhite)
{
  uint32_t alpha = uint32_t(std::lround(std::clamp(cover, 0.0f, 1.0f) * float(colour >> 24)));
  return alpha << 24 | (colour & 0xFFFFFF);
}

// A white polygon on a 32-unit square, with smooth edges.
sBitmap* Polygon(std::vector<ShapePoint> corners)
{
  return Shaded(32, 32, [corners](float x, float y) {
    return Alpha(Cover(PolygonDistance({x * 32, y * 32}, corners.data(), int(corners.size()))));
  });
}

// A rounded rectangle over the whole picture (corner radius in pixels).
sBitmap* RoundedBox(int size, float radius)
{
  return Shaded(size, size, [size, radius](float x, float y) {
    float s = float(size), px = x * s, py = y * s;
    float dx = std::max({radius - px, px - (s - radius), 0.0f});
    float dy = std::max({radius - py, py - (s - radius), 0.0f});
    return Alpha(Cover(ShapeLength(dx, dy) - radius + 0.5f));
  });
}

// The tab: rounded at its left and right ends, the middle third flat.
sBitmap* Tab()
{
  return Shaded(64, 16, [](float x, float y) {
    float px = x * 64, py = y * 16;
    float end = px < 16 ? 16 - px : px > 48 ? px - 48 : 0.0f;
    float dy = std::max(0.0f, 8 - py);
    return Alpha(Cover(ShapeLength(end, dy) - 16 + 0.5f));
  });
}

sBitmap* Disc(float radius, uint32_t colour)
{
  return Shaded(32, 32, [radius, colour](float x, float y) {
    return Alpha(Cover(ShapeLength(x * 32 - 16, y * 32 - 16) - radius), colour);
  });
}

// The replay mark: a red disc with a white play symbol.
sBitmap* ReplayMark()
{
  const ShapePoint play[3] = {{12, 9}, {24, 16}, {12, 23}};
  return Shaded(32, 32, [play](float x, float y) {
    float disc = Cover(ShapeLength(x * 32 - 16, y * 32 - 16) - 14);
    float symbol = Cover(PolygonDistance({x * 32, y * 32}, play, 3));
    return Alpha(disc, MixColour(0xFFD02020, kWhite, symbol));
  });
}

// The gauge: a ring, fuller towards its foot.
sBitmap* Gauge()
{
  return Shaded(64, 64, [](float x, float y) {
    float d = ShapeLength(x * 64 - 32, y * 64 - 32);
    return Alpha(Cover(std::abs(d - 24) - 5));
  });
}

// The full-screen vignette: clear in the middle, dark towards the edges.
sBitmap* Vignette()
{
  return Shaded(64, 64, [](float x, float y) {
    float d = ShapeLength(x - 0.5f, y - 0.5f) * 2;
    return Alpha(std::clamp((d - 0.7f) * 1.5f, 0.0f, 0.6f));
  });
}

// A soft round glow.
sBitmap* Glow()
{
  return Shaded(32, 32, [](float x, float y) {
    float d = ShapeLength(x - 0.5f, y - 0.5f) * 2;
    return Alpha(std::clamp(1 - d, 0.0f, 1.0f) * 0.8f);
  });
}

// The record marker: a five-pointed star, gold.
sBitmap* Star()
{
  std::vector<ShapePoint> corners;
  for (int i = 0; i < 10; i++) {
    float angle = float(M_PI) * (float(i) / 5.0f - 0.5f), r = i % 2 ? 5.0f : 13.0f;
    corners.push_back({16 + r * std::cos(angle), 16 + r * std::sin(angle)});
  }
  return Shaded(32, 32, [corners](float x, float y) {
    return Alpha(Cover(PolygonDistance({x * 32, y * 32}, corners.data(), 10)), 0xFFFFD040);
  });
}

// A nation's flag: three bands of its colours, across or down by nation.
sBitmap* Flag(int nation)
{
  static const uint32_t kPalette[8] = {0xFFD02828, 0xFFF4F4F4, 0xFF2050B0, 0xFF20A040,
                                       0xFFF0C020, 0xFF181818, 0xFFE07020, 0xFF60B0E0};
  uint32_t bands[3] = {kPalette[nation % 8], kPalette[(nation * 3 + 1) % 8], kPalette[(nation * 5 + 2) % 8]};
  if (bands[1] == bands[0])
    bands[1] = kPalette[(nation + 1) % 8];
  bool across = nation % 2 == 0;
  return Shaded(48, 32, [bands, across](float x, float y) {
    float t = across ? y : x;
    uint32_t colour = bands[std::min(2, int(t * 3))];
    // A thin dark frame.
    bool frame = x < 1.0f / 48 || x > 47.0f / 48 || y < 1.0f / 32 || y > 31.0f / 32;
    return frame ? 0xFF202020 : colour;
  });
}

}  // namespace

std::vector<sBitmap*> HudSpritePictures()
{
  std::vector<sBitmap*> pictures;
  pictures.push_back(SolidTile(8, 8, kWhite));                                          // 0
  pictures.push_back(ReplayMark());                                                     // 1
  pictures.push_back(Polygon({{9, 8}, {17, 16}, {9, 24}, {13, 24}, {21, 16}, {13, 8}}));  // 2 next
  pictures.push_back(Polygon({{20, 8}, {10, 16}, {20, 24}}));                           // 3 back
  pictures.push_back(Polygon({{12, 8}, {22, 16}, {12, 24}}));                           // 4 forward
  pictures.push_back(SolidTile(8, 8, kWhite));                                          // 5
  pictures.push_back(Disc(15, 0xE0303030));                                             // 6 ground
  pictures.push_back(Glow());                                                           // 7 glow
  pictures.push_back(Polygon({{26, 4}, {6, 16}, {26, 28}}));                            // 8 arrow left
  pictures.push_back(Polygon({{6, 4}, {26, 16}, {6, 28}}));                             // 9 arrow right
  pictures.push_back(Vignette());                                                       // 10
  pictures.push_back(Gauge());                                                          // 11
  pictures.push_back(RoundedBox(8, 2));                                                 // 12 segment
  pictures.push_back(Star());                                                           // 13 record
  pictures.push_back(RoundedBox(64, 12));                                               // 14 panel
  pictures.push_back(Tab());                                                            // 15 tab
  pictures.push_back(Polygon({{4, 4}, {28, 16}, {4, 28}}));                             // 16 marker
  pictures.push_back(Polygon({{28, 4}, {12, 16}, {28, 28}}));                           // 17 split mark
  for (int nation = 0; nation < kHudNations; nation++)                                  // 18 .. 35
    pictures.push_back(Flag(nation));
  pictures.push_back(SolidTile(8, 8, kWhite));  // 36
  return pictures;
}
