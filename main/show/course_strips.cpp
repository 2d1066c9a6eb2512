/*
 * Builds three textured strips that follow the course over the terrain and queues the parts near
 * the camera. Init samples the spline into points_, then turns each pair of neighbouring points
 * across into the vertices of one strip, so adjoining strips share their edge positions. The
 * materials and geometries come last and only with a sprite bank; without one the points still
 * exist, but Paint draws nothing. Paint refills the geometries from the stored vertices on each
 * call.
 */
#include "main/show/course_strips.hpp"

#include "base/core/memory.hpp"
#include "base/core/spline.hpp"
#include "base/core/types.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "main/race/level_data.hpp"

#include <algorithm>
#include <cmath>

namespace {

void Key(const Course& course, int index, float* out)
{
  // The end nodes stand in for neighbours that do not exist: with 5 nodes, index -1 gives node 0
  // and index 5 gives node 4. At least one node is needed, which holds because Init calls this
  // only when there is a segment.
  const sFVector& p = course.nodes[std::clamp(index, 0, course.nodeCount - 1)].position;
  out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

sMaterial* StripMaterial(uint32_t flags, sTexture* texture)
{
  sMaterial* m = sNEW(sMaterial);
  m->flags = flags | MF_FOG | MF_CULLNONE;
  m->shadingMode = 3;  // texture times vertex colour
  m->texParam[0] = LW_LINEAR | LW_CLAMP;
  m->drawPriority = CourseStrips::kDrawOrder;
  m->SetTexture(0, texture);
  return m;
}

}  // namespace

void CourseStrips::Init(const Course& course, bool slalom, const Landscape& land, const sSimpleObject* sprites)
{
  Exit();
  const int n = Samples(slalom);
  const float w = Width(slalom);
  const float across[4] = {w, kInner, -kInner, -w};
  segments_ = std::max(course.nodeCount - 1, 0);
  rows_ = n + 1;
  // Room for the longest course, taken at the first race and kept (Exit
  // keeps the capacity): the races of a session take no new memory.
  const size_t most = size_t(LevelData::kMaxNodes) * size_t(Samples(false) + 1);
  points_.reserve(most * 4);
  starts_.reserve(size_t(LevelData::kMaxNodes));
  for (auto& strip : vertices_)
    strip.reserve(most * 2);
  points_.resize(size_t(segments_) * size_t(rows_) * 4);
  starts_.resize(size_t(segments_));
  for (int i = 0; i < segments_; i++) {
    starts_[size_t(i)] = course.nodes[i].position;
    float keys[4][3];
    // The curve runs between keys 1 and 2, nodes i and i + 1; the outer two shape its tangents.
    for (int k = 0; k < 4; k++)
      Key(course, i - 1 + k, keys[k]);
    for (int k = 0; k <= n; k++) {
      float at[3], ahead[3];
      const float t = float(k) / float(n);
      sSplineTCB(at, 3, t, keys[0], keys[1], keys[2], keys[3], 0.0f, 0.0f, 0.0f);
      // A point an eighth of a step further on gives the direction. In the last row t passes 1
      // slightly, so the curve is extended there.
      sSplineTCB(ahead, 3, t + 0.125f / float(n), keys[0], keys[1], keys[2], keys[3], 0.0f, 0.0f, 0.0f);
      // The direction turned a quarter in the ground plane: a course running along +z gets the
      // normal +x, so positive offsets lie on that side.
      float nx = ahead[2] - at[2], nz = at[0] - ahead[0];
      const float length = std::sqrt(nx * nx + nz * nz);
      // Where both samples coincide the normal stays zero and the row's four points fall together,
      // instead of a division by zero.
      if (length > 0.0f)
        nx /= length, nz /= length;
      for (int a = 0; a < 4; a++) {
        const float x = at[0] + nx * across[a], z = at[2] + nz * across[a];
        // The spline's own height is not used; each point takes the terrain's at its x and z. For
        // segment 2, row 5 of 17, the four start at index (2 x 17 + 5) x 4 = 156.
        points_[(size_t(i) * size_t(rows_) + size_t(k)) * 4 + size_t(a)] = {x, land.TileHeightAt(x, z) + kLift, z};
      }
    }
  }
  for (int s = 0; s < kStrips; s++) {
    // Four points a row become two vertices a row in each strip, hence half.
    vertices_[s].resize(points_.size() / 2);
    for (int i = 0; i < segments_; i++)
      for (int k = 0; k < rows_; k++) {
        const float v = float(k) / float(n);
        const sFVector& a = Point(i, k, s);
        const sFVector& b = Point(i, k, s + 1);
        Landscape::TileVertex* row = &vertices_[s][(size_t(i) * size_t(rows_) + size_t(k)) * 2];
        row[0] = {a.x, a.y, a.z, 0xFFFFFFFFu, 0.0f, v};
        row[1] = {b.x, b.y, b.z, 0xFFFFFFFFu, 1.0f, v};
      }
  }
  if (!sprites || sprites->GetClass() != sClassCode::SpriteHandler)
    return;
  const sSpriteHandler* bank = static_cast<const sSpriteHandler*>(sprites);
  for (int s = 0; s < kStrips; s++) {
    const int sprite = kSprites[slalom ? 1 : 0][s];
    const sMaterial* picture = sprite < bank->SpriteCount() ? bank->Material(sprite) : nullptr;
    materials_[s] = StripMaterial(kFlags[s], picture ? picture->textures[0] : nullptr);
    geometries_[s] = sNEW(sGeometry);
  }
}

void CourseStrips::Exit()
{
  for (int s = 0; s < kStrips; s++) {
    sRelease(materials_[s]);
    sRelease(geometries_[s]);
    vertices_[s].clear();
  }
  points_.clear();
  starts_.clear();
  segments_ = rows_ = 0;
}

void CourseStrips::Paint(const sFVector& eye)
{
  // Init sets all three materials and geometries together, so the first stands for all.
  if (!materials_[0] || !sEng || !sEng->HasDevice())
    return;
  bool any = false;
  for (int s = 0; s < kStrips; s++)
    geometries_[s]->Begin();
  for (int i = 0; i < segments_; i++) {
    const float dx = starts_[size_t(i)].x - eye.x, dz = starts_[size_t(i)].z - eye.z;
    if (dx * dx + dz * dz > kNear * kNear)
      continue;
    any = true;
    for (int s = 0; s < kStrips; s++)
      geometries_[s]->AddGrid24(&vertices_[s][size_t(i) * size_t(rows_) * 2], 2, rows_, 2);
  }
  for (int s = 0; s < kStrips; s++)
    geometries_[s]->End();
  if (!any)
    return;
  // The vertices are already in world space.
  sFMatrix identity;
  identity.Identity();
  for (int s = 0; s < kStrips; s++)
    sEng->AddJob(geometries_[s], materials_[s], &identity);
}
