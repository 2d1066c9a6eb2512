/*
 * Draws eight controller buttons into one bitmap and encodes it as a PIC file. A first pass
 * computes body, rim, symbol and alpha of each pixel from signed distances, negative inside a
 * shape. A second pass has GDI draw the shoulder labels into a scratch bitmap and blends them over
 * the finished bodies, so it must come after the first.
 */
#include "tools/content/button_picture.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/sys/gdi_painter.hpp"
#include "tools/content/content_fonts.hpp"
#include "tools/content/picture_shapes.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The symbol's distance from a point of a button centred on 0, 0.
float SymbolDistance(int button, ShapePoint p)
{
  // line is half the stroke width: the circle covers radii 28 to 40.
  const float r = 34.0f, line = 6.0f;
  switch (button) {
  case 0:  // cross
    return std::min(SegmentDistance(p, {-r, -r}, {r, r}), SegmentDistance(p, {-r, r}, {r, -r})) - line;
  case 1:  // circle
    return std::abs(ShapeLength(p.x, p.y) - r) - line;
  case 2: {  // square
    const ShapePoint square[4] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
    return OutlineDistance(p, square, 4) - line;
  }
  default: {  // triangle
    const ShapePoint triangle[3] = {{0, -r - 4}, {r + 4, r - 4}, {-r - 4, r - 4}};
    return OutlineDistance(p, triangle, 3) - line;
  }
  }
}

// Indexed by the button number, in the order of SymbolDistance's cases.
constexpr uint32_t kSymbolColours[4] = {0xFF6A8FE8, 0xFFE8605A, 0xFFE88FD8, 0xFF50D0B0};
const char* const kShoulderLabels[4] = {"L1", "R1", "L2", "R2"};

}  // namespace

sBitmap* MakeButtonPicture()
{
  sBitmap* picture = sNEW(sBitmap);
  picture->Create(BK_ARGB8888, 2 * kButtonSide, 4 * kButtonSide, 1);
  picture->Fill(0);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  for (int n = 0; n < 8; n++) {
    // Buttons run down the first column, then the second: n = 6 starts at left 150, top 300.
    int left = (n / 4) * kButtonSide, top = (n % 4) * kButtonSide;
    for (int y = 0; y < kButtonSide; y++)
      for (int x = 0; x < kButtonSide; x++) {
        // Samples pixel centres, from -74.5 to 74.5; the 75 is half of kButtonSide and must change
        // with it.
        ShapePoint p{float(x) + 0.5f - 75.0f, float(y) + 0.5f - 75.0f};
        // Round face buttons; the shoulder buttons are wide pills.
        float body = n < 4 ? ShapeLength(p.x, p.y) - 70.0f
                           : SegmentDistance(p, {-40, 0}, {40, 0}) - 34.0f;
        // Lighter towards the top: grey runs from 88 at p.y = -60 and above to 52 at 60 and below.
        float shade = std::clamp(0.5f - p.y / 200.0f, 0.2f, 0.8f);
        uint32_t grey = uint32_t(40 + 60 * shade);
        uint32_t colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
        // The rim lies 1 to 5 pixels inside the edge, so the body's alpha does not cut it.
        colour = MixColour(colour, 0xFFD0D0D0, Cover(std::abs(body + 3.0f) - 2.0f));
        if (n < 4)
          colour = MixColour(colour, kSymbolColours[n], Cover(SymbolDistance(n, p)));
        uint32_t alpha = uint32_t(std::lround(255.0f * Cover(body)));
        pixels[(top + y) * picture->width + left + x] = alpha << 24 | (colour & 0xFFFFFF);
      }
  }
  // The shoulder buttons' labels.
  PinContentFonts();
  sGdiPainter painter;
  painter.Init();
  sGdiFont font;
  sCopyString(font.face, "DejaVu Sans", sizeof font.face);
  font.height = 56;
  font.flags = sGdiFont::kBold;
  painter.CreateFont(&font);
  sBitmap* label = sNEW(sBitmap);
  label->Create(BK_ARGB8888, kButtonSide, kButtonSide, 1);
  for (int n = 4; n < 8; n++) {
    // White text on black makes any colour channel the text's coverage; refilling removes the
    // previous label.
    label->Fill(0xFF000000);
    painter.BeginBitmap(label);
    painter.SetFont(0xFFFFFFFF, &font);
    painter.DrawTextAligned(sIRect{0, 0, kButtonSide, kButtonSide}, 0, kShoulderLabels[n - 4]);
    painter.EndBitmap();
    int left = (n / 4) * kButtonSide, top = (n % 4) * kButtonSide;
    const auto* cover = reinterpret_cast<const uint32_t*>(label->pixels);
    for (int y = 0; y < kButtonSide; y++)
      for (int x = 0; x < kButtonSide; x++) {
        uint32_t& out = pixels[(top + y) * picture->width + left + x];
        // Keeps the body's alpha, so a label cannot change the button's outline.
        out = (out & 0xFF000000u) | (MixColour(out, 0xFFFFFFFF, float(cover[y * kButtonSide + x] & 0xFF) / 255.0f) & 0xFFFFFF);
      }
  }
  label->Release();
  painter.ReleaseFont(&font);
  painter.Exit();
  return picture;
}

std::vector<uint8_t> MakeButtonPictureFile()
{
  // The caller owns the picture, so it is released here once encoded.
  sBitmap* picture = MakeButtonPicture();
  std::vector<uint8_t> bytes;
  sEncodePIC(picture, bytes);
  picture->Release();
  return bytes;
}
