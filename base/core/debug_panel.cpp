#include "base/core/debug_panel.hpp"

// The bars need the renderer's statistics and the debug fonts.
void sDebugPanel::PaintUsageBars() {}
