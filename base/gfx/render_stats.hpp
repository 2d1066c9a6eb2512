#pragma once
// The statistics block of a frame: counters by word index, then the timing
// marks. The live block is cleared at every frame end after being copied to
// the kept block that sEngine::GetStats returns.

#include <cstdint>

enum sStatWord : int {
  STAT_LOCKSTAT = 0,     // "LockStat"
  STAT_LOCKDYN = 1,      // "LockDyn"
  STAT_PAINTSTAT = 2,    // "PaintStat"
  STAT_PAINTDYN = 3,     // "PaintDyn"
  STAT_SETMATERIAL = 4,  // "SetMaterial"
  STAT_SETSTATES = 5,    // "SetStates"
  STAT_SETTEXTURE = 6,   // "SetTexture"
  STAT_NEWDEL = 7,       // "New/Del"
  STAT_BEGINVIEW = 8,    // "BeginView"
  STAT_CREATEVB = 9,     // "CreateVB"
  STAT_CREATETEX = 10,   // "CreateTex"
  STAT_UPDATETEX = 11,   // "UpdateTex"
  STAT_MEMUSED = 12,     // "MemUsed"
  STAT_TEXUSED = 13,     // "TexUsed"
  STAT_DYNVBMEM = 14,    // "DynVBMem"
  STAT_STATVBMEM = 15,   // "StatVBMem"
  STAT_SCALE_A = 16,     // the debug panel's scales
  STAT_SCALE_B = 17,
  STAT_STATTRI = 19,     // "StatTri"
  STAT_DYNTRI = 20,      // "DynTri"
  STAT_SETOTHER = 22,    // "SetOther": states that reached the device
  STAT_BUFFERS = 24,     // pool slots holding a buffer
  STAT_ADDTRI = 25,      // "AddTri": triangles of expanded draw lists
  STAT_WORDS = 26,
};

constexpr int kMaxTimeMarks = 512;

struct sRenderStats {
  uint32_t counter[STAT_WORDS];
  uint32_t markCount;
  uint32_t marks[kMaxTimeMarks][2];  // id, millisecond time
};
static_assert(sizeof(sRenderStats) == 4204);

// The live block of the frame being built.
extern sRenderStats sStats;

// Running totals that the statistics report (not cleared per frame).
struct sRenderTotals {
  int createdBuffers;    // pool buffers alive
  int staticBufferBytes;
  int dynamicBufferBytes;
  int textureBytes;
};
extern sRenderTotals sTotals;

inline void sCount(sStatWord word, uint32_t n = 1)
{
  sStats.counter[word] += n;
}
