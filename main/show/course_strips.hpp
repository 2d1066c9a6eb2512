#pragma once
// CourseStrips: the marked strips along the course, built once a race and
// drawn near the camera. Between every two course nodes the course's
// spline (through the nodes before and after, kept inside the course) is
// sampled n + 1 times (n = 16, 12 in slalom); each sample gives a row of
// four points across the course at +w, +3, -3 and -w (w = 12, 10 in
// slalom) along the horizontal normal of the spline's direction, each on
// the terrain. The three strips between them wear the game sprite bank's
// pictures 13, 14 and 15 (2, 16 and 17 in slalom): the dye lines of the
// two sides and the worn racing line in the middle.
//
// Layout: per strip, per segment, n + 1 rows of two 24-byte vertices
// (landscape tile vertices), u 0 to 1 across the strip from its first to
// its second point, v 0 to 1 along the segment (the pictures repeat along
// v). The strip materials draw opaque with the alpha test: the two sides
// with flags 768, the middle with 784 (the same without depth writes), so
// the racing line never hides the dye lines beside it; all three fogged,
// both faces, draw order 10.

#include "main/race/landscape.hpp"

#include <cstdint>
#include <vector>

class sGeometry;
class sMaterial;
class sSimpleObject;
struct Course;

class CourseStrips {
public:
  static constexpr int kStrips = 3;
  static constexpr int kSprites[2][kStrips] = {{13, 14, 15}, {2, 16, 17}};  // by slalom
  static constexpr uint32_t kFlags[kStrips] = {768, 784, 768};
  static constexpr int kDrawOrder = 10;
  // Held above the snapped height against depth fighting with the drawn
  // terrain, whose triangles lie a little off the bilinear height.
  static constexpr float kLift = 0.05f;
  static constexpr float kInner = 3.0f;
  // Segments whose start lies within this horizontal distance of the
  // camera are drawn.
  static constexpr float kNear = 300.0f;

  CourseStrips() = default;
  ~CourseStrips() { Exit(); }
  CourseStrips(const CourseStrips&) = delete;
  CourseStrips& operator=(const CourseStrips&) = delete;

  // The samples of every segment and, with a sprite bank, the three
  // materials (textures from the bank; the pictures carry the colour).
  void Init(const Course& course, bool slalom, const Landscape& land, const sSimpleObject* sprites);
  void Exit();
  // Queues the segments near `eye` in the open view.
  void Paint(const sFVector& eye);

  static int Samples(bool slalom) { return slalom ? 12 : 16; }
  static float Width(bool slalom) { return slalom ? 10.0f : 12.0f; }
  int SegmentCount() const { return segments_; }
  int RowCount() const { return rows_; }
  // Point `across` (0 to 3: +w, +3, -3, -w) of a sample row.
  const sFVector& Point(int segment, int row, int across) const
  {
    return points_[(size_t(segment) * size_t(rows_) + size_t(row)) * 4 + size_t(across)];
  }

private:
  std::vector<sFVector> points_;
  std::vector<sFVector> starts_;  // each segment's first node
  std::vector<Landscape::TileVertex> vertices_[kStrips];
  int segments_ = 0;
  int rows_ = 0;
  sMaterial* materials_[kStrips] = {};
  sGeometry* geometries_[kStrips] = {};
};
