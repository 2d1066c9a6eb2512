// Mouse and controller snapshots: the mouse through SDL events, the
// controllers through SDL's virtual joysticks.
#include "base/sys/controller_state.hpp"

#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/input_events.hpp"

namespace {

// Resets the global sPlatform and forces the keyboard focus before each test, so nothing carries
// over from the last one. OpenInput is left to the test, which can first set the window flags or
// attach a virtual device.
struct Snapshots : testing::Test {
  sSystem system;
  sControllerState state;

  void SetUp() override
  {
    sPlatform = sPlatformState{};
    sPlatform.clientWidth = 640;
    sPlatform.clientHeight = 480;
    platform::ForceKeyboardFocus(1);
    StartVirtualJoysticks();
  }
  void TearDown() override
  {
    // Input closes while the virtual joysticks still exist, the reverse of the order in which they
    // were started.
    CloseInput();
    StopVirtualJoysticks();
    platform::ForceKeyboardFocus(-1);
  }
};

using Mouse = Snapshots;

TEST_F(Mouse, OnlyIndexZeroIsTheMouse)
{
  EXPECT_FALSE(system.GetMouseState(0, state)) << "no mouse before the input opens";
  OpenInput();
  EXPECT_TRUE(system.GetMouseState(0, state));
  EXPECT_EQ(state.type, sControllerState::Mouse);
  EXPECT_EQ(state.axisCount, 3);
  EXPECT_EQ(state.buttonCount, 5);
  // A refused index still writes to state: the type left by the successful read above is wiped to
  // 0.
  EXPECT_FALSE(system.GetMouseState(1, state));
  EXPECT_EQ(state.type, 0) << "cleared";
}

// Three sets of numbers are kept apart here: axis holds running counters, moveX and moveY the
// change since the last read, and cursorX and cursorY a position held within the 640 x 480 client
// area. The first read only sets the starting point for the other two.
TEST_F(Mouse, FullScreenMovesAClampedPositionFromAReset)
{
  sPlatform.windowFlags = WF_FULLSCREEN;
  OpenInput();
  PushMouseMotion(30, 20);
  PumpInputEvents();
  ASSERT_TRUE(system.GetMouseState(0, state));
  EXPECT_EQ(state.axis[0], 30) << "the raw counters";
  EXPECT_EQ(state.axis[1], 20);
  EXPECT_EQ(state.moveX, 0) << "the first read is a reset";
  EXPECT_EQ(state.cursorX, 0);

  PushMouseMotion(-50, 700);
  PushMouseWheel(-1);
  PumpInputEvents();
  ASSERT_TRUE(system.GetMouseState(0, state));
  // The counter goes on from the first motion, 30 - 50 = -20 and 20 + 700 = 720, while the move
  // below is the difference from the previous read.
  EXPECT_EQ(state.axis[0], -20);
  EXPECT_EQ(state.axis[1], 720);
  EXPECT_EQ(state.axis[2], -120) << "120 a notch";
  EXPECT_EQ(state.moveX, -50);
  EXPECT_EQ(state.moveY, 700);
  EXPECT_EQ(state.cursorX, 0) << "clamped to the screen";
  // 0 + 700 stops at 479, the last row of a client area 480 high.
  EXPECT_EQ(state.cursorY, 479);
  EXPECT_EQ(state.sumX, -50) << "the sums are not clamped";
  EXPECT_EQ(state.sumY, 700);

  // Losing the focus fails the read, and the next one starts again at 0, 0.
  platform::ForceKeyboardFocus(0);
  // Without focus the call still returns true and fills in the type and axis count, but the axes
  // read zero.
  ASSERT_TRUE(system.GetMouseState(0, state));
  EXPECT_EQ(state.type, sControllerState::Mouse);
  EXPECT_EQ(state.axis[0], 0);
  EXPECT_EQ(state.axisCount, 3);
  platform::ForceKeyboardFocus(1);
  PushMouseMotion(5, 5);
  PumpInputEvents();
  system.GetMouseState(0, state);
  // The first 5, 5 after the focus returns is used up by the reset; only the second one moves the
  // cursor and the sums.
  EXPECT_EQ(state.moveX, 0);
  EXPECT_EQ(state.sumX, 0);
  PushMouseMotion(5, 5);
  PumpInputEvents();
  system.GetMouseState(0, state);
  EXPECT_EQ(state.cursorX, 5);
  EXPECT_EQ(state.sumY, 5);
}

// In a window the cursor comes from sPlatform.mouseX and mouseY and is not clamped, so -4 passes
// through, and the sums equal the cursor. Only the move is still taken from the motion events,
// which is why one read comes first to get past the reset.
TEST_F(Mouse, AWindowReportsTheCursorOfTheLastMouseMove)
{
  OpenInput();
  sPlatform.mouseX = 123;
  sPlatform.mouseY = -4;
  system.GetMouseState(0, state);
  PushMouseMotion(7, 8);
  PumpInputEvents();
  system.GetMouseState(0, state);
  EXPECT_EQ(state.cursorX, 123);
  EXPECT_EQ(state.cursorY, -4);
  EXPECT_EQ(state.sumX, 123);
  EXPECT_EQ(state.sumY, -4);
  EXPECT_EQ(state.moveX, 7);
  EXPECT_EQ(state.moveY, 8);
}

TEST_F(Mouse, ButtonsJoinTheWindowsClickBits)
{
  OpenInput();
  struct Case {
    uint8_t button;
    int32_t bit;
  };
  const Case cases[] = {
      {SDL_BUTTON_LEFT, 1}, {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}, {SDL_BUTTON_X1, 8}, {SDL_BUTTON_X2, 0},
  };
  for (const Case& c : cases) {
    PushMouseButton(c.button, true);
    PumpInputEvents();
    system.GetMouseState(0, state);
    EXPECT_EQ(state.buttons, c.bit) << int(c.button);
    // Each button is released and pumped before the next case; a held one would add its bit to the
    // following result.
    PushMouseButton(c.button, false);
    PumpInputEvents();
  }
  // A click that came and went within the frame still shows.
  sPlatform.mousePressed = MB_RIGHT | MB_EXTRA1;
  // No button is held by now, so the 2 comes from mousePressed alone. MB_EXTRA1 adds nothing
  // there, though a held X1 reads as 8.
  system.GetMouseState(0, state);
  EXPECT_EQ(state.buttons, 2);
}

using Joystick = Snapshots;

TEST_F(Joystick, NoControllersMeansNoState)
{
  OpenInput();
  EXPECT_EQ(ControllerCount(), 0);
  EXPECT_FALSE(system.GetJoystickState(0, state));
  EXPECT_FALSE(system.GetJoystickState(-1, state));
}

// A raw joystick: two axes, three buttons and one hat.
TEST_F(Joystick, RawAxesButtonsAndHat)
{
  // Attached before OpenInput, so that the controller is counted when the input opens.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 3, 1);
  ASSERT_GE(index, 0);
  OpenInput();
  ASSERT_EQ(ControllerCount(), 1);
  // The setters need a handle of the test's own. SDL counts the opens of a device, so the close at
  // the end gives up only this one.
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
  SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
  SDL_JoystickSetVirtualButton(joystick, 0, 1);
  SDL_JoystickSetVirtualButton(joystick, 2, 1);
  SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFT);
  // No events are pumped after the setters, so GetJoystickState itself has to fetch the new
  // values.
  ASSERT_TRUE(system.GetJoystickState(0, state));
  EXPECT_EQ(state.type, sControllerState::Joystick);
  // Both ends reach the full range although the raw one is lopsided: 32767 gives 65536, where
  // plain doubling would stop at 65534.
  EXPECT_EQ(state.axis[0], 0x10000);
  EXPECT_EQ(state.axis[1], -0x10000);
  EXPECT_EQ(state.axis[2], 0) << "an axis the device lacks reads centred";
  EXPECT_EQ(state.axis[3], 0);
  EXPECT_EQ(state.axisCount, 2);
  EXPECT_EQ(state.buttonCount, 3);
  // Buttons 0 and 2 give 1 and 4, and the hat's direction is joined into the same word.
  EXPECT_EQ(state.buttons, 1 | 4 | sHat::Left);
  EXPECT_FALSE(system.GetJoystickState(1, state));

  // The hat's directions; the diagonals give none.
  SDL_JoystickSetVirtualButton(joystick, 0, 0);
  // With both buttons up, the comparisons below see the hat's bits alone.
  SDL_JoystickSetVirtualButton(joystick, 2, 0);
  struct Case {
    uint8_t hat;
    int32_t bits;
  };
  const Case cases[] = {
      {SDL_HAT_CENTERED, 0},  {SDL_HAT_UP, sHat::Up},     {SDL_HAT_RIGHTUP, 0}, {SDL_HAT_RIGHT, sHat::Right},
      {SDL_HAT_RIGHTDOWN, 0}, {SDL_HAT_DOWN, sHat::Down}, {SDL_HAT_LEFTDOWN, 0}, {SDL_HAT_LEFTUP, 0},
  };
  for (const Case& c : cases) {
    SDL_JoystickSetVirtualHat(joystick, 0, c.hat);
    system.GetJoystickState(0, state);
    EXPECT_EQ(state.buttons, c.bits) << int(c.hat);
  }
  SDL_JoystickClose(joystick);
}

// The hat count is the device's own, not its axis count.
TEST_F(Joystick, AHatIsReadOnADeviceWithoutAxes)
{
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 1, 1);
  OpenInput();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  // A hat check bounded by the axis count would find 0 hats here and lose the direction.
  SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_DOWN);
  system.GetJoystickState(0, state);
  EXPECT_EQ(state.axisCount, 0);
  EXPECT_EQ(state.buttons, sHat::Down);
  SDL_JoystickClose(joystick);
}

// A controller SDL knows the layout of: sticks on X, Y and Z, Rz; face
// buttons top, right, bottom, left as 0-3; the d-pad as the hat.
TEST_F(Joystick, MappedControllerInTheGamesLayout)
{
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  // The mapped layout depends on SDL recognising the device, so the test stops here if it does
  // not.
  ASSERT_TRUE(SDL_IsGameController(index));
  OpenInput();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  // The virtual controller's own numbers: a b0, b b1, x b2, y b3, back b4,
  // start b6, left shoulder b9, d-pad up b11, right b14; right stick a2, a3;
  // left trigger a4.
  SDL_JoystickSetVirtualAxis(joystick, 0, -32768);
  SDL_JoystickSetVirtualAxis(joystick, 3, 32767);
  // The left trigger is an axis on the device but comes out as a button bit, so it appears in
  // buttons and not in axis.
  SDL_JoystickSetVirtualAxis(joystick, 4, 32767);
  SDL_JoystickSetVirtualButton(joystick, 0, 1);
  SDL_JoystickSetVirtualButton(joystick, 3, 1);
  SDL_JoystickSetVirtualButton(joystick, 6, 1);
  SDL_JoystickSetVirtualButton(joystick, 9, 1);
  SDL_JoystickSetVirtualButton(joystick, 14, 1);
  ASSERT_TRUE(system.GetJoystickState(0, state));
  EXPECT_EQ(state.axis[0], -0x10000) << "left stick x";
  EXPECT_EQ(state.axis[1], 0) << "left stick y at rest";
  EXPECT_EQ(state.axis[2], 0) << "right stick x at rest";
  EXPECT_EQ(state.axis[3], 0x10000) << "right stick y";
  // The counts describe the game's layout, not the device's 6 axes and 15 buttons.
  EXPECT_EQ(state.axisCount, 4);
  EXPECT_EQ(state.buttonCount, 12);
  const int32_t top = 1 << 0, bottom = 1 << 2, leftTrigger = 1 << 4, leftShoulder = 1 << 6, start = 1 << 9;
  // Device buttons are renumbered: b3 becomes bit 0, b0 bit 2, b9 bit 6 and b6 bit 9; axis a4
  // becomes bit 4. The device has no hat, so button b14 supplies sHat::Right.
  EXPECT_EQ(state.buttons, top | bottom | leftTrigger | leftShoulder | start | sHat::Right);
  SDL_JoystickClose(joystick);
}

// The device is detached after the input has opened, so index 0 stays valid: the read returns true
// with the type set and no axes, unlike an index out of range, which returns false.
TEST_F(Joystick, AGoneControllerGivesTheTypeOnly)
{
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 0);
  OpenInput();
  SDL_JoystickDetachVirtual(index);
  ASSERT_TRUE(system.GetJoystickState(0, state));
  EXPECT_EQ(state.type, sControllerState::Joystick);
  EXPECT_EQ(state.axisCount, 0);
  platform::ForceKeyboardFocus(0);
  EXPECT_TRUE(system.GetJoystickState(0, state)) << "without the focus too";
  EXPECT_EQ(state.type, sControllerState::Joystick);
}

// Both calls report failure by returning false, here with no controller attached.
TEST_F(Joystick, FeedbackAndInjectionDoNothing)
{
  OpenInput();
  EXPECT_FALSE(system.SetPadVibration(0, 0, 255));
  EXPECT_FALSE(system.InjectControllerState(state));
}

}  // namespace
