// Frame services: background picture, screenshot, statistics, timing marks
// and capability queries.
#include "base/gfx/frame_services.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/cpu_detect.hpp"
#include "base/sys/platform_state.hpp"
#include "platform/clock.hpp"
#include "platform/window.hpp"

#include <algorithm>
#include <cstring>

using namespace platform::gpu;

sRenderStats sStats;
// Running totals: sKeepFrameStats clears sStats but not this block, and GetStats reads it at the
// moment of the call.
sRenderTotals sTotals;

namespace {

// The block of the last finished frame. GetStats starts from it, so a caller in mid-frame does not
// get half-counted frame figures.
sRenderStats gKept;

// The background: its bitmap, and made on first draw, its screen texture,
// material and geometry.
sBitmap* gPicture = nullptr;
sTexture* gTexture = nullptr;
sMaterial* gMaterial = nullptr;
sGeometry* gGeometry = nullptr;

constexpr int kBackgroundShading = 2;
constexpr uint32_t kBackgroundFlags = 120;
constexpr uint32_t kBackgroundWord = 0x304;

struct BackgroundSize {
  int bytes, kind, width, height;
};
// The byte count alone picks the entry, so no two entries may share one. It is width times height
// times bytes per pixel: 640 * 512 * 2 = 0xA0000, 800 * 600 * 4 = 1920000.
constexpr BackgroundSize kBackgroundSizes[] = {
    {0xA0000, BK_ARGB1555, 640, 512},
    {1920000, BK_ARGB8888, 800, 600},
    {0x500000, BK_ARGB8888, 1280, 1024},
};

uint32_t Mark(uint32_t id)
{
  if (sStats.markCount >= uint32_t(kMaxTimeMarks))
    return 0;
  uint32_t now = platform::NowMs();
  sStats.marks[sStats.markCount][0] = id;
  sStats.marks[sStats.markCount][1] = now;
  sStats.markCount++;
  return now;
}

// The texture is made from the picture, so both go together. The material and geometry stay for
// the next picture.
void ReleaseBackgroundPicture()
{
  sRelease(gPicture);
  sRelease(gTexture);
}

}  // namespace

void sKeepFrameStats()
{
  // The closing mark must come before the copy to belong to the finished frame, and the opening
  // one after the clear, or it would be wiped. A new frame therefore starts with markCount 1.
  Mark(0xFFFF0000);
  gKept = sStats;
  std::memset(&sStats, 0, sizeof sStats);
  Mark(0xFF00FF00);
}

void sReleaseBackground()
{
  ReleaseBackgroundPicture();
  sRelease(gMaterial);
  sRelease(gGeometry);
}

// ---------------------------------------------------------------- background

void sRecordWindowQuad(sGeometry& geometry, uint32_t colour, float u0, float v0, float u1, float v1)
{
  struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  float w = float(sPlatform.clientWidth), h = float(sPlatform.clientHeight);
  // The corners run row by row, not around the edge. Each vertex is 24 bytes: three floats, the
  // colour, two floats.
  const Vertex quad[4] = {
      {0, 0, 0, colour, u0, v0},
      {w, 0, 0, colour, u1, v0},
      {0, h, 0, colour, u0, v1},
      {w, h, 0, colour, u1, v1},
  };
  geometry.Begin();
  geometry.AddQuads24(quad, 1);
  geometry.End();
}

void sEngine::SetBackgroundBitmap(sBitmap* picture)
{
  // Without this test, setting the held bitmap again could release its last reference before
  // AddRef. It also keeps the screen texture already made.
  if (picture == gPicture)
    return;
  ReleaseBackgroundPicture();
  gPicture = picture;
  if (picture)
    picture->AddRef();
}

void sEngine::SetBackgroundPixels(const void* pixels, int bytes)
{
  ReleaseBackgroundPicture();
  const BackgroundSize* size = nullptr;
  for (const BackgroundSize& s : kBackgroundSizes)
    if (s.bytes == bytes)
      size = &s;
  sVERIFYMSG(size, "a background picture of an unknown size");
  gPicture = sNEW(sBitmap);
  sVERIFY(gPicture);
  gPicture->Create(size->kind, size->width, size->height, 1);
  sVERIFY(gPicture->totalBytes == bytes);
  std::memcpy(gPicture->pixels, pixels, size_t(bytes));
}

void sEngine::SetBackground(const void* pixels, int bytes)
{
  SetBackgroundPixels(pixels, bytes);
}

void sEngine::ClearBackground()
{
  ReleaseBackgroundPicture();
}

sRenderJob* sEngine::DrawBackground()
{
  if (!gPicture)
    return nullptr;
  if (!gTexture) {
    gTexture = sNEW(sTexture);
    sVERIFY(gTexture);
    gTexture->CreateScreenTexture(gPicture);
  }
  if (!gMaterial) {
    gMaterial = sNEW(sMaterial);
    sVERIFY(gMaterial);
    gMaterial->shadingMode = kBackgroundShading;
    gMaterial->flags = kBackgroundFlags;
    gMaterial->wordA = kBackgroundWord;
  }
  if (!gGeometry) {
    gGeometry = sNEW(sGeometry);
    sVERIFY(gGeometry);
  }
  // Set on each draw, because a new picture brings a new texture while the material stays.
  gMaterial->SetTexture(0, gTexture);
  // The coordinates are pulled in by half a texel so that filtering at the window's edges stays on
  // the border texels: for a width of 800 they run from 0.000625 to 0.999375. The bitmap's size
  // steps in when the texture reports none.
  float tw = float(gTexture->width > 0 ? gTexture->width : gPicture->width);
  float th = float(gTexture->height > 0 ? gTexture->height : gPicture->height);
  sRecordWindowQuad(*gGeometry, 0xFFFFFFFF, 0.5f / tw, 0.5f / th, 1.0f - 0.5f / tw, 1.0f - 0.5f / th);
  sRenderJob* job = AllocJob(0);
  job->geometry = gGeometry;
  job->material = gMaterial;
  return job;
}

// ---------------------------------------------------------------- screenshot

sBitmap* sEngine::Screenshot()
{
  Device* device = sGfx.device;
  sVERIFY(device);
  // The front buffer is read as a picture of the whole desktop, so the surface takes that size and
  // the window is cut out afterwards.
  int desktopWidth = int(sGfx.desktop.width), desktopHeight = int(sGfx.desktop.height);
  Surface* surface = nullptr;
  sDX(device->CreateOffscreenPlainSurface(uint32_t(desktopWidth), uint32_t(desktopHeight), FMT_A8R8G8B8,
                                          POOL_SYSTEMMEM, &surface));
  sDX(device->GetFrontBufferData(surface));
  int x = 0, y = 0;
  platform::GetClientOrigin(x, y);
  int width = sPlatform.clientWidth, height = sPlatform.clientHeight;
  sBitmap* picture = sNEW(sBitmap);
  sVERIFY(picture);
  picture->Create(BK_ARGB8888, width, height, 1);
  // Rows and columns outside the desktop are not copied below and keep this zero.
  std::memset(picture->pixels, 0, size_t(picture->lineBytes) * size_t(height));
  LockedRect locked{};
  sDX(surface->LockRect(locked, nullptr, LOCK_READONLY));
  // The client rectangle is clipped to the desktop: a window partly off
  // the screen gives black where it is off.
  int first = std::max(0, -x), last = std::min(width, desktopWidth - x);
  // With x = -100, a width of 800 and a desktop of 1024, first is 100 and last 800, so picture
  // column 100 takes desktop column 0. A window wholly beside the desktop gives first >= last and
  // copies nothing.
  for (int row = 0; row < height && first < last; row++) {
    int sy = y + row;
    if (sy < 0 || sy >= desktopHeight)
      continue;
    std::memcpy(picture->pixels + size_t(row) * size_t(picture->lineBytes) + size_t(first) * 4,
                static_cast<const uint8_t*>(locked.bits) + size_t(sy) * size_t(locked.pitch) + size_t(x + first) * 4,
                size_t(last - first) * 4);
  }
  sDX(surface->UnlockRect());
  surface->Release();
  return picture;
}

// ---------------------------------------------------------------- statistics

void sEngine::GetStats(sRenderStats& out) const
{
  out = gKept;
  uint32_t* c = out.counter;
  c[STAT_MEMUSED] = uint32_t(sGetMemoryStats().bytesInUse);
  c[STAT_CREATEVB] = uint32_t(sTotals.createdBuffers);
  c[STAT_TEXUSED] = uint32_t(sTotals.textureBytes);
  c[STAT_STATVBMEM] = uint32_t(sTotals.staticBufferBytes);
  c[STAT_DYNVBMEM] = uint32_t(sTotals.dynamicBufferBytes);
  // This changes the caller's copy, not gKept, so asking twice in one frame does not subtract
  // twice.
  c[STAT_DYNTRI] -= c[STAT_ADDTRI];
  c[STAT_SCALE_A] = 0x8000000;
  c[STAT_SCALE_B] = 0x2000000;
  c[STAT_BUFFERS] = uint32_t(sPoolCount());
}

uint32_t sEngine::TimeMark(uint32_t id)
{
  return Mark(id);
}

// ---------------------------------------------------------------- queries

uint32_t sEngine::GetCpuFlags() const
{
  return sCpuFlags;
}

int sEngine::GetShaderLevel() const
{
  // The low 16 bits hold the version, with the major number in the high byte: 2.0 is 0x200, while
  // 1.4 is 0x104 and gives level 1. Zero means no pixel shaders.
  uint32_t pixelShader = sGfx.caps.pixelShaderVersion & 0xFFFF;
  if (!(sCpuFlags & (CPU_SSE | CPU_3DNOW2)) || !pixelShader)
    return 0;
  return pixelShader < 0x200 ? 1 : 2;
}

void sEngine::SetShaderFlags(int flags)
{
  if (!(sGfx.caps.vertexShaderVersion & 0xFFFF) || !(sGfx.caps.pixelShaderVersion & 0xFFFF))
    flags &= ~SF_STRINGS;
  sGfx.shaderFlags = flags;
}

void sEngine::SetMaxAnisotropy(int value)
{
  // The value is the samplers' largest anisotropy (not their level-of-detail bias).
  if (!sGfx.caps.anisotropicFilter)
    return;
  for (int sampler = 0; sampler < 4; sampler++)
    SetDeviceState(sSamplerStateIndex(sampler, SAMP_MAXANISOTROPY), uint32_t(value));
}

void sEngine::SetHint(int)
{
}
