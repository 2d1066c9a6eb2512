// The profiler with a test clock: sums per frame, a stretch across two
// frames, the ring and history wraps, averages and the frame rate.
#include "base/core/profiler.hpp"
#include "tests/support/harness.hpp"

namespace {

// The test clock's time in microseconds. It moves only when a test changes it, so the expected
// sums are exact.
uint64_t gNow = 0;
uint64_t TestClock()
{
  return gNow;
}

struct Profiler : testing::Test {
  // SetUp runs before the test body creates its sPerformer, so the first frame is timed by the
  // test clock as well.
  void SetUp() override
  {
    gNow = 1000;
    sPerformer::SetClockSource(TestClock);
  }
  void TearDown() override { sPerformer::SetClockSource(nullptr); }
};

TEST_F(Profiler, SectionsSumTheirMicrosecondsPerFrame)
{
  sPerformer p;
  EXPECT_STREQ(p.SectionName(PERF_ONTICK), "OnTick");
  EXPECT_STREQ(p.SectionName(PERF_HANDLER2), "Handler2");
  for (int i = 0; i < 3; i++) {
    p.Begin(PERF_ONTICK);
    gNow += 100;
    p.End(PERF_ONTICK);
  }
  gNow += 50;
  p.NextFrame();
  // Frame 1 is the one just finished and frame 0 the one now running. Three stretches of 100 give
  // 300; the 50 outside them count only for section 0, giving 350.
  EXPECT_EQ(p.FrameSum(1, PERF_ONTICK), 300u);
  EXPECT_EQ(p.FrameSum(1, PERF_DEFAULT), 350u) << "section 0 spans the frame";
  EXPECT_EQ(p.FrameSum(0, PERF_ONTICK), 0u);
  EXPECT_FLOAT_EQ(p.GetFps(), 1000000.0f / 350.0f);
}

TEST_F(Profiler, StretchAcrossTwoFramesIsSplitAtTheFrameEnd)
{
  sPerformer p;
  p.Begin(PERF_ONPAINT);
  gNow += 400;
  // The section is still open here: its first 400 go to the frame that ends, and the 250 up to End
  // go to the next.
  p.NextFrame();
  gNow += 250;
  p.End(PERF_ONPAINT);
  gNow += 10;
  p.NextFrame();
  EXPECT_EQ(p.FrameSum(2, PERF_ONPAINT), 400u);
  EXPECT_EQ(p.FrameSum(1, PERF_ONPAINT), 250u);
}

TEST_F(Profiler, ZeroFrameTimeGivesNoRate)
{
  sPerformer p;
  p.NextFrame();
  EXPECT_EQ(p.GetFps(), 0.0f);
}

TEST_F(Profiler, AverageOfTheLast32Frames)
{
  sPerformer p;
  for (int frame = 0; frame < 40; frame++) {
    p.Begin(PERF_JOBPAINT);
    // Eight slow frames, then exactly 32 of 64. Averaging one frame too many would give (32 * 64 +
    // 1000) / 33, about 92.
    gNow += frame < 8 ? 1000 : 64;
    p.End(PERF_JOBPAINT);
    p.NextFrame();
  }
  EXPECT_EQ(p.Average(PERF_JOBPAINT), 64u);
}

TEST_F(Profiler, RingAndHistoryWrap)
{
  sPerformer p;
  int start = p.EventPosition();
  // Each pass records two events, so half of kEvents passes go round the ring once.
  for (int i = 0; i < sPerformer::kEvents / 2; i++) {
    p.Begin(PERF_FLIP);
    p.End(PERF_FLIP);
  }
  EXPECT_EQ(p.EventPosition(), start) << "65536 events later the ring is back where it was";
  EXPECT_EQ(p.EventAt(start - 1).type, PE_END);
  EXPECT_EQ(p.EventAt(start - 1).section, PERF_FLIP);
  int frame = p.FrameIndex();
  for (int i = 0; i < sPerformer::kHistory; i++)
    p.NextFrame();
  EXPECT_EQ(p.FrameIndex(), frame);
}

TEST_F(Profiler, UnknownOrNonTimerSectionsAreFatal)
{
  sPerformer p;
  EXPECT_FATAL(p.Begin(1024), "");
  EXPECT_FATAL(p.Begin(-1), "");
  EXPECT_FATAL(p.End(16), "");
  // Without a profiler nothing is tested.
  sPerformer* saved = sPerf;
  // The free functions work through sPerf; when it is null, even section 5000 is ignored. The old
  // pointer is put back for whatever runs later.
  sPerf = nullptr;
  PerfBegin(5000);
  PerfEnd(5000);
  sPerformerFrameStep();
  sPerf = saved;
}

TEST_F(Profiler, TimeScaleFollowsLongAndShortFrames)
{
  sPerformer p;
  EXPECT_EQ(p.TimeScale(), 40000u);
  // Frames of 50000 exceed the initial scale of 40000, which doubles; the frames of 1000 then
  // bring it back to 40000.
  for (int i = 0; i < 102; i++) {
    gNow += 50000;
    p.NextFrame();
    p.Paint();
  }
  EXPECT_EQ(p.TimeScale(), 80000u);
  for (int i = 0; i < 102; i++) {
    gNow += 1000;
    p.NextFrame();
    p.Paint();
  }
  EXPECT_EQ(p.TimeScale(), 40000u);
}

}  // namespace
