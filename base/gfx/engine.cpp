// Least form of the renderer until the graphics device lands: the device's
// creation, reset and release.
#include "base/gfx/engine.hpp"

#include "base/core/debug.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "platform/gpu.hpp"
#include "platform/window.hpp"

sEngine* sEng = nullptr;

void sEngine::OpenDevice(bool first, int width, int height)
{
  if (first) {
    sPlatform.deviceLost = DLS_USABLE;
    if (!platform::gpu::CreateDevice(platform::NativeWindow()))
      sFatal("could not open DirectX 9");
  } else if (!platform::gpu::ResetDevice(width, height)) {
    sFatal("could not reset the graphics device");
  }
  if (!(sPlatform.windowFlags & WF_FULLSCREEN) && !first) {
    sPlatform.deviceWidth = width;
    sPlatform.deviceHeight = height;
  }
  sPlatform.deviceLost = DLS_USABLE;
  if (sApp)
    sApp->OnDeviceRestored();
}

void sEngine::CloseDevice()
{
  platform::gpu::DestroyDevice();
}

bool sEngine::HasDevice() const
{
  return platform::gpu::HasDevice();
}

int sEngine::GetShaderLevel() const
{
  return 0;
}

void sEngine::SetMaxAnisotropy(int) {}

void sEngine::SetShaderFlags(int) {}

bool sEngine::BeginView(const sViewport& view)
{
  sVERIFY(!viewOpen_);
  viewOpen_ = true;
  if (view.clearFlags & 1) {
    cleared_ = true;
    clearColour_ = view.clearColour;
  }
  return true;
}

void sEngine::EndView()
{
  sVERIFY(viewOpen_);
  viewOpen_ = false;
}

void sEngine::EndFrame()
{
  sVERIFY(!viewOpen_);
  if (HasDevice()) {
    if (cleared_)
      platform::gpu::Clear(clearColour_);
    if (!platform::gpu::Present())
      sPlatform.deviceLost = DLS_LOST;
  }
  cleared_ = false;
}

void sEngine::SetBackgroundPixels(const void* pixels, int bytes)
{
  sVERIFY(pixels && (bytes == 0xA0000 || bytes == 1920000 || bytes == 0x500000));
  background_ = true;
}

void sEngine::ClearBackground()
{
  background_ = false;
}
