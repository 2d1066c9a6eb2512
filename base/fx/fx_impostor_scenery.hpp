#pragma once
// What the two impostor effects (trees and spectators) share: their placed
// billboards and the rows of their atlas cameras.

#include "base/core/matrix.hpp"
#include "base/gfx/draw_list.hpp"

#include <cstdint>
#include <vector>

class FxMan;

// A copy of the placed billboards of the group; false (nothing copied)
// when none are placed or the kept fraction is 0.
bool FxTakePlaced(const FxMan& man, uint32_t id, int32_t kept, std::vector<sBillboard>& instances);

inline sFVector FxRow(const sMatrix33& m, int row)
{
  return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

inline void FxSetRow(sMatrix33& m, int row, const sFVector& v)
{
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
}
