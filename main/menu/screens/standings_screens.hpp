#pragma once
// The standings of a career: the hub (46) with a main button per table,
// the league's overall standings (47) and, per discipline, its series'
// standings over the regular events (48 to 51) and the results of its
// special event (53 to 56). Every table shows twelve of its 48 places a
// page and opens on the page of the current player. 52 and 57 have no
// table and nothing leads to them.

#include "main/menu/menu_screen.hpp"

class StandingsHubScreen : public MenuScreen {
public:
  StandingsHubScreen();
  void OnFrame() override;
};

// What a table page shows.
struct StandingsTable {
  static constexpr int kOverall = -1, kNone = -2;
  int series;            // the discipline's series 0 to 3, kOverall or kNone
  bool special;          // the special event's results, not the regular standings
  const char* foundLine; // the debug line of the player's page; null none
};

class StandingsTableScreen : public MenuScreen {
public:
  explicit StandingsTableScreen(const StandingsTable& table) : table(table) {}
  // The standings brought up to date; the page becomes the current
  // player's, and stays as it was when he is not among the 48.
  void OnEnter() override;
  void OnFrame() override;

  const StandingsTable table;
  int page = 0;  // 0 to 3
};

class StandingsOverallScreen : public StandingsTableScreen {
public:
  StandingsOverallScreen();
};

class StandingsDHScreen : public StandingsTableScreen {
public:
  StandingsDHScreen();
};

class StandingsSGScreen : public StandingsTableScreen {
public:
  StandingsSGScreen();
};

class StandingsRSScreen : public StandingsTableScreen {
public:
  StandingsRSScreen();
};

class StandingsSLScreen : public StandingsTableScreen {
public:
  StandingsSLScreen();
};

class StandingsAllScreen : public StandingsTableScreen {
public:
  StandingsAllScreen();
};

class Standings2DHScreen : public StandingsTableScreen {
public:
  Standings2DHScreen();
};

class Standings2SGScreen : public StandingsTableScreen {
public:
  Standings2SGScreen();
};

class Standings2RSScreen : public StandingsTableScreen {
public:
  Standings2RSScreen();
};

class Standings2SLScreen : public StandingsTableScreen {
public:
  Standings2SLScreen();
};

class Standings2AllScreen : public StandingsTableScreen {
public:
  Standings2AllScreen();
};
