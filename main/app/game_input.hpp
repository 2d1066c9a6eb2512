#pragma once
// Least form of the game input until the input unit lands: the calls the
// application makes; no device is read yet.

#include <cstdint>

class GameInput {
public:
  // Device kinds for IsLastDevice.
  enum Device : int { kNone = 0, kMouse = 1, kKeyboard = 2, kPad = 3 };

  void Init();
  // Once per painted frame: mouse and game pad.
  void Poll();
  // Once per key event.
  void KeyEvent(uint32_t key);
  // Once per logic tick.
  void Tick(int elapsedMs);
  bool IsLastDevice(int kind) const { return lastDevice_ == kind; }

private:
  int lastDevice_ = kNone;
};
