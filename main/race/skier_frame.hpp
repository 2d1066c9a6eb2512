#pragma once
// Small vector and frame helpers of the skier physics. Frames are rows
// forward, up, side; side = forward x up, the skier's right.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"

namespace SkierFrame {

float Clamp(float value, float low, float high);
// The vector with its height removed.
sFVector Horizontal(const sFVector& v);
// The side of a horizontal heading: (-z, 0, x).
sFVector SideOf(const sFVector& heading);
// A horizontal heading turned towards its side by an angle (radians).
sFVector Turn(const sFVector& heading, float angle);
// Rows forward, up, side from a forward and an up direction: up as given
// (normalised), forward made square to it, side = forward x up.
void Build(sMatrix33& frame, const sFVector& forward, const sFVector& up);
sFVector Row(const sMatrix33& m, int row);
void SetRow(sMatrix33& m, int row, const sFVector& v);
float HorizontalDistance(const sFVector& a, const sFVector& b);
sFVector Lerp(const sFVector& a, const sFVector& b, float t);
// A frame turned about its own forward row: a positive angle tips the up
// row towards the side row.
void TurnAboutForward(sMatrix33& out, const sMatrix33& in, float angle);

}  // namespace SkierFrame
