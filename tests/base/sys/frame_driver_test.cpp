/*
 * Runs RunFrameTicks on a hand-set clock and checks how many frames and ticks the application
 * gets, which times the ticks carry and what becomes of queued keys. The fixture resets the global
 * sPlatform, sets it running and installs the clock. A test then sets gNow with the clock fields
 * or the key queue, calls RunFrameTicks and reads what RecordingApp noted. The clock source is
 * shared by the whole process, so TearDown gives it back.
 */
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/clock.hpp"
#include "tests/base/sys/recording_app.hpp"
#include "tests/support/harness.hpp"

namespace {

uint32_t gNow = 0;
uint32_t TestClock()
{
  return gNow;
}

struct FrameDriver : testing::Test {
  RecordingApp app;
  AppScope scope{&app};
  void SetUp() override
  {
    sPlatform = sPlatformState{};
    sPlatform.runState = RS_RUNNING;
    platform::SetClockSource(TestClock);
  }
  void TearDown() override { platform::SetClockSource(nullptr); }
};

struct TickCase {
  const char* what;
  uint32_t tickClock, frameClock, now;
  size_t frames, ticks;
  uint32_t firstTick, tickClockAfter;
};

// Only full 10 ms steps run: 1000 to 1032 gives ticks at 1000, 1010 and 1020 and leaves the tick
// clock at 1030. A gap over 500 ms is cut to its last 500: at 3000 the first tick is 2500.
const TickCase kTickCases[] = {
    {"a 2 s gap runs 50 ticks and keeps nothing", 1000, 1000, 3000, 1, 50, 2500, 3000},
    {"the same millisecond runs nothing", 1000, 1005, 1005, 0, 0, 0, 1000},
    {"32 ms runs 3 ticks and keeps 2", 1000, 1000, 1032, 1, 3, 1000, 1030},
    {"9 ms runs no tick", 1000, 1000, 1009, 1, 0, 0, 1000},
    {"exactly 500 ms is not cut", 1000, 1000, 1500, 1, 50, 1000, 1500},
    {"the clock's wrap is one 32 ms step", 0xFFFFFFF0u, 0xFFFFFFF0u, 0x10, 1, 3, 0xFFFFFFF0u, 0xE},
    {"a tick clock ahead of the frame runs no tick", 1100, 1000, 1050, 1, 0, 0, 1100},
};

TEST_F(FrameDriver, FramesAndTicksFollowTheClock)
{
  for (const TickCase& c : kTickCases) {
    SCOPED_TRACE(c.what);
    app.frames.clear();
    app.ticks.clear();
    sPlatform.tickClock = c.tickClock;
    sPlatform.frameClock = c.frameClock;
    sPlatform.mousePressed = MB_LEFT;
    gNow = c.now;
    RunFrameTicks();
    EXPECT_EQ(app.frames.size(), c.frames);
    ASSERT_EQ(app.ticks.size(), c.ticks);
    if (c.ticks > 0) {
      EXPECT_EQ(app.ticks.front(), c.firstTick);
      // Unsigned subtraction keeps the step at 10 across the wrap: 4 - 0xFFFFFFFA is 10.
      for (size_t i = 1; i < app.ticks.size(); i++)
        EXPECT_EQ(app.ticks[i] - app.ticks[i - 1], 10u);
    }
    EXPECT_EQ(sPlatform.tickClock, c.tickClockAfter);
    EXPECT_EQ(sPlatform.lastRead, c.now);
    // The pressed mouse bits are kept when the frame did not run.
    EXPECT_EQ(sPlatform.mousePressed, c.frames ? 0 : MB_LEFT);
  }
}

// Writes straight into the queue without a bounds check, so a test must stay below its size.
void QueueKeys(std::initializer_list<uint32_t> keys)
{
  for (uint32_t key : keys)
    sPlatform.keyQueue[sPlatform.keyCount++] = key;
}

TEST_F(FrameDriver, KeysGoOutOnlyWhileRunning)
{
  gNow = 100;
  QueueKeys({'a', 'b', 'c'});
  RunFrameTicks();
  EXPECT_EQ(app.keys, (std::vector<uint32_t>{'a', 'b', 'c'}));
  EXPECT_EQ(sPlatform.keyCount, 0);

  app.keys.clear();
  app.frames.clear();
  sPlatform.runState = RS_QUITTING;
  gNow = 200;
  QueueKeys({'d', 'e'});
  RunFrameTicks();
  EXPECT_TRUE(app.keys.empty());
  EXPECT_EQ(sPlatform.keyCount, 0) << "keys queued while quitting are dropped, not kept";
  EXPECT_TRUE(app.frames.empty());
}

TEST_F(FrameDriver, AKeyThatQuitsDropsTheRest)
{
  // The state changes in the middle of the delivery: 'q' itself still arrives, while 'b', 'c' and
  // the frame do not.
  app.onKey = [](uint32_t key) {
    if (key == 'q')
      sPlatform.runState = RS_QUITTING;
  };
  gNow = 100;
  QueueKeys({'a', 'q', 'b', 'c'});
  RunFrameTicks();
  EXPECT_EQ(app.keys, (std::vector<uint32_t>{'a', 'q'}));
  EXPECT_EQ(sPlatform.keyCount, 0);
  EXPECT_TRUE(app.frames.empty());
}

}  // namespace
