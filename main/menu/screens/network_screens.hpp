#pragma once
// The network screens and the lobby.

#include "main/menu/menu_screen.hpp"

class NetworkScreen : public StandInScreen {
public:
  NetworkScreen();
};

class NetworkSetupScreen : public StandInScreen {
public:
  NetworkSetupScreen();
};

class NetworkPage80Screen : public StandInScreen {
public:
  NetworkPage80Screen();
};

class NetworkConnectScreen : public StandInScreen {
public:
  NetworkConnectScreen();
};

class ServerSearchScreen : public StandInScreen {
public:
  ServerSearchScreen();
};

class NetworkPlayerScreen : public StandInScreen {
public:
  NetworkPlayerScreen();
};

class LobbyScreen : public StandInScreen {
public:
  LobbyScreen();
};

class NetworkPage85Screen : public StandInScreen {
public:
  NetworkPage85Screen();
};
