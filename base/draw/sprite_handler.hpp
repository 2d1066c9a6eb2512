#pragma once
// Least form of the sprite batcher until the drawing toolkit lands: a
// broker object ('SPRH') that knows how many sprites its bank holds, with
// its four materials and the calls the application makes; nothing is drawn
// yet.
//
// Record (32-bit words): version 1, sprite count.

#include "base/core/simple_object.hpp"

class sSpriteHandler : public sSimpleObject {
public:
  static constexpr int kMaterials = 4;
  // More sprites than this in a record is a damaged record.
  static constexpr int kMaxSprites = 0x10000;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  bool HasMaterial(int index) const { return index >= 0 && index < kMaterials; }
  int SpriteCount() const { return spriteCount_; }
  void SetSpriteCount(int count) { spriteCount_ = count; }
  // Queues one textured rectangle on the 800x600 virtual screen; a negative
  // x1 or y1 takes the texture's size.
  void DrawSprite(int sprite, float x0, float y0, float x1, float y1);
  // Submits the frame's sprites; with `refresh` the screen mapping is
  // refreshed first.
  void Flush(bool refresh);

private:
  int spriteCount_ = 0;
};
