#include "tools/content/menu_pictures.hpp"

#include "base/gfx/bitmap.hpp"
#include "main/menu/driver_cards.hpp"
#include "tools/content/picture_shapes.hpp"
#include "tools/content/sprite_banks.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kFlagSteps = 16, kNations = 18;

// A picture whose every pixel comes from colour(x, y), with x and y at the
// pixel's middle.
template <class Colour>
sBitmap* Painted(int width, int height, Colour colour)
{
  sBitmap* picture = NewPicture(width, height);
  for (int y = 0; y < height; y++) {
    auto* row = reinterpret_cast<uint32_t*>(picture->pixels + size_t(y) * size_t(picture->lineBytes));
    for (int x = 0; x < width; x++)
      row[x] = colour(float(x) + 0.5f, float(y) + 0.5f);
  }
  return picture;
}

// The colour with its alpha scaled by a cover of 0 to 1.
uint32_t Covered(uint32_t colour, float cover)
{
  auto alpha = uint32_t(std::lround(float(colour >> 24) * std::clamp(cover, 0.0f, 1.0f)));
  return alpha << 24 | (colour & 0xFFFFFF);
}

// `over` laid over `under` as far as it covers.
uint32_t Over(uint32_t under, uint32_t over, float cover)
{
  return MixColour(under, over, std::clamp(cover, 0.0f, 1.0f));
}

// ---- venues

// A ridge line across the picture: its height (0 top, 1 bottom) at x.
float Ridge(int venue, int layer, float x)
{
  float seed = float(venue * 7 + layer * 13);
  float h = 0.36f + 0.05f * float(venue % 4) + 0.18f * float(layer);
  h -= 0.16f * std::sin(x * (2.1f + 0.37f * float(venue % 5)) + seed);
  h -= 0.08f * std::sin(x * (5.3f + 0.21f * float(venue % 3)) + seed * 1.7f);
  h -= 0.03f * std::sin(x * 13.0f + seed * 0.3f);
  return h;
}

}  // namespace

sBitmap* VenuePicture(int sprite)
{
  constexpr int kSide = 64;
  int venue = sprite - 110;
  // A sky of its own for each of the 18 venues: six hues above, three
  // below.
  uint32_t skyTop = MixColour(0xFF2E5FA8, 0xFF8A4E9C, float(venue % 6) / 5.0f);
  uint32_t skyLow = MixColour(0xFFBFDDF5, 0xFFF6D2A8, float(venue / 6 % 3) / 2.0f);
  uint32_t rock[2] = {MixColour(0xFF5C6478, 0xFF6E5A4E, float(venue % 3) / 2.0f), 0xFF3B4252};
  return Painted(kSide, kSide, [&](float px, float py) {
    float x = px / kSide * 2 * kPi, y = py / kSide;
    uint32_t colour = MixColour(skyTop, skyLow, y);
    for (int layer = 0; layer < 2; layer++) {
      float top = Ridge(venue, layer, x);
      if (y < top)
        continue;
      // Snow above the snow line of the layer, rock below.
      float snowLine = top + 0.08f + 0.04f * float(layer);
      colour = y < snowLine ? MixColour(0xFFFFFFFF, 0xFFDDE7F2, float(layer)) : rock[layer];
    }
    return colour;
  });
}

sBitmap* DisciplinePicture(int sprite)
{
  constexpr int kSide = 64;
  int discipline = std::clamp(sprite - 455, 0, 3);
  // Downhill, super-G, giant slalom, slalom: more gates, closer together.
  constexpr int kGates[] = {2, 3, 4, 6};
  constexpr uint32_t kFrames[] = {0xFFC0392B, 0xFFD68910, 0xFF2874A6, 0xFF1E8449};
  int gates = kGates[discipline];
  return Painted(kSide, kSide, [&](float x, float y) {
    uint32_t colour = 0xFFF4F8FC;
    // The slope from the upper left to the lower right, shaded below.
    float slope = (x + y) / (2.0f * kSide);
    colour = MixColour(colour, 0xFFC9D9EC, slope * 0.6f);
    for (int g = 0; g < gates; g++) {
      float t = (float(g) + 0.5f) / float(gates);
      ShapePoint foot = {8 + t * 48, 12 + t * 44};
      // Each gate a pole with a flag, red and blue in turn.
      uint32_t flag = g % 2 ? 0xFF2255CC : 0xFFD02020;
      float pole = SegmentDistance({x, y}, foot, {foot.x, foot.y - 12}) - 0.8f;
      ShapePoint cloth[] = {{foot.x, foot.y - 12}, {foot.x + 7, foot.y - 9}, {foot.x, foot.y - 6}};
      colour = Over(colour, 0xFF202020, Cover(pole));
      colour = Over(colour, flag, Cover(PolygonDistance({x, y}, cloth, 3)));
    }
    float edge = std::min({x, y, kSide - x, kSide - y});
    return edge < 3 ? kFrames[discipline] : colour;
  });
}

sBitmap* GroupPicture(int sprite)
{
  constexpr int kSide = 64;
  int group = std::clamp(sprite - 452, 0, 2);
  constexpr uint32_t kMetals[] = {0xFFB06A32, 0xFFB8C0C8, 0xFFE2B534};
  return Painted(kSide, kSide, [&](float x, float y) {
    float r = ShapeLength(x - 32, y - 32);
    float light = std::clamp(1.0f - (x + y) / (2.0f * kSide), 0.0f, 1.0f);
    uint32_t colour = MixColour(kMetals[group], 0xFFFFFFFF, light * 0.4f);
    colour = Over(colour, 0xFF40342A, Cover(std::fabs(r - 27) - 1.5f));
    // Chevrons, one per group step, stacked from the bottom.
    for (int c = 0; c <= group; c++) {
      float base = 44 - 10.0f * float(c) + 5.0f * float(group) * 0.5f;
      float d = std::min(SegmentDistance({x, y}, {18, base - 8}, {32, base}),
                         SegmentDistance({x, y}, {32, base}, {46, base - 8})) - 2.5f;
      colour = Over(colour, 0xFFFFFFFF, Cover(d));
    }
    return Covered(colour, Cover(r - 29));
  });
}

sBitmap* StarPicture(int)
{
  constexpr int kSide = 32;
  ShapePoint corners[10];
  for (int k = 0; k < 10; k++) {
    float angle = -kPi / 2 + float(k) * kPi / 5;
    float radius = k % 2 ? 6.0f : 14.5f;
    corners[k] = {16 + radius * std::cos(angle), 17 + radius * std::sin(angle)};
  }
  return Painted(kSide, kSide, [&](float x, float y) {
    float d = PolygonDistance({x, y}, corners, 10);
    uint32_t colour = Over(0xFFB07A10, 0xFFFFD84A, Cover(d + 1.5f));
    return Covered(colour, Cover(d));
  });
}

sBitmap* FlagPicture(int sprite)
{
  // Designs of our own: the kind (0 three upright bands, 1 three lying
  // bands, 2 a cross off the middle, 3 a disc, 4 a diagonal band) and
  // three colours of a palette of unusual hues, in unusual pairings.
  constexpr uint32_t kPalette[] = {0xFF1A8C8C, 0xFFE67E22, 0xFF6C3483, 0xFF9ACD32, 0xFF1B2A49,
                                   0xFFF5E6C8, 0xFFD98BA0, 0xFF5D6D7E, 0xFFD4AC0D};
  constexpr int kColours = int(std::size(kPalette)), kKinds = 5;
  int nation = 0, step = 0;
  for (int n = 0; n < kNations; n++)
    for (int s = 0; s < kFlagSteps; s++)
      if (NationFlagSprite(n, s) == sprite) {
        nation = n;
        step = s;
      }
  const int kind = nation % kKinds;
  const uint32_t colours[3] = {kPalette[nation % kColours], kPalette[(nation + 4) % kColours],
                               kPalette[(nation + 7) % kColours]};
  constexpr int kWidth = 64, kHeight = 32;
  float phase = float(step) / kFlagSteps * 2 * kPi;
  return Painted(kWidth, kHeight, [&](float px, float py) {
    // The cloth waves more towards its free end.
    float u = px / kWidth;
    float wave = std::sin(u * 3 * kPi - phase);
    float y = (py - 2.0f * u * wave) / kHeight;
    if (y < 0 || y >= 1)
      return 0u;
    float x = u;
    int band = 0;
    switch (kind) {
    case 0: band = std::min(int(x * 3), 2); break;
    case 1: band = std::min(int(y * 3), 2); break;
    case 2: band = std::fabs(x - 0.36f) < 0.09f || std::fabs(y - 0.5f) < 0.17f ? 1 : 0; break;
    case 3: band = ShapeLength((x - 0.5f) * 2, y - 0.5f) < 0.3f ? 1 : 0; break;
    default: band = std::fabs(x - y) < 0.22f ? 1 : x > y ? 2 : 0; break;
    }
    float shade = 0.82f + 0.18f * wave;
    return MixColour(0xFF000000, colours[band], shade);
  });
}

sBitmap* ArrowPicture(int sprite)
{
  constexpr int kSide = 32;
  // An arrow to the right turned by quarters (clockwise): the buttons'
  // pictures, their highlighted forms and the key and pad glyphs.
  struct Arrow {
    int sprite, turns;
    bool lit;
  };
  constexpr Arrow kArrows[] = {{14, 0, false},  {15, 0, true},   {16, 2, false},  {17, 2, true},
                               {102, 1, false}, {103, 1, true},  {104, 3, false}, {105, 3, true},
                               {463, 3, false}, {464, 1, false}, {465, 2, false}, {466, 0, false}};
  Arrow arrow = kArrows[0];
  for (const Arrow& a : kArrows)
    if (a.sprite == sprite)
      arrow = a;
  int turns = arrow.turns;
  uint32_t colour = arrow.lit ? 0xFFFFE070 : 0xFFFFFFFF;
  ShapePoint corners[3] = {{11, 7}, {24, 16}, {11, 25}};
  for (ShapePoint& c : corners)
    for (int t = 0; t < turns; t++)
      c = {kSide - c.y, c.x};
  return Painted(kSide, kSide, [&](float x, float y) {
    float d = PolygonDistance({x, y}, corners, 3);
    return Covered(Over(0xFF202020, colour, Cover(d + 1.2f)), Cover(d));
  });
}

sBitmap* ButtonBackdrop(int)
{
  constexpr int kSide = 64;
  return Painted(kSide, kSide, [&](float x, float y) {
    // Clear inside the rim, so that the button's own picture shows.
    float r = ShapeLength(x - 32, y - 32);
    uint32_t colour = Over(0xFF24405E, 0xFFE8F0FA, Cover(std::fabs(r - 27.5f) - 1.5f));
    return Covered(colour, Cover(std::fabs(r - 27.5f) - 3.0f));
  });
}
