#include "main/menu/screens/standings_screens.hpp"

StandingsHubScreen::StandingsHubScreen() = default;
StandingsOverallScreen::StandingsOverallScreen() = default;
StandingsDHScreen::StandingsDHScreen() = default;
StandingsSGScreen::StandingsSGScreen() = default;
StandingsRSScreen::StandingsRSScreen() = default;
StandingsSLScreen::StandingsSLScreen() = default;
StandingsAllScreen::StandingsAllScreen() = default;
Standings2DHScreen::Standings2DHScreen() = default;
Standings2SGScreen::Standings2SGScreen() = default;
Standings2RSScreen::Standings2RSScreen() = default;
Standings2SLScreen::Standings2SLScreen() = default;
Standings2AllScreen::Standings2AllScreen() = default;
