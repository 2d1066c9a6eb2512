#pragma once
// "ps2buttons.pic": the controller buttons the unicode font shows for the
// codes 0xE800 to 0xE807, drawn here. 300 x 600 pixels, two columns of four
// 150 x 150 buttons: cross, circle, square, triangle, then L1, R1, L2, R2.

#include <cstdint>
#include <vector>

class sBitmap;

// A new ARGB8888 picture of the eight buttons.
sBitmap* MakeButtonPicture();
// The picture as a PIC file.
std::vector<uint8_t> MakeButtonPictureFile();
