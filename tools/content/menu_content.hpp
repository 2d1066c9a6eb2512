#pragma once
// The menu's content: its sprite bank "gfx/demo_menusprite_pcl.fin" (495
// pictures made from a table of sprite ranges, each range drawn by one
// painter; screens that need their own pictures add rows) and the files of
// its own.

#include "tools/content/race_banks.hpp"

#include <cstdint>
#include <vector>

class sBitmap;

constexpr int kMenuSprites = 495;

// The pictures in sprite order, for WriteSpriteBank.
std::vector<sBitmap*> MakeMenuSpritePictures();

// The heightmap "gfx/menu/menu.raw": 256 x 256 16-bit samples of a
// mountain of our own, a main peak with a ridge and two lower summits.
std::vector<uint8_t> MakeMenuHeightmap();
// The menu's files besides the sprite bank, by archive name, for the
// content tool and the tests' archives.
std::vector<NamedBank> MenuFiles();
