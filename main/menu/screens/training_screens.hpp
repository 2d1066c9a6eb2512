#pragma once
// Training: its track, skier, weather, wax, talents and equipment.

#include "main/menu/menu_screen.hpp"

class TrainingScreen : public StandInScreen {
public:
  TrainingScreen();
};

class TrainingTrackScreen : public StandInScreen {
public:
  TrainingTrackScreen();
};

class TrainingSkierScreen : public StandInScreen {
public:
  TrainingSkierScreen();
};

class TrainingWeatherScreen : public StandInScreen {
public:
  TrainingWeatherScreen();
};

class TrainingWaxScreen : public StandInScreen {
public:
  TrainingWaxScreen();
};

class TrainingPage6Screen : public StandInScreen {
public:
  TrainingPage6Screen();
};

class TrainingTalentsScreen : public StandInScreen {
public:
  TrainingTalentsScreen();
};

class TrainingEquipmentScreen : public StandInScreen {
public:
  TrainingEquipmentScreen();
};
