#pragma once
// 3D text of the fonts: a print's corners on the 800x600 virtual screen are
// turned about the text's origin or centre and pushed back 800 units, and
// the flushed job's object matrix centres the screen on the world origin
// with y up.

#include "base/core/matrix.hpp"

struct sFMatrix;

class sTextTurn {
public:
  // Rotation in degrees about x, y and z; offset moved back and forth
  // around the turn; the pivot is the print's origin (x, y), plus (pivotX,
  // pivotY) in pivot mode 1.
  void Set(const float rotation[3], const float offset[3], float x, float y, int pivotMode, float pivotX,
           float pivotY);
  // A corner of the print, turned: x, y and z of the text plane.
  void Apply(float x, float y, float out[3]) const;

  // The depth of the text plane.
  static constexpr float kDepth = -800.0f;

private:
  sMatrix33 turn_;
  float pivot_[2] = {};
  float offset_[3] = {};
};

// The object matrix of a 3D text job: y negated, translation (-400, 300,
// 0), so that virtual (400, 300) lands on the origin.
void sTextPlaneMatrix(sFMatrix& out);
