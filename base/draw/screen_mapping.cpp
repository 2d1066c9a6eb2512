/*
 * Works out the scale and offset from the virtual screen to a pixel rectangle, given directly or
 * taken from the window.
 */
#include "base/draw/screen_mapping.hpp"

#include "base/core/rect.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"

void sScreenMapping::Set(float left, float top, float right, float bottom)
{
  scaleX = (right - left) * 0.00125f;
  scaleY = (bottom - top) * 0.0016666667f;
  offsetX = left;
  offsetY = top;
}

void sScreenMapping::FromWindow()
{
  sIRect rect{0, 0, sPlatform.clientWidth, sPlatform.clientHeight};
  if (sSys)
    sSys->GetScreenRect(rect);
  // An empty or inverted rectangle would give zero or negative scales.
  if (rect.x1 <= rect.x0 || rect.y1 <= rect.y0)
    rect = sIRect{0, 0, int(kVirtualWidth), int(kVirtualHeight)};
  Set(float(rect.x0), float(rect.y0), float(rect.x1), float(rect.y1));
}
