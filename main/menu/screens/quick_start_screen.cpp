#include "main/menu/screens/quick_start_screen.hpp"

QuickStartScreen::QuickStartScreen() = default;
