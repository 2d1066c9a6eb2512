#include "main/menu/screens/preparation_screens.hpp"

CareerShopScreen::CareerShopScreen() = default;
CareerSkiServiceScreen::CareerSkiServiceScreen() = default;
CareerPage33Screen::CareerPage33Screen() = default;
