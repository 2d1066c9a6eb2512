/*
 * Builds and turns the row-based frames of the skier physics. SideOf fixes which way is positive:
 * forward (1, 0, 0) has side (0, 0, 1), and Turn, Build and TurnAboutForward all follow it.
 */
#include "main/race/skier_frame.hpp"

#include <cmath>

namespace SkierFrame {

float Clamp(float value, float low, float high) { return value < low ? low : value > high ? high : value; }

sFVector Horizontal(const sFVector& v)
{
  sFVector h;
  h.Set(v.x, 0.0f, v.z);
  return h;
}

sFVector SideOf(const sFVector& heading)
{
  sFVector side;
  side.Set(-heading.z, 0.0f, heading.x);
  return side;
}

// Expects a horizontal heading of length 1, since height is dropped and the length is kept. A
// quarter turn yields SideOf(heading).
sFVector Turn(const sFVector& heading, float angle)
{
  sFVector side = SideOf(heading);
  sFVector turned;
  float c = std::cos(angle), s = std::sin(angle);
  turned.Set(heading.x * c + side.x * s, 0.0f, heading.z * c + side.z * s);
  return turned;
}

void Build(sMatrix33& frame, const sFVector& forwardHint, const sFVector& upHint)
{
  sFVector up, forward, side;
  up.SetNormalized(upHint);
  forward = forwardHint;
  // Takes out the part of forward that lies along up. The two hints must not be parallel, or no
  // direction would be left to normalise.
  forward.AddScaled(up, -forward.Dot(up));
  forward.Normalize();
  side.SetCross(forward, up);
  side.Normalize();
  up.SetCross(side, forward);
  SetRow(frame, 0, forward);
  SetRow(frame, 1, up);
  SetRow(frame, 2, side);
}

sFVector Row(const sMatrix33& m, int row)
{
  sFVector v;
  v.Set(m.m[row][0], m.m[row][1], m.m[row][2]);
  return v;
}

void SetRow(sMatrix33& m, int row, const sFVector& v)
{
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
}

float HorizontalDistance(const sFVector& a, const sFVector& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The weight is not clamped, so a t outside 0 to 1 runs past the end points.
sFVector Lerp(const sFVector& a, const sFVector& b, float t)
{
  sFVector v;
  v.Set(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return v;
}

void TurnAboutForward(sMatrix33& out, const sMatrix33& in, float angle)
{
  // Both rows are copied before out is written, so out and in may be the same matrix.
  sFVector up = Row(in, 1), side = Row(in, 2);
  float c = std::cos(angle), s = std::sin(angle);
  sFVector newUp, newSide;
  newUp.Set(up.x * c + side.x * s, up.y * c + side.y * s, up.z * c + side.z * s);
  newSide.Set(side.x * c - up.x * s, side.y * c - up.y * s, side.z * c - up.z * s);
  out = in;
  SetRow(out, 1, newUp);
  SetRow(out, 2, newSide);
}

}  // namespace SkierFrame
