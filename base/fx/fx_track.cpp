/*
 * Evaluates and stores animation tracks made of cubic Bezier segments. EvalUniform and EvalAtTime
 * turn a 0 to 1 parameter into segment plus fraction, the latter through segment lengths and warp
 * curves, and both end in EvalAt, which blends the control points. A path's record holds those of
 * its tracks, read and written in the same order.
 */
#include "base/fx/fx_track.hpp"

#include "base/core/rounding.hpp"

#include <algorithm>

namespace {

float Bezier(float p0, float p1, float p2, float p3, float f)
{
  float g = 1.0f - f;
  return g * g * g * p0 + 3.0f * f * g * g * p1 + 3.0f * f * f * g * p2 + f * f * f * p3;
}

void ReadFloats(sWordReader& in, std::vector<float>& values, size_t n)
{
  values.resize(n);
  for (float& value : values)
    value = in.Float();
}

void WriteFloats(sWordWriter& out, const std::vector<float>& values)
{
  for (float value : values)
    out.Float(value);
}

constexpr uint32_t kTrackVersion = 1;

}  // namespace

void FxTrack::EvalAt(float* out, float s) const
{
  // Times and warps come from the file: anything outside the segments
  // (NaN too) writes nothing.
  if (!(s >= 0.0f && s <= float(Segments())))
    return;
  int segment = sFloorToInt(s);
  float f = s - float(segment);
  // A whole s counts as the end of the segment before: with 2 segments, s = 2 becomes segment 1 at
  // f = 1, its last control point, instead of reading past the values.
  if (segment != 0 && f < 1e-8f) {
    segment--;
    f = 1.0f;
  }
  // Catches a track without segments, where s = 0 passes the range test.
  if (segment >= Segments())
    return;
  const float* p = &values[size_t(segment) * 4 * size_t(stored)];
  for (int k = 0; k < components; k++)
    out[k] = Bezier(p[k], p[stored + k], p[2 * stored + k], p[3 * stored + k], f);
}

void FxTrack::EvalUniform(float* out, float p) const
{
  if (disabled)
    return;
  EvalAt(out, std::clamp(p, 0.0f, 1.0f) * float(count / 4));
}

void FxTrack::EvalAtTime(float* out, float t) const
{
  int segments = Segments();
  if (disabled || segments == 0)
    return;
  // With SetEvenTiming's values, 2 segments and durationScale 2, t = 0.75 gives r = 1.5, then 0.5
  // in segment 1; the middle third's warp keeps 0.5, so EvalAt gets 1.5.
  float r = std::clamp(t, 0.0f, 1.0f) * durationScale;
  int segment = 0;
  while (segment < segments && r > times[size_t(segment) * 4 + 3]) {
    r -= times[size_t(segment) * 4 + 3];
    segment++;
  }
  if (segment == segments) {
    segment = segments - 1;
    r = times[size_t(segment) * 4 + 3];
  }
  const float* time = &times[size_t(segment) * 4];
  for (int k = 3; k >= 1; k--) {
    if (time[k - 1] > r || r > time[k])
      continue;
    float g = time[k] - time[k - 1];
    // A nearly empty interval takes the start of its warp, as dividing by its length could
    // overflow.
    float u = g < 0.001f ? 0.0f : (r - time[k - 1]) / g;
    const float* q = &warps[(size_t(segment) * 4 + size_t(k) - 1) * 4];
    float w = u < 0.0f || u > 1.0f ? 0.0f : Bezier(q[0], q[1], q[2], q[3], u);
    EvalAt(out, w + float(segment));
    return;
  }
}

// Leaves durationScale alone: t = 1 reaches the last segment's end only if that is at least the
// segment count.
void FxTrack::SetEvenTiming()
{
  times.clear();
  warps.clear();
  for (int i = 0; i < count; i++) {
    int k = i % 4;
    times.push_back(float(k) / 3.0f);
    float a = float(k) / 3.0f, b = float(k + 1) / 3.0f;
    warps.insert(warps.end(), {a, a + (b - a) / 3.0f, a + 2.0f * (b - a) / 3.0f, b});
  }
}

bool FxTrack::Read(sWordReader& in)
{
  in.Word();  // version
  kind = in.Word();
  disabled = in.Word();
  components = in.Int();
  durationScale = in.Float();
  count = in.Int();
  stored = in.Int();
  // Checked before the arrays are sized from count. A control point takes its stored values, one
  // time and four warps: 8 points of 3 components need 8 * 8 * 4 = 256 bytes. After false, count
  // may be set while the arrays are not filled, so the track must not be evaluated.
  if (in.Failed() || count < 0 || stored < 0 || stored > kMaxStored || components < 0 ||
      components > std::min(stored, kMaxComponents) ||
      size_t(count) * size_t(stored + 5) * 4 > in.Remaining())
    return false;
  ReadFloats(in, values, size_t(count) * size_t(stored));
  ReadFloats(in, times, size_t(count));
  ReadFloats(in, warps, size_t(count) * 4);
  return in.Ok();
}

void FxTrack::Write(sWordWriter& out) const
{
  out.Word(kTrackVersion);
  out.Word(kind);
  out.Word(disabled);
  out.Int(components);
  out.Float(durationScale);
  out.Int(count);
  out.Int(stored);
  WriteFloats(out, values);
  WriteFloats(out, times);
  WriteFloats(out, warps);
}

bool FxPath::Read(sWordReader& in)
{
  uint32_t version = in.Word();
  id = in.Word();
  length = version == 0 ? float(in.Word()) : in.Float();
  value = in.Word();
  if (in.Failed() || version > kVersion)
    return false;
  for (std::unique_ptr<FxTrack>& track : tracks) {
    if (in.Word() == 0)
      continue;
    track = std::make_unique<FxTrack>();
    if (!track->Read(in))
      return false;
  }
  runtime[0] = runtime[1] = runtime[2] = -1.0f;
  return in.Ok();
}

void FxPath::Write(sWordWriter& out) const
{
  // A path read from a version 0 record is written in this version, its length now a float.
  out.Word(kVersion);
  out.Word(id);
  out.Float(length);
  out.Word(value);
  for (const std::unique_ptr<FxTrack>& track : tracks) {
    out.Word(track ? 1 : 0);
    if (track)
      track->Write(out);
  }
}
