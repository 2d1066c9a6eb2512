#pragma once
// A career set up straight in the game data for the tests of the career's
// shop, standings and preparation pages: one or more new profiles in the
// career's slots of league 0, the first one current, and a suite that
// shares one harness at 1024x768 and keeps its pictures.

#include "tests/main/menu/menu_harness.hpp"

#include <string>

struct DriverProfile;

// `players` new profiles (ids 0 up) with `money` each in the slots of a
// running career of league 0; slot 0 is current.
void StartTestCareer(Menu& menu, int players, int money);
DriverProfile& CurrentProfile(Menu& menu);

class CareerScreens : public testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // A career of one player with 5000, the menu on the career hub; the
  // test's own picture folder.
  void SetUp() override;

  static Menu& menu() { return harness->menu(); }
  // Goes to a screen and waits for the transition.
  static void Open(int screen);
  // Clicks the middle of a 32x32 button whose top left corner is given.
  static void ClickButton(float x, float y);
  // Chooses main button `bar` of the current screen with the keyboard.
  static void ChooseBar(int bar);
  // The picture of the current screen as a BMP in the test's folder.
  static void Shot(const std::string& name);

  static inline MenuHarness* harness = nullptr;
  static inline std::string folder;
};
