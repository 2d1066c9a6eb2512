#pragma once
// Widgets the screens share that the GUI does not offer as one call.

#include <cstdint>

class MenuGui;

// A value between a left and a right arrow button (kinds 96 and 98, which
// also answer the left and right keys), with the value's number "n / count"
// between them. A click steps with wrap-around over `count` values; with no
// values the index stays 0. True when the index changed.
bool Selector(MenuGui& gui, int& index, int count, float x, float y);

// The screens' text style: white with a black outline, so that it reads
// over the snow of the mountain behind the panels.
constexpr uint32_t kScreenTextStyle = 0x1f000000;
