#pragma once
// Keyboard, mouse and game controllers as the engine reads them: a buffered
// keyboard of key numbers, a mouse with absolute (accumulated) axes and five
// buttons, and up to eight controllers with the extended joystick state.
// Key numbers are the PC keyboard's set-1 scan codes, with 0x80 added for
// the extended keys (right control 0x9D, the arrows 0xC8..0xD0, ...), so
// that every key keeps the number stored bindings rely on.
// Main thread only.

#include <cstdint>

namespace platform {

// --- The input layer -------------------------------------------------------

// Starts the host's input services (controllers, keyboard layouts). False
// when the host has none.
bool OpenInputLayer();
void CloseInputLayer();

// --- Keyboard ---------------------------------------------------------------

constexpr int kKeyBufferSize = 64;  // events held between two reads

struct KeyEvent {
  uint8_t key;  // key number
  bool down;    // press; false for a release
};

enum class KeyReadResult {
  Ok,
  Overflow,     // more events came than the buffer holds; later ones were dropped
  NotAcquired,  // the keyboard was taken away (focus lost); nothing was read
};

// Starts buffering; the layout of the environment is read now ("us" when
// none is set) and kept until the keyboard is closed.
bool OpenKeyboard();
void CloseKeyboard();
// True when the main window has the keyboard focus. Seeing the focus
// elsewhere unacquires the keyboard and drops its buffer.
bool KeyboardHasFocus();
// Starts delivering events; false while the main window lacks the focus.
bool AcquireKeyboard();
// Moves up to `capacity` buffered events, oldest first, into `events`.
KeyReadResult ReadKeyEvents(KeyEvent* events, int capacity, int& count);

enum class KeyLevel { Plain, Shift, AltGr };

// The character (a Unicode code point) that a key number types at a level of
// the keyboard layout, or 0 when it types none there. A level that the key
// does not have (AltGr on a layout without it) gives 0, not the plain one.
uint32_t LayoutCharacter(int key, KeyLevel level);

// --- Mouse ------------------------------------------------------------------

constexpr int kMouseButtons = 5;

struct MouseCaps {
  int axes;     // X, Y and the wheel
  int buttons;  // left, right, middle, first and second extra
};

struct MouseState {
  int32_t x, y;     // movement counters since the mouse was opened
  int32_t wheel;    // wheel counter, 120 a notch
  uint8_t buttons;  // bit i: button i held (0 left, 1 right, 2 middle, 3, 4 extra)
};

bool OpenMouse(MouseCaps& caps);
void CloseMouse();
// False while the main window lacks the focus (the counters run on).
bool ReadMouse(MouseState& state);

// --- Game controllers -------------------------------------------------------

constexpr int kMaxJoysticks = 8;
constexpr int kJoystickButtons = 128;
constexpr int kJoystickHats = 4;
constexpr uint32_t kHatCentred = 0xFFFFFFFF;

// The axes of the extended joystick state. Controllers with a known layout
// put the left stick on X, Y, the right stick on Z, Rz and the triggers on
// Rx, Ry; a raw joystick fills X, Y, Z, Rz, Rx, Ry, the sliders in that order.
enum JoystickAxis { JA_X, JA_Y, JA_Z, JA_RX, JA_RY, JA_RZ, JA_SLIDER0, JA_SLIDER1, JA_COUNT };

struct JoystickCaps {
  int axes;          // number of axes present
  int buttons;       // number of buttons
  int hats;          // number of hats (points of view)
  uint32_t axisMask; // bit JoystickAxis: the axis is present
};

struct JoystickState {
  int32_t axis[JA_COUNT];        // 0..0x10000, centre 0x8000; an absent axis reads centre
  uint32_t hat[kJoystickHats];   // hundredths of a degree clockwise from up, or kHatCentred
  bool button[kJoystickButtons];
};

// Opens the attached controllers, at most kMaxJoysticks, in the host's
// order; returns how many were opened. Devices attached later are not seen.
int OpenJoysticks();
void CloseJoysticks();
bool GetJoystickCaps(int index, JoystickCaps& caps);
// Polls and reads one controller; false when it has gone, when the index is
// not open, or while the main window lacks the focus.
bool ReadJoystick(int index, JoystickState& state);

// --- Tests ------------------------------------------------------------------

// Treats the keyboard focus as the main window's (1) or elsewhere (0);
// -1 goes back to the host's focus. Test programs have no focused window.
void ForceKeyboardFocus(int focus);

}  // namespace platform
