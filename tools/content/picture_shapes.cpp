/*
 * Measures how far a point lies from a segment or polygon, and turns such distances into pixel
 * coverage and blended colours.
 */
#include "tools/content/picture_shapes.hpp"

#include <algorithm>
#include <cmath>

float ShapeLength(float x, float y)
{
  return std::sqrt(x * x + y * y);
}

float SegmentDistance(ShapePoint p, ShapePoint a, ShapePoint b)
{
  float dx = b.x - a.x, dy = b.y - a.y;
  // Clamping t makes a point beyond either end measure to that end.
  float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return ShapeLength(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

float OutlineDistance(ShapePoint p, const ShapePoint* corners, int count)
{
  float d = 1e9f;
  for (int i = 0; i < count; i++)
    d = std::min(d, SegmentDistance(p, corners[i], corners[(i + 1) % count]));
  return d;
}

float PolygonDistance(ShapePoint p, const ShapePoint* corners, int count)
{
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const ShapePoint& a = corners[i];
    const ShapePoint& b = corners[j];
    // Each edge crossed to the right of p flips the parity; the first test also keeps the divisor
    // from being zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  float d = OutlineDistance(p, corners, count);
  return inside ? -d : d;
}

float Cover(float distance)
{
  // Distance 0 gives 0.5, and -0.5 or less gives 1.
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

uint32_t MixColour(uint32_t under, uint32_t over, float a)
{
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) {
    float u = float(under >> s & 0xFF), o = float(over >> s & 0xFF);
    // Halfway from 0 to 255 is 127.5, rounded to 128; a beyond 0..1 could spill into neighbouring
    // channels.
    out |= uint32_t(std::lround(u + (o - u) * a)) << s;
  }
  return out;
}
