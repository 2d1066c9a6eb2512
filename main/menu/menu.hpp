#pragma once
// Least form of the menu until the menu framework lands: the one front-end
// object with the game data, the driver and game-data tables and the race
// setup, loaded and saved as the menu does, and a menu that can be entered,
// left and quit. Its screens and drawing come with the framework.

#include "base/gfx/viewport.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/game_data.hpp"
#include "main/app/menu_records.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/menu_tables.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct EventSeries;
struct League;
struct RaceEvent;

class Menu {
public:
  // The length of the menu's fades.
  static constexpr int kTransitionMs = 450;
  static constexpr int kCupDrivers = 12;
  static constexpr int kFurtherDrivers = 12;

  // Reads the cups, loads the save game (defaults when that fails), gives
  // its language to the application and the text tables, reads the driver
  // and game-data tables and prepares the race setup. The application never
  // has the screen layout read.
  explicit Menu(bool noLayoutRead);
  // Exit, once more: the game data is saved at shutdown too; then the
  // shop's pictures are released.
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Prepares the menu for display, with loading-screen steps; reads the
  // tables of every Enter.
  void Enter();
  // Leaves the menu: saves the game data and frees the tables of Enter.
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

  // ---- driver tables (menu_drivers.cpp)
  void ReadComputerDrivers();
  void ReadStandardDrivers();
  // The driver of an id (never null); an id that names no driver gives the
  // fallback record, named "Standardfahrer".
  DriverRecord* FindDriver(int id);
  // Entry i of the drivers offered for selection: the standard drivers,
  // then the player profiles; null past the end.
  DriverRecord* GetSelectableDriver(int index);

  // ---- game-data tables (menu_tables.cpp)
  // The tables the constructor reads after the cups: drivers, shop, prize
  // tables, quick-start presets.
  void ReadTables();
  // The tables of every Enter, freed by Exit: help texts, credits, wax
  // types and the career tables.
  void ReadEnterTables();
  void FreeEnterTables();
  // The cup table into the league system's calendar; a row with a column
  // of the wrong kind is fatal, a row out of range is passed over.
  void ReadCups();
  void ReadShop();
  void ReadCompetitionPrizes();
  void ReadCupPrizes();
  void ReadQuickStartPresets();
  void ReadInfoTexts();
  void ReadCredits();
  void ReadWaxTypes();

  // ---- shared panels (menu_helpers.cpp; their contents in menu_panels)
  // The track panel of a discipline and venue; the venue becomes the
  // current entry of the discipline's venue list. The selectors step both
  // through StepTrackDiscipline and StepTrackVenue.
  void DrawTrackPanel(int& discipline, int& venue);
  // The weather and the wax mix of the wax panel, with its rating.
  void DrawConditionsPanel(const WaxPanel& panel);
  // The skier preview of a driver: nothing without one; its frame (the
  // posed skier needs the menu's skier model, which the menu does not hold
  // yet).
  void DrawSkierPreview(const DriverRecord* driver);

  // ---- shared helpers (menu_helpers.cpp)
  // The mix's rating for its weather, 0 to 1.
  float RateWaxForWeather(const WaxMix& mix) const;
  // The level that points reach in the level table; 0 with no table.
  int GetLevel(int value) const;
  // Before every race start, after RaceSetup::Init: the options' detail
  // words, their volumes and the race key set into the race setup.
  void CopyOptionsToRace();
  // The tables and texts of language 1 English, any other German; the
  // race setup keeps the language.
  void SetLanguage(int language);
  // Whether the driver is among the 48 of a league's overall standings, a
  // race event's results or a series' standings (regular, or with
  // `special` its special event's); then `page` becomes his page of 12
  // places. False, the page as it was, when he is not or there is no list.
  // The page passed in must be 0 to 3.
  static bool FindOverallStandingsPage(const League* league, int& page, int id);
  static bool FindEventResultPage(const RaceEvent* event, int& page, int id);
  static bool FindSeriesStandingsPage(const EventSeries* series, int& page, bool special, int id);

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
  DriverRecord cupDrivers[kCupDrivers];  // the single-race drivers, ids 25 to 49
  int cupDriverCount = 0;
  sViewport view;

  DriverRecord computerDrivers[kComputerDrivers];  // ids 100 to 399
  int computerCount = 0;
  DriverRecord standardDrivers[kStandardDrivers];  // ids 50 to 59
  int standardCount = 0;
  DriverRecord furtherDrivers[kFurtherDrivers];  // ids 400 to 1336, filled by the network lobby

  ShopCatalog shop;
  CompetitionPrizeTable competitionPrizes;
  CupPrizeTable cupPrizes;
  QuickStartPreset presets[kQuickStartPresets];
  int presetCount = 0;
  LanguagePair<InfoText> infoTexts;  // positions 0 to 45
  std::u16string credits[2];         // German, English
  std::vector<WaxType> waxTypes;
  CareerTables careerTables;
  // What the shared panels draw with: the menu's sprite set and font.
  PanelCanvas canvas;

private:
  DriverProfile fallback_;
};

extern Menu* sMenu;
