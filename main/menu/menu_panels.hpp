#pragma once
// The panels embedded in other screens (registry 86 to 93, layout ids 0 to
// 7). They are never current; their owners draw them.

#include "main/menu/menu_screen.hpp"

class ValuesPanel : public MenuScreen {
public:
  ValuesPanel();
};

class TitledPanel : public MenuScreen {
public:
  TitledPanel();
};

class EmptyPanel : public MenuScreen {
public:
  EmptyPanel();
};

// Three objects of this class: registry 89 to 91.
class StatePanel : public MenuScreen {
public:
  StatePanel();
};

class Panel92 : public MenuScreen {
public:
  Panel92();
};

class DriverStatsPanel : public MenuScreen {
public:
  DriverStatsPanel();
};
