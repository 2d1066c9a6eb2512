#pragma once
// The pool of device vertex and index buffers shared by all geometries (at
// most 512). Buffers with the same flags are reused: static ones until they
// are full, dynamic ones are filled front to back with no-overwrite locks
// and discarded when full.

#include "platform/gpu.hpp"

#include <cstdint>

constexpr int kMaxPoolBuffers = 512;
constexpr int kDynamicVertexCapacity = 0x6100;  // 24832 vertices
constexpr int kStaticExactAbove = 12416;        // static requests above this get exactly their count
constexpr int kIndexCapacity = 0x20000;         // indices of an index buffer

struct sPoolBuffer {
  platform::gpu::VertexBuffer* vertices;
  platform::gpu::IndexBuffer* indices;
  int fill;      // elements written this round
  int capacity;  // elements
  int useCount;  // elements of static geometries living in it
  uint8_t valid;
  uint32_t key;  // format flags, low 24 bits
  uint32_t fvf;  // 0 for index buffers and buffers without a fixed format
  int elementSize;
};

// The first buffer of the key that is dynamic or has room for count + 8
// elements, else a new one.
sPoolBuffer* AllocDeviceBuffer(uint32_t flags, int count);
// A static buffer's elements given back; at 0 the buffer is released and
// leaves the pool.
void sReturnPoolElements(sPoolBuffer* buffer, int count);

int sPoolCount();
sPoolBuffer* sPoolAt(int index);
// Empties the pool without releasing (first creation).
void sClearPool();
// Releases every dynamic buffer (before a reset).
void sReleaseDynamicBuffers();
// Releases every buffer (closing the device).
void sReleasePool();
// The frame end: every record must be valid; dynamic ones are marked full
// (fill := capacity), so that their first lock in the next frame discards.
void sEndFramePool();
