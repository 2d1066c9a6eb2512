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

// The standings of the single-race series after its races, a page of 12
// places at a time; it opens on the first page that holds a player.
class RaceResultScreen : public MenuScreen {
public:
  static constexpr int kPages = 4, kPageRows = 12;

  RaceResultScreen();
  void OnEnter() override;
  void OnFrame() override;

  int page = 0;  // 0 to 3

private:
  void DrawStandings() const;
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
