#include "main/menu/screens/network_screens.hpp"

NetworkScreen::NetworkScreen() = default;
NetworkSetupScreen::NetworkSetupScreen() = default;
NetworkPage80Screen::NetworkPage80Screen() = default;
NetworkConnectScreen::NetworkConnectScreen() = default;
ServerSearchScreen::ServerSearchScreen() = default;
NetworkPlayerScreen::NetworkPlayerScreen() = default;
LobbyScreen::LobbyScreen() = default;
NetworkPage85Screen::NetworkPage85Screen() = default;
