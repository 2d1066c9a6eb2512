#pragma once
// The game's view of input: seven logical actions from the engine's key
// events through the active key bindings, sixteen game-pad buttons and the
// pad's two axes, the mouse on the 800x600 virtual screen, and the device
// the player used last. The application polls it every frame, hands it
// every key event and advances its timers every logic tick.

#include "main/app/key_bindings.hpp"

#include <cstdint>

// Press, hold and repeat of one action or pad button.
struct InputFlags {
  uint8_t pressed = 0;  // a fresh press
  uint8_t held = 0;
  uint8_t repeat = 0;   // a repeat is due
  int holdTimer = 0;    // ms since the press
  int repeatTimer = 0;  // ms since the last repeat
};

class GameInput {
public:
  enum Device { NoDevice = 0, MouseDevice = 1, KeyboardDevice = 2, PadDevice = 3 };
  static constexpr int kActions = 7;
  static constexpr int kPadButtons = 16;

  // Last device none, controller 0.
  void Init();
  // Reads the mouse and the game pad.
  void Poll();
  // Maps one engine key code to its action.
  void KeyEvent(uint32_t key);
  // Device detection, countdowns and timers; `elapsed` in ms.
  void Tick(int elapsed);
  // The keyboard part of the device detection; true when an action is
  // pressed or held.
  bool CheckKeyboard();
  bool IsLastDevice(int kind) const { return lastDevice == kind; }
  // The pad's held, pressed and repeat flags and its movement cleared.
  void ResetPad();
  // Every pad press and repeat consumed.
  void ClearPadPresses();
  void ClearPadPress(int button);
  void ClearMouseClicks() { leftClick = rightClick = 0; }
  float PadAxisX() const { return padX; }
  float PadAxisY() const { return padY; }
  // The highest pad button below both `count` and 16 newly pressed in the
  // last poll; -1 when none.
  int LastNewPadButton(int count) const;

  // The event is the binding, or its auto-repeat.
  static bool IsKeyPress(uint32_t event, uint32_t binding);
  // The event is the binding, its release or its auto-repeat.
  static bool IsKeyMatch(uint32_t event, uint32_t binding);

  int lastDevice = NoDevice;
  int controller = 0;  // the joystick read as the game pad

  // What the owner sets: the active bindings (the race set while racing,
  // the menu set in the menus), the race set of the game data whose device
  // the detection writes, the race's keyboard-mode flag (set for the
  // keyboard, cleared for the pad), and the menu's state.
  KeyBindings* bindings = nullptr;
  KeyBindings* raceKeys = nullptr;
  int32_t* raceKeyboardMode = nullptr;
  bool menuActive = false;
  bool fastRepeat = false;  // the menu's fast pad repeat
  bool inIntro = false;     // the flow state is the intro

  // What the game reads.
  InputFlags actions[kActions];
  InputFlags pad[kPadButtons];
  uint8_t noController = 0;
  float padX = 0, padY = 0;            // -65536..65536
  float padDeltaX = 0, padDeltaY = 0;  // absolute changes in the last poll
  int mouseX = 0, mouseY = 0;          // virtual screen, 0..768 and 0..568
  int mouseMoveX = 0, mouseMoveY = 0;  // raw movement of the last poll
  uint8_t leftHeld = 0, leftClick = 0, rightHeld = 0, rightClick = 0;
  int countdown[2] = {};  // ms; every tick lowers them to 0
  int menuCountdown = 0;  // ms; lowered while the menu is active
  uint8_t mouseCursor = 0;  // the menu shows the mouse cursor

private:
  void PollMouse();
  void PollPad();
  bool PadUsed() const;
};
