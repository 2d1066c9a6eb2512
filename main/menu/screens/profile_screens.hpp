#pragma once
// Player profiles: the list, creation, editing and selection.

#include "main/menu/menu_screen.hpp"

class ProfilesScreen : public StandInScreen {
public:
  ProfilesScreen();
};

class ProfilePage61Screen : public StandInScreen {
public:
  ProfilePage61Screen();
};

class ProfileCreateScreen : public StandInScreen {
public:
  ProfileCreateScreen();
};

class ProfileEditScreen : public StandInScreen {
public:
  ProfileEditScreen();
};

class ProfilePage64Screen : public StandInScreen {
public:
  ProfilePage64Screen();
};

class ProfilePage65Screen : public StandInScreen {
public:
  ProfilePage65Screen();
};

class ProfilePage66Screen : public StandInScreen {
public:
  ProfilePage66Screen();
};

class ProfileSelectScreen : public StandInScreen {
public:
  ProfileSelectScreen();
};
