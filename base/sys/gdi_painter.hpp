#pragma once
// The 2D painter that rasterises glyphs into engine bitmaps.

class sGdiPainter {
public:
  // At window creation: the default font and empty caches.
  void Init();
  // At window destruction: releases fonts and brushes; reports fonts that
  // were never released ("%d forgotten Fonts!").
  void Exit();
};

extern sGdiPainter* sGdi;
