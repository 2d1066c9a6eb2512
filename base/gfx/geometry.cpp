/*
 * Holds a mesh in one plain memory block or in shares of pooled device buffers, and draws it from
 * the buffers. bufferState decides which calls are allowed: AllocMemory or Read fills the memory
 * and Upload moves it into static buffers, while StaticLock and Lock hand out buffer space
 * directly, which Unlock must close before Draw. Dynamic shares go stale together when
 * sGfx.bufferGeneration moves on, so drawing compares it with the generation noted at the lock.
 * The vertex format last set on the device is remembered here and shared by all geometries.
 */
#include "base/gfx/geometry.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/split_nodes.hpp"

#include <cstring>

using namespace platform::gpu;

namespace {

// The pool key whose vertex format the device has; reset at every frame start.
uint32_t gDeviceKey = 0xFFFFFFFF;

constexpr int kSplitFormat = 2;
constexpr int kMaxReadVertices = 0x10000;  // 16-bit indices reach no further

int Round4(int n)
{
  return (n + 3) & ~3;
}

// The texture sets of the special-set formats: (sets, floats of each set).
struct SpecialSets {
  int count;
  int floats[4];
};
// Indexed by the pairs field of the flags shifted down by eight: 0x000 takes the two sets of three
// floats, 0x200 the four sets. sValidVertexFormat keeps the index within these three entries.
constexpr SpecialSets kSpecialSets[3] = {{2, {3, 3}}, {3, {2, 3, 3}}, {4, {2, 2, 3, 3}}};

}  // namespace

void sForgetGeometryFormat()
{
  gDeviceKey = 0xFFFFFFFF;
}

bool sValidVertexFormat(uint32_t flags)
{
  uint32_t sets = flags & GF_PAIRS_MASK;
  if (flags & GF_SPECIAL_SETS)
    return sets <= 0x200;
  return sets <= 0x400;
}

// Adds up the format code and the size in bytes. A position with a normal and one texture pair
// takes 12 + 12 + 8 = 32 bytes; with GF_RHW the position has a fourth float and takes 16.
sVertexFormat GetVertexFormat(uint32_t flags)
{
  sVERIFY(sValidVertexFormat(flags));
  sVertexFormat f{(flags & GF_RHW) ? uint32_t(FVF_XYZRHW) : uint32_t(FVF_XYZ), (flags & GF_RHW) ? 16 : 12};
  if (flags & GF_NORMAL) {
    f.fvf |= FVF_NORMAL;
    f.size += 12;
  }
  if (flags & GF_DIFFUSE) {
    f.fvf |= FVF_DIFFUSE;
    f.size += 4;
  }
  if (flags & GF_SPECULAR) {
    f.fvf |= FVF_SPECULAR;
    f.size += 4;
  }
  if (flags & GF_SPECIAL_SETS) {
    const SpecialSets& sets = kSpecialSets[(flags & GF_PAIRS_MASK) >> 8];
    f.fvf |= uint32_t(sets.count) << FVF_TEXCOUNT_SHIFT;
    for (int i = 0; i < sets.count; i++) {
      if (sets.floats[i] == 3)
        f.fvf |= FvfTexCoordSize3(i);
      f.size += 4 * sets.floats[i];
    }
  } else {
    int pairs = int((flags & GF_PAIRS_MASK) >> 8);
    f.fvf |= uint32_t(pairs) << FVF_TEXCOUNT_SHIFT;
    f.size += 8 * pairs;
  }
  return f;
}

// ---------------------------------------------------------------- object

sGeometry::sGeometry() = default;

sGeometry::~sGeometry()
{
  if (recordState != LS_IDLE)
    sForgetRecorded(this);
  // Static shares are handed back by element count; dynamic space is reclaimed as a whole when
  // Lock discards the buffer.
  if (bufferState == BS_POOL && !dynamic) {
    if (vertexBuffer)
      sReturnPoolElements(vertexBuffer, vertexCount);
    if (indexBuffer)
      sReturnPoolElements(indexBuffer, indexCount);
  }
  FreeMemory();
  for (int i = 0; i < splitCount; i++)
    sFreeSplitNode(splits[i]);
  if (splits)
    sFreeMem(splits);
}

uint32_t sGeometry::GetClass() const
{
  return sClassCode::Geometry;
}

sSimpleObject* sGeometry::New() const
{
  return sNEW(sGeometry);
}

// Frees the block and clears its counts but leaves bufferState, vertices and indices to the
// caller. Upload relies on this, because by then the geometry already lives in the pool.
void sGeometry::FreeMemory()
{
  if (memory_)
    sFreeMem(memory_);
  memory_ = nullptr;
  memoryVertices_ = memoryIndices_ = 0;
  memoryFlags_ = 0;
}

// Copies from the memory block, so a source that was uploaded needs keepMemory. The target must be
// empty or in plain memory; one with device buffers fails the check in AllocMemory.
void sGeometry::Copy(const sSimpleObject* other)
{
  auto* source = dynamic_cast<const sGeometry*>(other);
  sVERIFY(source && other->GetClass() == sClassCode::Geometry);
  sVERIFY(source->memory_);
  if (bufferState == BS_OWN) {
    FreeMemory();
    bufferState = BS_EMPTY;
  }
  AllocMemory(source->memoryVertices_, source->memoryIndices_, source->memoryFlags_);
  size_t vertexBytes = size_t(memoryVertices_) * size_t(vertexWords) * 4;
  std::memcpy(memory_, source->memory_, vertexBytes + size_t(memoryIndices_) * 2);
  firstVertex = source->firstVertex;
  firstIndex = source->firstIndex;
  baseVertex = source->baseVertex;
  std::memcpy(bounds, source->bounds, sizeof bounds);
  std::memcpy(boundsWords, source->boundsWords, sizeof boundsWords);
  boundsLast = source->boundsLast;
  keepMemory = source->keepMemory;
}

// One block holds the vertices and then the indices: with 4 vertices of 24 bytes the indices start
// at byte 96. Asking again for the same shape keeps the block and its old contents; another shape
// needs an empty geometry.
void sGeometry::AllocMemory(int newVertices, int newIndices, uint32_t newFlags)
{
  if (newVertices == vertexCount && newIndices == indexCount && newFlags == flags && bufferState == BS_OWN)
    return;
  sVERIFY(bufferState == BS_EMPTY);
  sVERIFY(newVertices >= 0 && newIndices >= 0);
  int size = GetVertexFormat(newFlags).size;
  size_t vertexBytes = size_t(newVertices) * size_t(size);
  memory_ = static_cast<uint8_t*>(sALLOC(vertexBytes + size_t(newIndices) * 2 + 16));
  sVERIFY(memory_);
  memoryVertices_ = newVertices;
  memoryIndices_ = newIndices;
  memoryFlags_ = newFlags;
  vertexCount = newVertices;
  indexCount = newIndices;
  flags = newFlags;
  vertexWords = size / 4;
  vertices = memory_;
  indices = reinterpret_cast<uint16_t*>(memory_ + vertexBytes);
  firstVertex = firstIndex = 0;
  bufferState = BS_OWN;
}

// ---------------------------------------------------------------- locks

void sGeometry::StaticLock(int count, int icount, uint32_t lockFlags)
{
  sVERIFY(bufferState == BS_EMPTY);
  sCount(STAT_LOCKSTAT);
  int size = GetVertexFormat(lockFlags).size;
  vertexBuffer = AllocDeviceBuffer(lockFlags, count);
  // The share starts at the next multiple of four: a fill of 10 gives 12. The fill moves only in
  // Unlock, so no other lock on this buffer may come in between.
  firstVertex = Round4(vertexBuffer->fill);
  sVERIFY(vertexBuffer->capacity >= firstVertex + count);
  void* data = nullptr;
  sDX(vertexBuffer->vertices->Lock(uint32_t(firstVertex * size), uint32_t(count * size), &data, 0));
  vertices = static_cast<uint8_t*>(data);
  indexBuffer = nullptr;
  indices = nullptr;
  if (icount > 0) {
    indexBuffer = AllocDeviceBuffer((lockFlags & GF_NO_FVF) ? (GF_NO_FVF | GF_INDEX) : GF_INDEX, icount);
    firstIndex = indexBuffer->fill;
    sVERIFY(indexBuffer->capacity >= firstIndex + icount);
    sDX(indexBuffer->indices->Lock(uint32_t(firstIndex * 2), uint32_t(icount * 2), &data, 0));
    indices = static_cast<uint16_t*>(data);
  }
  vertexCount = count;
  indexCount = icount;
  flags = lockFlags;
  vertexWords = size / 4;
  lockGeneration = sGfx.bufferGeneration;
  bufferState = BS_LOCKED;
  dynamic = 0;
}

// Takes short-lived space in a dynamic buffer. Ranges are appended until the space runs out; then
// the buffer starts over from zero, and geometries locked before must be filled again to draw.
void sGeometry::Lock(int count, int icount, uint32_t lockFlags)
{
  sVERIFY(bufferState == BS_EMPTY || bufferState == BS_POOL);
  sCount(STAT_LOCKDYN);
  int size = GetVertexFormat(lockFlags).size;
  vertexBuffer = AllocDeviceBuffer(lockFlags | GF_DYNAMIC, count);
  indexBuffer = icount >= 1
                    ? AllocDeviceBuffer((lockFlags & GF_NO_FVF) ? (GF_NO_FVF | GF_DYNAMIC | GF_INDEX) : (GF_DYNAMIC | GF_INDEX),
                                        icount)
                    : nullptr;
  // The spare 8 covers the rounding of start and end. With a capacity of 1000 and a fill of 900,
  // 91 vertices still fit, while 92 reach 1000 and start the buffer over.
  bool discard = vertexBuffer->fill + count + 8 >= vertexBuffer->capacity ||
                 (indexBuffer && indexBuffer->fill + icount > indexBuffer->capacity);
  void* data = nullptr;
  if (discard) {
    sVERIFY(count + 8 < vertexBuffer->capacity && (!indexBuffer || icount <= indexBuffer->capacity));
    vertexBuffer->fill = 0;
    firstVertex = 0;
    sDX(vertexBuffer->vertices->Lock(0, uint32_t(count * size), &data, LOCK_DISCARD));
    vertices = static_cast<uint8_t*>(data);
    if (indexBuffer) {
      indexBuffer->fill = 0;
      firstIndex = 0;
      sDX(indexBuffer->indices->Lock(0, uint32_t(icount * 2), &data, LOCK_DISCARD));
      indices = static_cast<uint16_t*>(data);
    }
    // One counter stands for all dynamic buffers, so geometries in buffers that were not discarded
    // count as stale too.
    sGfx.bufferGeneration++;
  } else {
    firstVertex = Round4(vertexBuffer->fill);
    sVERIFY(vertexBuffer->capacity >= firstVertex + count);
    // LOCK_NOOVERWRITE promises that ranges handed out earlier stay untouched, so the device need
    // not wait; writing only past the fill keeps that promise.
    sDX(vertexBuffer->vertices->Lock(uint32_t(firstVertex * size), uint32_t(count * size), &data, LOCK_NOOVERWRITE));
    vertices = static_cast<uint8_t*>(data);
    if (indexBuffer) {
      firstIndex = indexBuffer->fill;
      sDX(indexBuffer->indices->Lock(uint32_t(firstIndex * 2), uint32_t(icount * 2), &data, LOCK_NOOVERWRITE));
      indices = static_cast<uint16_t*>(data);
    }
  }
  if (!indexBuffer) {
    indices = nullptr;
    firstIndex = 0;
  }
  baseVertex = 0;
  vertexCount = count;
  indexCount = icount;
  flags = lockFlags;
  vertexWords = size / 4;
  lockGeneration = sGfx.bufferGeneration;
  bufferState = BS_LOCKED;
  dynamic = 1;
}

// Closes a lock with the counts really written, which may be smaller than those locked; the rest
// stays free for the next lock. In plain memory there is nothing to close: the counts must match
// exactly, and nothing is drawn.
void sGeometry::Unlock(bool drawNow, int verticesWritten, int indicesWritten)
{
  if (bufferState == BS_OWN) {
    sVERIFY(verticesWritten == memoryVertices_ && indicesWritten == memoryIndices_);
    return;
  }
  sVERIFY(bufferState == BS_LOCKED);
  sVERIFY(verticesWritten <= vertexCount && indicesWritten <= indexCount);
  sDX(vertexBuffer->vertices->Unlock());
  vertexCount = verticesWritten;
  // The inner rounding finds the start that the lock used. A fill of 10 with 5 vertices written
  // gives 12 + 5 = 17, rounded to 20.
  vertexBuffer->fill = Round4(Round4(vertexBuffer->fill) + verticesWritten);
  vertexBuffer->useCount += verticesWritten;
  if (indexBuffer) {
    sDX(indexBuffer->indices->Unlock());
    indexBuffer->fill += indicesWritten;
    indexBuffer->useCount += indicesWritten;
  }
  indexCount = indicesWritten;
  bufferState = BS_POOL;
  vertices = nullptr;
  indices = nullptr;
  if (drawNow)
    Draw();
}

void sGeometry::UnlockAll(bool drawNow)
{
  Unlock(drawNow, vertexCount, indexCount);
}

// The locals are taken first because StaticLock overwrites the counts, flags and pointers, and the
// state is set to empty because StaticLock accepts no other. Meanwhile memory_ still holds the
// data.
void sGeometry::Upload()
{
  sVERIFY(bufferState == BS_OWN);
  uint8_t* memory = memory_;
  int count = vertexCount, icount = indexCount;
  uint32_t ownFlags = flags;
  uint16_t base = baseVertex;
  bufferState = BS_EMPTY;
  StaticLock(count, icount, ownFlags);
  size_t vertexBytes = size_t(count) * size_t(vertexWords) * 4;
  std::memcpy(vertices, memory, vertexBytes);
  const uint16_t* ownIndices = reinterpret_cast<const uint16_t*>(memory + vertexBytes);
  // The base is added on the way: index 5 with a base of 100 becomes 105. The memory copy keeps
  // its own values.
  for (int i = 0; i < icount; i++)
    indices[i] = uint16_t(ownIndices[i] + base);
  Unlock(false, count, icount);
  // With a kept copy the pointers lead back to the memory although the state is BS_POOL, so writes
  // through them do not reach the device buffers.
  if (keepMemory) {
    vertices = memory_;
    indices = reinterpret_cast<uint16_t*>(memory_ + vertexBytes);
  } else {
    FreeMemory();
  }
}

// Gives up the device buffers and the split nodes. With a memory copy the geometry returns to
// BS_OWN with that copy's counts and can be uploaded again; without one it ends up empty.
void sGeometry::ReleaseBuffers()
{
  sVERIFY(bufferState == BS_EMPTY || bufferState == BS_POOL);
  if (bufferState == BS_POOL && !dynamic) {
    if (vertexBuffer)
      sReturnPoolElements(vertexBuffer, vertexCount);
    if (indexBuffer)
      sReturnPoolElements(indexBuffer, indexCount);
  }
  vertexBuffer = indexBuffer = nullptr;
  dynamic = 0;
  if (memory_) {
    bufferState = BS_OWN;
    vertexCount = memoryVertices_;
    indexCount = memoryIndices_;
    flags = memoryFlags_;
    vertexWords = GetVertexFormat(flags).size / 4;
    vertices = memory_;
    indices = reinterpret_cast<uint16_t*>(memory_ + size_t(vertexCount) * size_t(vertexWords) * 4);
    firstVertex = firstIndex = 0;
  } else {
    bufferState = BS_EMPTY;
    vertexCount = indexCount = 0;
    flags = 0;
    vertices = nullptr;
    indices = nullptr;
  }
  for (int i = 0; i < splitCount; i++)
    sFreeSplitNode(splits[i]);
  if (splits)
    sFreeMem(splits);
  splits = nullptr;
  splitCount = 0;
}

// Reads the memory copy; without one, or with no vertices, it gives false and leaves min and max
// untouched. The position stands first in each vertex, whatever the format.
bool sGeometry::GetBounds(sFVector& min, sFVector& max) const
{
  if (!memory_ || memoryVertices_ == 0)
    return false;
  int stride = GetVertexFormat(memoryFlags_).size;
  for (int i = 0; i < memoryVertices_; i++) {
    sFVector p;
    std::memcpy(&p, memory_ + size_t(i) * size_t(stride), sizeof p);
    if (i == 0) {
      min = max = p;
      continue;
    }
    p.UpdateBounds(min, max);
  }
  return true;
}

// ---------------------------------------------------------------- drawing

bool sGeometry::Draw()
{
  // An expanded list whose generation has passed has lost its buffer contents, so it is expanded
  // again before the draw.
  if (recordState == LS_CLOSED || (recordState == LS_EXPANDED && lockGeneration != sGfx.bufferGeneration))
    Expand();
  if (bufferState == BS_EMPTY)
    return false;
  if (bufferState == BS_OWN) {
    sGeometry temporary;
    temporary.Lock(vertexCount, indexCount, flags);
    std::memcpy(temporary.vertices, vertices, size_t(vertexCount) * size_t(vertexWords) * 4);
    if (indexCount)
      std::memcpy(temporary.indices, indices, size_t(indexCount) * 2);
    temporary.Unlock(true, vertexCount, indexCount);
    temporary.ReleaseBuffers();
    return true;
  }
  sVERIFY(bufferState == BS_POOL);
  return DrawBuffers();
}

bool sGeometry::DrawBuffers()
{
  // The space of a stale dynamic geometry may already hold other vertices; false tells the caller
  // that nothing was drawn.
  if (dynamic && lockGeneration != sGfx.bufferGeneration)
    return false;
  sCount(dynamic ? STAT_PAINTDYN : STAT_PAINTSTAT);
  Device* device = sGfx.device;
  if (vertexCount) {
    uint32_t key = flags & GF_KEY_MASK;
    if (key != gDeviceKey) {
      sDX(device->SetFVF(GetVertexFormat(flags).fvf));
      gDeviceKey = key;
    }
    sDX(device->SetStreamSource(0, vertexBuffer->vertices, 0, uint32_t(vertexBuffer->elementSize)));
    if (indexBuffer)
      sDX(device->SetIndices(indexBuffer->indices));
  }
  sStatWord triangles = dynamic ? STAT_DYNTRI : STAT_STATTRI;
  uint32_t kind = flags >> GF_KIND_SHIFT;
  switch (kind) {
  case GK_TRIANGLES:
    if (indexCount >= 3) {
      // The device adds firstVertex to each index, so indices count from the geometry's own first
      // vertex: index 5 with firstVertex 12 reads vertex 17.
      sDX(device->DrawIndexedPrimitive(PT_TRIANGLELIST, firstVertex, 0, uint32_t(vertexCount), uint32_t(firstIndex),
                                       uint32_t(indexCount / 3)));
      sCount(triangles, uint32_t(indexCount / 3));
    }
    break;
  case GK_LINES:
    if (indexCount >= 2)
      sDX(device->DrawIndexedPrimitive(PT_LINELIST, firstVertex, 0, uint32_t(vertexCount), uint32_t(firstIndex),
                                       uint32_t(indexCount / 2)));
    break;
  case GK_POINTS:
    if (vertexCount)
      sDX(device->DrawPrimitive(PT_POINTLIST, uint32_t(firstVertex), uint32_t(vertexCount)));
    break;
  case GK_QUADS:
    // The quad index buffer serves 0x8000 vertices.
    sVERIFY(vertexCount <= kQuadVertices);
    if (vertexCount >= 4) {
      sDX(device->SetIndices(sGfx.quadIndices));
      sDX(device->DrawIndexedPrimitive(PT_TRIANGLELIST, firstVertex, 0, uint32_t(vertexCount), 0,
                                       uint32_t(vertexCount / 2)));
    }
    break;
  case GK_GRID:
    // The grid index buffer holds 303 patches.
    sVERIFY(vertexCount / 81 <= kGridPatches);
    // Whole patches of 81 vertices are drawn, 128 triangles each: 200 vertices give 2 patches and
    // 256 triangles, and the 38 left over are ignored.
    if (vertexCount >= 81) {
      sDX(device->SetIndices(sGfx.gridIndices));
      sDX(device->DrawIndexedPrimitive(PT_TRIANGLELIST, firstVertex, 0, uint32_t(vertexCount), 0,
                                       uint32_t(vertexCount / 81 * 128)));
    }
    break;
  default: sVERIFYMSG(false, "unknown primitive kind");
  }
  return true;
}

// ---------------------------------------------------------------- record

bool sGeometry::Read(sWordReader& in)
{
  // Version 1 carries the bounds alone, version 2 counts and flags, and version 3 adds boundsLast,
  // the number of split nodes and two skipped words. A false can come after fields such as
  // boundsLast have been set.
  uint32_t version = in.Word();
  if (in.Failed() || version == 0 || version > 3)
    return false;
  if (version == 1) {
    boundsLast = in.Word();
    in.Word();
    in.Word();
    for (float& b : bounds)
      b = in.Float();
    return in.Ok();
  }
  int count = in.Int();
  int icount = in.Int();
  uint32_t readFlags = in.Word();
  int splitsInRecord = 0;
  if (version == 3) {
    boundsLast = in.Word();
    splitsInRecord = in.Int();
    in.Word();
    in.Word();
  }
  if (in.Failed() || bufferState != BS_EMPTY)
    return false;
  if (splitsInRecord != 0) {
    if (splitsInRecord < 0 || in.Int() != kSplitFormat || in.Int() != splitsInRecord)
      return false;
    return ReadSplits(in, splitsInRecord);
  }
  // Counts, format and indices come from outside: each is checked against
  // the stream and the vertex count before anything is copied or drawn.
  uint32_t kind = readFlags >> GF_KIND_SHIFT;
  if (!sValidVertexFormat(readFlags) || kind < GK_TRIANGLES || kind > GK_GRID)
    return false;
  if (count < 0 || icount < 0 || count > kMaxReadVertices || icount > kIndexCapacity)
    return false;
  if ((kind == GK_QUADS && count > kQuadVertices) || (kind == GK_GRID && count / 81 > kGridPatches))
    return false;
  int size = GetVertexFormat(readFlags).size;
  size_t vertexBytes = size_t(count) * size_t(size);
  size_t indexBytes = (size_t(icount) * 2 + 3) & ~size_t(3);
  if (vertexBytes + indexBytes > in.Remaining())
    return false;
  AllocMemory(count, icount, readFlags);
  in.Bytes(vertices, vertexBytes);
  in.Bytes(indices, size_t(icount) * 2);
  if (icount & 1)
    in.Skip(2);
  for (int i = 0; i < icount; i++)
    if (indices[i] >= count) {
      // FreeMemory does not touch the state, so it is put back to empty by hand; otherwise
      // vertices and indices would point into freed memory.
      FreeMemory();
      bufferState = BS_EMPTY;
      vertexCount = indexCount = 0;
      flags = 0;
      vertices = nullptr;
      indices = nullptr;
      return false;
    }
  return in.Ok();
}

bool sGeometry::ReadSplits(sWordReader& in, int count)
{
  // Each node takes at least eleven words; more nodes than that cannot be
  // in the stream.
  if (size_t(count) > in.Remaining() / 44)
    return false;
  splits = static_cast<sSplitNode*>(sALLOC(sizeof(sSplitNode) * size_t(count)));
  sVERIFY(splits);
  // Cleared, with splitCount set before the first read, so that after a failure halfway the
  // destructor can go over all nodes, read or not.
  std::memset(static_cast<void*>(splits), 0, sizeof(sSplitNode) * size_t(count));
  splitCount = count;
  for (int i = 0; i < count; i++)
    if (!sReadSplitNode(in, kSplitFormat, splits[i]))
      return false;
  scale = in.Float();
  return in.Ok() && ConvertSplits();
}

bool sGeometry::Write(sWordWriter& out)
{
  // Without plain memory to write from, the record shrinks to version 1, which Read takes as
  // bounds without geometry.
  if (bufferState != BS_OWN && !keepMemory) {
    out.Word(1);
    out.Word(boundsLast);
    out.Word(0);
    out.Word(0);
    for (float b : bounds)
      out.Float(b);
    return out.Ok();
  }
  sVERIFY(memory_ || splitCount);
  out.Word(3);
  out.Int(memoryVertices_);
  out.Int(memoryIndices_);
  out.Word(memoryFlags_);
  out.Word(boundsLast);
  out.Int(splitCount);
  out.Word(0);
  out.Word(0);
  if (splitCount) {
    out.Int(kSplitFormat);
    out.Int(splitCount);
    for (int i = 0; i < splitCount; i++)
      sWriteSplitNode(out, splits[i]);
    out.Float(scale);
    return out.Ok();
  }
  int size = GetVertexFormat(memoryFlags_).size;
  size_t vertexBytes = size_t(memoryVertices_) * size_t(size);
  out.Bytes(memory_, vertexBytes);
  const uint16_t* own = reinterpret_cast<const uint16_t*>(memory_ + vertexBytes);
  for (int i = 0; i < memoryIndices_; i++) {
    uint16_t value = uint16_t(own[i] - baseVertex);
    out.Bytes(&value, 2);
  }
  if (memoryIndices_ & 1) {
    uint16_t pad = 0;
    out.Bytes(&pad, 2);
  }
  return out.Ok();
}

sGSMtrl* sGeometry::PrepareMaterial(sMaterial* material)
{
  // Worked out anew on each call, since one geometry may be prepared with different materials. The
  // record is built on first need and stays with the material; the caller gets a pointer to it,
  // not a copy.
  materialFlag = 0;
  if (!material->gsRecord)
    material->BuildGSMtrl(false);
  sVERIFY(material->gsRecord);
  sGSMtrl* record = material->gsRecord;
  if (record->tex.texture[0] && (record->gsFlags[0] & kGSTexturedGeometry))
    materialFlag = 1;
  return record;
}
