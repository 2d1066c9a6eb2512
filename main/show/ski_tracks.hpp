#pragma once
// SkiTracks: the tracks the skis leave in the snow. While the skier is on
// the snow and has moved more than 0.5 m since the last point, a point is
// written at the ring index into both skis' buffers (the ski's place); the
// ring index runs from 0 to 254 and then wraps to 0, so the last 255 points
// stay. The first point after a clear, or after the skier was in the air,
// starts a new track: no track bridges a jump. Paint draws every pair of
// neighbouring points of a track as a quad 0.1 m wide on the snow, in one
// paint callback job with the track material (sprite 1 of the effect bank).

#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
struct sRenderJob;

class SkiTracks {
public:
  static constexpr int kRecords = 256, kRingEnd = 254;
  static constexpr float kStep = 0.5f;      // m between points
  static constexpr float kHalfWidth = 0.05f;  // m
  static constexpr float kLift = 0.01f;     // above the snow, m

  struct Point {
    sFVector ski[2];
    sFVector skier;
    bool starts;  // the first point of a track
  };

  SkiTracks() = default;
  ~SkiTracks();
  SkiTracks(const SkiTracks&) = delete;
  SkiTracks& operator=(const SkiTracks&) = delete;

  void Init(sMaterial* material);
  void Exit();
  // No points; the next one starts a track.
  void Clear();
  // One tick: the skis' places and the skier's.
  void Record(const sFVector& left, const sFVector& right, const sFVector& skier, bool onSnow);
  void Paint();

  int Count() const { return count_; }
  // The ring index the next point goes to.
  int Ring() const { return ring_; }
  const Point& At(int index) const { return points_[index]; }

private:
  static void PaintJob(sRenderJob* job);

  Point points_[kRecords] = {};
  int ring_ = 0;
  int count_ = 0;
  bool first_ = true;
  sFVector last_ = {};
  sGeometry* geometry_ = nullptr;
  sMaterial* material_ = nullptr;
};
