#pragma once
// Least form of the polygon shapes until the presentation helpers land: a
// coloured quad on the 800x600 virtual screen.

#include <cstdint>

class sSpriteHandler;

class sPolygon {
public:
  // Position, size and material, scaled from the reference screen size.
  void InitScaled(float x, float y, float depth, float width, float height, const sSpriteHandler* material,
                  float referenceWidth, float referenceHeight);
  // The four corner colours: top left, top right, bottom left, bottom right.
  void SetColors(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

private:
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  uint32_t colours_[4] = {};
};
