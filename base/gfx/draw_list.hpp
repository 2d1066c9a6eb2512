#pragma once
// Draw lists: small batches recorded into a geometry between Begin and End
// (grids of terrain or water, quads of particles and text, camera-facing
// billboards). The commands live in one 12 MB buffer for the frame; when
// the job holding the geometry is painted the whole list is expanded into
// one locked dynamic buffer and drawn in one call. The frame end empties
// every list.

#include "base/core/vector.hpp"

#include <cstdint>

class sGeometry;

constexpr int kCommandBufferBytes = 0xC00000;

// Command kinds: low 3 bits the vertex layout, 0x10 quads, 0x20 billboards.
enum sDrawCommandKind : int {
  DC_GRID16 = 1,   // x, y, z, colour (16 bytes); u, v from a rectangle
  DC_GRID24 = 2,   // + u, v (24 bytes)
  DC_GRID32 = 3,   // + two u, v pairs (32 bytes)
  DC_GRIDLIT = 4,  // x, y, z, normal, u, v (32 bytes)
  DC_QUADS = 0x10,
  DC_QUADS16 = 0x11,
  DC_QUADS24 = 0x12,
  DC_QUADS32 = 0x13,
  DC_QUADSLIT = 0x14,
  DC_BILLBOARDS = 0x20,
  DC_LAYOUT_MASK = 7,
};

// The header of a command; the payload follows it.
struct sDrawCommand {
  sDrawCommand* next;  // the geometry's next command, null for the last
  int kind;
  int count;           // grid width, or number of quads or billboards
  int count2;          // grid height, else 0
};

// A camera-facing sprite: the four corners are position + size * corner.
struct sBillboard {
  sFVector position;
  float size;
  uint32_t colour;
  uint32_t reserved;
  float u, v;  // offset of the texture coordinates

  void Init(const sFVector& position, float size, uint32_t colour);
  // With the offset of an atlas cell 0..7.
  void InitCell(const sFVector& position, float size, uint32_t colour, int cell);
};

// Appends a command header with room for its payload at the geometry's
// list; "AddBuffer overflow" is fatal when the frame's buffer is full.
sDrawCommand* AddBuffer(int payloadBytes, sGeometry* geometry);
// Bytes of the command buffer in use this frame.
int sCommandBytes();
// The frame end: every recorded geometry gets an empty idle list and the
// buffer starts over.
void sResetDrawLists();
// A geometry that goes away leaves the frame's recorded list.
void sForgetRecorded(sGeometry* geometry);
