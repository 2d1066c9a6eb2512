#pragma once
// The GDI painter the fonts rasterise their glyphs with: the engine's own
// once the window made it, else one of this scope's (the content tool and
// tests build fonts without a window).

#include "base/sys/gdi_painter.hpp"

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
