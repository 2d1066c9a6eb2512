// Keyboard and mouse over SDL: the window's event pump hands every input
// event to DispatchInputEvent, which buffers key events by key number and
// accumulates the mouse counters.
#include "platform/input.hpp"
#include "platform/sdl/keyboard_layout.hpp"
#include "platform/sdl/sdl_events.hpp"

namespace platform {

namespace {

// SDL scancode to key number. Keys missing here give no events.
struct ScancodeKey {
  SDL_Scancode scancode;
  // Never 0 in this table, because KeyOfScancode returns 0 for a scancode it does not find.
  uint8_t key;
};
// The lookup goes by scancode, so the order of rows is free and two scancodes may share a number:
// backslash and the non-US hash key both give 0x2B.
constexpr ScancodeKey kScancodeKeys[] = {
    // Main block, row by row.
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04}, {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08}, {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},  // the key beside left shift
    // Function keys.
    {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D}, {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41}, {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    // Locks and system keys.
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_PAUSE, 0xC5},
    // Keypad.
    {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D}, {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_KP_COMMA, 0xB3}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    // Right-hand modifiers and the extended block.
    {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Scans the table from the top; 0 means that no row matched, and BufferKey drops that value.
int KeyOfScancode(SDL_Scancode scancode)
{
  for (const ScancodeKey& row : kScancodeKeys)
    if (row.scancode == scancode)
      return row.key;
  return 0;
}

// Key events wait here between DispatchInputEvent, which adds them, and ReadKeyEvents, which takes
// them out. Assigning a fresh Keyboard resets all of it at once.
struct Keyboard {
  bool open = false;
  // Set by AcquireKeyboard and needed before events are buffered or read; KeyboardHasFocus clears
  // it when the focus is gone.
  bool acquired = false;
  // Stays set after an event was dropped for lack of room, until a read reports it or the keyboard
  // is reset or loses the focus.
  bool overflow = false;
  // Number of valid entries at the front of events, oldest first; 0 to kKeyBufferSize.
  int count = 0;
  KeyEvent events[kKeyBufferSize];
};

struct Mouse {
  bool open = false;
  // Running totals of motion and wheel, plus the buttons held now. Reading does not reset them, so
  // movement is the difference between two reads.
  MouseState state = {};
};

Keyboard gKeyboard;
Mouse gMouse;
// -1 asks SDL for the focus; 1 forces it on, and any other value from 0 up forces it off.
int gForcedFocus = -1;

void BufferKey(int key, bool down)
{
  if (!gKeyboard.open || !gKeyboard.acquired || key == 0)
    return;
  // A full buffer keeps the older events and drops the new one; the flag is how the reader learns
  // that presses or releases are missing.
  if (gKeyboard.count == kKeyBufferSize) {
    gKeyboard.overflow = true;
    return;
  }
  gKeyboard.events[gKeyboard.count++] = {uint8_t(key), down};
}

// SDL button numbers 1-5 (left, middle, right, extra 1, extra 2) to our bits.
uint8_t MouseButtonBit(uint8_t button)
{
  // The bits do not follow SDL's order: SDL's button 2 is the middle one and gives 4, while button
  // 3, the right one, gives 2. An unknown button gives 0, which changes nothing when it is set or
  // cleared.
  switch (button) {
  case SDL_BUTTON_LEFT: return 1;
  case SDL_BUTTON_RIGHT: return 2;
  case SDL_BUTTON_MIDDLE: return 4;
  case SDL_BUTTON_X1: return 8;
  case SDL_BUTTON_X2: return 0x10;
  default: return 0;
  }
}

}  // namespace

// SDL counts the starts of a subsystem, so each success here needs one CloseInputLayer to balance
// it.
bool OpenInputLayer()
{
  return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

void CloseInputLayer()
{
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// --- Keyboard ---------------------------------------------------------------

bool OpenKeyboard()
{
  // The layout comes first: when it cannot be built, gKeyboard is left as it was.
  if (!sdl::LoadKeyboardLayout())
    return false;
  gKeyboard = Keyboard();
  // Open is not yet acquired: no key is buffered until AcquireKeyboard succeeds.
  gKeyboard.open = true;
  return true;
}

void CloseKeyboard()
{
  sdl::FreeKeyboardLayout();
  gKeyboard = Keyboard();
}

// More than a query: finding no focus also unacquires the keyboard and empties its buffer, so that
// keys from before the loss are not delivered later. ReadMouse and ReadJoystick call this too, so
// polling them can have the same effect. Once the focus returns, AcquireKeyboard must be called
// again.
bool KeyboardHasFocus()
{
  // The program has one window, so any focus SDL knows of is the main
  // window's.
  bool focus = gForcedFocus >= 0 ? gForcedFocus == 1 : SDL_GetKeyboardFocus() != nullptr;
  if (!focus) {
    gKeyboard.acquired = false;
    gKeyboard.count = 0;
    gKeyboard.overflow = false;
  }
  return focus;
}

// Calling it again while acquired keeps the events already buffered.
bool AcquireKeyboard()
{
  if (!gKeyboard.open || !KeyboardHasFocus())
    return false;
  gKeyboard.acquired = true;
  return true;
}

// Hands over the oldest events and leaves the rest for the next call. With 5 buffered and a
// capacity of 3, events 0 to 2 are copied out, 3 and 4 move to the front, and count drops to 2. An
// Overflow result still delivers events, and is reported once per loss.
KeyReadResult ReadKeyEvents(KeyEvent* events, int capacity, int& count)
{
  count = 0;
  if (!gKeyboard.open || !gKeyboard.acquired)
    return KeyReadResult::NotAcquired;
  int n = gKeyboard.count < capacity ? gKeyboard.count : capacity;
  for (int i = 0; i < n; i++)
    events[i] = gKeyboard.events[i];
  // The ranges may overlap; going upwards works because no target index lies above its source.
  for (int i = n; i < gKeyboard.count; i++)
    gKeyboard.events[i - n] = gKeyboard.events[i];
  gKeyboard.count -= n;
  count = n;
  bool overflow = gKeyboard.overflow;
  gKeyboard.overflow = false;
  return overflow ? KeyReadResult::Overflow : KeyReadResult::Ok;
}

// --- Mouse ------------------------------------------------------------------

bool OpenMouse(MouseCaps& caps)
{
  // Starts the totals from zero, which also discards motion gathered while the mouse was closed:
  // DispatchInputEvent counts it regardless.
  gMouse = Mouse();
  gMouse.open = true;
  caps.axes = 3;
  caps.buttons = kMouseButtons;
  return true;
}

void CloseMouse()
{
  gMouse = Mouse();
}

// Without an open mouse or the focus, state is left untouched.
bool ReadMouse(MouseState& state)
{
  if (!gMouse.open || !KeyboardHasFocus())
    return false;
  state = gMouse.state;
  return true;
}

// --- Tests ------------------------------------------------------------------

void ForceKeyboardFocus(int focus)
{
  gForcedFocus = focus;
}

namespace sdl {

void DispatchInputEvent(const SDL_Event& event)
{
  switch (event.type) {
  case SDL_KEYDOWN:
    // The engine makes its own repeats; the host's are dropped.
    if (!event.key.repeat)
      BufferKey(KeyOfScancode(event.key.keysym.scancode), true);
    break;
  case SDL_KEYUP:
    BufferKey(KeyOfScancode(event.key.keysym.scancode), false);
    break;
  case SDL_MOUSEMOTION:
    gMouse.state.x += event.motion.xrel;
    gMouse.state.y += event.motion.yrel;
    break;
  case SDL_MOUSEWHEEL: {
    // One notch counts as 120 units. A flipped wheel reports the reverse sign, so a y of -1
    // becomes one notch up and adds 120.
    int notches = event.wheel.y;
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
      notches = -notches;
    gMouse.state.wheel += notches * 120;
    break;
  }
  case SDL_MOUSEBUTTONDOWN:
    gMouse.state.buttons |= MouseButtonBit(event.button.button);
    break;
  case SDL_MOUSEBUTTONUP:
    // The complement is computed as an int, and the cast brings it back to eight bits: for the
    // right button, 2 becomes 0xFD, which clears that bit alone.
    gMouse.state.buttons &= uint8_t(~MouseButtonBit(event.button.button));
    break;
  default:
    // Text and controller events: controllers are read by polling.
    break;
  }
}

}  // namespace sdl

}  // namespace platform
