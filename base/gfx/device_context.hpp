#pragma once
// The renderer's device and what was chosen when it was made: the
// module-level state of sEngine's device (one instance), read by every
// graphics unit.

#include "platform/gpu.hpp"

#include <cstdint>

// Shader flags: the fixed-function path, stage layers, shader strings.
// 0x8 and 0x10 are never set but count with 0x1 and 0x2 where jobs test
// 0x1b.
enum sShaderFlags : int { SF_FIXED = 0x1, SF_STAGES = 0x2, SF_STRINGS = 0x4, SF_TRANSFORMS = 0x1b };

// Which depth surface is bound.
enum sDepthMode : int { DM_UNKNOWN = -1, DM_AUTO = 0, DM_SHARED = 1, DM_NONE = 2 };

constexpr int kTextureKinds = 16;      // kinds with an entry in the support table
constexpr int kQuadIndexBytes = 0x18000;
constexpr int kGridIndexBytes = 0x38D00;
constexpr int kGridPatches = 303;      // 9x9-vertex patches in the grid index buffer
constexpr int kQuadVertices = 0x8000;  // vertices the quad index buffer serves

struct sDeviceContext {
  platform::gpu::Adapter* adapter = nullptr;
  platform::gpu::Device* device = nullptr;
  platform::gpu::DisplayMode desktop{};
  int lastGoodWidth = 0, lastGoodHeight = 0;
  platform::gpu::Format backBufferFormat = platform::gpu::FMT_UNKNOWN;
  platform::gpu::Format renderTargetFormat = platform::gpu::FMT_UNKNOWN;
  platform::gpu::Format alphaTargetFormat = platform::gpu::FMT_UNKNOWN;  // 0 when none
  platform::gpu::Format depthFormat = platform::gpu::FMT_UNKNOWN;
  int depthBits = 24;
  int screenKind = 5;  // the bitmap kind of the back buffer
  platform::gpu::Caps caps{};
  int shaderFlags = SF_FIXED | SF_STAGES;
  bool textureSupport[kTextureKinds] = {};
  // Buffer generation: data locked in a shared dynamic buffer under an
  // older generation is no longer valid.
  int bufferGeneration = 0;
  platform::gpu::Surface* backBuffer = nullptr;
  platform::gpu::Surface* depthSurface = nullptr;
  platform::gpu::Surface* sharedDepth = nullptr;  // 1024x1024, with WF_BIGDEPTH
  int depthMode = DM_UNKNOWN;
  platform::gpu::Surface* readBack[2] = {};
  int readBackIndex = 0;
  bool noReadBack = false;
  platform::gpu::IndexBuffer* quadIndices = nullptr;
  platform::gpu::IndexBuffer* gridIndices = nullptr;
  platform::gpu::CubeTexture* normalCube = nullptr;
};

extern sDeviceContext sGfx;

// Every tested device call goes through this: a failure is the fatal
// "<file>(<line>) : dx error <low 12 bits> (<result>)".
void sDxCheck(platform::gpu::Result result, const char* file, int line);
#define sDX(call) sDxCheck((call), __FILE__, __LINE__)

// Tests: the adapter that the next first creation opens in place of the
// host's (null restores the host's).
void sSetAdapterFactory(platform::gpu::Adapter* (*make)());

// The quad and grid index patterns of the two static index buffers.
void sFillQuadIndices(uint16_t* indices);  // kQuadIndexBytes / 2 indices
void sFillGridIndices(uint16_t* indices);  // kGridIndexBytes / 2 indices
// Texel (column k, row j) of face 0..5 of the 64x64 normalisation cube map,
// packed 0xAARRGGBB.
uint32_t sNormalCubeTexel(int face, int k, int j);
