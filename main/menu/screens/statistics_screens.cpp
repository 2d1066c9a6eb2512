#include "main/menu/screens/statistics_screens.hpp"

CareerStatisticsScreen::CareerStatisticsScreen() = default;
StatisticsScreen::StatisticsScreen() = default;
RecordsScreen::RecordsScreen() = default;
RecordsTable1Screen::RecordsTable1Screen() = default;
RecordsTable2Screen::RecordsTable2Screen() = default;
