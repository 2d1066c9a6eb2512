#pragma once
// What the bitmap fuzz targets share: a quiet application, a broker with
// the engine's classes, and the check that an input left nothing behind.

#include "base/gfx/bitmap.hpp"

// Once per process.
void StartBitmapFuzzing();
// A new empty bitmap.
sBitmap* NewFuzzBitmap();
// After every input: no object but the prototypes and no heap block may be
// left over.
void EndBitmapInput();

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture-file reader and writer pair.
struct PictureFormat {
  bool (*read)(const uint8_t* data, size_t size, sBitmap* bitmap, const char* name);
  void (*encode)(const sBitmap* bitmap, std::vector<uint8_t>& out);
};

// One input through a picture reader: a file that loads is written again,
// and what the writer makes must load back with the same pixels. A fatal
// error of the first read is rejected input.
void FuzzPictureRoundTrip(const PictureFormat& format, const uint8_t* data, size_t size);
