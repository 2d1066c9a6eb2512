#include "main/menu/screens/single_race_screens.hpp"

RaceModeScreen::RaceModeScreen() = default;
DriverEditScreen::DriverEditScreen() = default;
RaceDriverListScreen::RaceDriverListScreen() = default;
RaceTrackScreen::RaceTrackScreen() = default;
RaceResultScreen::RaceResultScreen() = default;
SingleRaceScreen::SingleRaceScreen() = default;
RaceTypeScreen::RaceTypeScreen() = default;
RaceDriverSelectScreen::RaceDriverSelectScreen() = default;
RaceSummaryScreen::RaceSummaryScreen() = default;
