#pragma once
// The text style of the menu screens.

#include <cstdint>

// White with a black outline, so that it reads over the snow of the
// mountain behind the panels.
constexpr uint32_t kScreenTextStyle = 0x1f000000;
// The same in the GUI's own medium font, which draws after the panels: the
// style of text inside a panel.
constexpr uint32_t kPanelTextStyle = kScreenTextStyle | 4;
