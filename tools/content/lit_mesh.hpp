#pragma once
// A builder of small lit meshes for the content's static painters: vertex
// colours, face normals and one texture pair, made of frustums about the
// vertical axis and axis-aligned boxes; and the painters made of them.

#include <cstdint>
#include <functional>
#include <vector>

class sGeometry;
class sMaterial;
class sStaticPainter;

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

// One part of a static painter: its key and how its mesh is built (null: a
// part without a mesh).
struct KeyedMesh {
  uint32_t key;
  std::function<void(MeshBuilder&)> build;
};

// A painter of one part for each mesh, in that order, each with the
// material (one more reference each), its bounds built.
sStaticPainter* MakeMeshPainter(const std::vector<KeyedMesh>& meshes, sMaterial* material);
// Whether the painter holds exactly these parts, in that order, with a
// geometry and a material wherever a mesh is built.
bool HoldsMeshes(const sStaticPainter& painter, const std::vector<KeyedMesh>& meshes);
