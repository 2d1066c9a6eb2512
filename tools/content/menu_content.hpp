#pragma once
// The menu's sprite bank "gfx/demo_menusprite_pcl.fin": 495 pictures made
// from a table of sprite ranges, each range drawn by one painter. Screens
// that need their own pictures add rows.

#include <vector>

class sBitmap;

constexpr int kMenuSprites = 495;

// The pictures in sprite order, for WriteSpriteBank.
std::vector<sBitmap*> MakeMenuSpritePictures();
