#pragma once
// The GDI painter the fonts rasterise their glyphs with: the engine's own
// once the window made it, else one of this scope's (the content tool and
// tests build fonts without a window).

#include "base/sys/gdi_painter.hpp"

class sBitmap;

class sGlyphPainterScope {
public:
  sGlyphPainterScope();
  ~sGlyphPainterScope();
  sGlyphPainterScope(const sGlyphPainterScope&) = delete;
  sGlyphPainterScope& operator=(const sGlyphPainterScope&) = delete;

  sGdiPainter& operator*() { return *painter_; }
  sGdiPainter* operator->() { return painter_; }

private:
  sGdiPainter own_;
  sGdiPainter* painter_;
};

// Whether every pixel of the rectangle (cut to the picture) of an ARGB8888
// picture has alpha 0: a glyph without ink, such as the space, that the
// fonts need not draw. Other kinds are never inkless.
bool sInklessRect(const sBitmap& picture, int x, int y, int width, int height);
