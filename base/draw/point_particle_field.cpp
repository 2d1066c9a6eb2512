/*
 * Draws a fixed cloud of random points that appears to fill the space round a moving viewer. Init
 * makes the points once; Submit packs the viewer, drift, side vectors and colour into a render
 * job's matrices, and Paint unpacks them from the same rows. The wrapping happens anew for each
 * point at paint time, so movement comes only from the values passed to Submit.
 */
#include "base/draw/point_particle_field.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix_rows.hpp"
#include "base/core/memory.hpp"
#include "base/core/profiler.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/particle_system.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/render_job.hpp"

#include <algorithm>
#include <cstring>

namespace {

// These three and kHalfBox belong together: 4 units * 2048 is the offset 8192, and the mask covers
// twice that, 16384 steps or 8 units. The mask works as a modulo only because that count is a
// power of two.
constexpr float kFixedScale = 2048.0f;
constexpr uint32_t kFixedMask = 0x3fff;
constexpr int kFixedOffset = 8192;

// One axis of the wrap: the fixed-point place round the viewer.
float WrapAxis(float relative)
{
  // A relative place of 5 gives 10240 + 8192 = 18432, masked to 2048, which comes back as -3, one
  // box length of 8 lower. The unsigned conversion lets negative places wrap the same way: -5
  // becomes 3.
  uint32_t fixed = uint32_t(sFloorToInt(relative * kFixedScale) + kFixedOffset) & kFixedMask;
  return float(int(fixed) - kFixedOffset) / kFixedScale;
}

void SetRow(sFMatrix& m, int row, const sFVector4& v)
{
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
  m.m[row][3] = v.w;
}

uint32_t Packed(const float* rgba)
{
  // Rounds to the nearest step and clamps, so values outside 0 to 1 cannot spill into the
  // neighbouring byte. Red 1, green 0.5, blue 0 and alpha 1 pack to 0xFFFF8000.
  auto byte = [](float f) { return uint32_t(std::clamp(sFloorToInt(f * 255.0f + 0.5f), 0, 255)); };
  return byte(rgba[3]) << 24 | byte(rgba[0]) << 16 | byte(rgba[1]) << 8 | byte(rgba[2]);
}

}  // namespace

PointParticleField::~PointParticleField()
{
  Release();
}

void PointParticleField::Init(int n, bool small)
{
  if (small)
    Init(n, 0.003f, 0.001f);
  else
    Init(n, 0.006f, 0.004f);
}

void PointParticleField::Init(int n, float smallest, float spread)
{
  sVERIFY(n >= 0);
  // Drops the geometries and points of an earlier Init before new ones are made.
  Release();
  for (sGeometry*& geometry : geometries_)
    geometry = sNEW(sGeometry);
  count_ = n;
  points_ = n ? static_cast<Point*>(sALLOC(size_t(n) * sizeof(Point))) : nullptr;
  const float box = 2 * kHalfBox;
  for (int i = 0; i < n; i++) {
    Point& p = points_[i];
    // The places run from 0 to 8 rather than round zero; any span of one box length will do, since
    // Wrap shifts by whole boxes.
    p.x = sFRandom(box);
    p.y = sFRandom(box);
    p.z = sFRandom(box);
    p.size = sFRandom(spread) + smallest;
  }
}

void PointParticleField::Release()
{
  for (sGeometry*& geometry : geometries_)
    sRelease(geometry);
  if (points_)
    sFreeMem(points_);
  points_ = nullptr;
  count_ = drawCount_ = 0;
}

sFVector PointParticleField::Wrap(const Point& point, const sFVector& viewer, const sFVector& drift)
{
  // With the viewer at 100, a point at 3 and no drift, the relative -97 wraps to -1 and the point
  // is drawn at 99, twelve boxes on.
  return sFVector{viewer.x + WrapAxis(point.x + drift.x - viewer.x), viewer.y + WrapAxis(point.y + drift.y - viewer.y),
                  viewer.z + WrapAxis(point.z + drift.z - viewer.z)};
}

void PointParticleField::Submit(int buffer, const sFVector4& right, const sFVector4& up, const sFVector4& viewer,
                                const sFVector4& drift, const sFVector4& colour, int count, sMaterial* material)
{
  sVERIFY(buffer == 0 || buffer == 1);
  drawCount_ = std::min(count, count_);
  if (drawCount_ <= 0)
    return;
  sRenderJob* job = sEng->AllocJob(3);
  job->kind = RJ_CALLBACK;
  job->callback = Paint;
  job->geometry = geometries_[buffer];
  job->material = material;
  // The job holds the bare pointer, so the points must stay allocated until it has been painted.
  job->userList = points_;
  job->userCount = drawCount_;
  job->matrices[0].Identity();
  // This matrix is no transform, only a carrier for four vectors; Paint must read the rows in the
  // same order.
  SetRow(job->matrices[1], 0, right);
  SetRow(job->matrices[1], 1, up);
  SetRow(job->matrices[1], 2, viewer);
  SetRow(job->matrices[1], 3, drift);
  job->matrices[2].Identity();
  SetRow(job->matrices[2], 2, colour);
}

void PointParticleField::Paint(sRenderJob* job)
{
  PerfBegin(PERF_PARTICLE);
  const auto* points = static_cast<const Point*>(job->userList);
  const sFMatrix& axes = job->matrices[1];
  const sFVector right = sMatrixRow<sFVector>(axes, 0), up = sMatrixRow<sFVector>(axes, 1);
  const sFVector viewer = sMatrixRow<sFVector>(axes, 2), drift = sMatrixRow<sFVector>(axes, 3);
  const uint32_t colour = Packed(job->matrices[2].m[2]);
  sDrawParticleQuads(job->geometry, job->userCount, [&](int i, sParticleVertex* out) {
    const Point& p = points[i];
    // The stored point is left unchanged, so the drift passed to Submit has to be the total so
    // far, not the step since the last frame.
    return sPutParticleQuad(out, Wrap(p, viewer, drift), right, up, p.size, colour);
  });
  PerfEnd(PERF_PARTICLE);
}
