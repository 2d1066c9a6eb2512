#pragma once
// sDebugPanel draws the renderer's resource-usage bars under the profiler's
// overlay. Its two debug fonts ("fontdebug13_pch.scl", "fontdebug20_pch.scl"
// in the font folder) are loaded once fonts can be read; until then it draws
// nothing.

class sDebugPanel {
public:
  explicit sDebugPanel(const char* fontFolder) : fontFolder_(fontFolder) {}
  // One bar per renderer statistic.
  void PaintUsageBars();
  const char* FontFolder() const { return fontFolder_; }

private:
  const char* fontFolder_;
};
