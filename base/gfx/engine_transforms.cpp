// The transform setters of the older interface: materials carry their
// texture transforms now, so each call says so, and still sets the
// transform for code that has not moved.
#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/engine.hpp"

#include <cstring>

using namespace platform::gpu;

namespace {

void SetDeviceTransform(TransformType type, const sFMatrix& matrix)
{
  if (!sGfx.device)
    return;
  Matrix out;
  std::memcpy(out.m, matrix.m, sizeof out.m);
  sDX(sGfx.device->SetTransform(type, out));
}

}  // namespace

void sEngine::SetTexTransform(int code, const sFMatrix& matrix)
{
  sDPrintF("sEngine::SetTexTransform: No longer in use, replaced by sMaterial->Transform\n");
  if (code != 0 && code != 16 && code != 32 && code != 48) {
    sDPrintF("Unknown TransformState!!!\n");
    sVERIFY(false);
  }
  SetDeviceTransform(TransformType(TS_TEXTURE0 + code / 16), matrix);
}

void sEngine::SetTransform(TransformType type, const sFMatrix& matrix)
{
  sDPrintF("sEngine::SetTransform: No longer in use, replaced by sMaterial->Transform\n");
  SetDeviceTransform(type, matrix);
}
