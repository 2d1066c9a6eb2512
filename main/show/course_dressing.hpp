#pragma once
// CourseDressing: the race part that paints the race landscape and dresses
// the course (strips, fences, shadows per landscape tile) and the start
// crew. For now it keeps its bindings; the landscape is not drawn yet.

#include <cstdint>

class Game;
struct Course;
struct sViewport;

class CourseDressing {
public:
  CourseDressing() = default;
  // Calls Exit.
  ~CourseDressing();
  CourseDressing(const CourseDressing&) = delete;
  CourseDressing& operator=(const CourseDressing&) = delete;

  void Init(Game* game, Course* course);
  // Does nothing.
  void Reset();
  // Queues the landscape paint and, in phases 0 and 1, the start crew.
  void Paint(const sViewport* view);
  // Does nothing.
  void Key(uint32_t key);
  void Exit();
  // Draws the race landscape for the frame.
  void PaintLandscape(const sViewport* view);
  // Marks the landscape's light map for re-rendering after the device was
  // rebuilt.
  void OnDeviceRestored();

  Game* game = nullptr;
  Course* course = nullptr;
  uint8_t lightmapDirty = 0;
};
