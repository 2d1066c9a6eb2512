#pragma once
// The career menu, hub, calendar and workout.

#include "main/menu/menu_screen.hpp"

#include <cstdint>

class CareerMenuScreen : public StandInScreen {
public:
  CareerMenuScreen();
};

class CareerHubScreen : public StandInScreen {
public:
  CareerHubScreen();
};

// The workout's blink: while the flag is clear the time stamp follows the
// clock; a set flag clears itself 100 ms after the last stamp.
class CareerWorkoutScreen : public StandInScreen {
public:
  CareerWorkoutScreen();
  // Every tick while the menu is ready, with the platform time in ms.
  void TickBlink(uint32_t now);

  uint8_t blink = 0;
  uint32_t blinkStamp = 0;
};

class CareerCalendarScreen : public StandInScreen {
public:
  CareerCalendarScreen();
};

class CareerEventInfoScreen : public StandInScreen {
public:
  CareerEventInfoScreen();
};

class CareerPage30Screen : public StandInScreen {
public:
  CareerPage30Screen();
};

class CareerPage45Screen : public StandInScreen {
public:
  CareerPage45Screen();
};

class CareerPage58Screen : public StandInScreen {
public:
  CareerPage58Screen();
};
