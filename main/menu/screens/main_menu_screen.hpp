#pragma once
// The main menu: the root of every screen. Its title, the ten main buttons
// with their targets, the help text of the button last hovered and the quit
// box.

#include "main/menu/menu_screen.hpp"

class MainMenuScreen : public MenuScreen {
public:
  // The state word with the quit box open.
  static constexpr int kQuitBox = 2;

  MainMenuScreen();
  void OnEnter() override;
  void OnFrame() override;

  int helpIndex = 0;  // the help text of the button last hovered

private:
  void ChooseButton(int bar);
  void DrawHelp();
};
