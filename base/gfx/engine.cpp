// sEngine's device: format choice, creation with its retry ladder, the
// capability checks, the device-wide objects every other graphics unit
// relies on, the reset after a lost device or a resize, and the release.
#include "base/gfx/engine.hpp"

#include "base/core/debug.hpp"
#include "base/core/rounding.hpp"
#include "base/core/types.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/frame_services.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "platform/window.hpp"

#include <cmath>

using namespace platform::gpu;

sEngine* sEng = nullptr;
sDeviceContext sGfx;

namespace {

Adapter* (*gAdapterFactory)() = nullptr;

constexpr Format kBackBufferFormats[] = {FMT_A8R8G8B8, FMT_X8R8G8B8, FMT_R5G6B5, FMT_X1R5G5B5};
constexpr int kPreferSixteenBits = 2;  // where a colour preference of 1 or 2 starts
constexpr Format kDepthFormats[] = {FMT_D32, FMT_D24X8, FMT_D24S8, FMT_D16};
constexpr Format kAlphaTargetFormats[] = {FMT_A8R8G8B8, FMT_A4R4G4B4, FMT_A1R5G5B5};
constexpr int kSharedDepthSize = 1024;
constexpr int kRetryWidth = 800, kRetryHeight = 600;

template <class T>
void ReleaseObject(T*& object)
{
  if (object) {
    object->Release();
    object = nullptr;
  }
}

int ScreenKindOf(Format format)
{
  switch (format) {
  case FMT_R5G6B5: return 1;
  case FMT_X1R5G5B5:
  case FMT_A1R5G5B5: return 2;
  case FMT_P8: return 8;
  default: return 5;
  }
}

int DepthBitsOf(Format format)
{
  return format == FMT_D32 ? 32 : format == FMT_D16 ? 16 : 24;
}

// The presentation parameters of the window or the full screen, and the
// formats of the back buffer, the depth buffer and the alpha render target.
PresentParams ChooseFormats()
{
  sPlatformState& p = sPlatform;
  Adapter* adapter = sGfx.adapter;
  PresentParams pp{};
  pp.backBufferCount = 1;
  pp.enableAutoDepthStencil = true;
  pp.flags = PRESENTFLAG_DISCARD_DEPTHSTENCIL;
  pp.window = platform::NativeWindow();
  Format adapterFormat;
  if (p.windowFlags & WF_FULLSCREEN) {
    pp.windowed = false;
    pp.swapEffect = SWAP_DISCARD;
    pp.presentationInterval = PRESENT_INTERVAL_ONE;
    pp.backBufferWidth = uint32_t(p.deviceWidth);
    pp.backBufferHeight = uint32_t(p.deviceHeight);
    int first = (p.colourFormat == 1 || p.colourFormat == 2) ? kPreferSixteenBits : 0;
    Format chosen = FMT_UNKNOWN;
    for (int i = first; i < sCountOf(kBackBufferFormats); i++) {
      chosen = kBackBufferFormats[i];
      if (!Failed(adapter->CheckDeviceFormat(chosen, USAGE_RENDERTARGET, RTYPE_SURFACE, chosen)))
        break;
    }
    pp.backBufferFormat = chosen;  // the last one tried when none passes
    adapterFormat = chosen;
  } else {
    pp.windowed = true;
    pp.swapEffect = SWAP_COPY;
    pp.presentationInterval = PRESENT_INTERVAL_DEFAULT;
    pp.backBufferFormat = sGfx.desktop.format;
    adapterFormat = sGfx.desktop.format;
  }
  Format depth = FMT_UNKNOWN;
  for (Format candidate : kDepthFormats)
    if (!Failed(adapter->CheckDeviceFormat(adapterFormat, USAGE_DEPTHSTENCIL, RTYPE_SURFACE, candidate)) &&
        !Failed(adapter->CheckDepthStencilMatch(adapterFormat, pp.backBufferFormat, candidate))) {
      depth = candidate;
      break;
    }
  sVERIFY(depth != FMT_UNKNOWN);
  pp.autoDepthStencilFormat = depth;
  sGfx.depthFormat = depth;
  sGfx.depthBits = DepthBitsOf(depth);

  sGfx.alphaTargetFormat = FMT_UNKNOWN;
  for (Format candidate : kAlphaTargetFormats)
    if (!Failed(adapter->CheckDeviceFormat(adapterFormat, USAGE_RENDERTARGET, RTYPE_TEXTURE, candidate))) {
      sGfx.alphaTargetFormat = candidate;
      break;
    }
  if (sGfx.alphaTargetFormat == FMT_UNKNOWN)
    sDPrintF("Warning: Device does not support a rendertarget format with alpha\n");

  sDPrintF("sformat %d zformat %d\n", int(pp.backBufferFormat), int(depth));
  sGfx.backBufferFormat = pp.backBufferFormat;
  sGfx.renderTargetFormat = pp.backBufferFormat == FMT_X8R8G8B8 ? FMT_A8R8G8B8 : pp.backBufferFormat;
  return pp;
}

// Creates the device: hardware, then software vertex processing; a
// full-screen device that fails both comes up at 800x600.
void CreateDevice(PresentParams& pp)
{
  sPlatformState& p = sPlatform;
  for (;;) {
    Result result = sGfx.adapter->CreateDevice(CREATE_HARDWARE_VERTEXPROCESSING, pp, &sGfx.device);
    if (Failed(result))
      result = sGfx.adapter->CreateDevice(CREATE_SOFTWARE_VERTEXPROCESSING, pp, &sGfx.device);
    if (!Failed(result))
      break;
    sGfx.device = nullptr;
    if ((p.deviceWidth == kRetryWidth && p.deviceHeight == kRetryHeight) || !(p.windowFlags & WF_FULLSCREEN))
      sDxCheck(result, __FILE__, __LINE__);
    sDPrintF("mega-retry from %dx%d!\n", p.deviceWidth, p.deviceHeight);
    p.deviceWidth = kRetryWidth;
    p.deviceHeight = kRetryHeight;
    pp = ChooseFormats();
  }
  sGfx.lastGoodWidth = p.deviceWidth;
  sGfx.lastGoodHeight = p.deviceHeight;
}

// Render targets lose their device textures before a reset and at close.
void ReleaseRenderTargets()
{
  for (sTexture* target : sRenderTargetSlots)
    if (target)
      ReleaseObject(target->device);
}

// Resets a lost or resized device: everything of the default pool goes, the
// device is reset at the requested size, then the last good size, then
// 800x600.
void ResetDevice(PresentParams& pp, int width, int height)
{
  sPlatformState& p = sPlatform;
  sReleaseDynamicBuffers();
  ReleaseRenderTargets();
  ReleaseObject(sGfx.normalCube);
  ReleaseObject(sGfx.readBack[0]);
  ReleaseObject(sGfx.readBack[1]);
  ReleaseObject(sGfx.sharedDepth);
  ReleaseObject(sGfx.quadIndices);
  ReleaseObject(sGfx.gridIndices);
  sDX(sGfx.device->SetRenderTarget(0, sGfx.backBuffer));
  ReleaseObject(sGfx.backBuffer);
  ReleaseObject(sGfx.depthSurface);
  sGfx.bufferGeneration++;

  bool fullscreen = (p.windowFlags & WF_FULLSCREEN) != 0;
  for (;;) {
    pp.backBufferWidth = uint32_t(fullscreen ? p.deviceWidth : width);
    pp.backBufferHeight = uint32_t(fullscreen ? p.deviceHeight : height);
    Result result = sGfx.device->Reset(pp);
    sDPrintF("*** Lost Device Reset %08x %d\n", uint32_t(result), int(uint32_t(result) & 0xFFF));
    if (!Failed(result))
      break;
    if (!fullscreen || (p.deviceWidth == kRetryWidth && p.deviceHeight == kRetryHeight))
      sFatal("problem setting display mode");
    p.deviceWidth = sGfx.lastGoodWidth;
    p.deviceHeight = sGfx.lastGoodHeight;
    sGfx.lastGoodWidth = kRetryWidth;
    sGfx.lastGoodHeight = kRetryHeight;
  }
  p.deviceLost = DLS_USABLE;
  sDPrintF("*** Lost Device Reacquired\n");
  if (fullscreen) {
    platform::SetWindowSize(p.deviceWidth, p.deviceHeight);
    p.clientWidth = sGfx.lastGoodWidth = p.deviceWidth;
    p.clientHeight = sGfx.lastGoodHeight = p.deviceHeight;
  }
  platform::Invalidate();
}

void CreateIndexBuffers()
{
  Device* device = sGfx.device;
  void* data = nullptr;
  sDX(device->CreateIndexBuffer(kQuadIndexBytes, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, &sGfx.quadIndices));
  sDX(sGfx.quadIndices->Lock(0, 0, &data, 0));
  sFillQuadIndices(static_cast<uint16_t*>(data));
  sDX(sGfx.quadIndices->Unlock());
  sDX(device->CreateIndexBuffer(kGridIndexBytes, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, &sGfx.gridIndices));
  sDX(sGfx.gridIndices->Lock(0, 0, &data, 0));
  sFillGridIndices(static_cast<uint16_t*>(data));
  sDX(sGfx.gridIndices->Unlock());
}

void CreateNormalCube()
{
  constexpr int kEdge = 64;
  if (sGfx.normalCube)
    return;
  if (Failed(sGfx.device->CreateCubeTexture(kEdge, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &sGfx.normalCube))) {
    sGfx.normalCube = nullptr;
    return;
  }
  for (int face = 0; face < 6; face++) {
    LockedRect locked{};
    sDX(sGfx.normalCube->LockRect(uint32_t(face), 0, locked, nullptr, 0));
    for (int j = 0; j < kEdge; j++) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + j * locked.pitch);
      for (int k = 0; k < kEdge; k++)
        row[k] = sNormalCubeTexel(face, k, j);
    }
    sDX(sGfx.normalCube->UnlockRect(uint32_t(face), 0));
  }
}

// What a new or reset device needs before the first frame: its
// capabilities and texture support, the shared depth surface, the render
// targets, the read-back surfaces, the back buffer's size, the index
// buffers and the normal cube; then the application is told.
void PrepareDevice()
{
  sPlatformState& p = sPlatform;
  Device* device = sGfx.device;
  device->GetDeviceCaps(sGfx.caps);
  bool shaders = (sGfx.caps.vertexShaderVersion & 0xFFFF) && (sGfx.caps.pixelShaderVersion & 0xFFFF);
  sGfx.shaderFlags = shaders ? (SF_FIXED | SF_STAGES | SF_STRINGS) : (SF_FIXED | SF_STAGES);
  if (!sGfx.caps.separateAlphaBlend)
    sDPrintF("WARNING: Seperate Alpha Blending not supported\n");
  for (int kind = 0; kind < kTextureKinds; kind++)
    sGfx.textureSupport[kind] =
        sTextureFormatOf(kind) != FMT_UNKNOWN &&
        !Failed(sGfx.adapter->CheckDeviceFormat(sGfx.backBufferFormat, 0, RTYPE_TEXTURE, sTextureFormatOf(kind)));
  sDX(device->SetFVF(FVF_XYZ));

  if (p.windowFlags & WF_BIGDEPTH)
    if (Failed(device->CreateDepthStencilSurface(kSharedDepthSize, kSharedDepthSize, sGfx.depthFormat,
                                                 &sGfx.sharedDepth)))
      sGfx.sharedDepth = nullptr;
  sGfx.depthMode = DM_UNKNOWN;

  for (sTexture* target : sRenderTargetSlots) {
    if (!target)
      continue;
    sVERIFY(!target->device);
    if (target->flags & TF_SCREENSIZE) {
      target->width = p.deviceWidth;
      target->height = p.deviceHeight;
    }
    Format format = target->format != FMT_UNKNOWN ? target->format : sGfx.renderTargetFormat;
    Result result = device->CreateTexture(uint32_t(target->width), uint32_t(target->height),
                                          uint32_t(target->mipLevels), uint32_t(target->usage), format, POOL_DEFAULT,
                                          &target->device);
    if (Failed(result) || !target->device)
      sFatal("could not (re)create render-to-texture effects");
  }

  sGfx.noReadBack = false;
  for (Surface*& surface : sGfx.readBack)
    if (Failed(device->CreateOffscreenPlainSurface(16, 16, FMT_A8R8G8B8, POOL_DEFAULT, &surface))) {
      surface = nullptr;
      sGfx.noReadBack = true;
    }
  p.hideCursor = (p.windowFlags & WF_FULLSCREEN) != 0;

  Surface* back = nullptr;
  sDX(device->GetBackBuffer(&back));
  SurfaceDesc desc{};
  back->GetDesc(desc);
  p.deviceWidth = int(desc.width);
  p.deviceHeight = int(desc.height);
  sGfx.screenKind = ScreenKindOf(desc.format);
  back->Release();
  sDPrintF("new viewport %d x %d\n", p.deviceWidth, p.deviceHeight);

  sDX(device->GetBackBuffer(&sGfx.backBuffer));
  sDX(device->GetDepthStencilSurface(&sGfx.depthSurface));
  CreateIndexBuffers();
  CreateNormalCube();
  if (sApp)
    sApp->OnDeviceRestored();
}

}  // namespace

void sDxCheck(Result result, const char* file, int line)
{
  if (Failed(result))
    sFatal("%s(%d) : dx error %d (%08x)", file, line, int(uint32_t(result) & 0xFFF), uint32_t(result));
}

void sSetAdapterFactory(Adapter* (*make)())
{
  gAdapterFactory = make;
}

// Two triangles per quad of four vertices (top left, top right, bottom
// left, bottom right) that meet along the diagonal from vertex 1 to vertex
// 2: (v+3, v+1, v+2) and (v+2, v+1, v). A second triangle (v+3, v+2, v)
// would share the bottom edge with the first and leave the top of the quad
// empty.
void sFillQuadIndices(uint16_t* indices)
{
  for (int v = 0; v < kQuadVertices; v += 4) {
    uint16_t* q = indices + v / 4 * 6;
    q[0] = uint16_t(v + 3);
    q[1] = uint16_t(v + 1);
    q[2] = uint16_t(v + 2);
    q[3] = uint16_t(v + 2);
    q[4] = uint16_t(v + 1);
    q[5] = uint16_t(v);
  }
}

void sFillGridIndices(uint16_t* indices)
{
  for (int patch = 0; patch < kGridPatches; patch++)
    for (int r = 0; r < 8; r++)
      for (int k = 0; k < 8; k++) {
        int c = 81 * patch + 9 * r + k;
        uint16_t* t = indices + patch * 384 + (r * 8 + k) * 6;
        t[0] = uint16_t(c + 1);
        t[1] = uint16_t(c);
        t[2] = uint16_t(c + 9);
        t[3] = uint16_t(c + 1);
        t[4] = uint16_t(c + 9);
        t[5] = uint16_t(c + 10);
      }
}

uint32_t sNormalCubeTexel(int face, int k, int j)
{
  // The face's axes A and B; the face normal is A x B.
  static const float kAxes[6][2][3] = {
      {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, -1}},
      {{1, 0, 0}, {0, 0, 1}},  {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
  };
  const float* a = kAxes[face][0];
  const float* b = kAxes[face][1];
  float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  float d[3];
  for (int i = 0; i < 3; i++)
    d[i] = n[i] * 31.5f + (float(k) - 31.5f) * a[i] + (31.5f - float(j)) * b[i];
  float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  uint32_t channel[3];
  for (int i = 0; i < 3; i++)
    channel[i] = uint32_t(sFloorToInt(d[i] / length * 127.0f + 128.0f)) & 0xFF;
  return channel[0] << 16 | channel[1] << 8 | channel[2];
}

void sEngine::OpenDevice(bool first, int width, int height)
{
  sPlatformState& p = sPlatform;
  if (first) {
    p.deviceLost = DLS_USABLE;
    sGfx.bufferGeneration = 0;
    sClearPool();
  }
  sForgetDeviceStates();
  if (first) {
    sGfx.adapter = gAdapterFactory ? gAdapterFactory() : CreateAdapter();
    if (!sGfx.adapter)
      sFatal("could not open DirectX 9");
    sDX(sGfx.adapter->GetDisplayMode(sGfx.desktop));
  }
  PresentParams pp = ChooseFormats();
  if (first)
    CreateDevice(pp);
  else
    ResetDevice(pp, width, height);
  PrepareDevice();
}

void sEngine::CloseDevice()
{
  if (!sGfx.device)
    return;
  Device* device = sGfx.device;
  if (sGfx.backBuffer)
    sDX(device->SetRenderTarget(0, sGfx.backBuffer));
  ReleaseObject(sGfx.backBuffer);
  ReleaseObject(sGfx.depthSurface);
  ReleaseObject(sGfx.readBack[0]);
  ReleaseObject(sGfx.readBack[1]);
  sReleasePool();
  ReleaseObject(sGfx.normalCube);
  ReleaseObject(sGfx.quadIndices);
  ReleaseObject(sGfx.gridIndices);
  // The shared depth surface and the render targets' textures go too, so
  // that nothing of the device outlives it.
  ReleaseObject(sGfx.sharedDepth);
  ReleaseRenderTargets();
  sReleaseBackground();
  ReleaseObject(sGfx.device);
  ReleaseObject(sGfx.adapter);
  sForgetDeviceStates();
}

bool sEngine::HasDevice() const
{
  return sGfx.device != nullptr;
}

Result sEngine::TestCooperativeLevel() const
{
  return sGfx.device ? sGfx.device->TestCooperativeLevel() : ERR_DEVICELOST;
}
