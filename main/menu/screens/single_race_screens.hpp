#pragma once
// Single race: its mode, drivers, track, summary and results.

#include "main/menu/menu_screen.hpp"

class RaceModeScreen : public StandInScreen {
public:
  RaceModeScreen();
};

class DriverEditScreen : public StandInScreen {
public:
  DriverEditScreen();
};

class RaceDriverListScreen : public StandInScreen {
public:
  RaceDriverListScreen();
};

class RaceTrackScreen : public StandInScreen {
public:
  RaceTrackScreen();
};

class RaceResultScreen : public StandInScreen {
public:
  RaceResultScreen();
};

class SingleRaceScreen : public StandInScreen {
public:
  SingleRaceScreen();
};

class RaceTypeScreen : public StandInScreen {
public:
  RaceTypeScreen();
};

class RaceDriverSelectScreen : public StandInScreen {
public:
  RaceDriverSelectScreen();
};

class RaceSummaryScreen : public StandInScreen {
public:
  RaceSummaryScreen();
};
