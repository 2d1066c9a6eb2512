// The frame's jobs: queueing, views, the sort, painting and present.
#include "base/gfx/render_job.hpp"

#include "base/core/debug.hpp"
#include "base/core/profiler.hpp"
#include "base/core/rect.hpp"
#include "base/core/rounding.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/frame_services.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"

#include <cstring>

using namespace platform::gpu;

namespace {

// Profiler sections of the frame end.
enum : int { PERF_JOBPREP = 6, PERF_JOBPAINT = 7, PERF_FLIP = 8, PERF_JOBHANDLER = 13 };

constexpr uint32_t kReadBackFill = 0xFF002050;
constexpr float kAspectBase = 1.3333334f;

// The view-begin job's three matrices, word by word.
struct ViewBlock {
  sFMatrix camera;
  float farPlane, nearPlane;
  uint32_t clearColour;
  float zoomX, zoomY;
  uint32_t fogColour;
  float fogEnd, fogStart;
  float rect[4];
  int32_t pixels[4];
  uint32_t orthographic;
  uint32_t unused[15];
};
static_assert(sizeof(ViewBlock) == 3 * sizeof(sFMatrix));

sRenderJob gJobs[kMaxJobs];
int gJobCount = 0;
uint32_t gFrameNumber = 0;
sFMatrix gMatrices[kMaxJobMatrices];
int gMatrixCount = 0;
sRenderJob* gOrder[kMaxJobs];

uint8_t gViewNumber = 0;
bool gViewOpen = false;
sViewport gView;

// Transforms of the view being painted.
sFMatrix gCamera, gViewMatrix, gProjection, gViewProjection, gPixelProjection, gWorld;
int gTransformMode = -1;
bool gFogOn = false;
uint32_t gFogColour = 0;
bool gSkipView = false;  // the view lies wholly off its target
Rect gPresentRect{};
bool gPresentWhole = true;

Matrix ToDevice(const sFMatrix& m)
{
  Matrix out;
  std::memcpy(out.m, m.m, sizeof out.m);
  return out;
}

sFMatrix Identity()
{
  sFMatrix m;
  m.Identity();
  return m;
}

void SetDeviceTransform(TransformType type, const sFMatrix& m)
{
  sDX(sGfx.device->SetTransform(type, ToDevice(m)));
}

// Vertex program constants: c0-c3 and c4-c7 as transposed matrices.
void SetConstants(const sFMatrix& first, const sFMatrix& second)
{
  sFMatrix t[2];
  t[0].SetTranspose(first);
  t[1].SetTranspose(second);
  sDX(sGfx.device->SetVertexShaderConstantF(0, &t[0].m[0][0], 4));
  sDX(sGfx.device->SetVertexShaderConstantF(4, &t[1].m[0][0], 4));
}

uint32_t BitsOf(float f)
{
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

void BeginViewJob(sEngine& engine, sRenderJob& job);
void PaintJob(sEngine& engine, sRenderJob& job);

void PrepareDevice(sEngine& engine)
{
  Device* device = sGfx.device;
  sForgetGeometryFormat();
  sCurrentMaterial = nullptr;
  Material material{};
  material.diffuse = material.ambient = material.specular = ColorValue{1, 1, 1, 1};
  sDX(device->SetMaterial(material));
  engine.EnableLights(0);
  engine.SelectLightSet(0);
  sDX(device->SetFVF(FVF_XYZ | FVF_NORMAL | (1u << FVF_TEXCOUNT_SHIFT)));
  gTransformMode = -1;
  gSkipView = false;
}

void ReadBack()
{
  if (sGfx.noReadBack)
    return;
  Device* device = sGfx.device;
  sDX(device->ColorFill(sGfx.readBack[sGfx.readBackIndex], nullptr, kReadBackFill));
  sGfx.readBackIndex ^= 1;
  LockedRect locked{};
  Surface* other = sGfx.readBack[sGfx.readBackIndex];
  sDX(other->LockRect(locked, nullptr, LOCK_READONLY));
  volatile uint32_t first = *static_cast<const uint32_t*>(locked.bits);
  (void)first;
  sDX(other->UnlockRect());
}

void Present()
{
  sPlatformState& p = sPlatform;
  Result result;
  if (p.windowFlags & WF_FULLSCREEN) {
    result = sGfx.device->Present(nullptr, nullptr);
  } else {
    Rect dest = gPresentWhole ? Rect{0, 0, p.deviceWidth, p.deviceHeight} : gPresentRect;
    Rect source{0, 0, dest.right - dest.left, dest.bottom - dest.top};
    result = sGfx.device->Present(&source, &dest);
  }
  if (result == ERR_DEVICELOST) {
    p.deviceLost = DLS_LOST;
    sDPrintF("*** Device Lost\n");
  } else {
    sDX(result);
  }
}

void Paint(sEngine& engine)
{
  if (gJobCount == 0)
    return;
  PerfBegin(PERF_JOBPREP);
  for (int i = 0; i < gJobCount; i++)
    if (gJobs[i].material && gJobs[i].material->textures[0])
      gJobs[i].material->textures[0]->sortNumber = -1;
  sKeyJobs(gJobs, gJobCount);
  sSortJobs(gJobs, gJobCount, gOrder);
  PrepareDevice(engine);
  PerfEnd(PERF_JOBPREP);

  PerfBegin(PERF_JOBPAINT);
  uint32_t selector = 0;
  for (int i = 0; i < gJobCount; i++) {
    sRenderJob& job = *gOrder[i];
    // A view wholly off its target never began a scene: its jobs and its
    // end are skipped.
    if (gSkipView && (job.kind == RJ_DRAW || job.kind == RJ_CALLBACK || job.kind == RJ_ENDVIEW)) {
      if (job.kind == RJ_ENDVIEW)
        gSkipView = false;
      continue;
    }
    if (job.kind != RJ_BEGINVIEW) {
      if (job.matrixMode == MM_MATRICES) {
        sVERIFY(job.matrices);
        gWorld = job.matrices[0];
        if (sGfx.shaderFlags & SF_TRANSFORMS) {
          if (gTransformMode != MM_MATRICES) {
            SetDeviceTransform(TS_VIEW, gViewMatrix);
            SetDeviceTransform(TS_PROJECTION, gProjection);
          }
          SetDeviceTransform(TS_WORLD, gWorld);
        }
        if (sGfx.shaderFlags & SF_STRINGS) {
          sFMatrix worldViewProjection, worldView;
          worldViewProjection.Mul(gWorld, gViewProjection);
          worldView.Mul(gWorld, gViewMatrix);
          SetConstants(worldViewProjection, worldView);
        }
        gTransformMode = MM_MATRICES;
      } else if (gTransformMode != MM_PIXELS) {
        gWorld = Identity();
        if (sGfx.shaderFlags & SF_TRANSFORMS) {
          SetDeviceTransform(TS_VIEW, gWorld);
          SetDeviceTransform(TS_WORLD, gWorld);
          SetDeviceTransform(TS_PROJECTION, gPixelProjection);
        }
        if (sGfx.shaderFlags & SF_STRINGS)
          SetConstants(gPixelProjection, gWorld);
        gTransformMode = MM_PIXELS;
      }
    }
    if (job.lightSelector != selector) {
      selector = job.lightSelector;
      if (selector >= kLightSetSelector && selector <= kLightSetSelector + 0xFF)
        engine.SelectLightSet(int(selector & 0xFF));
      else
        engine.EnableLights(selector);
    }
    if (job.material)
      sMaterial::Apply(job.material);
    PaintJob(engine, job);
  }
  PerfEnd(PERF_JOBPAINT);
}

void PaintJob(sEngine& engine, sRenderJob& job)
{
  Device* device = sGfx.device;
  sPlatformState& p = sPlatform;
  switch (job.kind) {
  case RJ_DRAW:
    sVERIFY(!job.callback);
    if (job.geometry)
      job.geometry->Draw();
    break;
  case RJ_CALLBACK:
    sVERIFY(job.callback);
    PerfBegin(PERF_JOBHANDLER);
    job.callback(&job);
    PerfEnd(PERF_JOBHANDLER);
    break;
  case RJ_BEGINVIEW:
    PerfBegin(PERF_FLIP);
    BeginViewJob(engine, job);
    PerfEnd(PERF_FLIP);
    gTransformMode = -1;
    break;
  case RJ_ENDVIEW:
    PerfBegin(PERF_FLIP);
    sDX(device->EndScene());
    PerfEnd(PERF_FLIP);
    break;
  case RJ_COPY: {
    sVERIFY(job.texture && job.texture->device && job.matrices);
    const float* r = &job.matrices[0].m[0][0];
    Rect source{sTruncToInt(float(p.deviceWidth) * r[0]), sTruncToInt(float(p.deviceHeight) * r[1]),
                sTruncToInt(float(p.deviceWidth) * r[2]), sTruncToInt(float(p.deviceHeight) * r[3])};
    Surface* level = job.texture->device->GetSurfaceLevel(0);
    if (Failed(device->StretchRect(sGfx.backBuffer, &source, level, nullptr, TEXF_NONE)))
      sDX(device->ColorFill(level, nullptr, 0xFF000000));
    break;
  }
  case RJ_SURFACECOPY:
    sVERIFY(job.sourceSurface && *job.sourceSurface);
    if (Failed(device->StretchRect(*job.sourceSurface, nullptr, sGfx.backBuffer, nullptr, TEXF_NONE)))
      sDX(device->ColorFill(sGfx.backBuffer, nullptr, 0xFF000000));
    break;
  default: sVERIFYMSG(false, "unknown job kind");
  }
}

void BeginViewJob(sEngine& engine, sRenderJob& job)
{
  sPlatformState& p = sPlatform;
  sCount(STAT_BEGINVIEW);
  if (p.clientWidth != p.deviceWidth || p.clientHeight != p.deviceHeight) {
    int oldWidth = p.deviceWidth, oldHeight = p.deviceHeight;
    p.deviceWidth = p.clientWidth;
    p.deviceHeight = p.clientHeight;
    sDPrintF("resize %d %d -> %d %d\n", oldWidth, oldHeight, p.deviceWidth, p.deviceHeight);
    engine.OpenDevice(false, p.deviceWidth, p.deviceHeight);
  }
  Device* device = sGfx.device;
  ViewBlock block;
  std::memcpy(&block, job.matrices, sizeof block);

  int depth = DM_AUTO;
  int targetWidth = p.deviceWidth, targetHeight = p.deviceHeight;
  if (sTexture* target = job.texture) {
    if (target->flags & TF_NODEPTH)
      depth = DM_NONE;
    else if (target->width <= p.deviceWidth && target->height <= p.deviceHeight)
      depth = DM_AUTO;
    else
      depth = sGfx.sharedDepth ? DM_SHARED : DM_AUTO;
    sDX(device->SetRenderTarget(0, target->device->GetSurfaceLevel(0)));
    targetWidth = target->width;
    targetHeight = target->height;
  } else {
    sDX(device->SetRenderTarget(0, sGfx.backBuffer));
  }
  if (depth != sGfx.depthMode) {
    Surface* surface = depth == DM_AUTO ? sGfx.depthSurface : depth == DM_SHARED ? sGfx.sharedDepth : nullptr;
    sDX(device->SetDepthStencilSurface(surface));
    sGfx.depthMode = depth;
  }

  bool hasPixels = block.pixels[0] || block.pixels[1] || block.pixels[2] || block.pixels[3];
  int extentWidth = hasPixels ? block.pixels[2] - block.pixels[0] : targetWidth;
  int extentHeight = hasPixels ? block.pixels[3] - block.pixels[1] : targetHeight;
  gPresentWhole = !hasPixels;
  gPresentRect = Rect{block.pixels[0], block.pixels[1], block.pixels[2], block.pixels[3]};

  float zoomX = block.zoomX, zoomY = block.zoomY;
  if (job.texture) {
    // A texture target keeps both zooms.
  } else if (hasPixels) {
    zoomY = float(extentWidth) * zoomY / float(extentHeight);
  } else {
    zoomX = zoomX / p.aspect * kAspectBase;
    zoomY = zoomY * kAspectBase;
  }
  if (block.zoomX == 0.0f || block.zoomY == 0.0f)
    zoomX = zoomY = 1.0f;

  const float* r = block.rect;
  int x = sTruncToInt(float(extentWidth) * r[0]);
  int y = sTruncToInt(float(extentHeight) * r[1]);
  int w = sTruncToInt(float(extentWidth) * (r[2] - r[0]));
  int h = sTruncToInt(float(extentHeight) * (r[3] - r[1]));
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (x + w > extentWidth)
    w = extentWidth - x;
  if (y + h > extentHeight)
    h = extentHeight - y;
  // A view wholly off its target (or left without a whole pixel) draws
  // nothing and begins no scene.
  if (w < 1 || h < 1) {
    gSkipView = true;
    return;
  }
  sDX(device->SetViewport(Viewport{uint32_t(x), uint32_t(y), uint32_t(w), uint32_t(h), 0.0f, 1.0f}));
  if (job.clearFlags)
    sDX(device->Clear(uint32_t(job.clearFlags), block.clearColour, 1.0f, 0));
  sDX(device->BeginScene());

  gCamera = block.camera;
  gViewMatrix.InvertOrtho(gCamera);
  for (int row = 0; row < 4; row++)
    gViewMatrix.m[row][2] = -gViewMatrix.m[row][2];
  float farPlane = block.farPlane, nearPlane = block.nearPlane;
  gProjection = Identity();
  if (block.orthographic) {
    gProjection.m[0][0] = zoomX * 0.002f;
    gProjection.m[1][1] = zoomY * 0.002f;
    gProjection.m[2][2] = 2.0f / (farPlane - nearPlane);
  } else {
    gProjection.m[0][0] = zoomX;
    gProjection.m[1][1] = zoomY;
    gProjection.m[2][2] = farPlane / (farPlane - nearPlane);
    gProjection.m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    gProjection.m[2][3] = 1.0f;
    gProjection.m[3][3] = 0.0f;
  }
  gViewProjection.Mul(gViewMatrix, gProjection);
  gPixelProjection = Identity();
  gPixelProjection.m[0][0] = 2.0f / float(w);
  gPixelProjection.m[1][1] = -2.0f / float(h);
  gPixelProjection.m[3][0] = -1.0f;
  gPixelProjection.m[3][1] = 1.0f;

  gFogColour = block.fogColour;
  float fogStart, fogEnd;
  if (block.fogEnd > 0.0f) {
    gFogOn = true;
    fogStart = block.fogStart;
    fogEnd = block.fogEnd;
  } else {
    gFogOn = false;
    fogStart = farPlane * 1.5f;
    fogEnd = farPlane * 2.0f;
  }
  SetDeviceState(sRenderStateIndex(RS_FOGCOLOR), gFogColour);
  SetDeviceState(sRenderStateIndex(RS_FOGVERTEXMODE), FOG_LINEAR);
  SetDeviceState(sRenderStateIndex(RS_FOGSTART), BitsOf(fogStart));
  SetDeviceState(sRenderStateIndex(RS_FOGEND), BitsOf(fogEnd));
}

}  // namespace

// ---------------------------------------------------------------- keys and sort

void sKeyJobs(sRenderJob* jobs, int count)
{
  int next = 1;
  for (int i = 0; i < count; i++) {
    sRenderJob& job = jobs[i];
    uint32_t key = uint32_t(job.view) << 24;
    switch (job.kind) {
    case RJ_BEGINVIEW: break;
    case RJ_ENDVIEW: key |= 0xFF0000; break;
    case RJ_COPY: key |= 0xFF0001; break;
    case RJ_SURFACECOPY: key |= 1; break;
    default: {
      sVERIFY(job.material);
      sVERIFY((job.kind == RJ_CALLBACK) == (job.callback != nullptr));
      int layer = job.layer + job.material->drawPriority + 1;
      layer = layer < 1 ? 1 : layer > 254 ? 254 : layer;
      key |= uint32_t(layer) << 16;
      break;
    }
    }
    if (job.material && job.material->textures[0]) {
      sTexture* texture = job.material->textures[0];
      if (texture->sortNumber == -1)
        texture->sortNumber = next++;
      key |= uint32_t(texture->sortNumber) & 0xFFFF;
    }
    job.key = key;
  }
}

void sSortJobs(sRenderJob* jobs, int count, sRenderJob** order)
{
  for (int i = 0; i < count; i++)
    order[i] = &jobs[i];
  sRenderJob* heads[256];
  for (int shift = 0; shift < 32; shift += 8) {
    for (sRenderJob*& head : heads)
      head = nullptr;
    for (int i = 0; i < count; i++) {
      sRenderJob* job = order[i];
      uint32_t bucket = (job->key >> shift) & 0xFF;
      job->link = heads[bucket];
      heads[bucket] = job;
    }
    int position = count;
    for (int bucket = 255; bucket >= 0; bucket--)
      for (sRenderJob* job = heads[bucket]; job; job = job->link)
        order[--position] = job;
    sVERIFY(position == 0);
  }
}

const sFMatrix& sLastCameraMatrix()
{
  return gCamera;
}

bool sViewFogOn()
{
  return gFogOn;
}

uint32_t sViewFogColour()
{
  return gFogColour;
}

int sJobCount()
{
  return gJobCount;
}

uint32_t sFrameNumber()
{
  return gFrameNumber;
}

void sDropFrame()
{
  gFrameNumber++;
  gJobCount = 0;
  gMatrixCount = 0;
  gViewNumber = 0;
  gViewOpen = false;
  gSkipView = false;
  sResetDrawLists();
}

// ---------------------------------------------------------------- sEngine

sRenderJob* sEngine::AllocJob(int matrices)
{
  sVERIFY(matrices >= 0 && gMatrixCount + matrices < kMaxJobMatrices);
  sVERIFY(gJobCount < kMaxJobs);
  sRenderJob& job = gJobs[gJobCount++];
  job = sRenderJob{};
  job.kind = RJ_DRAW;
  job.view = gViewNumber;
  job.matrixMode = matrices ? MM_MATRICES : MM_PIXELS;
  job.matrixCount = matrices;
  if (matrices) {
    job.matrices = &gMatrices[gMatrixCount];
    gMatrixCount += matrices;
  }
  return &job;
}

sRenderJob* sEngine::AddJob(sGeometry* geometry, sMaterial* material, const sFMatrix* matrix)
{
  sRenderJob* job = AllocJob(matrix ? 1 : 0);
  if (matrix)
    job->matrices[0] = *matrix;
  job->geometry = geometry;
  job->material = material;
  return job;
}

float* sEngine::AddBlit(sTexture* texture, float x0, float y0, float x1, float y1)
{
  sRenderJob* job = AllocJob(1);
  job->kind = RJ_COPY;
  job->texture = texture;
  // After the end of the view closed last; before any view has closed the
  // copy runs after view 0's end instead of after every view.
  job->view = gViewNumber ? uint8_t(gViewNumber - 1) : 0;
  float* rect = &job->matrices[0].m[0][0];
  rect[0] = x0;
  rect[1] = y0;
  rect[2] = x1;
  rect[3] = y1;
  return rect;
}

void sEngine::BlitFull(sTexture* texture)
{
  AddBlit(texture, 0.0f, 0.0f, 1.0f, 1.0f);
}

bool sEngine::BeginView(const sViewport& view, sTexture* target, const sIRect* pixels)
{
  sVERIFY(!gViewOpen);
  sVERIFY(!target || target->device);
  sVERIFY(view.x1 > view.x0 && view.y1 > view.y0);
  sVERIFY(!pixels || (pixels->x0 < pixels->x1 && pixels->y0 < pixels->y1));
  gView.Copy(view);
  sRenderJob* job = AllocJob(3);
  job->kind = RJ_BEGINVIEW;
  job->texture = target;
  job->clearFlags = view.clearFlags;
  ViewBlock block{};
  block.camera.Set(view.rotation, view.position);
  gCamera = block.camera;
  block.farPlane = view.farPlane;
  block.nearPlane = view.nearPlane;
  block.clearColour = view.clearColour;
  block.zoomX = view.zoomX;
  block.zoomY = view.zoomY;
  block.fogColour = view.fogColour;
  block.fogEnd = view.fog ? view.fogEnd : 0.0f;
  block.fogStart = view.fog ? view.fogStart : 0.0f;
  block.rect[0] = view.x0;
  block.rect[1] = view.y0;
  block.rect[2] = view.x1;
  block.rect[3] = view.y1;
  if (pixels) {
    block.pixels[0] = pixels->x0;
    block.pixels[1] = pixels->y0;
    block.pixels[2] = pixels->x1;
    block.pixels[3] = pixels->y1;
  }
  block.orthographic = view.orthographic;
  std::memcpy(job->matrices, &block, sizeof block);
  gViewOpen = true;
  return true;
}

void sEngine::EndView()
{
  sVERIFY(gViewOpen);
  sRenderJob* job = AllocJob(1);
  job->kind = RJ_ENDVIEW;
  job->clearFlags = gView.clearFlags;
  gViewNumber++;
  gViewOpen = false;
}

void sEngine::ClearTarget(sTexture* target, uint32_t colour, int flags)
{
  sViewport view;
  view.Init();
  view.clearColour = colour;
  view.clearFlags = flags;
  BeginView(view, target, nullptr);
  EndView();
}

void sEngine::EndFrame()
{
  sVERIFY(!gViewOpen);
  if (gJobCount && sGfx.device) {
    Paint(*this);
    ReadBack();
    Present();
    sEndFramePool();
    // Once per presented frame the sound thread tops up the music stream.
    if (sSound)
      sSound->Wake();
  }
  gFrameNumber++;
  gJobCount = 0;
  gMatrixCount = 0;
  sKeepFrameStats();
  gViewNumber = 0;
  sForgetLights();
  sResetDrawLists();
}

void sEngine::GetCameraMatrix(sFMatrix& out, int which) const
{
  sVERIFY(which == 0 || which == 1);
  if (which == 0)
    out = gCamera;
  else
    out.Mul(gWorld, gViewMatrix);
}

const sViewport& sEngine::GetCurrentView() const
{
  sVERIFY(gViewOpen);
  return gView;
}
