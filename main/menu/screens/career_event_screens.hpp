#pragma once
// The career's start, events, prizes and season end.

#include "main/menu/menu_screen.hpp"

class CareerStartScreen : public StandInScreen {
public:
  CareerStartScreen();
};

class CareerEventsScreen : public StandInScreen {
public:
  CareerEventsScreen();
};

class CareerTalentScreen : public StandInScreen {
public:
  CareerTalentScreen();
};

class CareerSeasonEndScreen : public StandInScreen {
public:
  CareerSeasonEndScreen();
};

class CareerLeagueScreen : public StandInScreen {
public:
  CareerLeagueScreen();
};

class CareerCreateScreen : public StandInScreen {
public:
  CareerCreateScreen();
};
