#pragma once
// Options and credits.

#include "main/menu/menu_screen.hpp"

class OptionsScreen : public StandInScreen {
public:
  OptionsScreen();
};

class GraphicsOptionsScreen : public StandInScreen {
public:
  GraphicsOptionsScreen();
};

class SoundOptionsScreen : public StandInScreen {
public:
  SoundOptionsScreen();
};

class GameOptionsScreen : public StandInScreen {
public:
  GameOptionsScreen();
};

class ControllerOptionsScreen : public StandInScreen {
public:
  ControllerOptionsScreen();
};

class CreditsScreen : public StandInScreen {
public:
  CreditsScreen();
};
