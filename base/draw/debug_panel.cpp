/*
 * Draws the renderer's usage bars and the profiler's overlay on top of a frame. Both painters lay
 * out their rows in virtual screen units, convert them to pixels with sScreenMapping, and gather
 * rectangles through Bar into a layer of their own: 0 for usage, 1 for the profiler. Queue then
 * closes the layer and hands it to the engine, after which the fonts are flushed. sTimelineBars
 * stands apart from the drawing and only turns profiler events into nested stretches, which
 * PaintProfiler draws.
 */
#include "base/draw/debug_panel.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/profiler.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/screen_mapping.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/sys/cpu_detect.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"

#include <iterator>

namespace {

const char* const kFontFiles[2] = {"%sfontdebug13_pch.scl", "%sfontdebug20_pch.scl"};
// The panel draws over everything of the frame.
constexpr int kDrawOrder = 240;

// The statistics with a bar, and what a full bar stands for: the panel's
// scale words for the memory counts (STAT_SCALE_A for the heap and the
// textures, STAT_SCALE_B for vertex memory), a count of 4096 for the rest.
enum BarScale { kCount, kMemory, kBufferMemory };
// The member word is the index of the statistic in sRenderStats::counter.
struct UsageBar {
  int word;
  const char* name;
  BarScale scale;
};
// The rows appear on screen in this order, and the length of the table also sets where the
// profiler's section lines begin.
const UsageBar kUsageBars[] = {
    {STAT_LOCKSTAT, "LockStat", kCount},     {STAT_LOCKDYN, "LockDyn", kCount},
    {STAT_PAINTSTAT, "PaintStat", kCount},   {STAT_PAINTDYN, "PaintDyn", kCount},
    {STAT_SETMATERIAL, "SetMaterial", kCount}, {STAT_SETSTATES, "SetStates", kCount},
    {STAT_SETTEXTURE, "SetTexture", kCount}, {STAT_NEWDEL, "New/Del", kCount},
    {STAT_BEGINVIEW, "BeginView", kCount},   {STAT_CREATEVB, "CreateVB", kCount},
    {STAT_CREATETEX, "CreateTex", kCount},   {STAT_UPDATETEX, "UpdateTex", kCount},
    {STAT_MEMUSED, "MemUsed", kMemory},      {STAT_TEXUSED, "TexUsed", kMemory},
    {STAT_DYNVBMEM, "DynVBMem", kBufferMemory}, {STAT_STATVBMEM, "StatVBMem", kBufferMemory},
    {STAT_STATTRI, "StatTri", kCount},       {STAT_DYNTRI, "DynTri", kCount},
    {STAT_SETOTHER, "SetOther", kCount},     {STAT_ADDTRI, "AddTri", kCount},
};
constexpr float kCountScale = 4096.0f;
// Usage bars at the right of the 800x600 screen.
constexpr float kBarsLeft = 560, kBarsRight = 790, kBarsTop = 110, kBarsStep = 13;

// The profiler's overlay, on the same screen; the timeline in pixels.
// The section lines stand in the usage bars' column below them, so that
// the race's debug lines down the left stay readable; each line's bar is
// drawn behind its text like a usage bar.
constexpr float kTitleY = 6, kTimelineY = 34, kSectionStep = 14;
// With the 20 entries above this is 110 + 21 * 13 = 383, one empty row below the last usage bar;
// each entry added moves it down by 13.
constexpr float kSectionsY = kBarsTop + float(std::size(kUsageBars) + 1) * kBarsStep;
constexpr float kTimelineMargin = 10;  // pixels at each side
constexpr float kRowPixels = 4;        // further down for each nesting

// The processor's features, as the title names them.
void Features(char* out, int size)
{
  struct Word {
    uint32_t flag;
    const char* name;
  };
  static const Word kWords[] = {
      {CPU_SSE2, "sse2 "}, {CPU_SSE, "sse "}, {CPU_3DNOW2, "3dnow2 "}, {CPU_3DNOW, "3dnow "}, {CPU_MMX2, "blend "},
  };
  // The words are appended, so the text must start out empty; it stays empty without an engine or
  // when no listed flag is set.
  out[0] = 0;
  uint32_t flags = sEng ? sEng->GetCpuFlags() : 0;
  for (const Word& w : kWords)
    if (flags & w.flag)
      sAppendString(out, w.name, size);
}

// AddQuads24 takes these vertices as raw memory, so the order of the members and their total of 24
// bytes must stay as they are.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

}  // namespace

// Pairs begin and end events with a stack. A bar is written when its stretch closes, so inner bars
// come before the outer ones: begin A, begin B, end B, end A gives B on row 1, then A on row 0.
int sTimelineBars(const sPerformer& performer, float left, float width, sTimelineBar* bars, int capacity)
{
  uint64_t first, end;
  performer.LastFrameEvents(first, end);
  if (first >= end)
    return 0;
  const uint32_t start = performer.EventNumber(first).time;
  // A time scale of 0 counts as 1 to avoid a division by zero. With a scale of 16000 and a width
  // of 800, an event 4000 after the start lies 200 pixels from the left.
  const float pixels = width / float(performer.TimeScale() ? performer.TimeScale() : 1);
  // The unsigned difference stays right even when the 32-bit clock wraps within the frame.
  auto x = [&](uint32_t time) { return left + float(time - start) * pixels; };
  struct Open {
    int section;
    uint32_t time;
  };
  // Sections nested deeper than 64 get no bar, as their begin events are not pushed.
  Open open[64];
  int depth = 0, count = 0;
  auto add = [&](const Open& stretch, uint32_t until, int row) {
    if (count < capacity)
      bars[count] = sTimelineBar{x(stretch.time), x(until), row, stretch.section};
    // Counted even when the array is full, so the result can exceed capacity and a caller must
    // bound its loop by both.
    count++;
  };
  uint32_t last = start;
  for (uint64_t n = first; n < end; n++) {
    const PerfEvent& e = performer.EventNumber(n);
    last = e.time;
    if (e.type == PE_BEGIN && depth < int(sizeof open / sizeof open[0])) {
      open[depth++] = Open{e.section, e.time};
    } else if (e.type == PE_END && depth > 0 && open[depth - 1].section == e.section) {
      // Popping first makes depth both the index of the closed entry and its row.
      depth--;
      add(open[depth], e.time, depth);
    }
  }
  // Sections without an end are closed at the time of the last event, innermost first.
  while (depth > 0) {
    depth--;
    add(open[depth], last, depth);
  }
  return count;
}

sDebugPanel::sDebugPanel(const char* fontFolder)
{
  for (int i = 0; i < 2; i++) {
    char name[256];
    sSPrintF(name, sizeof name, kFontFiles[i], fontFolder);
    sSimpleObject* font = sBrokerInstance->LoadFile(name);
    // The class is checked before the cast below, so a file that holds some other object also ends
    // here.
    if (!font || font->GetClass() != sClassCode::Font)
      sFatal("sDebugPanel: the debug font <%s> is missing", name);
    fonts_[i] = static_cast<sFont*>(font);
    // One step above the bars' draw order, which puts the text over them.
    fonts_[i]->SetBlendMode(FB_ALPHA, kDrawOrder + 1);
    materials_[i] = sNEW(sMaterial);
    materials_[i]->shadingMode = 1;
    materials_[i]->flags = MF_CULLNONE | MF_NOZWRITE | MF_NOZTEST | 0x1;
    materials_[i]->drawPriority = kDrawOrder;
    geometries_[i] = sNEW(sGeometry);
  }
}

sDebugPanel::~sDebugPanel()
{
  for (int i = 0; i < 2; i++) {
    sRelease(fonts_[i]);
    sRelease(materials_[i]);
    sRelease(geometries_[i]);
  }
}

// A rectangle in pixels into a layer's draw list, opened on its first bar.
void sDebugPanel::Bar(int layer, float x0, float y0, float x1, float y1, uint32_t colour)
{
  if (bars_[layer]++ == 0)
    geometries_[layer]->Begin();
  // Corners go left to right along the top, then left to right along the bottom, not around the
  // rectangle.
  const Vertex quad[4] = {{x0, y0, 0.1f, colour, 0, 0},
                          {x1, y0, 0.1f, colour, 0, 0},
                          {x0, y1, 0.1f, colour, 0, 0},
                          {x1, y1, 0.1f, colour, 0, 0}};
  geometries_[layer]->AddQuads24(quad, 1);
}

// An empty layer was never opened by Bar, so it must not be closed either. Setting the count back
// to 0 makes the next Bar open the list again.
void sDebugPanel::Queue(int layer)
{
  if (!bars_[layer])
    return;
  geometries_[layer]->End();
  bars_[layer] = 0;
  if (sEng)
    sEng->AddJob(geometries_[layer], materials_[layer], nullptr);
}

void sDebugPanel::PaintUsageBars()
{
  if (!sEng)
    return;
  sRenderStats stats;
  sEng->GetStats(stats);
  sScreenMapping screen;
  screen.FromWindow();
  sFont* font = SmallFont();
  float y = kBarsTop;
  for (const UsageBar& bar : kUsageBars) {
    uint32_t value = stats.counter[bar.word];
    float full = bar.scale == kMemory         ? float(stats.counter[STAT_SCALE_A])
                 : bar.scale == kBufferMemory ? float(stats.counter[STAT_SCALE_B])
                                              : kCountScale;
    // A scale of 0 gives an empty bar instead of a division by zero. A count of 1024 out of 4096
    // gives 0.25, so the bar ends at 560 + 230 * 0.25 = 617.5; larger values than the scale stop
    // at the full width.
    float share = full > 0 ? float(value) / full : 0.0f;
    share = share > 1 ? 1 : share;
    float y0 = screen.Y(y), y1 = screen.Y(y + kBarsStep - 2);
    // The dark backdrop over the full width goes in first, then the coloured share on top of it.
    Bar(0, screen.X(kBarsLeft), y0, screen.X(kBarsRight), y1, 0x80000000);
    Bar(0, screen.X(kBarsLeft), y0, screen.X(kBarsLeft + (kBarsRight - kBarsLeft) * share), y1, 0xC03070D0);
    char label[64];
    // 1000000 is still printed in full, while 2500000 becomes "2500k".
    if (value > 1000000)
      sSPrintF(label, sizeof label, "%s:%dk", bar.name, value / 1000);
    else
      sSPrintF(label, sizeof label, "%s:%d", bar.name, value);
    font->Print(kBarsLeft + 2, y - 1, label, 0xFFFFFFFF);
    y += kBarsStep;
  }
  Queue(0);
  font->Flush(true);
}

void sDebugPanel::PaintProfiler(sPerformer& performer)
{
  // This runs the auto-zoom, so it comes before the time scale is read for the timeline and the
  // section bars.
  performer.Paint();
  sScreenMapping screen;
  screen.FromWindow();
  int width = sPlatform.deviceWidth, height = sPlatform.deviceHeight;
  if (sSys)
    sSys->GetDisplaySize(width, height);
  char features[64], line[256];
  Features(features, sizeof features);
  // The profiler's clock counts microseconds: a rate of one MHz.
  sSPrintF(line, sizeof line, "Performer %f fps, cpu %5.2f MHz (%s), %dx%d, f1 for help", performer.GetFps(), 1.0f,
           features, width, height);
  LargeFont()->Print(10, kTitleY, line, 0xFFFFFFFF);

  sTimelineBar bars[256];
  float pixels = kVirtualWidth * screen.scaleX;
  int count = sTimelineBars(performer, screen.offsetX + kTimelineMargin, pixels - 2 * kTimelineMargin, bars, 256);
  float top = screen.Y(kTimelineY);
  for (int i = 0; i < count && i < 256; i++) {
    float y0 = top + float(bars[i].depth) * kRowPixels;
    // A bar is at least one pixel wide, so very short sections stay visible.
    Bar(1, bars[i].x0, y0, bars[i].x1 > bars[i].x0 + 1 ? bars[i].x1 : bars[i].x0 + 1, y0 + kRowPixels - 1,
        performer.SectionColour(bars[i].section));
  }

  // One line a timer section that took time: its name in 20 columns.
  float y = kSectionsY;
  for (int section = 0; section < sPerformer::kSections; section++) {
    uint32_t average = performer.IsTimer(section) ? performer.Average(section) : 0;
    // A skipped section does not advance y, so the lines close up without gaps.
    if (!average)
      continue;
    char name[21];
    sCopyString(name, performer.SectionName(section), sizeof name);
    // Padding to 20 columns overwrites the terminator of a short name, hence the new one at the
    // end.
    for (int i = sGetStringLen(name); i < 20; i++)
      name[i] = ' ';
    name[20] = 0;
    sSPrintF(line, sizeof line, "%s %6d microsec", name, average);
    // A line wider than the column starts further left.
    float left = kBarsRight - float(SmallFont()->GetTextWidth(line)) - 4;
    // A text 300 wide gives 790 - 300 - 4 = 486, left of the column; one 200 wide gives 586 and is
    // set back to 560.
    left = left < kBarsLeft ? left : kBarsLeft;
    SmallFont()->Print(left + 2, y - 1, line, 0xFFFFFFFF);
    float share = float(average) / float(performer.TimeScale());
    share = share > 1 ? 1 : share;
    float y0 = screen.Y(y), y1 = screen.Y(y + kSectionStep - 2);
    Bar(1, screen.X(left), y0, screen.X(kBarsRight), y1, 0x80000000);
    // The section's own alpha is replaced by 0xC0, so the backdrop shows through equally for each
    // section.
    Bar(1, screen.X(left), y0, screen.X(left + (kBarsRight - left) * share), y1,
        (performer.SectionColour(section) & 0xFFFFFF) | 0xC0000000);
    y += kSectionStep;
  }
  Queue(1);
  SmallFont()->Flush(true);
  LargeFont()->Flush(true);
}
