#pragma once
// The mapping of the 2D layer's 800x600 virtual screen onto a rectangle of
// the screen in pixels: pixel = virtual coordinate x scale + offset. The
// sprites and the bitmap fonts keep one each.

constexpr float kVirtualWidth = 800.0f;
constexpr float kVirtualHeight = 600.0f;

struct sScreenMapping {
  float scaleX = 1.0f, scaleY = 1.0f;
  float offsetX = 0.0f, offsetY = 0.0f;

  // Scales (right - left) / 800 and (bottom - top) / 600, the top left as
  // the offset.
  void Set(float left, float top, float right, float bottom);
  // The window's client rectangle; without a window the virtual screen
  // itself (scale 1).
  void FromWindow();
  float X(float x) const { return x * scaleX + offsetX; }
  float Y(float y) const { return y * scaleY + offsetY; }
};
