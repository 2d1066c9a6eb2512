// The window procedure's handling of each message, without a window.
#include "base/gfx/engine.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/clock.hpp"
#include "tests/base/sys/recording_app.hpp"
#include "tests/support/harness.hpp"

namespace {

using platform::WindowMessage;
using platform::WindowMessageType;

// Sends single messages to EngineWndProc and checks what they do to the global sPlatform and which
// application callbacks they trigger. SetUp gives every test the same start: running, active, a
// 640 by 480 client area and an engine without a device. The clock is replaced by a counter that
// moves on with every read, so whether a frame runs depends on the message and the state and not
// on real time.
uint32_t gNow = 0;
uint32_t TestClock()
{
  return ++gNow;  // every read is a new millisecond, so every call frames
}

struct WindowProc : testing::Test {
  RecordingApp app;
  AppScope scope{&app};
  sEngine engine;  // no device
  // Saved while the fixture is constructed, before SetUp puts the local engine in its place.
  sEngine* savedEngine = sEng;
  void SetUp() override
  {
    sPlatform = sPlatformState{};
    sPlatform.runState = RS_RUNNING;
    sPlatform.active = true;
    sPlatform.clientWidth = 640;
    sPlatform.clientHeight = 480;
    sEng = &engine;
    platform::SetClockSource(TestClock);
  }
  void TearDown() override
  {
    // The test clock and the local engine must not stay installed for the tests that follow.
    platform::SetClockSource(nullptr);
    sEng = savedEngine;
  }
  int Send(WindowMessageType type, int a = 0, int b = 0) { return EngineWndProc(WindowMessage{type, a, b}); }
};

TEST_F(WindowProc, TimerIsHeldAfterAnInvalidate)
{
  // This is the state Invalidate leaves behind. Each timer message takes one off the count, and
  // the one that reaches zero is not held itself.
  sPlatform.holdFlag = true;
  sPlatform.holdCount = 16;
  for (int i = 0; i < 15; i++)
    Send(WindowMessageType::Timer);
  EXPECT_TRUE(app.frames.empty()) << "15 timer messages are held back";
  Send(WindowMessageType::Timer);
  EXPECT_EQ(app.frames.size(), 1u) << "the 16th clears the hold and runs a frame";
  EXPECT_FALSE(sPlatform.holdFlag);
}

TEST_F(WindowProc, TimerRunsOnlyWhileActiveOrStayingActive)
{
  Send(WindowMessageType::Activate, 0);
  Send(WindowMessageType::Timer);
  EXPECT_TRUE(app.frames.empty());

  sPlatform.windowFlags = WF_STAYACTIVE;
  // The window was made inactive above, so it has to be activated once before stay-active has
  // something to keep.
  Send(WindowMessageType::Activate, 1);
  Send(WindowMessageType::Activate, 0);
  EXPECT_TRUE(sPlatform.active) << "stay-active keeps the active flag";
  Send(WindowMessageType::Timer);
  EXPECT_EQ(app.frames.size(), 1u);
}

TEST_F(WindowProc, NoLogicRunsWhileTheDeviceIsLost)
{
  sPlatform.deviceLost = DLS_LOST;
  Send(WindowMessageType::Timer);
  // Input normally runs the logic as well, so the mouse messages are tried along with the timer.
  Send(WindowMessageType::MouseMove, 5, 5);
  Send(WindowMessageType::ButtonDown, 0);
  EXPECT_TRUE(app.frames.empty());
  EXPECT_TRUE(app.ticks.empty());
  sPlatform.deviceLost = DLS_USABLE;
  Send(WindowMessageType::Timer);
  EXPECT_EQ(app.frames.size(), 1u);
}

TEST_F(WindowProc, MouseButtonsAndSignedPositions)
{
  struct Case {
    int button;
    int held;
    int pressed;
  };
  const Case cases[] = {
      {0, MB_LEFT, MB_LEFT}, {1, MB_RIGHT, MB_RIGHT}, {2, MB_MIDDLE, MB_MIDDLE},
      {3, MB_EXTRA1, 0},  // the extra buttons set no pressed bit
      {4, MB_EXTRA2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Both masks start empty, so each case shows the bits of its own button only.
    sPlatform.mouseHeld = sPlatform.mousePressed = 0;
    // The frame driver clears the pressed bits when it runs: stop it.
    sPlatform.runState = RS_QUITTING;
    Send(WindowMessageType::ButtonDown, c.button);
    EXPECT_EQ(sPlatform.mouseHeld, c.held);
    EXPECT_EQ(sPlatform.mousePressed, c.pressed);
    Send(WindowMessageType::ButtonUp, c.button);
    EXPECT_EQ(sPlatform.mouseHeld, 0);
  }
  // The run state is still RS_QUITTING from the loop; positions are recorded all the same.
  Send(WindowMessageType::MouseMove, -12, -3);
  EXPECT_EQ(sPlatform.mouseX, -12) << "a captured mouse left of the window is negative";
  EXPECT_EQ(sPlatform.mouseY, -3);
}

TEST_F(WindowProc, SizeIsTrackedOnlyInAWindow)
{
  Send(WindowMessageType::Size, 800, 600);
  EXPECT_EQ(sPlatform.clientWidth, 800);
  EXPECT_EQ(sPlatform.clientHeight, 600);
  sPlatform.windowFlags = WF_FULLSCREEN;
  // In full screen the message is ignored, so the 800 from the windowed message stays.
  Send(WindowMessageType::Size, 1024, 768);
  EXPECT_EQ(sPlatform.clientWidth, 800);
}

TEST_F(WindowProc, PaintDrawsThenRunsTheLogic)
{
  // One paint message calls the GUI paint, the scene paint and then one frame. It also sets the
  // hold to 16, so the timer does not add frames right behind it.
  EXPECT_EQ(Send(WindowMessageType::Paint), 0);
  EXPECT_EQ(app.paintGuis, 1);
  EXPECT_EQ(app.paints, 1);
  EXPECT_EQ(app.frames.size(), 1u);
  EXPECT_EQ(sPlatform.holdCount, 16);

  sPlatform.active = false;
  Send(WindowMessageType::Paint);
  EXPECT_EQ(app.paintGuis, 2) << "the GUI paint runs in every paint";
  EXPECT_EQ(app.paints, 1) << "the scene only while active";
}

TEST_F(WindowProc, ZeroSizedPaintPaintsNothing)
{
  // A width of zero is enough, even with the height still at 480. The return value 1 tells this
  // case from a finished paint, which gives 0.
  sPlatform.clientWidth = 0;
  EXPECT_EQ(Send(WindowMessageType::Paint), 1);
  EXPECT_EQ(app.paintGuis, 0);
}

TEST_F(WindowProc, AWindowPaintBegunAndNotEndedIsFatal)
{
  // The GUI paint leaves the paint state open on purpose. The window procedure has to notice this
  // when the callback returns.
  struct HalfPaintApp : RecordingApp {
    void OnPaintGui() override { sPlatform.paintState = PS_WINDOW_PAINTING; }
  } halfPaint;
  AppScope inner(&halfPaint);
  EXPECT_FATAL(Send(WindowMessageType::Paint), "Assertion");
}

}  // namespace
