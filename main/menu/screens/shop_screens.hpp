#pragma once
// The shop hub and its item pages.

#include "main/menu/menu_screen.hpp"

class ShopHubScreen : public StandInScreen {
public:
  ShopHubScreen();
};

class ShopSuitsScreen : public StandInScreen {
public:
  ShopSuitsScreen();
};

class ShopDownhillSkisScreen : public StandInScreen {
public:
  ShopDownhillSkisScreen();
};

class ShopSlalomSkisScreen : public StandInScreen {
public:
  ShopSlalomSkisScreen();
};

class ShopBindingsScreen : public StandInScreen {
public:
  ShopBindingsScreen();
};

class ShopBindingPlatesScreen : public StandInScreen {
public:
  ShopBindingPlatesScreen();
};

class ShopHelmetsScreen : public StandInScreen {
public:
  ShopHelmetsScreen();
};

class ShopGogglesScreen : public StandInScreen {
public:
  ShopGogglesScreen();
};

class ShopGlovesScreen : public StandInScreen {
public:
  ShopGlovesScreen();
};

class ShopBootsScreen : public StandInScreen {
public:
  ShopBootsScreen();
};

class ShopPolesScreen : public StandInScreen {
public:
  ShopPolesScreen();
};
