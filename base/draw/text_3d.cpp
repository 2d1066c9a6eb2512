/*
 * Turns text points about a pivot by angles in degrees and builds the matrix from the 800x600
 * screen to a centred plane with y up.
 */
#include "base/draw/text_3d.hpp"

#include "base/core/vector.hpp"

namespace {
constexpr float kDegrees = 0.017453292f;
}

void sTextTurn::Set(const float rotation[3], const float offset[3], float x, float y, int pivotMode, float pivotX,
                    float pivotY)
{
  turn_.SetRotation(rotation[1] * kDegrees, rotation[0] * kDegrees, rotation[2] * kDegrees);
  pivot_[0] = x + (pivotMode == 1 ? pivotX : 0.0f);
  pivot_[1] = y + (pivotMode == 1 ? pivotY : 0.0f);
  for (int i = 0; i < 3; i++)
    offset_[i] = offset[i];
}

void sTextTurn::Apply(float x, float y, float out[3]) const
{
  // The turn's centre is pivot plus offset, and text starts at z 0.
  sFVector v{x - pivot_[0] - offset_[0], y - pivot_[1] - offset_[1], -offset_[2]};
  v.RotateBack(turn_);
  out[0] = v.x + offset_[0] + pivot_[0];
  out[1] = v.y + offset_[1] + pivot_[1];
  out[2] = v.z + offset_[2] + kDepth;
}

void sTextPlaneMatrix(sFMatrix& out)
{
  // Screen point (0, 0) becomes (-400, 300), and (400, 300) becomes the origin.
  out.Identity();
  out.m[1][1] = -1.0f;
  out.m[3][0] = -400.0f;
  out.m[3][1] = 300.0f;
}
