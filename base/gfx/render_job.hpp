#pragma once
// sRenderJob: one entry of the frame's job list. Painters queue jobs; the
// frame end sorts them by key (view, layer plus material priority, first
// texture) and paints them in that order.

#include "base/core/matrix.hpp"

#include <cstdint>

class sGeometry;
class sMaterial;
class sTexture;

namespace platform::gpu {
class Surface;
}

enum sRenderJobKind : uint8_t {
  RJ_DRAW = 0,          // a geometry with a material
  RJ_CALLBACK = 1,      // the callback with the job
  RJ_BEGINVIEW = 2,
  RJ_ENDVIEW = 3,
  RJ_COPY = 8,          // the back buffer into a texture
  RJ_SURFACECOPY = 9,   // a surface onto the back buffer
};

// Matrix modes: the job's own matrices, or none (view pixel coordinates).
enum sMatrixMode : uint8_t { MM_MATRICES = 1, MM_PIXELS = 2 };

// A light selector of 0x80000000 + n selects light set n; any other value
// is a mask of light slots.
constexpr uint32_t kLightSetSelector = 0x80000000;

constexpr int kMaxJobs = 32384;
constexpr int kMaxJobMatrices = 0x8000;

struct sRenderJob {
  void (*callback)(sRenderJob* job);  // kind 1 only
  uint8_t kind;
  int8_t layer;        // added to the material's draw priority
  uint8_t view;        // the view open (or next to open) when queued
  uint8_t matrixMode;
  sMaterial* material;
  int matrixCount;
  uint32_t key;
  sRenderJob* link;    // used by the sort
  sFMatrix* matrices;  // into the frame's pool; null for none
  uint32_t lightSelector;
  sGeometry* geometry;
  union {
    sTexture* texture;                        // view target, copy destination
    platform::gpu::Surface** sourceSurface;   // kind 9: a record whose first word is the source
  };
  uint32_t extra;
  int clearFlags;      // view begin: 1 target, 2 depth
  // A paint callback's own data: the painter (sprite handler or font), its
  // quad or print-node list and a count.
  void* userObject;
  void* userList;
  int userCount;
};

// Numbers the first textures of the jobs' materials 1, 2, 3... in order of
// first use and sets every job's key: view << 24, then by kind (view begin
// 0, view end 0xFF0000, screen copy 0xFF0001, surface copy 1, draw and
// callback clamp(layer + priority + 1, 1, 254) << 16), the texture's
// number in the low 16 bits.
void sKeyJobs(sRenderJob* jobs, int count);
// Stable ascending radix sort of the jobs by key into `order` (count
// entries).
void sSortJobs(sRenderJob* jobs, int count, sRenderJob** order);

// The camera matrix of the view opened last.
const sFMatrix& sLastCameraMatrix();
// Fog of the view being painted: on, its colour.
bool sViewFogOn();
uint32_t sViewFogColour();
// The frame's jobs queued so far.
int sJobCount();
// The number of frames ended so far (by EndFrame or sDropFrame): painters
// whose jobs read their buffers until the frame end compare it.
uint32_t sFrameNumber();
// Drops the frame's jobs and closes an open view without painting (tests,
// after a frame that was given up).
void sDropFrame();
