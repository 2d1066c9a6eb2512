#pragma once
// A builder of small lit meshes for the content's static painters: vertex
// colours, face normals and one texture pair, made of frustums about the
// vertical axis and axis-aligned boxes.

#include <cstdint>
#include <vector>

class sGeometry;

struct LitVertex {  // position, normal, colour, one texture pair
  float x, y, z;
  float nx, ny, nz;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(LitVertex) == 36);

struct MeshBuilder {
  std::vector<LitVertex> vertices;
  std::vector<uint16_t> indices;

  // A frustum about the vertical axis from (y0, radius r0) to (y1, r1),
  // with its side normals; a closed bottom when r0 is not 0.
  void Frustum(float y0, float r0, float y1, float r1, int sides, uint32_t colour, float x = 0, float z = 0);
  // An axis-aligned box with its face normals.
  void Box(const float min[3], const float max[3], uint32_t colour);
  // A new geometry (one reference) holding the vertices and triangles.
  sGeometry* Build() const;
};
