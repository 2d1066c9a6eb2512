#pragma once
// The neural-net quantiser: 256 neurons of four channels (alpha included)
// learn the picture from a sample of its pixels by self-organisation, as
// in the published NeuQuant method; the palette is the neurons' colours.

#include "base/gfx/bitmap.hpp"

// Always 256 colours; a larger sampling factor learns from fewer pixels.
void sQuantizeNeural(sBitmap* target, const sBitmap* source, int samplingFactor);
