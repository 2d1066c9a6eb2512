#pragma once
// Input devices: the keyboard's engine key codes, the mouse and the game
// controllers. Opened when the main window is created, closed when it is
// destroyed; everything runs on the main thread.
//
// An engine key code is 32 bits: the key in bits 0-16 (a printable
// character of the keyboard layout in Latin-1, 8 backspace, 9 tab,
// 10 enter, 27 escape, or a special key 0x10000 + n), the modifier keys
// held, and the keypad, repeat and release flags below.

#include <cstdint>

namespace sKey {
constexpr uint32_t Mask = 0x1FFFF;         // the key itself
constexpr uint32_t Special = 0x10000;      // special keys are Special + n
// Modifier keys held, one bit per key.
constexpr uint32_t AnyShift = 0x20000;     // counts as shift; the keyboard never sets it
constexpr uint32_t LeftShift = 0x40000;
constexpr uint32_t RightShift = 0x80000;
constexpr uint32_t LeftCtrl = 0x100000;
constexpr uint32_t RightCtrl = 0x200000;
constexpr uint32_t LeftAlt = 0x400000;
constexpr uint32_t RightAlt = 0x800000;    // AltGr
constexpr uint32_t ShiftBits = 0xE0000;    // shift is held when any of these is set
constexpr uint32_t CtrlBits = 0x300000;    // control is held when any of these is set
constexpr uint32_t Keypad = 0x10000000;    // the key is on the numeric keypad
constexpr uint32_t Repeat = 0x20000000;    // an auto-repeat of a held key
constexpr uint32_t Release = 0x80000000;   // a release; without it a press or a repeat
}  // namespace sKey

// Pressed keys remembered for their release when the keyboard is lost.
constexpr int kHeldKeys = 16;
// Auto-repeat of the key pressed last, in milliseconds.
constexpr uint32_t kKeyRepeatDelay = 200;
constexpr uint32_t kKeyRepeatInterval = 20;

// Opens the mouse, the keyboard and the attached controllers, in that order;
// the fatal error "could not open direct input" when the host has no input.
void OpenInput();
// Appends the key events since the last poll to the platform key queue,
// then at most one auto-repeat. Nothing while the main window lacks the
// keyboard focus.
void PollKeyboard();
// Closes every device that is open.
void CloseInput();

// The modifier bits of the keys held now.
uint32_t HeldKeyModifiers();
