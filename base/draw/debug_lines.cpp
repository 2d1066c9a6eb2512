/*
 * Collects coloured line segments in a fixed array and later draws them as line lists. The cross,
 * box and marker calls break their shapes into segments and hand them to AddLine. Submit copies
 * the array into a block kept for the frame, queues a callback job that knows its stretch by index
 * and count, and empties the array. When the engine runs the job, PaintJob finds the stretch again
 * and Paint writes it into the geometry in chunks. Because the job points back to the batch, the
 * batch must outlive the jobs it has queued.
 */
#include "base/draw/debug_lines.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/rect.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

namespace {

// Line lists of pre-transformed vertices (x, y, z, rhw, colour, specular,
// u, v) and of world vertices (x, y, z, normal, colour, u, v).
constexpr uint32_t kScreenFormat = 0x200010D;
constexpr uint32_t kWorldFormat = 0x2000106;

// Put copies these structs byte by byte, so the order and size of the members (32 bytes here, 36
// for WorldVertex) must agree with the format word passed to Lock.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour, specular;
  float u, v;
};
struct WorldVertex {
  float x, y, z, nx, ny, nz;
  uint32_t colour;
  float u, v;
};

template <class V>
void Put(uint8_t*& out, const V& vertex)
{
  std::memcpy(out, &vertex, sizeof vertex);
  out += sizeof vertex;
}

// A count of 0 or less still allocates one line, so the pointer is a real block even for a batch
// of capacity 0, which then drops each line it is given.
DebugLine* AllocLines(int n)
{
  auto* lines = static_cast<DebugLine*>(sALLOC(sizeof(DebugLine) * size_t(std::max(n, 1))));
  sVERIFY(lines);
  return lines;
}

}  // namespace

DebugLineBatch::DebugLineBatch(int capacity)
    : lines_(AllocLines(capacity)), capacity_(capacity), geometry_(sNEW(sGeometry)), material_(sNEW(sMaterial))
{
}

DebugLineBatch::~DebugLineBatch()
{
  material_->Release();
  geometry_->Release();
  sFreeMem(lines_);
  if (frameLines_)
    sFreeMem(frameLines_);
}

void DebugLineBatch::AddLine(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t colour)
{
  if (count_ < capacity_)
    lines_[count_++] = {x0, y0, z0, x1, y1, z1, colour};
}

// Each diagonal is dropped on its own: with room for two more lines, the first two are kept and
// the rest are lost.
void DebugLineBatch::AddCross(float x, float y, float z, float d, uint32_t colour)
{
  AddLine(x - d, y - d, z - d, x + d, y + d, z + d, colour);
  AddLine(x + d, y - d, z - d, x - d, y + d, z + d, colour);
  AddLine(x - d, y + d, z - d, x + d, y - d, z + d, colour);
  AddLine(x - d, y - d, z + d, x + d, y + d, z - d, colour);
}

void DebugLineBatch::AddBox(const sMatrix33& rotation, const sFVector& position, const sFVector& min,
                            const sFVector& max, uint32_t colour)
{
  sFVector c[8];
  for (int i = 0; i < 8; i++) {
    // Corners 0-3 go round the bottom face (x, then y), 4-7 the top one.
    const bool right = i % 4 == 1 || i % 4 == 2;
    // Example: i = 6 gives 6 % 4 = 2, so right and up are both set and i >= 4 picks max.z, which
    // is the corner (max.x, max.y, max.z).
    const bool up = i % 4 >= 2;
    c[i].Set(right ? max.x : min.x, up ? max.y : min.y, i >= 4 ? max.z : min.z);
    // Rotation comes before the move, so the box turns about its own origin and not about the
    // world's.
    c[i].Rotate(rotation);
    c[i].Add(position);
  }
  // Four edges of the bottom face, four of the top face, then the four that join corner i to
  // corner i + 4.
  static const int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (const auto& e : kEdges)
    AddLine(c[e[0]].x, c[e[0]].y, c[e[0]].z, c[e[1]].x, c[e[1]].y, c[e[1]].z, colour);
}

void DebugLineBatch::AddMarker(const sTransformSet& view, float x, float y, float z, float size, uint32_t colour)
{
  sFVector point, screen;
  point.Set(x, y, z);
  if (!view.Project(point, screen))
    return;
  // The camera-space depth is negative in front, which mirrors the square.
  const float s = screen.z / view.halfX * size;
  // The first two rows of the camera matrix span the square. As s grows with the depth, a point
  // twice as far away gets a square twice as large in the world, which looks the same size on
  // screen.
  const float* row0 = view.camera.m[0];
  const float* row1 = view.camera.m[1];
  sFVector corner[4];
  const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (int i = 0; i < 4; i++)
    corner[i].Set(x + (signs[i][0] * row0[0] + signs[i][1] * row1[0]) * s,
                  y + (signs[i][0] * row0[1] + signs[i][1] * row1[1]) * s,
                  z + (signs[i][0] * row0[2] + signs[i][1] * row1[2]) * s);
  for (int i = 0; i < 4; i++) {
    const sFVector& a = corner[i];
    const sFVector& b = corner[(i + 1) % 4];
    AddLine(a.x, a.y, a.z, b.x, b.y, b.z, colour);
  }
}

bool DebugLineBatch::IsPointInRect(const sTransformSet& view, float x, float y, float z, const sIRect& rect)
{
  sFVector point, screen;
  point.Set(x, y, z);
  if (!view.Project(point, screen))
    return false;
  // Project gives fractions of the screen. Floor matters just outside the left or top edge: -0.4
  // pixels becomes -1, where a plain cast would give 0 and count as inside.
  return rect.Contains(int(std::floor(screen.x * float(sPlatform.deviceWidth))),
                       int(std::floor(screen.y * float(sPlatform.deviceHeight))));
}

int DebugLineBatch::FrameRoom(int n)
{
  // The first request in a new frame restarts the count but keeps the block, so its memory is
  // reused.
  if (frame_ != sFrameNumber()) {
    frame_ = sFrameNumber();
    frameCount_ = 0;
  }
  if (frameCount_ + n > frameCapacity_) {
    // At least doubling keeps regrowth rare: with 100 of 128 lines used and 50 more wanted, the
    // new capacity is max(150, 256) = 256.
    const int capacity = std::max(frameCount_ + n, frameCapacity_ * 2);
    DebugLine* grown = AllocLines(capacity);
    if (frameLines_) {
      std::memcpy(grown, frameLines_, sizeof(DebugLine) * size_t(frameCount_));
      sFreeMem(frameLines_);
    }
    frameLines_ = grown;
    frameCapacity_ = capacity;
  }
  const int first = frameCount_;
  frameCount_ += n;
  return first;
}

void DebugLineBatch::Submit()
{
  if (count_ > 0 && sEng) {
    const int first = FrameRoom(count_);
    std::memcpy(frameLines_ + first, lines_, sizeof(DebugLine) * size_t(count_));
    sRenderJob* job = sEng->AllocJob(screenSpace ? 0 : 1);
    if (!screenSpace)
      job->matrices[0].Identity();
    if (sEng->HasDevice())
      sMaterial::PrepareShader(material_);
    job->material = material_;
    job->userObject = this;
    // An index and not a pointer, since a later Submit in the same frame may grow the block and
    // move it.
    job->extra = uint32_t(first);
    job->userCount = count_;
    // Paint reads screenSpace again when the job runs, so the flag must keep its value from Submit
    // until then.
    job->callback = PaintJob;
    job->kind = RJ_CALLBACK;
  }
  count_ = 0;
}

void DebugLineBatch::PaintJob(sRenderJob* job)
{
  auto* self = static_cast<DebugLineBatch*>(job->userObject);
  self->Paint(self->frameLines_ + job->extra, job->userCount);
}

void DebugLineBatch::Paint(const DebugLine* lines, int count)
{
  // 5000 lines are drawn as chunks of 2048, 2048 and 904, each with its own lock and draw.
  for (int done = 0; done < count; done += kChunkLines) {
    const int k = std::min(kChunkLines, count - done);
    geometry_->Lock(2 * k, 2 * k, screenSpace ? kScreenFormat : kWorldFormat);
    uint8_t* out = geometry_->vertices;
    for (const DebugLine& line : std::span(lines + done, size_t(k))) {
      if (screenSpace) {
        Put(out, ScreenVertex{line.x0, line.y0, 0.0001f, 1.0f, line.colour, 0xFFFFFFFF, 0, 0});
        Put(out, ScreenVertex{line.x1, line.y1, 0.0001f, 1.0f, line.colour, 0xFFFFFFFF, 0, 0});
      } else {
        Put(out, WorldVertex{line.x0, line.y0, line.z0, 0, 0, 0, line.colour, 0, 0});
        Put(out, WorldVertex{line.x1, line.y1, line.z1, 0, 0, 0, line.colour, 0, 0});
      }
    }
    for (int i = 0; i < 2 * k; i++)
      geometry_->indices[i] = uint16_t(geometry_->baseVertex + i);
    geometry_->UnlockAll(true);
    geometry_->ReleaseBuffers();
  }
}
