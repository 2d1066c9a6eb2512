#pragma once
// Statistics and records.

#include "main/menu/menu_screen.hpp"

class CareerStatisticsScreen : public StandInScreen {
public:
  CareerStatisticsScreen();
};

class StatisticsScreen : public StandInScreen {
public:
  StatisticsScreen();
};

class RecordsScreen : public StandInScreen {
public:
  RecordsScreen();
};

class RecordsTable1Screen : public StandInScreen {
public:
  RecordsTable1Screen();
};

class RecordsTable2Screen : public StandInScreen {
public:
  RecordsTable2Screen();
};
