#pragma once
// Distances to simple shapes, for the pictures the content tool draws with
// smooth edges: a pixel is covered by Cover(distance to the shape's edge,
// negative inside).

#include <cstdint>

struct ShapePoint {
  float x, y;
};

float ShapeLength(float x, float y);
// Distance from p to the segment a-b.
float SegmentDistance(ShapePoint p, ShapePoint a, ShapePoint b);
// Distance to the nearest edge of a closed polygon.
float OutlineDistance(ShapePoint p, const ShapePoint* corners, int count);
// Signed distance to a closed polygon: negative inside.
float PolygonDistance(ShapePoint p, const ShapePoint* corners, int count);
// 1 inside, 0 outside, smooth across a pixel.
float Cover(float distance);
// The colour `a` (0..1) of the way from `under` to `over`, every channel.
uint32_t MixColour(uint32_t under, uint32_t over, float a);
