// Least form until the viewport unit lands.
#include "base/gfx/viewport.hpp"

void sViewport::Init()
{
  farPlane = 2048.0f;
  nearPlane = 0.21f;
  zoomX = zoomY = 1.0f;
  centreX = centreY = 0.5f;
  x0 = y0 = 0.0f;
  x1 = y1 = 1.0f;
  clearColour = 0xFF000000;
  clearFlags = 3;
  orthographic = 0;
  fog = 0;
  fogColour = 0xFF808080;
  fogEnd = 2048.0f;
  fogStart = 1024.0f;
}
