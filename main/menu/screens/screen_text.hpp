#pragma once
// The text style of the menu screens.

#include <cstdint>

// White with a black outline, so that it reads over the snow of the
// mountain behind the panels.
constexpr uint32_t kScreenTextStyle = 0x1f000000;

// Text on the menu's panels: the menu's own font (4) and the large font
// (2) are drawn over the panels, the small font of kScreenTextStyle under
// them.
constexpr uint32_t kPanelTextStyle = 0x1f000004;
constexpr uint32_t kPanelHeadingStyle = 0x1f000002;
