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
