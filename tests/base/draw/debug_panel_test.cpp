// The debug panel: the profiler's timeline laid out from the last frame's
// events, and the overlay's and the usage bars' lines queued with the
// debug fonts.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/profiler.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/debug_panel.hpp"
#include "base/draw/print_queue.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/frame_fixture.hpp"
#include "tests/base/draw/font_fixture.hpp"

#include <string>
#include <vector>

namespace {

uint64_t gMicros = 1000;
uint64_t TestClock()
{
  return gMicros;
}

class DebugPanel : public FrameTest {
protected:
  void SetUp() override
  {
    FrameTest::SetUp();
    sPerformer::SetClockSource(TestClock);
    gMicros = 1000;
    queue_ = sNEW(sPrintQueue);
    queue_->Allocate(8192, 512);
    sPrintQ = queue_;
  }
  void TearDown() override
  {
    ClosePackFiles();
    sPrintQ = nullptr;
    sRelease(queue_);
    sPerformer::SetClockSource(nullptr);
    FrameTest::TearDown();
  }
  // The two debug fonts in the font folder of an archive.
  void OpenDebugFonts()
  {
    OpenTestArchive("sheet", {{"sheet.bmp", GlyphSheet(6, 12, [](int, int, int) { return 0xFFFFFFFFu; })}});
    sFont* font = SheetFont("sheet.bmp");
    std::vector<uint8_t> bytes = StreamBytes(font);
    font->Release();
    OpenTestArchive("fonts", {{"gfx/font/fontdebug13_pch.scl", bytes}, {"gfx/font/fontdebug20_pch.scl", bytes}});
  }
  // The texts the print queue holds.
  std::vector<std::string> Texts() const
  {
    std::vector<std::string> texts;
    for (int i = 0; const PrintNode* node = queue_->Node(i); i++)
      texts.emplace_back(node->text, size_t(node->length));
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& part)
  {
    for (const std::string& text : texts)
      if (text.find(part) != std::string::npos)
        return true;
    return false;
  }

  sPrintQueue* queue_ = nullptr;
};

// A frame (the clock starts it at 1000): OnTick from 1100 to 1500 holding a
// JobPrep from 1200 to 1300; a Flip begun at 1600 and not ended; an end of
// a section never begun. The time scale is 40000 microseconds over 400
// pixels from 10: a hundredth of a pixel a microsecond.
TEST_F(DebugPanel, TheTimelineOfTheLastFrame)
{
  sPerformer performer;
  auto at = [](uint64_t micros) { gMicros = micros; };
  at(1100), performer.Begin(PERF_ONTICK);
  at(1200), performer.Begin(PERF_JOBPREP);
  at(1300), performer.End(PERF_JOBPREP);
  at(1400), performer.End(PERF_ONKEY);
  at(1500), performer.End(PERF_ONTICK);
  at(1600), performer.Begin(PERF_FLIP);
  at(2000), performer.NextFrame();
  sTimelineBar bars[8];
  int count = sTimelineBars(performer, 10, 400, bars, 8);
  ASSERT_EQ(count, 4);
  struct Expected {
    int section, depth;
    float x0, x1;
  } expected[4] = {
      {PERF_JOBPREP, 2, 12, 13},  // inside OnTick inside the frame's default
      {PERF_ONTICK, 1, 11, 15},
      {PERF_FLIP, 1, 16, 20},    // still open: to the frame's end
      {PERF_DEFAULT, 0, 10, 20},  // its end came while the flip was open
  };
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(bars[i].section, expected[i].section) << i;
    EXPECT_EQ(bars[i].depth, expected[i].depth) << i;
    EXPECT_NEAR(bars[i].x0, expected[i].x0, 1e-3f) << i;
    EXPECT_NEAR(bars[i].x1, expected[i].x1, 1e-3f) << i;
  }
  performer.End(PERF_FLIP);
}

TEST_F(DebugPanel, AFrameOfMoreEventsThanTheRingShowsWhatItHolds)
{
  sPerformer performer;
  for (int i = 0; i < 40000; i++) {
    gMicros++;
    performer.Begin(PERF_ONTICK);
    performer.End(PERF_ONTICK);
  }
  performer.NextFrame();
  uint64_t first, end;
  performer.LastFrameEvents(first, end);
  EXPECT_EQ(end - first, uint64_t(sPerformer::kEvents) - 1) << "the next frame's first event took one";
  std::vector<sTimelineBar> bars(40001);
  int count = sTimelineBars(performer, 10, 400, bars.data(), int(bars.size()));
  EXPECT_GE(count, 32000);
  EXPECT_LE(count, 32769);
}

TEST_F(DebugPanel, TheOverlayQueuesItsTitleAndSectionLines)
{
  OpenDebugFonts();
  sDebugPanel* panel = sNEW(sDebugPanel, "gfx/font/");
  sPerformer performer;
  for (int frame = 0; frame < 40; frame++) {
    gMicros += 100;
    performer.Begin(PERF_ONTICK);
    gMicros += 250;
    performer.End(PERF_ONTICK);
    gMicros += 650;
    performer.NextFrame();
  }
  panel->PaintProfiler(performer);
  std::vector<std::string> texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].rfind("Performer 1000.0000 fps, cpu  1.00 MHz (", 0), 0u) << texts[0];
  EXPECT_NE(texts[0].find("f1 for help"), std::string::npos);
  EXPECT_TRUE(Has(texts, "OnTick                  250 microsec")) << texts.size();
  EXPECT_TRUE(Has(texts, "default                1000 microsec"));
  EXPECT_FALSE(Has(texts, "OnPaint")) << "a section without time has no line";
  int jobs = sJobCount();
  EXPECT_EQ(jobs, 3) << "the bars and the two fonts";

  panel->PaintUsageBars();
  texts = Texts();
  EXPECT_TRUE(Has(texts, "LockStat:0"));
  EXPECT_TRUE(Has(texts, "AddTri:"));
  panel->Release();
}

TEST_F(DebugPanel, AMissingDebugFontIsFatal)
{
  EXPECT_FATAL(sNEW(sDebugPanel, "gfx/font/"), "sDebugPanel: the debug font <gfx/font/fontdebug13_pch.scl> is missing");
}

}  // namespace
