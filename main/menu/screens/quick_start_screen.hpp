#pragma once
// Quick start: a race with the presets in two choices.

#include "main/menu/menu_screen.hpp"

class QuickStartScreen : public StandInScreen {
public:
  QuickStartScreen();
};
