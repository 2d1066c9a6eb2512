#pragma once
// Least form of the table widget until the presentation helpers land.

// The frame pieces of the shared sprite set "gfx/tablesprite_pch.fin".
enum TableSprite : int {
  TS_FILL = 0,    // a white tile: the header, stripes, frame and separators
  TS_CORNER = 1,  // a white disc fading at its rim: the frame's round corners
  TS_EDGE = 2,    // a white tile clear at its top, opaque at its bottom: shades
  TS_COUNT = 3,
};

class TableWidget {
public:
  // Loads the shared frame set on first use and makes the table's fonts;
  // the size class decides the font set of the callers.
  void Init(int sizeClass, int second);
  int SizeClass() const { return sizeClass_; }

private:
  int sizeClass_ = 0;
};
