// Least form until the presentation helpers land.
#include "main/app/polygon.hpp"

void sPolygon::InitScaled(float x, float y, float, float width, float height, const sSpriteHandler*, float, float)
{
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
}

void sPolygon::SetColors(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
  colours_[0] = a;
  colours_[1] = b;
  colours_[2] = c;
  colours_[3] = d;
}
