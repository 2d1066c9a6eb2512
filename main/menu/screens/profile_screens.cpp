#include "main/menu/screens/profile_screens.hpp"

ProfilesScreen::ProfilesScreen() = default;
ProfilePage61Screen::ProfilePage61Screen() = default;
ProfileCreateScreen::ProfileCreateScreen() = default;
ProfileEditScreen::ProfileEditScreen() = default;
ProfilePage64Screen::ProfilePage64Screen() = default;
ProfilePage65Screen::ProfilePage65Screen() = default;
ProfilePage66Screen::ProfilePage66Screen() = default;
ProfileSelectScreen::ProfileSelectScreen() = default;
