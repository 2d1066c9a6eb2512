/*
 * Samples the skis' places into a ring and turns the ring into a flat ribbon of quads for either
 * ski. Record fills the ring; Paint queues a job that points back at this object, and PaintJob
 * builds the quads when that job is run. The object must therefore outlive the queued job, and
 * Clear must not come between the two.
 */
#include "main/show/ski_tracks.hpp"

#include "base/core/memory.hpp"
#include "base/draw/particle_system.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"

#include <cmath>

namespace {

constexpr uint32_t kTrackColour = 0xFFFFFFFF;

float Distance(const sFVector& a, const sFVector& b)
{
  float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

// The quad from a to b on the snow: its middle, and the half vectors
// across (level, to the right of the way) and along.
sParticleVertex* PutSegment(sParticleVertex* out, sFVector a, sFVector b)
{
  a.y += SkiTracks::kLift;
  b.y += SkiTracks::kLift;
  sFVector along{(b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f, (b.z - a.z) * 0.5f};
  float level = std::sqrt(along.x * along.x + along.z * along.z);
  // A quarter turn of the way in the level plane gives across: a way along (0, 0, -1) yields
  // (0.05, 0, 0). A segment with no level part has no such direction, so the x axis stands in and
  // nothing is divided by zero.
  sFVector across = level > 1e-6f ? sFVector{-along.z / level * SkiTracks::kHalfWidth, 0.0f,
                                             along.x / level * SkiTracks::kHalfWidth}
                                  : sFVector{SkiTracks::kHalfWidth, 0.0f, 0.0f};
  sFVector middle{a.x + along.x, a.y + along.y, a.z + along.z};
  return sPutParticleQuad(out, middle, across, along, 1.0f, kTrackColour);
}

}  // namespace

SkiTracks::~SkiTracks()
{
  Exit();
}

void SkiTracks::Init(sMaterial* material)
{
  Exit();
  geometry_ = sNEW(sGeometry);
  material_ = material;
  if (material_)
    material_->AddRef();
  Clear();
}

void SkiTracks::Exit()
{
  sRelease(geometry_);
  sRelease(material_);
}

void SkiTracks::Clear()
{
  ring_ = count_ = 0;
  first_ = true;
}

void SkiTracks::Record(const sFVector& left, const sFVector& right, const sFVector& skier, bool onSnow)
{
  if (!onSnow) {
    first_ = true;
    return;
  }
  // last_ belongs to the last stored point, not the last tick, so slow movement adds up until it
  // passes kStep. A new track skips the test, as last_ may date from before a jump.
  if (!first_ && Distance(skier, last_) <= kStep)
    return;
  points_[ring_] = {{left, right}, skier, first_};
  ring_ = ring_ == kRingEnd ? 0 : ring_ + 1;
  if (count_ < kRingEnd + 1)
    count_++;
  first_ = false;
  last_ = skier;
}

void SkiTracks::Paint()
{
  if (count_ < 2 || !geometry_)
    return;
  sRenderJob* job = sEng->AllocJob(1);
  job->kind = RJ_CALLBACK;
  job->callback = PaintJob;
  job->geometry = geometry_;
  job->material = material_;
  job->userList = this;
  job->userCount = count_;
  job->matrices[0].Identity();
}

void SkiTracks::PaintJob(sRenderJob* job)
{
  const auto* tracks = static_cast<const SkiTracks*>(job->userList);
  const int count = job->userCount, ring = tracks->ring_;
  // With 255 slots, ring 3 and count 255 give slot 3 for i = 0, the one Record overwrites next;
  // adding slots keeps the dividend from going negative.
  const int slots = kRingEnd + 1;
  // The oldest point first: the ring's points run from ring - count on.
  auto point = [&](int i) -> const Point& { return tracks->points_[(ring - count + i + slots) % slots]; };
  sDrawParticleQuads(job->geometry, 2 * (count - 1), [&](int quad, sParticleVertex* out) {
    // Both skis' quads of a segment follow each other: quad 5 is ski 1 from point 2 to point 3.
    const int i = quad / 2 + 1, ski = quad % 2;
    const Point& to = point(i);
    const Point& from = point(i - 1);
    if (to.starts)  // no quad between two tracks: an empty one
      return sPutParticleQuad(out, to.ski[ski], sFVector{}, sFVector{}, 0.0f, 0);
    return PutSegment(out, from.ski[ski], to.ski[ski]);
  });
}
