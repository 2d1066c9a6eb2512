#pragma once
// The text style of the menu screens.

#include <cstdint>

// White with a black outline, so that it reads over the snow of the
// mountain behind the panels.
constexpr uint32_t kScreenTextStyle = 0x1f000000;
