#pragma once
// Snapshots of the mouse and of the game controllers: one sControllerState
// per read, pulled by its users through sSystem.

#include <cstdint>

// 14 signed 32-bit words, cleared before every fill.
struct sControllerState {
  enum Type : int32_t { None = 0, Mouse = 1, Joystick = 2 };
  int32_t type;
  // Mouse: the raw X, Y and wheel counters and 0. Controller: X, Y, Z, Rz
  // in -0x10000..0x10000; an axis the controller lacks reads 0 (centred).
  int32_t axis[4];
  // Mouse: bits 0-3 buttons 1-4, ORed with the window's click bits.
  // Controller: bit i button i; the hat's directions ORed over bits 12-15.
  int32_t buttons;
  int32_t axisCount;    // controller: axes found, at most 4
  int32_t buttonCount;  // controller: buttons found, at most 32
  // Mouse only, in screen pixels: the cursor; in full screen the clamped
  // movement position, in a window the cursor of the last mouse move.
  int32_t cursorX, cursorY;
  // Mouse only: in full screen the unclamped movement sums, in a window the
  // cursor again.
  int32_t sumX, sumY;
  int32_t moveX, moveY;  // mouse only: movement since the previous read
};
static_assert(sizeof(sControllerState) == 14 * 4);

// Hat directions in the controller's button word.
namespace sHat {
constexpr int32_t Up = 0x1000;
constexpr int32_t Right = 0x2000;
constexpr int32_t Down = 0x4000;
constexpr int32_t Left = 0x8000;
}  // namespace sHat

constexpr int kMaxControllers = 8;

// Opened and closed with the input (OpenInput, CloseInput).
void OpenMouseDevice();
void CloseMouseDevice();
void OpenControllerDevices();
void CloseControllerDevices();
int ControllerCount();

// The reads behind sSystem::GetMouseState and sSystem::GetJoystickState.
bool ReadMouseState(int index, sControllerState& state);
bool ReadJoystickState(int index, sControllerState& state);
