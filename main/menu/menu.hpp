#pragma once
// Least form of the menu until the menu framework lands: the one front-end
// object with the game data and the race setup, loaded and saved as the
// menu does, and a menu that can be entered, left and quit. Its screens and
// drawing come with the framework.

#include "base/gfx/viewport.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/game_data.hpp"
#include "main/app/menu_records.hpp"
#include "main/app/race_setup.hpp"

#include <cstdint>

class Menu {
public:
  // The length of the menu's fades.
  static constexpr int kTransitionMs = 450;
  static constexpr int kCupDrivers = 12;

  // Loads the save game (defaults when that fails), gives its language to
  // the application and the text tables, and prepares the race setup. The
  // application never has the screen layout read.
  explicit Menu(bool noLayoutRead);
  // Exit, once more: the game data is saved at shutdown too.
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Prepares the menu for display, with loading-screen steps.
  void Enter();
  // Leaves the menu: saves the game data.
  void Exit();
  void Tick(uint32_t time, int ms);
  // The quit key of the menu key set (Escape by default) leaves the game
  // through the outro.
  void HandleInput(uint32_t key);
  void Paint();
  void DrawBackground(int layer);
  // Starts the fade-out when the flow leaves the menu; fadingOut clears
  // when it is done.
  void BeginFadeOut();
  // Starts the fade-in after the flow returned to the menu.
  void BeginFadeIn();
  // The driver of an id; an unknown id gives the fallback driver.
  DriverRecord* FindDriver(int id);

  GameData data;
  RaceSetup race;
  MenuKeys keys;
  TripleFlag triple;
  int32_t language = -1;  // 0 German, 1 English; -1 none chosen
  uint8_t paintEnabled = 0;
  uint8_t ready = 0;
  uint8_t fadingOut = 0;
  uint8_t fadingIn = 0;
  uint8_t raceAborted = 0;  // the race was left by its pause box
  uint8_t raceQuit = 0;     // ... and the player chose to quit
  float raceBestTime = 0;   // the course's best time of the last race, ms
  int transitionMs = 0;
  int currentScreen = 0;
  int targetScreen = 0;
  DriverRecord cupDrivers[kCupDrivers];
  int cupDriverCount = 0;
  sViewport view;

private:
  DriverRecord fallback_;
};

extern Menu* sMenu;
