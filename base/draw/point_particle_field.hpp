#pragma once
// PointParticleField: many tiny camera-facing quads at random places that
// wrap round the viewer, so that the same points fill the space about the
// camera wherever it goes (floating dust, fine snow). One paint callback job
// a submit draws them; the points are made once and never change.
//
// The box: a point's place plus the drift, taken relative to the viewer,
// becomes fixed point in 1/2048 units offset by 8192 and masked with
// 0x3fff, so that it lands in the 8-unit box from 4 units before the viewer
// to just under 4 beyond it on each axis, and the box follows the viewer
// without a point ever being moved. The points start spread evenly over
// such a box.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
struct sRenderJob;

class PointParticleField {
public:
  struct Point {
    float x, y, z, size;
  };
  // The half size of the box round the viewer.
  static constexpr float kHalfBox = 4.0f;

  PointParticleField() = default;
  ~PointParticleField();
  PointParticleField(const PointParticleField&) = delete;
  PointParticleField& operator=(const PointParticleField&) = delete;

  // Two geometries (one per buffer index) and n points at random places
  // (the global generator); sizes in [0.003, 0.004) with `small`, else in
  // [0.006, 0.010).
  void Init(int n, bool small);
  // The same with sizes in [smallest, smallest + spread).
  void Init(int n, float smallest, float spread);
  void Release();
  int Count() const { return count_; }
  const Point* Points() const { return points_; }

  // Queues one job drawing `count` points (clamped to the field; nothing
  // when not positive) with the geometry of `buffer` (0 or 1) and the
  // material. The vectors: right and up, the side vectors a point's quad is
  // spanned by (times its size); the viewer's place, the box's middle; the
  // drift added to every point before it wraps; the points' colour as red,
  // green, blue and alpha from 0 to 1.
  void Submit(int buffer, const sFVector4& right, const sFVector4& up, const sFVector4& viewer,
              const sFVector4& drift, const sFVector4& colour, int count, sMaterial* material);

  // Where a point is drawn: its place plus the drift, wrapped into the box
  // round the viewer.
  static sFVector Wrap(const Point& point, const sFVector& viewer, const sFVector& drift);

private:
  static void Paint(sRenderJob* job);

  sGeometry* geometries_[2] = {};
  int count_ = 0;
  Point* points_ = nullptr;
  int drawCount_ = 0;
};
