#include "main/menu/screens/career_event_screens.hpp"

CareerStartScreen::CareerStartScreen() = default;
CareerEventsScreen::CareerEventsScreen() = default;
CareerTalentScreen::CareerTalentScreen() = default;
CareerSeasonEndScreen::CareerSeasonEndScreen() = default;
CareerLeagueScreen::CareerLeagueScreen() = default;
CareerCreateScreen::CareerCreateScreen() = default;
