/*
 * Turns key events, pad state and mouse state into pressed, held and repeat flags and works out
 * which device was used last. Key events fill the actions as they arrive; Poll refreshes the pad
 * and the mouse; Tick reads those flags to pick the device, then advances the timers that the
 * repeat logic compares with its delays. Presses are found by comparing new state with the earlier
 * held flags, so an old value must be read before it is overwritten.
 */
#include "main/app/game_input.hpp"

#include "base/sys/controller_state.hpp"
#include "base/sys/input.hpp"
#include "base/core/rect.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"

#include <cmath>

namespace {

// Key bindings (by key number, from 1) in the order they are tried, and
// the action each one gives; the first match wins.
struct KeyAction {
  int key;
  int action;
};
constexpr KeyAction kKeyActions[] = {
    {9, 6}, {8, 5}, {1, 3}, {2, 4}, {6, 0}, {3, 1}, {7, 2},
};

// Repeat timing in ms: keys, pad buttons, pad buttons in the menu's fast
// repeat.
constexpr int kKeyDelay = 500, kKeyInterval = 150;
constexpr int kPadDelay = 500, kPadInterval = 150;
constexpr int kFastPadDelay = 150, kFastPadInterval = 23;

// A stick pushed beyond this acts as the hat's direction.
constexpr float kStickPush = 40000;

// The virtual screen is 800x600; the mouse stays inside 768x568.
constexpr int kVirtualWidth = 800, kVirtualHeight = 600;
constexpr int kMouseMaxX = 768, kMouseMaxY = 568;

// Both limits must be exceeded: with 500 and 150, a held button gets its first repeat at the first
// call after more than 500 ms and later ones more than 150 ms apart. A press restarts only
// holdTimer; Tick makes both timers grow.
void UpdateRepeat(InputFlags& f, int delay, int interval)
{
  if (f.pressed)
    f.holdTimer = 0;
  if (f.held && f.holdTimer > delay && f.repeatTimer > interval) {
    f.repeat = 1;
    f.repeatTimer = 0;
  }
}

int Clamp(int value, int low, int high)
{
  return value < low ? low : value > high ? high : value;
}

int ToVirtual(int position, int origin, int size, int virtualSize, int max)
{
  // An empty window gives 0 instead of dividing by zero. In a window 1600 wide, 400 pixels from
  // the left edge becomes 200, while 1580 becomes 790 and is cut to 768.
  return size == 0 ? 0 : Clamp((position - origin) * virtualSize / size, 0, max);
}

}  // namespace

void GameInput::Init()
{
  lastDevice = NoDevice;
  controller = 0;
}

void GameInput::Poll()
{
  PollMouse();
  PollPad();
}

void GameInput::PollMouse()
{
  sControllerState m;
  sSys->GetMouseState(0, m);
  sIRect client;
  sSys->GetScreenRect(client);
  mouseX = ToVirtual(m.cursorX, client.x0, client.x1 - client.x0, kVirtualWidth, kMouseMaxX);
  mouseY = ToVirtual(m.cursorY, client.y0, client.y1 - client.y0, kVirtualHeight, kMouseMaxY);
  mouseMoveX = m.moveX;
  mouseMoveY = m.moveY;
  bool left = (m.buttons & MB_LEFT) != 0;
  bool right = (m.buttons & MB_RIGHT) != 0;
  leftClick = left && !leftHeld;
  leftHeld = left;
  rightClick = right && !rightHeld;
  rightHeld = right;
}

void GameInput::PollPad()
{
  sControllerState s;
  sSys->GetJoystickState(controller, s);
  float x = float(s.axis[0]), y = float(s.axis[1]);
  padDeltaX = std::fabs(x - padX);
  padDeltaY = std::fabs(y - padY);
  padX = x;
  padY = y;
  // The stick's directions join the hat's bits, so pushing it gives presses, holds and repeats
  // like a button.
  int32_t bits = s.buttons;
  if (x > kStickPush)
    bits |= sHat::Right;
  if (x < -kStickPush)
    bits |= sHat::Left;
  if (y > kStickPush)
    bits |= sHat::Down;
  if (y < -kStickPush)
    bits |= sHat::Up;
  for (int i = 0; i < kPadButtons; i++) {
    bool down = (bits >> i) & 1;
    pad[i].pressed = down && !pad[i].held;
    pad[i].repeat = 0;
    pad[i].held = down;
  }
  noController = s.buttonCount == 0;
  int delay = fastRepeat ? kFastPadDelay : kPadDelay;
  int interval = fastRepeat ? kFastPadInterval : kPadInterval;
  for (InputFlags& f : pad)
    UpdateRepeat(f, delay, interval);
}

void GameInput::KeyEvent(uint32_t key)
{
  if (!bindings)
    return;
  // Matched without the modifiers (and the keypad and repeat bits); the
  // flags come from the event as it is.
  uint32_t code = StripKeyModifiers(key);
  // One event reaches at most one action: keys[8] is tried first, for action 6, and a code bound
  // twice goes to the earlier row.
  for (const KeyAction& row : kKeyActions) {
    if (!IsKeyMatch(code, uint32_t(bindings->keys[row.key - 1])))
      continue;
    InputFlags& f = actions[row.action];
    bool release = (key & sKey::Release) != 0;
    bool repeat = (key & sKey::Repeat) != 0;
    f.pressed = !f.held && !release && !repeat;
    f.repeat = 0;
    // Only auto-repeat sets held: the first event sets pressed, the next repeat event clears it
    // and sets held, and the release clears both.
    f.held = repeat && !release;
    break;
  }
  for (InputFlags& f : actions)
    UpdateRepeat(f, kKeyDelay, kKeyInterval);
}

bool GameInput::CheckKeyboard()
{
  for (const InputFlags& f : actions) {
    if (f.pressed || f.held) {
      lastDevice = KeyboardDevice;
      if (menuActive) {
        if (raceKeys)
          raceKeys->device = KeyBindings::Keyboard;
        if (raceKeyboardMode)
          *raceKeyboardMode = 1;
      }
      return true;
    }
  }
  return false;
}

bool GameInput::PadUsed() const
{
  for (const InputFlags& f : pad)
    if (f.pressed || f.held)
      return true;
  return false;
}

void GameInput::Tick(int elapsed)
{
  // Keyboard wins over pad and pad over mouse when several are used at once; with no input
  // lastDevice stays.
  if (CheckKeyboard()) {
  } else if (PadUsed()) {
    lastDevice = PadDevice;
    if (raceKeys)
      raceKeys->device = KeyBindings::GamePad;
    if (raceKeyboardMode)
      *raceKeyboardMode = 0;
  } else if (mouseMoveX || mouseMoveY || leftHeld || leftClick || rightHeld || rightClick) {
    lastDevice = MouseDevice;
  }
  auto lower = [elapsed](int& timer) { timer = timer > elapsed ? timer - elapsed : 0; };
  if (menuActive)
    lower(menuCountdown);
  lower(countdown[0]);
  lower(countdown[1]);
  for (InputFlags& f : actions) {
    f.holdTimer += elapsed;
    f.repeatTimer += elapsed;
  }
  for (InputFlags& f : pad) {
    f.holdTimer += elapsed;
    f.repeatTimer += elapsed;
  }
  if (menuActive)
    mouseCursor = lastDevice == MouseDevice && !inIntro;
}

// Clearing held too means that a button still down counts as a fresh press at the next poll.
void GameInput::ResetPad()
{
  for (InputFlags& button : pad)
    button.pressed = button.held = button.repeat = 0;
  padDeltaX = padDeltaY = 0;
}

void GameInput::ClearPadPresses()
{
  for (int button = 0; button < kPadButtons; button++)
    ClearPadPress(button);
}

// The held flag stays set, so the button must be let go before a poll can report it as pressed
// again.
void GameInput::ClearPadPress(int button)
{
  pad[button].pressed = pad[button].repeat = 0;
}

int GameInput::LastNewPadButton(int count) const
{
  int n = count < kPadButtons ? count : kPadButtons;
  for (int i = n - 1; i >= 0; i--)
    if (pad[i].pressed)
      return i;
  return -1;
}

bool GameInput::IsKeyPress(uint32_t event, uint32_t binding)
{
  return event == binding || event == (binding | sKey::Repeat);
}

bool GameInput::IsKeyMatch(uint32_t event, uint32_t binding)
{
  return IsKeyPress(event, binding) || event == (binding | sKey::Release);
}
