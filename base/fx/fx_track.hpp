#pragma once
// FxTrack: one animation channel of a placed path, a chain of cubic Bezier
// segments of four control points with d components each, a time value and
// a four-float time-warp polygon per control point. FxPath: one animation
// path of the placements, up to eight optional tracks (position, angles,
// time warps, target, scale).
//
// Track record (32-bit words): version (1; skipped by the reader), kind,
// disabled, evaluation components d, duration scale (float), control points
// n, stored components s, then n x s values, n time values, n x 4 warps.

#include "base/core/word_cursor.hpp"

#include <cstdint>
#include <memory>
#include <vector>

struct FxTrack {
  // The evaluators write at most this many components.
  static constexpr int kMaxComponents = 4;
  static constexpr int kMaxStored = 16;

  uint32_t kind = 0;      // not used by the evaluation
  uint32_t disabled = 0;  // non-zero: the evaluators write nothing
  int components = 0;     // d, at most the stored ones and kMaxComponents
  float durationScale = 1.0f;
  int count = 0;   // control points, four per segment
  int stored = 0;  // components per control point in values
  std::vector<float> values;  // count x stored
  std::vector<float> times;   // count
  std::vector<float> warps;   // count x 4

  int Segments() const { return count / 4; }
  // Evaluates at parameter p (clamped to 0..1) spread evenly over the
  // segments; a disabled track leaves out unchanged.
  void EvalUniform(float* out, float p) const;
  // Evaluates at time t (clamped to 0..1) through the segments' lengths and
  // time-warp polygons.
  void EvalAtTime(float* out, float t) const;
  // At s = segment + fraction; nothing when outside the segments.
  void EvalAt(float* out, float s) const;

  // The writers' timing: control point k of a segment gets the time value
  // k/3 (every segment 1 long) and a linear warp of its third, k/3 to
  // (k+1)/3, so that time runs evenly along each segment.
  void SetEvenTiming();

  // False for a damaged record: counts beyond the words left, evaluation
  // components beyond the stored ones or the evaluators' output.
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};

struct FxPath {
  static constexpr int kSlots = 8;
  static constexpr uint32_t kVersion = 2;

  float runtime[3] = {-1.0f, -1.0f, -1.0f};  // the last evaluated times
  uint32_t id = 0;
  uint32_t value = 0;  // the stream's second value; the paint does not read it
  std::unique_ptr<FxTrack> tracks[kSlots];
  float length = 1.0f;

  // Path record: version (0 to 2; in 0 the length is an integer), id,
  // length, the second value, then per slot a presence word and, when it is
  // not 0, a track record.
  bool Read(sWordReader& in);
  void Write(sWordWriter& out) const;
};
