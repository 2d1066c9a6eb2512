// Game controllers over SDL. A device that SDL knows the layout of is read
// through its controller mapping, in the layout of the pads the game was
// made for; any other device is read as a raw joystick.
#include "platform/input.hpp"

#include <SDL.h>

namespace platform {

namespace {

// Button numbers of a mapped controller: face buttons top, right, bottom,
// left; the triggers as buttons; shoulders; back, start; the stick clicks.
// The d-pad is hat 0.
constexpr SDL_GameControllerButton kMappedButtons[] = {
    SDL_CONTROLLER_BUTTON_Y,             // 0
    SDL_CONTROLLER_BUTTON_B,             // 1
    SDL_CONTROLLER_BUTTON_A,             // 2
    SDL_CONTROLLER_BUTTON_X,             // 3
    SDL_CONTROLLER_BUTTON_INVALID,       // 4 left trigger
    SDL_CONTROLLER_BUTTON_INVALID,       // 5 right trigger
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  // 6
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, // 7
    SDL_CONTROLLER_BUTTON_BACK,          // 8
    SDL_CONTROLLER_BUTTON_START,         // 9
    SDL_CONTROLLER_BUTTON_LEFTSTICK,     // 10
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,    // 11
};
// These two must match the trigger rows of kMappedButtons, which hold no SDL button; MappedCaps
// and ReadMapped test for them before using the table.
constexpr int kLeftTriggerButton = 4;
constexpr int kRightTriggerButton = 5;
// A trigger counts as a pressed button beyond half its travel.
constexpr int kTriggerPressed = 16384;

// Axes of a mapped controller, by JoystickAxis.
constexpr SDL_GameControllerAxis kMappedAxes[JA_COUNT] = {
    SDL_CONTROLLER_AXIS_LEFTX,        SDL_CONTROLLER_AXIS_LEFTY,  SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_TRIGGERLEFT,  SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_RIGHTY,
    SDL_CONTROLLER_AXIS_INVALID,      SDL_CONTROLLER_AXIS_INVALID,
};

// Raw joystick axis i fills this JoystickAxis.
constexpr JoystickAxis kRawAxes[JA_COUNT] = {JA_X, JA_Y, JA_Z, JA_RZ, JA_RX, JA_RY, JA_SLIDER0, JA_SLIDER1};

// An opened device has exactly one of the two pointers set, and that choice decides how it is
// read. The capabilities are taken once at opening and later bound what is polled.
struct Device {
  SDL_Joystick* joystick = nullptr;        // raw devices
  SDL_GameController* controller = nullptr; // mapped devices
  JoystickCaps caps = {};
};

// The first gCount entries are open devices without gaps; the rest are in their default state.
Device gDevices[kMaxJoysticks];
int gCount = 0;
// True while OpenJoysticks' start of the SDL subsystem still has to be balanced by a quit.
bool gSubsystem = false;

// -32768..32767 to 0..0x10000, centre 0x8000.
int32_t StickValue(int16_t value)
{
  // The 64-bit product avoids overflow: 65535 * 0x10000 does not fit in 32 bits. Division
  // truncates, so 0 gives 32768.5, cut to exactly 0x8000, and 32767 gives 0x10000.
  return int32_t((int64_t(value) + 32768) * 0x10000 / 65535);
}

// A trigger rests at 0: 0..32767 to 0..0x10000.
int32_t TriggerValue(int16_t value)
{
  return value <= 0 ? 0 : int32_t(int64_t(value) * 0x10000 / 32767);
}

// Hundredths of a degree, clockwise from up: right and down together give 13500. Centred, and
// combinations without a direction such as up with down, give kHatCentred.
uint32_t HatAngle(uint8_t hat)
{
  switch (hat) {
  case SDL_HAT_UP: return 0;
  case SDL_HAT_RIGHTUP: return 4500;
  case SDL_HAT_RIGHT: return 9000;
  case SDL_HAT_RIGHTDOWN: return 13500;
  case SDL_HAT_DOWN: return 18000;
  case SDL_HAT_LEFTDOWN: return 22500;
  case SDL_HAT_LEFT: return 27000;
  case SDL_HAT_LEFTUP: return 31500;
  default: return kHatCentred;
  }
}

// Holds for mapped controllers only; ReadRaw scales the same two axes as sticks, centred at
// 0x8000.
bool IsTrigger(int axis)
{
  return axis == JA_RX || axis == JA_RY;
}

// The axis mask can have gaps, so it tells which axes exist, while caps.axes only tells how many.
// The axis loop must run first, because the trigger buttons are judged by the mask it builds.
JoystickCaps MappedCaps(SDL_GameController* controller)
{
  JoystickCaps caps = {};
  for (int a = 0; a < JA_COUNT; a++)
    if (kMappedAxes[a] != SDL_CONTROLLER_AXIS_INVALID && SDL_GameControllerHasAxis(controller, kMappedAxes[a])) {
      caps.axisMask |= 1u << a;
      caps.axes++;
    }
  // Buttons are numbered by the table; the count runs to the last one the
  // device has.
  for (int b = 0; b < int(sizeof kMappedButtons / sizeof kMappedButtons[0]); b++) {
    bool has = b == kLeftTriggerButton    ? (caps.axisMask & (1u << JA_RX)) != 0
               : b == kRightTriggerButton ? (caps.axisMask & (1u << JA_RY)) != 0
                                          : SDL_GameControllerHasButton(controller, kMappedButtons[b]) == SDL_TRUE;
    // The last match wins. A pad whose highest button is start, number 9, reports 10 buttons even
    // if some lower one is absent.
    if (has)
      caps.buttons = b + 1;
  }
  // One d-pad direction is enough to report the hat.
  caps.hats = SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP) ||
                      SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ||
                      SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ||
                      SDL_GameControllerHasButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
                  ? 1
                  : 0;
  return caps;
}

// Negative counts, SDL's sign of an error, become 0, and larger ones are cut to what JoystickState
// can hold. Axes are taken in order, so a device with 3 of them fills JA_X, JA_Y and JA_Z.
JoystickCaps RawCaps(SDL_Joystick* joystick)
{
  JoystickCaps caps = {};
  int axes = SDL_JoystickNumAxes(joystick);
  caps.axes = axes < 0 ? 0 : axes > JA_COUNT ? JA_COUNT : axes;
  for (int a = 0; a < caps.axes; a++)
    caps.axisMask |= 1u << kRawAxes[a];
  int buttons = SDL_JoystickNumButtons(joystick);
  caps.buttons = buttons < 0 ? 0 : buttons > kJoystickButtons ? kJoystickButtons : buttons;
  int hats = SDL_JoystickNumHats(joystick);
  caps.hats = hats < 0 ? 0 : hats > kJoystickHats ? kJoystickHats : hats;
  return caps;
}

// Writes only what the capabilities name; everything else keeps the resting values that
// ReadJoystick has put in state beforehand.
void ReadMapped(SDL_GameController* controller, const JoystickCaps& caps, JoystickState& state)
{
  for (int a = 0; a < JA_COUNT; a++) {
    if (!(caps.axisMask & (1u << a)))
      continue;
    int16_t value = SDL_GameControllerGetAxis(controller, kMappedAxes[a]);
    state.axis[a] = IsTrigger(a) ? TriggerValue(value) : StickValue(value);
  }
  for (int b = 0; b < caps.buttons; b++) {
    if (b == kLeftTriggerButton || b == kRightTriggerButton) {
      SDL_GameControllerAxis trigger =
          b == kLeftTriggerButton ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      // Compares SDL's own value, not the scaled axis: 16384 is still released, 16385 is pressed.
      // The trigger also moves its axis, so one pull shows up in both places.
      state.button[b] = SDL_GameControllerGetAxis(controller, trigger) > kTriggerPressed;
    } else {
      state.button[b] = SDL_GameControllerGetButton(controller, kMappedButtons[b]) != 0;
    }
  }
  if (caps.hats > 0) {
    // The four d-pad buttons are combined into SDL's hat bits so that HatAngle serves both kinds
    // of device: up and right become SDL_HAT_RIGHTUP, hence 4500.
    uint8_t hat = 0;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP))
      hat |= SDL_HAT_UP;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
      hat |= SDL_HAT_RIGHT;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
      hat |= SDL_HAT_DOWN;
    if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
      hat |= SDL_HAT_LEFT;
    state.hat[0] = HatAngle(hat);
  }
}

// SDL's axis number a is translated through kRawAxes; buttons and hats keep SDL's numbers. The
// clamped counts from RawCaps keep the indices within state.
void ReadRaw(SDL_Joystick* joystick, const JoystickCaps& caps, JoystickState& state)
{
  for (int a = 0; a < caps.axes; a++)
    state.axis[kRawAxes[a]] = StickValue(SDL_JoystickGetAxis(joystick, a));
  for (int b = 0; b < caps.buttons; b++)
    state.button[b] = SDL_JoystickGetButton(joystick, b) != 0;
  for (int h = 0; h < caps.hats; h++)
    state.hat[h] = HatAngle(SDL_JoystickGetHat(joystick, h));
}

}  // namespace

// Starts afresh each time and returns the number of devices opened, 0 also when SDL fails. A
// device plugged in later appears only after another call, which may renumber the others.
int OpenJoysticks()
{
  CloseJoysticks();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    return 0;
  gSubsystem = true;
  int attached = SDL_NumJoysticks();
  for (int i = 0; i < attached && gCount < kMaxJoysticks; i++) {
    // The slot is claimed only by the gCount++ at the end. If device 0 cannot be opened, device 1
    // takes slot 0, so our index can differ from SDL's.
    Device& device = gDevices[gCount];
    if (SDL_IsGameController(i)) {
      device.controller = SDL_GameControllerOpen(i);
      if (device.controller)
        device.caps = MappedCaps(device.controller);
    }
    // Also reached when SDL knows the layout but opening the controller failed: the device is then
    // tried as a raw joystick.
    if (!device.controller) {
      device.joystick = SDL_JoystickOpen(i);
      if (!device.joystick)
        continue;  // a device that cannot be opened is skipped
      device.caps = RawCaps(device.joystick);
    }
    gCount++;
  }
  return gCount;
}

// Devices are closed before the subsystem that owns them is shut down. With nothing open this does
// nothing, which lets OpenJoysticks call it first.
void CloseJoysticks()
{
  for (int i = 0; i < gCount; i++) {
    if (gDevices[i].controller)
      SDL_GameControllerClose(gDevices[i].controller);
    if (gDevices[i].joystick)
      SDL_JoystickClose(gDevices[i].joystick);
    gDevices[i] = Device();
  }
  gCount = 0;
  if (gSubsystem)
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gSubsystem = false;
}

// Answers from the values stored at opening, so it succeeds even after the device has been
// unplugged.
bool GetJoystickCaps(int index, JoystickCaps& caps)
{
  if (index < 0 || index >= gCount)
    return false;
  caps = gDevices[index].caps;
  return true;
}

// Fails for a bad index, a missing focus or an unplugged device, and leaves state untouched in
// each case.
bool ReadJoystick(int index, JoystickState& state)
{
  if (index < 0 || index >= gCount || !KeyboardHasFocus())
    return false;
  Device& device = gDevices[index];
  // Refreshes SDL's view of the devices; the attached test and the values read below depend on it.
  SDL_JoystickUpdate();
  bool attached = device.controller ? SDL_GameControllerGetAttached(device.controller)
                                    : SDL_JoystickGetAttached(device.joystick);
  if (!attached)
    return false;
  // Rest position first, since the readers skip controls the device lacks. 0x8000 is what
  // StickValue gives for a centred stick.
  for (int32_t& axis : state.axis)
    axis = 0x8000;
  for (uint32_t& hat : state.hat)
    hat = kHatCentred;
  for (bool& button : state.button)
    button = false;
  if (device.controller)
    ReadMapped(device.controller, device.caps, state);
  else
    ReadRaw(device.joystick, device.caps, state);
  return true;
}

}  // namespace platform
