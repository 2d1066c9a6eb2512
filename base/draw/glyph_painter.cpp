/*
 * Picks the painter for glyph drawing and tests a cell for ink; a scope starts and stops only its
 * own painter, never the shared one.
 */
#include "base/draw/glyph_painter.hpp"

#include "base/gfx/bitmap.hpp"

#include <algorithm>
#include <cstdint>

sGlyphPainterScope::sGlyphPainterScope() : painter_(sGdi ? sGdi : &own_)
{
  if (painter_ == &own_)
    own_.Init();
}

sGlyphPainterScope::~sGlyphPainterScope()
{
  if (painter_ == &own_)
    own_.Exit();
}

bool sInklessRect(const sBitmap& picture, int x, int y, int width, int height)
{
  if (picture.kind != BK_ARGB8888 || !picture.pixels)
    return false;
  // A rectangle wholly outside the picture leaves the loops empty and counts as inkless.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, picture.width), y1 = std::min(y + height, picture.height);
  for (int row = y0; row < y1; row++) {
    const auto* line = reinterpret_cast<const uint32_t*>(picture.pixels + size_t(row) * size_t(picture.lineBytes));
    for (int column = x0; column < x1; column++)
      if (line[column] >> 24)
        return false;
  }
  return true;
}
