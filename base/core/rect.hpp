#pragma once
// The integer rectangle sIRect, the clipping of a rectangular copy, and the
// float rectangle sFRect.

// x1 and y1 are exclusive; x0 = x1 or y0 = y1 is empty.
struct sIRect {
  int x0, y0, x1, y1;

  bool Contains(int x, int y) const;
  // Swaps the corners that stand the wrong way round.
  void Sort();
  // The common part; an empty result keeps no negative width or height.
  void Intersect(const sIRect& other);
  // The bounding rectangle of both; an empty rectangle takes the other's
  // values.
  void Unite(const sIRect& other);
};

// A copy of w x h pixels from source (sx, sy) to destination (dx, dy).
struct sBlitCopy {
  int sx, sy;
  int dx, dy;
  int w, h;
};

// Clips a copy to the clip rectangle of the destination and to a source of
// sourceWidth x sourceHeight: the destination and the source move together
// and the size shrinks by the same amount. False when nothing is left to
// copy.
bool sClipBlit(sBlitCopy& copy, const sIRect& clip, int sourceWidth, int sourceHeight);

struct sFRect {
  float x0, y0, x1, y1;

  // Each corner coordinate becomes centre + f * (coordinate - centre).
  void ScaleAroundCentre(float f);
};
