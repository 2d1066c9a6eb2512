/*
 * Records draw commands into one shared byte buffer and later turns each geometry's list into a
 * single vertex and index range. Begin links the geometry into the frame's recorded list, the Add
 * methods append commands through AddCommand and AddBuffer, and End closes the list. Expand then
 * walks it twice: once to count and choose the vertex format, once to write. sResetDrawLists makes
 * the recorded geometries idle and reuses the buffer, so no command pointer may be kept beyond it.
 */
#include "base/gfx/draw_list.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/render_stats.hpp"

#include <cstring>

namespace {

alignas(16) uint8_t gCommands[kCommandBufferBytes];
// Bytes taken from gCommands. It stays a multiple of 16, which keeps every command and payload
// aligned.
int gUsed = 0;
sGeometry* gRecorded = nullptr;  // geometries with a list this frame

// The header size rounded up to 16 bytes; with 8-byte pointers its 24 bytes become 32.
constexpr int kHeaderBytes = (int(sizeof(sDrawCommand)) + 15) & ~15;
constexpr int kBillboardPayload = 80;

// Offsets of the 16-byte vertex layouts.
struct Vertex16 {
  float x, y, z;
  uint32_t colour;
};
struct Vertex24 {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(Vertex16) == 16 && sizeof(Vertex24) == 24);

// The billboard command's payload.
struct BillboardPayload {
  // Texture rectangle as left, top, right, bottom.
  float rect[4];
  sFVector corners[4];
  // Only the pointer is recorded: the sprites must stay alive and unchanged until Expand reads
  // them.
  const sBillboard* billboards;
};
static_assert(sizeof(BillboardPayload) <= kBillboardPayload);

int LayoutBytes(int layout)
{
  switch (layout) {
  case 1: return 16;
  case 2: return 24;
  default: return 32;
  }
}

uint8_t* Payload(sDrawCommand* command)
{
  return reinterpret_cast<uint8_t*>(command) + kHeaderBytes;
}

// Vertices and indices a command gives when expanded.
void Counts(const sDrawCommand& c, int& vertices, int& indices)
{
  if (c.kind & (DC_QUADS | DC_BILLBOARDS)) {
    vertices = 4 * c.count;
    indices = 6 * c.count;
  } else {
    vertices = c.count * c.count2;
    // A 3 by 3 grid has 9 vertices and 4 cells, so 24 indices. A grid one vertex wide or high has
    // vertices but no triangles.
    indices = c.count > 1 && c.count2 > 1 ? 6 * (c.count - 1) * (c.count2 - 1) : 0;
  }
}

}  // namespace

void sBillboard::Init(const sFVector& at, float newSize, uint32_t newColour)
{
  position = at;
  size = newSize;
  colour = newColour;
  reserved = 0;
  u = v = 0.0f;
}

void sBillboard::InitCell(const sFVector& at, float newSize, uint32_t newColour, int cell)
{
  // Cells 0 to 3 are the quarters of the texture; 4 to 7 are the same rows shifted right by a
  // quarter. The mask below wraps other numbers, so cell 9 is cell 1.
  static const float kCells[8][2] = {{0, 0},     {0.5f, 0},     {0, 0.5f},     {0.5f, 0.5f},
                                     {0.25f, 0}, {0.75f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}};
  Init(at, newSize, newColour);
  u = kCells[cell & 7][0];
  v = kCells[cell & 7][1];
}

sDrawCommand* AddBuffer(int payloadBytes, sGeometry* geometry)
{
  // The 32 covers the header. As gUsed and the buffer size are multiples of 16, a command that
  // passes here still fits after its size is rounded up.
  if (gUsed + payloadBytes + 32 > kCommandBufferBytes)
    sFatal("AddBuffer overflow");
  sVERIFY(geometry->recordState == LS_RECORDING && geometry->listTail);
  // The memory may hold a command of an earlier frame; clearing the header gives the null next
  // that ends the list.
  auto* command = reinterpret_cast<sDrawCommand*>(gCommands + gUsed);
  *command = sDrawCommand{};
  *geometry->listTail = command;
  // listTail points at the link to fill next, so the first command needs no special case: the tail
  // is then listHead itself.
  geometry->listTail = &command->next;
  // With a 32-byte header, a payload of 100 bytes takes 144.
  gUsed += (kHeaderBytes + payloadBytes + 15) & ~15;
  return command;
}

int sCommandBytes()
{
  return gUsed;
}

void sResetDrawLists()
{
  while (gRecorded) {
    sGeometry* geometry = gRecorded;
    // Read the link before it is cleared below, or the rest of the list would be lost.
    gRecorded = geometry->nextRecorded;
    geometry->listHead = nullptr;
    geometry->listTail = &geometry->listHead;
    geometry->nextRecorded = nullptr;
    geometry->recordState = LS_IDLE;
  }
  gUsed = 0;
}

void sForgetRecorded(sGeometry* geometry)
{
  // Walks the links rather than the geometries, so the first entry is removed like any other. A
  // geometry that isn't in the list changes nothing here.
  for (sGeometry** link = &gRecorded; *link; link = &(*link)->nextRecorded)
    if (*link == geometry) {
      *link = geometry->nextRecorded;
      break;
    }
  geometry->nextRecorded = nullptr;
  geometry->recordState = LS_IDLE;
}

// ---------------------------------------------------------------- recording

int sGeometry::Begin()
{
  int previous = recordState;
  sVERIFY(recordState != LS_RECORDING);
  // Only the counts restart; commands already in the list stay there.
  listVertexCount = listIndexCount = 0;
  // A geometry that is closed or expanded is already linked for this frame; linking it again would
  // make the list circular.
  if (recordState == LS_IDLE) {
    nextRecorded = gRecorded;
    gRecorded = this;
  }
  recordState = LS_RECORDING;
  return previous;
}

void sGeometry::End()
{
  sVERIFY(recordState == LS_RECORDING);
  // The limits are tested once here, against the sums that AddCommand keeps.
  sVERIFY(listVertexCount <= kMaxListVertices && listIndexCount <= kMaxListIndices);
  recordState = LS_CLOSED;
}

void sGeometry::CheckRecording() const
{
  sVERIFY(recordState == LS_RECORDING);
}

sDrawCommand* sGeometry::AddCommand(int kind, int count, int count2, int payloadBytes)
{
  sVERIFY(count >= 0 && count2 >= 0);
  sDrawCommand* command = AddBuffer(payloadBytes, this);
  command->kind = kind;
  command->count = count;
  command->count2 = count2;
  if (kind & (DC_QUADS | DC_BILLBOARDS)) {
    listVertexCount += 4 * count;
    listIndexCount += 6 * count;
  } else {
    // Bounds above the real counts.
    listVertexCount += (count + 1) * (count2 + 1);
    // A 3 by 3 grid adds 16 vertices and 54 indices here, against the 9 and 24 that Counts gives
    // Expand.
    listIndexCount += count * count2 * 6;
  }
  return command;
}

namespace {

// The stride counts vertices, not bytes. Rows are packed without gaps so that Expand can copy a
// grid in one block: with w 3, stride 10 and 24-byte vertices, row 1 is read at byte 240 and
// written at 72.
void CopyRows(uint8_t* dest, const void* source, int w, int h, int stride, int vertexBytes)
{
  for (int row = 0; row < h; row++)
    std::memcpy(dest + size_t(row) * size_t(w) * size_t(vertexBytes),
                static_cast<const uint8_t*>(source) + size_t(row) * size_t(stride) * size_t(vertexBytes),
                size_t(w) * size_t(vertexBytes));
}

}  // namespace

void sGeometry::AddGrid16(const void* source, int w, int h, int stride, const float* rect)
{
  // The payload is the 16-byte rectangle followed by the vertices; Expand computes u, v from it.
  sDrawCommand* c = AddCommand(DC_GRID16, w, h, 16 + w * h * 16);
  std::memcpy(Payload(c), rect, 16);
  CopyRows(Payload(c) + 16, source, w, h, stride, 16);
}

void sGeometry::AddGrid24(const void* source, int w, int h, int stride)
{
  sDrawCommand* c = AddCommand(DC_GRID24, w, h, w * h * 24);
  CopyRows(Payload(c), source, w, h, stride, 24);
}

void sGeometry::AddGrid32(const void* source, int w, int h, int stride)
{
  sDrawCommand* c = AddCommand(DC_GRID32, w, h, w * h * 32);
  CopyRows(Payload(c), source, w, h, stride, 32);
}

void sGeometry::AddGridLit(const void* source, int w, int h, int stride)
{
  // Carries normals in place of colours, so Expand accepts it only in a list where every command
  // is lit.
  sDrawCommand* c = AddCommand(DC_GRIDLIT, w, h, w * h * 32);
  CopyRows(Payload(c), source, w, h, stride, 32);
}

void sGeometry::AddQuads16(const void* source, int n, const float* rect)
{
  sDrawCommand* c = AddCommand(DC_QUADS16, n, 0, 16 + n * 64);
  std::memcpy(Payload(c), rect, 16);
  // Four 16-byte vertices a quad, in the order top left, top right, bottom left, bottom right.
  std::memcpy(Payload(c) + 16, source, size_t(n) * 64);
}

void sGeometry::AddQuads24(const void* source, int n)
{
  sDrawCommand* c = AddCommand(DC_QUADS24, n, 0, n * 96);
  std::memcpy(Payload(c), source, size_t(n) * 96);
}

void sGeometry::AddQuads32(const void* source, int n)
{
  sDrawCommand* c = AddCommand(DC_QUADS32, n, 0, n * 128);
  std::memcpy(Payload(c), source, size_t(n) * 128);
}

void sGeometry::AddQuadsLit(const void* source, int n)
{
  sDrawCommand* c = AddCommand(DC_QUADSLIT, n, 0, n * 128);
  std::memcpy(Payload(c), source, size_t(n) * 128);
}

void sGeometry::AddBillboards(const sBillboard* billboards, int n, const float* rect, const sFVector corners[4])
{
  sDrawCommand* c = AddCommand(DC_BILLBOARDS, n, 0, kBillboardPayload);
  BillboardPayload payload{};
  std::memcpy(payload.rect, rect, sizeof payload.rect);
  for (int k = 0; k < 4; k++)
    payload.corners[k] = corners[k];
  payload.billboards = billboards;
  std::memset(Payload(c), 0, kBillboardPayload);
  std::memcpy(Payload(c), &payload, sizeof payload);
}

void sGeometry::AddBillboardsAxes(const sBillboard* billboards, int n, const float* rect, const sFVector& right,
                                  const sFVector& up)
{
  sFVector corners[4];
  // The order must match kU and kV in Expand. The axes reach from the centre to the edges, so unit
  // axes and size 0.5 give a sprite one unit wide.
  corners[0].SetSum(right, up);
  corners[1].SetSub(up, right);
  corners[2].SetSub(right, up);
  corners[3].SetSum(right, up);
  corners[3].Negate();
  AddBillboards(billboards, n, rect, corners);
}

void sGeometry::AddCameraBillboards(const sBillboard* billboards, int n)
{
  // The axes are copied into the command now, so a camera change after recording doesn't turn
  // these sprites.
  const sFMatrix& camera = sLastCameraMatrix();
  sFVector right{camera.m[0][0], camera.m[0][1], camera.m[0][2]};
  sFVector up{camera.m[1][0], camera.m[1][1], camera.m[1][2]};
  static const float kWhole[4] = {0, 0, 1, 1};
  AddBillboardsAxes(billboards, n, kWhole, right, up);
}

// ---------------------------------------------------------------- expansion

void sGeometry::Expand()
{
  // First pass: the whole list shares one lock and one vertex format, so both must be known before
  // anything is written.
  int totalVertices = 0, totalIndices = 0;
  bool gridsOrQuads = false, layout3 = false, lit = false, unlit = false;
  for (sDrawCommand* c = listHead; c; c = c->next) {
    sVERIFY(!((c->kind & DC_QUADS) && (c->kind & DC_BILLBOARDS)));
    int v, i;
    Counts(*c, v, i);
    totalVertices += v;
    totalIndices += i;
    if (!(c->kind & DC_BILLBOARDS))
      gridsOrQuads = true;
    // Billboards have layout 0 and so count as unlit; they can't share a list with lit commands.
    int layout = c->kind & DC_LAYOUT_MASK;
    if (layout == 3)
      layout3 = true;
    if (layout == 4)
      lit = true;
    else
      unlit = true;
  }
  // Set before the early return, so that a list without triangles counts as expanded too.
  recordState = LS_EXPANDED;
  if (totalVertices == 0 || totalIndices == 0)
    return;
  sCount(STAT_ADDTRI, uint32_t(totalIndices / 3));
  uint32_t listFlags;
  if (lit) {
    sVERIFY(!unlit && !layout3);
    listFlags = sKindFlags(GK_TRIANGLES) | GF_NORMAL | GF_ONE_PAIR;
  } else {
    // Layouts 1 and 2 and billboards are all written as 24-byte vertices, which lets them mix;
    // layout 3 needs the two-pair format.
    listFlags = sKindFlags(gridsOrQuads ? GK_TRIANGLES : GK_QUADS) | GF_DIFFUSE | (layout3 ? GF_TWO_PAIRS : GF_ONE_PAIR);
  }
  // Billboards alone lock no indices, as their corners follow the pattern of the quad index
  // buffer.
  int lockIndices = gridsOrQuads ? totalIndices : 0;
  Lock(totalVertices, lockIndices, listFlags);
  uint8_t* out = vertices;
  uint16_t* index = indices;
  // The vertices written so far, which is the first vertex of the current command and the base of
  // its indices.
  int v = 0;
  for (sDrawCommand* c = listHead; c; c = c->next) {
    int layout = c->kind & DC_LAYOUT_MASK;
    // One buffer has one vertex size, so a single layout 3 command requires the whole list to be
    // layout 3, which rules out billboards.
    sVERIFY(!layout3 || layout == 3);
    const uint8_t* in = Payload(c);
    int count = c->count;
    if (c->kind & DC_BILLBOARDS) {
      BillboardPayload payload;
      std::memcpy(&payload, in, sizeof payload);
      const float* r = payload.rect;
      // Corner k: top right, top left, bottom right, bottom left.
      const float kU[4] = {r[2], r[0], r[2], r[0]};
      const float kV[4] = {r[1], r[1], r[3], r[3]};
      for (int b = 0; b < count; b++) {
        const sBillboard& bb = payload.billboards[b];
        for (int k = 0; k < 4; k++) {
          Vertex24 vertex;
          vertex.x = bb.position.x + bb.size * payload.corners[k].x;
          vertex.y = bb.position.y + bb.size * payload.corners[k].y;
          vertex.z = bb.position.z + bb.size * payload.corners[k].z;
          vertex.colour = bb.colour;
          // The sprite's offset moves the shared rectangle: with rectangle 0, 0, 0.5, 0.5 and cell
          // 3, u and v run from 0.5 to 1.
          vertex.u = bb.u + kU[k];
          vertex.v = bb.v + kV[k];
          std::memcpy(out, &vertex, sizeof vertex);
          out += sizeof vertex;
        }
        if (index) {
          // The pattern of the quad index buffer: the triangles meet along
          // the diagonal from corner 1 to corner 2.
          int f = v + 4 * b;
          const uint16_t pattern[6] = {uint16_t(f + 3), uint16_t(f + 1), uint16_t(f + 2),
                                       uint16_t(f + 2), uint16_t(f + 1), uint16_t(f)};
          std::memcpy(index, pattern, sizeof pattern);
          index += 6;
        }
      }
      v += 4 * count;
    } else if (c->kind & DC_QUADS) {
      if (layout == 1) {
        float rect[4];
        std::memcpy(rect, in, 16);
        in += 16;
        for (int q = 0; q < count * 4; q++) {
          Vertex16 source;
          std::memcpy(&source, in + q * 16, 16);
          // Bit 0 picks the right side and bit 1 the bottom, so corner 3 takes rect[2] and
          // rect[3].
          int corner = q & 3;
          Vertex24 vertex{source.x, source.y, source.z, source.colour, (corner & 1) ? rect[2] : rect[0],
                          corner >= 2 ? rect[3] : rect[1]};
          std::memcpy(out, &vertex, sizeof vertex);
          out += sizeof vertex;
        }
      } else {
        size_t bytes = size_t(count) * 4 * size_t(LayoutBytes(layout));
        std::memcpy(out, in, bytes);
        out += bytes;
      }
      for (int q = 0; q < count; q++) {
        int f = v + 4 * q;
        // These triangles meet along the diagonal from corner 0 to corner 3, unlike those of
        // billboards. With f = 12 they are 12, 13, 15 and 12, 15, 14.
        const uint16_t pattern[6] = {uint16_t(f), uint16_t(f + 1), uint16_t(f + 3),
                                     uint16_t(f), uint16_t(f + 3), uint16_t(f + 2)};
        std::memcpy(index, pattern, sizeof pattern);
        index += 6;
      }
      v += 4 * count;
    } else {
      int w = c->count, h = c->count2;
      if (layout == 1) {
        float rect[4];
        std::memcpy(rect, in, 16);
        in += 16;
        for (int row = 0; row < h; row++)
          for (int col = 0; col < w; col++) {
            Vertex16 source;
            std::memcpy(&source, in + (size_t(row) * size_t(w) + size_t(col)) * 16, 16);
            // A grid one vertex wide or high has no cells: its coordinates
            // stay at the rectangle's corner.
            float fu = w > 1 ? float(col) / float(w - 1) : 0.0f;
            float fv = h > 1 ? float(row) / float(h - 1) : 0.0f;
            // The first and last columns land on the rectangle's edges; with w 5, column 2 lies
            // halfway.
            Vertex24 vertex{source.x, source.y, source.z, source.colour, rect[0] + (rect[2] - rect[0]) * fu,
                            rect[1] + (rect[3] - rect[1]) * fv};
            std::memcpy(out, &vertex, sizeof vertex);
            out += sizeof vertex;
          }
      } else {
        // These layouts were recorded in their final form, so they are copied unchanged.
        size_t bytes = size_t(w) * size_t(h) * size_t(LayoutBytes(layout));
        std::memcpy(out, in, bytes);
        out += bytes;
      }
      for (int row = 0; row + 1 < h; row++)
        for (int col = 0; col + 1 < w; col++) {
          // The cell's top left vertex. With v 10, w 3, row 1 and col 1 it is 14, giving 14, 15,
          // 18 and 14, 18, 17.
          int l = v + row * w + col;
          const uint16_t pattern[6] = {uint16_t(l), uint16_t(l + 1), uint16_t(l + w + 1),
                                       uint16_t(l), uint16_t(l + w + 1), uint16_t(l + w)};
          std::memcpy(index, pattern, sizeof pattern);
          index += 6;
        }
      v += w * h;
    }
  }
  // The loops above must write exactly the totals that Counts gave the lock, so a change to one
  // needs the same change to the other.
  Unlock(false, totalVertices, lockIndices);
}
