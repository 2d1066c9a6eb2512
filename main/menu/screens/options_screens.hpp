#pragma once
// Options and credits: the hub (72), the graphics settings and screen size
// (73), the volumes (74), the game settings and language (75), the key and
// game-pad bindings (76) and the credits (77). Each editing page works on
// a copy taken on enter: its start button keeps the copy, its back button
// leaves the options as they were.

#include "main/app/game_options.hpp"
#include "main/app/key_bindings.hpp"
#include "main/menu/menu_screen.hpp"

#include <string>

class OptionsScreen : public MenuScreen {
public:
  OptionsScreen();
  void OnEnter() override;
  void OnFrame() override;

  int helpIndex = 0;  // the help text of the button last hovered
};

class GraphicsOptionsScreen : public MenuScreen {
public:
  static constexpr int kSaveFailedBox = 1;

  GraphicsOptionsScreen();
  void OnEnter() override;
  void OnFrame() override;
  // The detail words into the options; a changed size is applied and kept
  // in "res.sav". False when that file could not be written: the size then
  // holds for this run only.
  bool Confirm();

  DetailWord detail[kDetailWords] = {};
  int sizeIndex = 0;

private:
  void DrawSettings();
};

class SoundOptionsScreen : public MenuScreen {
public:
  SoundOptionsScreen();
  void OnEnter() override;
  // The edited volumes (the saved ones when cancelled) into the options,
  // and applied.
  void OnLeave() override;
  void OnFrame() override;

  VolumeBlock edited{};
  VolumeBlock saved{};
  uint8_t cancelled = 0;
};

class GameOptionsScreen : public MenuScreen {
public:
  GameOptionsScreen();
  void OnEnter() override;
  void OnFrame() override;

  uint8_t flags[4] = {};
  int language = 0;        // shown at once
  int storedLanguage = 0;  // given back by the back button
};

class ControllerOptionsScreen : public MenuScreen {
public:
  ControllerOptionsScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  // The binding of a row as the page shows it: "???" while the row waits.
  std::u16string BindingText(int row) const;

  KeyBindings edited[2] = {};
  KeyBindings saved[2] = {};
  int page = 0;
  int waiting = -1;  // the row waiting for its key or button
  uint8_t armed = 0;  // the wait takes input from the frame after the choice
  uint8_t calibrating = 0;
  uint8_t confirmed = 0;

private:
  void DrawRows();
  void TakeBinding();
};

class CreditsScreen : public MenuScreen {
public:
  CreditsScreen();
  void OnFrame() override;
};
