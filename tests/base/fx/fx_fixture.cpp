/*
 * Builds placements from small literal values: FillPlacements makes its paths with Track and its
 * transforms with Translation, then hands each group under its id to the FxPlacements it is given.
 */
#include "tests/base/fx/fx_fixture.hpp"

std::unique_ptr<FxTrack> Track(int d, const std::vector<float>& values, float duration)
{
  auto track = std::make_unique<FxTrack>();
  track->components = d;
  track->stored = d;
  // Integer division counts whole points: 12 values at 3 components give 4 points. d must not be
  // 0.
  track->count = int(values.size()) / d;
  track->durationScale = duration;
  track->values = values;
  track->SetEvenTiming();
  return track;
}

sFMatrix Translation(float x, float y, float z)
{
  sFMatrix m;
  m.Identity();
  // The offset sits in the fourth row of the matrix.
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

void FillPlacements(FxPlacements& placements)
{
  const FxBillboardSource trees[] = {{1, 2, 3, 10, 0xFF102030, 1}, {4, 5, 6, 12, 0xFF405060, 7}};
  const FxBillboardSource crowd[] = {{7, 8, 9, 2, 0xFFFFFFFF, 0}};
  placements.AddBillboards(0x100, trees, 2);
  placements.AddBillboards(0, crowd, 1);
  const sFMatrix flags[] = {Translation(1, 0, 0), Translation(2, 0, 0)};
  const sFMatrix burst = Translation(0, 50, 0);
  placements.AddTransforms(0x1000, flags, 2);
  placements.AddTransforms(0x1300, &burst, 1);
  std::vector<std::unique_ptr<FxPath>> paths;
  for (int i = 0; i < 2; i++) {
    auto path = std::make_unique<FxPath>();
    path->id = 0x2000;
    path->length = 5.0f + float(i);
    path->value = 7;
    path->tracks[0] = Track(3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0});
    // 8 values at 2 components make 4 points, as many as tracks[0] has; tracks[1] stays as
    // constructed.
    path->tracks[2] = Track(2, {0, 0, 0, 0.3f, 0, 0.6f, 0, 1});
    paths.push_back(std::move(path));
  }
  // The paths move into the call, so the vector is not used afterwards.
  placements.AddPaths(0x2000, std::move(paths));
  const FxPoint points[] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
  placements.AddPoints(0x3000, points, 2);
}

