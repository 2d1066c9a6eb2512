#include "base/core/rect.hpp"

#include "base/core/scalar.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

void KeepNoNegativeSize(sIRect& r)
{
  if (r.x1 < r.x0)
    r.x0 = r.x1;
  if (r.y1 < r.y0)
    r.y0 = r.y1;
}

// Clips one axis. Worked in 64 bits so that no sum of positions and sizes
// can overflow; true when a positive size is left.
bool ClipAxis(int& src, int& dst, int& size, int clip0, int clip1, int sourceSize)
{
  int64_t s = src, d = dst, n = size;
  // A negative source position moves to 0.
  if (s < 0) {
    d -= s;
    n += s;
    s = 0;
  }
  // A destination before the clip edge moves to it.
  if (d < clip0) {
    s += clip0 - d;
    n -= clip0 - d;
    d = clip0;
  }
  n = std::min({n, int64_t(sourceSize) - s, int64_t(clip1) - d});
  if (n <= 0)
    return false;
  src = int(s);
  dst = int(d);
  size = int(n);
  return true;
}

}  // namespace

bool sIRect::Contains(int x, int y) const
{
  return x >= x0 && x < x1 && y >= y0 && y < y1;
}

void sIRect::Sort()
{
  if (x1 < x0)
    std::swap(x0, x1);
  if (y1 < y0)
    std::swap(y0, y1);
}

void sIRect::Intersect(const sIRect& other)
{
  x0 = sMax(x0, other.x0);
  y0 = sMax(y0, other.y0);
  x1 = sMin(x1, other.x1);
  y1 = sMin(y1, other.y1);
  KeepNoNegativeSize(*this);
}

void sIRect::Unite(const sIRect& other)
{
  if (x0 == x1 || y0 == y1) {
    *this = other;
    return;
  }
  x0 = sMin(x0, other.x0);
  y0 = sMin(y0, other.y0);
  x1 = sMax(x1, other.x1);
  y1 = sMax(y1, other.y1);
  KeepNoNegativeSize(*this);
}

bool sClipBlit(sBlitCopy& copy, const sIRect& clip, int sourceWidth, int sourceHeight)
{
  // Limited to what is left of the source behind the source position, and
  // false whenever a size ends at 0 or below, also after a negative source
  // position was moved to 0.
  return ClipAxis(copy.sx, copy.dx, copy.w, clip.x0, clip.x1, sourceWidth) &&
         ClipAxis(copy.sy, copy.dy, copy.h, clip.y0, clip.y1, sourceHeight);
}

void sFRect::ScaleAroundCentre(float f)
{
  float cx = (x0 + x1) / 2.0f;
  float cy = (y0 + y1) / 2.0f;
  x0 = cx + f * (x0 - cx);
  x1 = cx + f * (x1 - cx);
  y0 = cy + f * (y0 - cy);
  y1 = cy + f * (y1 - cy);
}
