#pragma once
// Race preparation, ski service and sponsor.

#include "main/menu/menu_screen.hpp"

class CareerShopScreen : public StandInScreen {
public:
  CareerShopScreen();
};

class CareerSkiServiceScreen : public StandInScreen {
public:
  CareerSkiServiceScreen();
};

class CareerPage33Screen : public StandInScreen {
public:
  CareerPage33Screen();
};
