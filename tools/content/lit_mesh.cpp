/*
 * Collects the vertices and triangle indices of simple solids in a MeshBuilder and turns them into
 * geometries for static painters. Frustum and Box append to the same two arrays, so one builder
 * can hold several shapes, and Build copies the arrays out without changing them. MakeMeshPainter
 * gives every part that has a mesh a fresh builder, and HoldsMeshes compares a painter with such a
 * list.
 */
#include "tools/content/lit_mesh.hpp"

#include "base/core/memory.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

void MeshBuilder::Frustum(float y0, float r0, float y1, float r1, int sides, uint32_t colour, float x, float z)
{
  // The floor of 1e-4 keeps a flat frustum from dividing by zero. With r0 = 2, r1 = 1 and a height
  // of 1 the slope is 1, so ny and nr are both about 0.707.
  float slope = (r0 - r1) / std::max(y1 - y0, 1e-4f);
  float ny = slope / std::sqrt(1.0f + slope * slope), nr = 1.0f / std::sqrt(1.0f + slope * slope);
  // Indices count on from the vertices already there; 16 bits reach 65536 vertices a builder.
  uint16_t base = uint16_t(vertices.size());
  // One pair more than there are sides: the last repeats the first position, so the triangles need
  // no wrap-around.
  for (int i = 0; i <= sides; i++) {
    float a = 2.0f * kPi * float(i) / float(sides);
    float c = std::cos(a), s = std::sin(a);
    vertices.push_back({x + r0 * c, y0, z + r0 * s, nr * c, ny, nr * s, colour, 0, 0});
    vertices.push_back({x + r1 * c, y1, z + r1 * s, nr * c, ny, nr * s, colour, 0, 1});
  }
  for (int i = 0; i < sides; i++) {
    uint16_t a = uint16_t(base + 2 * i);
    indices.insert(indices.end(), {a, uint16_t(a + 1), uint16_t(a + 2), uint16_t(a + 2), uint16_t(a + 1), uint16_t(a + 3)});
  }
  if (r0 > 0.0f) {
    uint16_t centre = uint16_t(vertices.size());
    vertices.push_back({x, y0, z, 0, -1, 0, colour, 0, 0});
    for (int i = 0; i < sides; i++)
      indices.insert(indices.end(), {centre, uint16_t(base + 2 * i + 2), uint16_t(base + 2 * i)});
  }
}

void MeshBuilder::Box(const float min[3], const float max[3], uint32_t colour)
{
  for (int axis = 0; axis < 3; axis++)
    for (int sign = 0; sign < 2; sign++) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      uint16_t base = uint16_t(vertices.size());
      // Bit 0 of the corner picks the end along u, bit 1 the end along v.
      for (int corner = 0; corner < 4; corner++) {
        float p[3], n[3] = {0, 0, 0};
        p[axis] = sign ? max[axis] : min[axis];
        p[u] = corner & 1 ? max[u] : min[u];
        p[v] = corner & 2 ? max[v] : min[v];
        n[axis] = sign ? 1.0f : -1.0f;
        vertices.push_back({p[0], p[1], p[2], n[0], n[1], n[2], colour, float(corner & 1), float(corner >> 1)});
      }
      indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                     uint16_t(base + 1), uint16_t(base + 3)});
    }
}

sGeometry* MeshBuilder::Build() const
{
  sGeometry* geometry = sNEW(sGeometry);
  geometry->AllocMemory(int(vertices.size()), int(indices.size()),
                        GF_NORMAL | GF_DIFFUSE | GF_ONE_PAIR | sKindFlags(GK_TRIANGLES));
  // A raw copy: the format flags above must describe exactly the layout of LitVertex.
  std::memcpy(geometry->vertices, vertices.data(), sizeof(LitVertex) * vertices.size());
  std::memcpy(geometry->indices, indices.data(), sizeof(uint16_t) * indices.size());
  return geometry;
}

sStaticPainter* MakeMeshPainter(const std::vector<KeyedMesh>& meshes, sMaterial* material)
{
  std::vector<uint32_t> keys;
  for (const KeyedMesh& mesh : meshes)
    keys.push_back(mesh.key);
  sStaticPainter* painter = sNEW(sStaticPainter);
  painter->SetParts(keys.data(), int(keys.size()));
  for (size_t i = 0; i < meshes.size(); i++) {
    if (!meshes[i].build)
      continue;
    MeshBuilder builder;
    meshes[i].build(builder);
    sGeometry* geometry = builder.Build();
    painter->SetMesh(int(i), geometry, material);
    // Drops the reference that Build returned, now that the painter has the geometry.
    geometry->Release();
  }
  painter->BuildBounds();
  return painter;
}

bool HoldsMeshes(const sStaticPainter& painter, const std::vector<KeyedMesh>& meshes)
{
  if (painter.PartCount() != int(meshes.size()))
    return false;
  // A part without a build function matches by its key alone.
  for (int i = 0; i < painter.PartCount(); i++) {
    const sStaticPart& part = painter.Part(i);
    if (part.key != meshes[size_t(i)].key || (meshes[size_t(i)].build && (!part.geometry || !part.material)))
      return false;
  }
  return true;
}
