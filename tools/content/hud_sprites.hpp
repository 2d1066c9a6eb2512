#pragma once
// The race HUD's sprite bank, "gfx/game/cockpitsprite_pch.fin": 37
// pictures drawn white (the HUD tints them with its fader colours) except
// the flags: 1 the replay mark, 2 to 4 the button symbols (next, back,
// forward), 6 the button ground, 7 its glow, 8 and 9 the dialog arrows,
// 10 the full-screen vignette, 11 the gauge, 12 a meter segment, 13 the
// record marker, 14 the rounded panel piece, 15 the tab, 16 the progress
// marker and bar caps, 17 the split mark, 18 + nation the flags of the
// driver tables' nations; 0, 5 and 36 are plain tiles.

#include <vector>

class sBitmap;

constexpr int kHudSprites = 37;
constexpr int kHudNations = 18;

std::vector<sBitmap*> HudSpritePictures();
