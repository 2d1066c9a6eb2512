#pragma once
// Least form of the sprite batcher until the drawing toolkit lands: a set
// with its four materials and the calls the application makes; nothing is
// drawn yet.

class sSpriteHandler {
public:
  static constexpr int kMaterials = 4;

  bool HasMaterial(int index) const { return index >= 0 && index < kMaterials; }
  // Queues one textured rectangle on the 800x600 virtual screen; a negative
  // x1 or y1 takes the texture's size.
  void DrawSprite(int sprite, float x0, float y0, float x1, float y1);
  // Submits the frame's sprites; with `refresh` the screen mapping is
  // refreshed first.
  void Flush(bool refresh);
};
