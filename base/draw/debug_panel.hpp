#pragma once
// sDebugPanel: the developer's display over a frame: the renderer's
// resource-usage bars and the profiler's overlay (its title, the last
// frame's timeline and the timing line of every section), drawn with the
// two debug fonts "fontdebug13_pch.scl" and "fontdebug20_pch.scl" of the
// font folder. Drawn after the frame's text, before the frame ends.

#include "base/core/simple_object.hpp"

#include <cstdint>

class sFont;
class sGeometry;
class sMaterial;
class sPerformer;

// One stretch of the profiler's timeline: pixels from x0 to x1 on row
// `depth` (its nesting), in its section's colour.
struct sTimelineBar {
  float x0, x1;
  int depth;
  int section;
};

// The stretches of the performer's last whole frame over `width` pixels
// from `left`, its time mapped onto them by the overlay's time scale. An
// end of another section than the open one is passed over; a stretch still
// open at the frame's end runs to it. Gives the number of bars (at most
// `capacity` are written).
int sTimelineBars(const sPerformer& performer, float left, float width, sTimelineBar* bars, int capacity);

class sDebugPanel : public sSimpleObject {
public:
  // The two debug fonts of the folder must be there (fatal otherwise).
  explicit sDebugPanel(const char* fontFolder);
  ~sDebugPanel() override;

  // One bar per statistic of the last frame: its label "name:value" (or
  // "name:valuek" above 1000000) over its share of the statistic's scale.
  void PaintUsageBars();
  // The overlay of the performer: after its auto-zoom, the title line, the
  // timeline and a line with a bar for every timer section that took time
  // over the last 32 frames.
  void PaintProfiler(sPerformer& performer);

  sFont* SmallFont() const { return fonts_[0]; }
  sFont* LargeFont() const { return fonts_[1]; }

private:
  void Bar(int layer, float x0, float y0, float x1, float y1, uint32_t colour);
  void Queue(int layer);

  sFont* fonts_[2] = {};
  sMaterial* materials_[2] = {};  // usage bars, timeline
  sGeometry* geometries_[2] = {};
  int bars_[2] = {};
};
