#pragma once
// DebugLineBatch, a debug aid: coloured line segments (free lines, crosses,
// boxes, markers of one screen size) collected during a frame and drawn as
// line lists by one paint-callback job per Submit, through the shared
// dynamic buffers in chunks of at most 2048 lines.
//
// Submit copies the lines into the batch's copy of the frame, so the batch
// can be filled and submitted again in the same frame (once per view):
// every job of the frame reads its own stretch of that copy, which starts
// over in the next frame.

#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
struct sMatrix33;
struct sTransformSet;
struct sIRect;
struct sRenderJob;

struct DebugLine {
  float x0, y0, z0;
  float x1, y1, z1;
  uint32_t colour;  // 0xAARRGGBB
};

class DebugLineBatch {
public:
  static constexpr int kChunkLines = 2048;

  explicit DebugLineBatch(int capacity);
  ~DebugLineBatch();
  DebugLineBatch(const DebugLineBatch&) = delete;
  DebugLineBatch& operator=(const DebugLineBatch&) = delete;

  // Appends a line while there is room; a full batch drops it.
  void AddLine(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t colour);
  // The four space diagonals of the cube of half size d around the centre.
  void AddCross(float x, float y, float z, float d, uint32_t colour);
  // The twelve edges of the box, each corner turned by the rotation and
  // moved by the position.
  void AddBox(const sMatrix33& rotation, const sFVector& position, const sFVector& min, const sFVector& max,
              uint32_t colour);
  // A square facing the camera that keeps one size on screen; nothing for
  // a point behind the camera.
  void AddMarker(const sTransformSet& view, float x, float y, float z, float size, uint32_t colour);
  // True when the point projects in front of the camera into the rectangle
  // (pixels of the device).
  static bool IsPointInRect(const sTransformSet& view, float x, float y, float z, const sIRect& rect);
  // Queues one job for the lines collected (none when empty) and empties
  // the batch. Without screen space the lines are in world coordinates.
  void Submit();
  // Draws the lines at once, in chunks.
  void Paint(const DebugLine* lines, int count);

  const DebugLine* Lines() const { return lines_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }

  // Set: line x and y are pixel positions and z is not used.
  bool screenSpace = false;

private:
  static void PaintJob(sRenderJob* job);
  // Room for n more lines in the frame's copy, starting over in a new
  // frame; gives the index of the first.
  int FrameRoom(int n);

  DebugLine* lines_;
  int count_ = 0;
  int capacity_;
  sGeometry* geometry_;
  sMaterial* material_;
  DebugLine* frameLines_ = nullptr;
  int frameCount_ = 0;
  int frameCapacity_ = 0;
  uint32_t frame_ = 0;
};
