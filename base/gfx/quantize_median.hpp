#pragma once
// The median-cut quantiser: the picture's distinct colours in boxes, the
// box chosen by its size split across its widest channel where half of its
// pixels lie on each side, until there are as many boxes as colours; the
// palette is the boxes' mean colours. Alpha is not kept.

#include "base/gfx/bitmap.hpp"

void sQuantizeMedianCut(sBitmap* target, const sBitmap* source, int colours, bool dither);
