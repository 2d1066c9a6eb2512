#pragma once
// Least form of the view record until the viewport unit lands: what a
// painter hands to sEngine::BeginView, without the camera.

#include <cstdint>

struct sViewport {
  float farPlane;
  float nearPlane;
  float zoomX, zoomY;
  float centreX, centreY;
  float x0, y0, x1, y1;  // fractions of the target
  uint32_t clearColour;
  int clearFlags;  // 1 target, 2 depth
  uint8_t orthographic;
  uint8_t fog;
  uint32_t fogColour;
  float fogEnd, fogStart;

  // The defaults: far 2048, near 0.21, zoom 1, the whole target, cleared to
  // black.
  void Init();
  void Copy(const sViewport& other) { *this = other; }
};
