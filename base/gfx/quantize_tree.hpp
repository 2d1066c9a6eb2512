#pragma once
// The two tree quantisers. Every pixel descends from the root one bit of
// each channel per level, highest bit first; whenever there are more
// leaves than colours, the least used node of the deepest level folds its
// children into itself. The octree works on red, green and blue (eight
// children a node, palette alpha 255, optional dithering); the hextree adds
// alpha (sixteen children) so that distinct alpha values stay apart.

#include "base/gfx/bitmap.hpp"

// Colour count 16 or more (assertion).
void sQuantizeOctree(sBitmap* target, const sBitmap* source, int colours, bool dither);
// Never dithers.
void sQuantizeHextree(sBitmap* target, const sBitmap* source, int colours);
