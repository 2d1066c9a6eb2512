#pragma once
// S3TC blocks: the engine's own DXT1, DXT3 and DXT5 encoder (an exhaustive
// search over the block's pixel pairs as end colours, then a local
// refinement of each channel) and the decoder, level by level between
// ARGB8888 pictures and the block kinds.
//
// A block covers 4x4 pixels, stored row of blocks by row of blocks; DXT3
// and DXT5 put their 8 bytes of alpha before the 8 bytes of colour.

#include "base/gfx/bitmap.hpp"

#include <cstdint>

// Encodes levels 0 to the target's level count - 1 of an ARGB8888 source
// with power-of-two sizes into the target of block kind `kind` (12-14).
// `oneBitAlpha` gives DXT1 blocks with transparency for pixels of alpha
// below 128; DXT3 and DXT5 colour parts are always opaque. Returns the
// number of levels.
int sCompressS3TC(sBitmap* target, const sBitmap* source, sBitmapKind kind, bool oneBitAlpha);
// Decodes every level the two bitmaps share from a block-kind source into
// an ARGB8888 target of the same size. Pixels of a partial block at the
// right or bottom edge are left 0.
void sDecompressS3TC(sBitmap* target, const sBitmap* source);

// One block: 16 ARGB8888 pixels, row by row, to 8 (DXT1) or 16 bytes.
void sEncodeS3TCBlock(const uint32_t pixels[16], sBitmapKind kind, bool oneBitAlpha, uint8_t* block);
void sDecodeS3TCBlock(const uint8_t* block, sBitmapKind kind, uint32_t pixels[16]);
