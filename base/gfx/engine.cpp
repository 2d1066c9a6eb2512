// Least form of the renderer until the graphics device lands: the device's
// creation, reset and release.
#include "base/gfx/engine.hpp"

#include "base/core/debug.hpp"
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
