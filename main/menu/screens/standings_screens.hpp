#pragma once
// The standings pages.

#include "main/menu/menu_screen.hpp"

class StandingsHubScreen : public StandInScreen {
public:
  StandingsHubScreen();
};

class StandingsOverallScreen : public StandInScreen {
public:
  StandingsOverallScreen();
};

class StandingsDHScreen : public StandInScreen {
public:
  StandingsDHScreen();
};

class StandingsSGScreen : public StandInScreen {
public:
  StandingsSGScreen();
};

class StandingsRSScreen : public StandInScreen {
public:
  StandingsRSScreen();
};

class StandingsSLScreen : public StandInScreen {
public:
  StandingsSLScreen();
};

class StandingsAllScreen : public StandInScreen {
public:
  StandingsAllScreen();
};

class Standings2DHScreen : public StandInScreen {
public:
  Standings2DHScreen();
};

class Standings2SGScreen : public StandInScreen {
public:
  Standings2SGScreen();
};

class Standings2RSScreen : public StandInScreen {
public:
  Standings2RSScreen();
};

class Standings2SLScreen : public StandInScreen {
public:
  Standings2SLScreen();
};

class Standings2AllScreen : public StandInScreen {
public:
  Standings2AllScreen();
};
