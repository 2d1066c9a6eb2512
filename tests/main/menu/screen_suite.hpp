#pragma once
// A suite of screen tests that share one harness at 1024x768, with the
// content tool's wording in place of the test archives' "EN <id>" texts,
// so that the pictures read as a player reads them. Each test keeps its
// pictures in a folder of its own (the tests run as processes at once).

#include "tests/main/menu/menu_harness.hpp"

#include <string>

class Menu;

class ScreenSuite : public testing::Test {
protected:
  // From SetUpTestSuite: the harness, with a virtual game pad when asked.
  static void StartHarness(const char* name, bool pad = false);
  static void StopHarness();
  void SetUp() override;

  static Menu& menu() { return harness->menu(); }
  // The screen current and settled, one frame painted.
  static void GoTo(int screen);
  // A click that starts a transition, followed to its end.
  static void ClickAndSettle(float x, float y);
  // The window as "<name>.bmp" in the test's folder.
  static void Shot(const char* name);

  static inline MenuHarness* harness = nullptr;
  static inline std::string folder;
};
