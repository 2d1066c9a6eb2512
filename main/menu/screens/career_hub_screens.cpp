#include "main/menu/screens/career_hub_screens.hpp"

CareerMenuScreen::CareerMenuScreen() = default;
CareerHubScreen::CareerHubScreen() = default;
CareerCalendarScreen::CareerCalendarScreen() = default;
CareerEventInfoScreen::CareerEventInfoScreen() = default;
CareerPage30Screen::CareerPage30Screen() = default;
CareerPage45Screen::CareerPage45Screen() = default;
CareerPage58Screen::CareerPage58Screen() = default;
CareerWorkoutScreen::CareerWorkoutScreen() = default;

void CareerWorkoutScreen::TickBlink(uint32_t now)
{
  if (!blink)
    blinkStamp = now;
  else if (now - blinkStamp >= 100)
    blink = 0;
}
