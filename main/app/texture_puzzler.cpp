// Least form until the presentation helpers land: no regions are read.
#include "main/app/texture_puzzler.hpp"

void TexturePuzzler::ReadRegions() {}
