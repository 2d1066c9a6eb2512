// The mouse and the game controllers, read into sControllerState records.
#include "base/sys/controller_state.hpp"

#include "base/sys/platform_state.hpp"
#include "platform/input.hpp"

#include <cstring>

namespace {

constexpr int kMaxAxes = 4;
constexpr int kMaxButtons = 32;
// The window's click bits that join the mouse's own buttons.
constexpr int kClickBits = MB_LEFT | MB_RIGHT | MB_MIDDLE;

// What must survive between two reads: the raw counters only mean something as differences, so
// position and sums are built up here.
struct Mouse {
  bool open = false;
  int axisCount = 0;
  int buttonCount = 0;
  int32_t lastX = 0, lastY = 0;  // raw counters of the previous read
  int32_t x = 0, y = 0;          // clamped position
  int32_t sumX = 0, sumY = 0;    // unclamped movement sums
  bool reset = true;             // the next read starts from 0, 0
};

struct Controller {
  platform::JoystickCaps caps = {};
};

Mouse gMouse;
Controller gControllers[kMaxControllers];
int gControllerCount = 0;

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
  return value < low ? low : value > high ? high : value;
}

// A hat angle in hundredths of a degree to its direction bit; the diagonals
// and the centre give none.
int32_t HatBits(uint32_t angle)
{
  if (angle == platform::kHatCentred)
    return 0;
  // Up spans the wrap at 0, so it needs an "or": 35000 and 1000 are both up, while 4500 gives
  // nothing. The limits themselves are excluded.
  if (angle < 1500 || angle > 34500)
    return sHat::Up;
  if (angle > 7500 && angle < 10500)
    return sHat::Right;
  if (angle > 16500 && angle < 19500)
    return sHat::Down;
  if (angle > 25500 && angle < 28500)
    return sHat::Left;
  return 0;
}

}  // namespace

void OpenMouseDevice()
{
  if (gMouse.open)
    return;
  platform::MouseCaps caps;
  if (!platform::OpenMouse(caps))
    return;
  // Starting from a fresh record also sets `reset`, so the first read takes its baseline from the
  // device.
  gMouse = Mouse();
  gMouse.open = true;
  gMouse.axisCount = caps.axes;
  gMouse.buttonCount = caps.buttons;
}

void CloseMouseDevice()
{
  if (gMouse.open)
    platform::CloseMouse();
  gMouse = Mouse();
}

void OpenControllerDevices()
{
  // Only a found controller blocks another opening; after finding none, a later call tries again.
  if (gControllerCount > 0)
    return;
  int opened = platform::OpenJoysticks();
  for (int i = 0; i < opened && gControllerCount < kMaxControllers; i++) {
    Controller& c = gControllers[gControllerCount];
    if (platform::GetJoystickCaps(i, c.caps))
      gControllerCount++;
  }
}

void CloseControllerDevices()
{
  platform::CloseJoysticks();
  for (Controller& c : gControllers)
    c = Controller();
  gControllerCount = 0;
}

int ControllerCount()
{
  return gControllerCount;
}

// False means no open mouse or an index other than 0. A failed device read still returns true,
// with the type and counts filled in and everything else zero.
bool ReadMouseState(int index, sControllerState& state)
{
  std::memset(&state, 0, sizeof state);
  if (!gMouse.open || index != 0)
    return false;
  Mouse& m = gMouse;
  state.type = sControllerState::Mouse;
  state.axisCount = m.axisCount;
  state.buttonCount = m.buttonCount;
  platform::MouseState raw;
  if (!platform::ReadMouse(raw)) {
    // Counters may have moved on during the failure; a new baseline keeps that gap from showing up
    // as one big jump. It also puts the position and sums back to 0.
    m.reset = true;
    return true;
  }
  state.axis[0] = raw.x;
  state.axis[1] = raw.y;
  state.axis[2] = raw.wheel;
  // Only the four lowest device buttons get through, even when buttonCount is higher.
  state.buttons = (raw.buttons & 0xF) | (sPlatform.mousePressed & kClickBits);
  int32_t moveX = 0, moveY = 0;
  // The baseline read reports no movement: raw x 500 here and 510 next time give a moveX of 10 on
  // the second read.
  if (m.reset) {
    m.sumX = m.sumY = m.x = m.y = 0;
    m.lastX = raw.x;
    m.lastY = raw.y;
    m.reset = false;
  } else {
    moveX = raw.x - m.lastX;
    moveY = raw.y - m.lastY;
    m.lastX = raw.x;
    m.lastY = raw.y;
    m.sumX += moveX;
    m.sumY += moveY;
    // Clamping the running position lets the cursor leave an edge at once. With width 800, x 795
    // and a move of 10 stop at 799, and a move of -5 then gives 794, while the sum keeps the full
    // distance. Without a client size the position stays 0.
    m.x = Clamp(m.x + moveX, 0, sPlatform.clientWidth > 0 ? sPlatform.clientWidth - 1 : 0);
    m.y = Clamp(m.y + moveY, 0, sPlatform.clientHeight > 0 ? sPlatform.clientHeight - 1 : 0);
  }
  if (sPlatform.windowFlags & WF_FULLSCREEN) {
    state.cursorX = m.x;
    state.cursorY = m.y;
    state.sumX = m.sumX;
    state.sumY = m.sumY;
  } else {
    // In a window the position comes from the window's own mouse record; moveX and moveY still
    // come from the raw counters.
    state.cursorX = state.sumX = sPlatform.mouseX;
    state.cursorY = state.sumY = sPlatform.mouseY;
  }
  state.moveX = moveX;
  state.moveY = moveY;
  return true;
}

// False only for an index outside the opened controllers. If the device read fails, the result is
// true with type Joystick but zero counts, axes and buttons.
bool ReadJoystickState(int index, sControllerState& state)
{
  std::memset(&state, 0, sizeof state);
  if (index < 0 || index >= gControllerCount)
    return false;
  state.type = sControllerState::Joystick;
  const platform::JoystickCaps& caps = gControllers[index].caps;
  platform::JoystickState raw;
  if (!platform::ReadJoystick(index, raw))
    return true;
  state.axisCount = caps.axes < kMaxAxes ? caps.axes : kMaxAxes;
  state.buttonCount = caps.buttons < kMaxButtons ? caps.buttons : kMaxButtons;
  // An axis the controller lacks reads centred, not at one end.
  const platform::JoystickAxis axes[kMaxAxes] = {platform::JA_X, platform::JA_Y, platform::JA_Z, platform::JA_RZ};
  // Spreads the raw range around zero: 0 becomes -0x10000, 0x8000 becomes 0 and 0xFFFF becomes
  // 0xFFFE.
  for (int a = 0; a < kMaxAxes; a++)
    if (caps.axisMask & (1u << axes[a]))
      state.axis[a] = 2 * raw.axis[axes[a]] - 0x10000;
  // The cap of 32 on buttonCount keeps the shift within the word, and the unsigned 1 lets button
  // 31 reach the top bit.
  for (int b = 0; b < state.buttonCount; b++)
    if (raw.button[b])
      state.buttons |= int32_t(1u << b);
  // Only the hats the controller has.
  int hats = caps.hats < platform::kJoystickHats ? caps.hats : platform::kJoystickHats;
  for (int h = 0; h < hats; h++)
    state.buttons |= HatBits(raw.hat[h]);
  return true;
}
