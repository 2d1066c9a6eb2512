#include "main/menu/screens/options_screens.hpp"

OptionsScreen::OptionsScreen() = default;
GraphicsOptionsScreen::GraphicsOptionsScreen() = default;
SoundOptionsScreen::SoundOptionsScreen() = default;
GameOptionsScreen::GameOptionsScreen() = default;
ControllerOptionsScreen::ControllerOptionsScreen() = default;
CreditsScreen::CreditsScreen() = default;
