/*
 * Shares device vertex and index buffers among geometries, one record per buffer in gPool.
 * AllocDeviceBuffer returns a record with a matching key or has NewRecord create one, and
 * sReturnPoolElements gives elements back and frees the record once none are in use. Valid records
 * fill the first gPoolCount entries, while a static record still in use when sReleasePool runs
 * leaves the array and lives on without its device buffer.
 */
#include "base/gfx/buffer_pool.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/render_stats.hpp"

using namespace platform::gpu;

namespace {

// Records are held by pointer: geometries keep pointers to them while the
// array closes up.
sPoolBuffer* gPool[kMaxPoolBuffers];
int gPoolCount = 0;

int BufferBytes(const sPoolBuffer& buffer)
{
  return buffer.capacity * buffer.elementSize;
}

// The device buffer goes; the record is no longer valid.
void ReleaseDeviceBuffer(sPoolBuffer* buffer)
{
  // Capacity and element size stay in the record, so the totals drop by exactly the bytes
  // NewRecord added.
  if (buffer->vertices)
    buffer->vertices->Release();
  if (buffer->indices)
    buffer->indices->Release();
  buffer->vertices = nullptr;
  buffer->indices = nullptr;
  sTotals.createdBuffers--;
  if (buffer->key & GF_DYNAMIC)
    sTotals.dynamicBufferBytes -= BufferBytes(*buffer);
  else
    sTotals.staticBufferBytes -= BufferBytes(*buffer);
  buffer->valid = 0;
}

void ReleaseRecord(sPoolBuffer* buffer)
{
  ReleaseDeviceBuffer(buffer);
  sFreeMem(buffer);
}

sPoolBuffer* NewRecord(uint32_t flags, int count)
{
  sVERIFY(gPoolCount < kMaxPoolBuffers);
  uint32_t key = flags & GF_KEY_MASK;
  bool dynamic = (key & GF_DYNAMIC) != 0;
  auto* buffer = static_cast<sPoolBuffer*>(sALLOC(sizeof(sPoolBuffer)));
  sVERIFY(buffer);
  *buffer = sPoolBuffer{};
  buffer->key = key;
  buffer->valid = 1;
  uint32_t usage = USAGE_WRITEONLY;
  if (dynamic)
    usage |= USAGE_DYNAMIC;
  if (key & GF_NO_FVF)
    usage |= USAGE_SOFTWAREPROCESSING;
  // Dynamic buffers go to the default pool and the rest to the managed one; sReleaseDynamicBuffers
  // drops just the first group.
  Pool pool = dynamic ? POOL_DEFAULT : POOL_MANAGED;
  Device* device = sGfx.device;
  if (key & GF_INDEX) {
    sVERIFY(count <= kIndexCapacity);
    buffer->capacity = kIndexCapacity;
    buffer->elementSize = 2;
    sDX(device->CreateIndexBuffer(uint32_t(BufferBytes(*buffer)), usage, FMT_INDEX16, pool, &buffer->indices));
  } else {
    sVertexFormat format = GetVertexFormat(flags);
    // A large static request gets a buffer of exactly its size, and smaller ones share the
    // standard capacity.
    buffer->capacity = !dynamic && count > kStaticExactAbove ? count : kDynamicVertexCapacity;
    buffer->elementSize = format.size;
    buffer->fvf = (key & GF_NO_FVF) ? 0 : format.fvf;
    sDX(device->CreateVertexBuffer(uint32_t(BufferBytes(*buffer)), usage, buffer->fvf, pool, &buffer->vertices));
  }
  sTotals.createdBuffers++;
  if (dynamic)
    sTotals.dynamicBufferBytes += BufferBytes(*buffer);
  else
    sTotals.staticBufferBytes += BufferBytes(*buffer);
  gPool[gPoolCount++] = buffer;
  return buffer;
}

}  // namespace

sPoolBuffer* AllocDeviceBuffer(uint32_t flags, int count)
{
  uint32_t key = flags & GF_KEY_MASK;
  for (int i = 0; i < gPoolCount; i++) {
    sPoolBuffer* buffer = gPool[i];
    sVERIFY(buffer->valid);
    // A dynamic buffer matches by key alone, even when full, so the caller has to deal with
    // missing room. Static ones need 8 spare elements: with 100 free, 92 fit and 93 do not.
    if (buffer->key == key && ((key & GF_DYNAMIC) || buffer->capacity - buffer->fill >= count + 8))
      return buffer;
  }
  return NewRecord(flags, count);
}

void sReturnPoolElements(sPoolBuffer* buffer, int count)
{
  // Fill is not lowered here, so returned space becomes usable again only when the whole buffer
  // goes.
  buffer->useCount -= count;
  if (buffer->useCount > 0)
    return;
  // A retired record has already left the array and lost its device buffer, so only its memory
  // remains to be freed.
  if (!buffer->valid) {
    sFreeMem(buffer);  // retired when the device closed
    return;
  }
  for (int i = 0; i < gPoolCount; i++)
    if (gPool[i] == buffer) {
      for (int k = i + 1; k < gPoolCount; k++)
        gPool[k - 1] = gPool[k];
      gPoolCount--;
      break;
    }
  ReleaseRecord(buffer);
}

int sPoolCount()
{
  return gPoolCount;
}

sPoolBuffer* sPoolAt(int index)
{
  return index >= 0 && index < gPoolCount ? gPool[index] : nullptr;
}

void sClearPool()
{
  gPoolCount = 0;
}

void sReleaseDynamicBuffers()
{
  // The last entry moves into the gap, so the same index is tested again.
  for (int i = 0; i < gPoolCount;) {
    if (gPool[i]->key & GF_DYNAMIC) {
      ReleaseRecord(gPool[i]);
      gPool[i] = gPool[--gPoolCount];
    } else {
      i++;
    }
  }
}

void sReleasePool()
{
  // A static record that geometries still use is retired instead of freed:
  // it goes when its last geometry gives its elements back, so that no
  // geometry ever writes into freed memory.
  for (int i = 0; i < gPoolCount; i++) {
    sPoolBuffer* buffer = gPool[i];
    if (!(buffer->key & GF_DYNAMIC) && buffer->useCount > 0)
      ReleaseDeviceBuffer(buffer);
    else
      ReleaseRecord(buffer);
  }
  // Retired records must drop out of the array here, since the loops elsewhere assert that each
  // entry is valid.
  gPoolCount = 0;
}

void sEndFramePool()
{
  for (int i = 0; i < gPoolCount; i++) {
    sPoolBuffer* buffer = gPool[i];
    sVERIFY(buffer->valid);
    if (buffer->key & GF_DYNAMIC)
      buffer->fill = buffer->capacity;
  }
  sGfx.bufferGeneration++;
}
