#pragma once
// MenuScreen: one page (or embedded panel) of the front end. The current
// screen draws and polls its whole page in OnFrame, once per painted frame;
// OnEnter and OnLeave run when the menu's transition swaps screens.

#include <cstdint>

class MenuScreen {
public:
  // Takes the next layout id of the registry's construction counter.
  MenuScreen();
  virtual ~MenuScreen() = default;
  MenuScreen(const MenuScreen&) = delete;
  MenuScreen& operator=(const MenuScreen&) = delete;

  // The screen becomes current: the action state is reset, the state word
  // and the entered flag cleared.
  virtual void OnEnter();
  // The screen stops being current.
  virtual void OnLeave() {}
  virtual void OnFrame() {}

  // Restarts the layout ids at 0, before the registry builds its screens.
  static void ResetIdCounter();

  int id;               // the screen's slot in the layout table
  int editField = 1;    // the layout editor's field 1..8
  int editElement = 0;  // the layout editor's element
  int state = 0;        // the screen's own step or pop-up
  int mainButtonCount = 0;
  uint8_t entered = 0;
};

// The page of a screen that is not built yet: its title, the player header
// and a back button to the screen the player came from, so that every
// screen of the registry can be reached and left.
class StandInScreen : public MenuScreen {
public:
  void OnFrame() override;
};
