#pragma once
// CourseBorderEffect: the coloured strips along both borders of the course
// and along the level's free border lines, an effect of the FX manager.
// Each border record becomes a strip of vertex pairs, with fewer points the
// farther it lies from the view (steps 1, 2, 4, 8, 16) and the points that
// the next step drops moved toward their neighbours as the distance grows
// (geomorphing), so that the steps change without a jump. Each set's strips
// are drawn from both sides: the course borders see-through and without
// depth writes, the free border lines opaque with the alpha test.

#include "base/fx/fx_effect.hpp"

#include <cstdint>

class LevelData;
class sGeometry;
class sMaterial;
class sSpriteHandler;
struct BorderStrip;
struct Course;

// A strip vertex as the 24-byte grids take it.
struct BorderVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(BorderVertex) == 24);

class CourseBorderEffect : public FxEffect {
public:
  // The three strip sets: the left borders of the course nodes, the right
  // ones, the level's free border lines.
  enum { LeftSet, RightSet, FreeSet, kSets };
  static constexpr int kMaxRecords = 255;
  static constexpr int kMaxPoints = 16;

  // The course's nodes and the level's border lines must each number
  // fewer than 255.
  CourseBorderEffect(sSpriteHandler* sprites, Course* course, LevelData* level);
  ~CourseBorderEffect() override;

  bool Init() override { return true; }
  // Builds the strips for the view's position and queues their jobs.
  void Paint() override;
  // The strips of every set for the view's position (no drawing).
  void BuildStrips();
  // The strips into the geometries and six jobs: the course borders
  // (geometries 0 and 1) with material 0, the free lines (geometry 2) with
  // material 2, then the same with the other face's materials 1 and 3. A
  // set without strips queues nothing.
  void QueueStrips();

  // The point step and the morph blend of a record at a distance.
  static int StepAt(float distance, float& blend);
  // The strip of one record (set, step, blend) into `out` (room for
  // kMaxPoints pairs); the number of vertex pairs.
  int BuildStrip(int set, const BorderStrip& record, int step, float blend, BorderVertex* out) const;

  // The strips the last Paint built: per set the vertices, and per strip
  // its first vertex and pair count (a grid two vertices wide).
  struct StripRange {
    int first;
    int pairs;
  };
  BorderVertex* vertices[kSets] = {};
  StripRange* strips[kSets] = {};
  int stripCount[kSets] = {};
  int vertexCount[kSets] = {};

  // The bank whose first texture the strips wear.
  sSpriteHandler* sprites = nullptr;
  sGeometry* geometries[kSets] = {};
  // 0, 1: course borders, front and back face; 2, 3: free lines.
  sMaterial* materials[4] = {};

private:
  const BorderStrip& Record(int set, int index) const;
  int RecordCount(int set) const;

  Course* course_ = nullptr;
  LevelData* level_ = nullptr;
};
