#pragma once
// sScreenPicture: the least a picture must offer the background and the
// screenshot (kind, size, line bytes, one level of pixels), reference
// counted like every broker object. The bitmap unit's sBitmap, which has
// these fields under the same names, takes its place.

#include "base/core/simple_object.hpp"

#include <cstdint>

// The kinds the frame services make.
enum sScreenPictureKind : int { SPK_ARGB1555 = 2, SPK_ARGB8888 = 5 };

class sScreenPicture : public sSimpleObject {
public:
  ~sScreenPicture() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // A picture of the kind and size with uninitialised pixels; only the two
  // kinds above.
  void Create(int kind, int width, int height);

  int kind = 0;
  int width = 0, height = 0;
  int lineBytes = 0;
  uint8_t* pixels = nullptr;
};
