#pragma once
// Small placements for the effect tests and the bank fuzz seeds.

#include "base/core/matrix.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/fx/fx_track.hpp"

#include <memory>
#include <vector>

// A track of the given segments over d-component points, timed evenly.
std::unique_ptr<FxTrack> Track(int d, const std::vector<float>& values, float duration = 1.0f);
sFMatrix Translation(float x, float y, float z);
// Billboards under 0x100 (two) and 0 (one), transforms under 0x1000 (two)
// and 0x1300 (one), two paths under 0x2000 and points under 0x3000.
void FillPlacements(FxPlacements& placements);
