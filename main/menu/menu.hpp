#pragma once
// Menu: the one front-end object. It owns the game data (loaded once,
// saved at every Exit), the race setup the screens fill, the registry of
// 94 screens with the transition between them, the GUI and the menu's
// backgrounds. The application creates it once, enters it whenever the
// flow state becomes Menu and leaves it when the flow state changes. It
// also holds the driver and game-data tables the screens read, the shared
// panels and helpers.

#include "base/gfx/viewport.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_data.hpp"
#include "main/app/menu_records.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/award_display.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/menu_tables.hpp"
#include "main/menu/screen_registry.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct League;
struct RaceEvent;

class MenuGui;
class MenuScreen;
class ScreenLayout;
class ScrollingBackdrop;
class sAlpineMountain;
class sSimpleObject;

// Where a skier preview stands: metres right, up and away from the viewer,
// and its turn (pitch, yaw, roll).
struct SkierPlacement {
  sFVector position{0.06f, -0.9f, 2.9f};  // a driver card of quick start and the single race
  sFVector rotation{-0.1f, 0.0f, 0.0f};
};
// The player card's left column and the shop's preview window.
inline const SkierPlacement kPlayerCardSkier{{0.0f, 0.35f, 2.9f}, {-0.1f, 0.0f, 0.0f}};
inline const SkierPlacement kShopSkier{{1.45f, 0.35f, 2.9f}, {-0.1f, 0.0f, 0.0f}};

class Menu {
public:
  // The length of each half of a transition.
  static constexpr int kTransitionMs = 450;
  // The transition time the application gives the fade-in after a race.
  static constexpr int kReturnTotalMs = 4500;
  static constexpr int kCupDrivers = 12;
  static constexpr int kFurtherDrivers = 12;

  // Sets the global pointer, loads the save game (defaults when that
  // fails), gives its language to the application and the text tables,
  // prepares the race setup and the input and builds the 94 screens.
  explicit Menu(bool noLayoutRead);
  // Exit once more (a second Exit only saves the game data again), then the
  // screens are freed.
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // Prepares the menu for display, with loading-screen steps: the GUI, the
  // backgrounds, the menu skier, the music.
  void Enter();
  // Leaves the menu: frees what Enter made and saves the game data. Each
  // step checks and clears its pointer, so Exit may run twice.
  void Exit();
  void Paint();
  void Tick(uint32_t time, int ms);
  void HandleInput(uint32_t key);
  // Layer 0 the mountain, layer 1 the two backdrops; others nothing.
  void DrawBackground(int layer);
  // The menu skier model; none when its file does not load.
  void LoadMenuSkier();
  // The layout table from the archives; a file that is absent or refused
  // leaves it zeroed (a refused one with a message).
  void ReadLayout(const char* name);
  // The layout table into the user's data folder.
  void WriteLayout(const char* name);

  // ---- screens and transitions
  // Makes `screen` (registry index 0..93; fatal outside) the target of a
  // transition. Without keepBars the fade-out starts here and the bars
  // slide out; with it the next Paint starts the fade-out.
  void GotoScreen(int screen, bool keepBars, bool playSound);
  // One tick of the transition: fade-out, the swap past 450 ms (old screen
  // left before the new one is entered), fade-in.
  void UpdateTransition(int ms);
  void BeginFadeOut();
  // A colour scaled by the transition: 1 - t/450, cubed unless linear; the
  // alpha alone or all four channels.
  uint32_t FadeColor(uint32_t colour, bool linear, bool allChannels) const;
  // All four channels scaled linearly, in integers.
  uint32_t FadeColorLinear(uint32_t colour) const;
  bool Fading() const { return fadingOut || fadingIn; }
  MenuScreen* Screen(int index) const { return screens[index]; }

  // ---- the application's side of leaving and entering the menu
  // The first paint after a race was requested: the bars slide out and the
  // fade-out runs without a swap.
  void StartLeaving();
  // After Enter on the return from a race: the screen the race start
  // chose becomes current and the fade-in starts.
  void ReturnToTarget();

  // ---- driver tables (menu_drivers.cpp)
  void ReadComputerDrivers();
  void ReadStandardDrivers();
  // The driver of an id (never null); an id that names no driver gives the
  // fallback record, named "Standardfahrer".
  DriverRecord* FindDriver(int id);
  // Whether a record is the fallback FindDriver gives for an unknown id.
  bool IsFallback(const DriverRecord* driver) const { return driver == &fallback_; }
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
  void DrawConditionsPanel(const Panel92& panel);
  // The menu skier in a driver's equipment, posed by its idle animation
  // (skier_preview.cpp): nothing without a driver, the model or a device.
  // `kind` 7 shows the downhill equipment, any other the slalom's.
  void DrawSkierPreview(const DriverRecord* driver, const SkierPlacement& place = {}, int kind = 0);

  // ---- driver cards (driver_cards.cpp); names given override the record's
  // The player card: the skier preview, names, flag, stars, the ranking
  // line (place 1 or more in the group 0 to 2; place 0: none), the athlete
  // stats as bars and the talents.
  void DrawPlayerCard(const DriverRecord& driver, const char16_t* firstName = nullptr,
                      const char16_t* lastName = nullptr, int place = 0, int group = -1);
  // The opponent card: the framed name, shortened to the initial and the
  // last name when too wide, and the stars.
  void DrawOpponentCard(const DriverRecord& driver, const char16_t* firstName = nullptr,
                        const char16_t* lastName = nullptr);

  // ---- shared helpers (menu_helpers.cpp)
  // The mix's rating for its weather, 0 to 1.
  float RateWaxForWeather(const WaxMix& mix) const;
  // The level that points reach in the level table; 0 with no table.
  int GetLevel(int value) const;
  // Whether the incident (an index of the table; none outside it) can
  // happen to the current profile now; with `apply` it is booked.
  bool TryCareerIncident(int index, bool apply);
  // The award display (award_display.cpp) of a podium place 0-2, or a
  // title, of a series, its special ranking or the overall ranking: with
  // `labels` the league, series and kind, then its model from the award
  // bank, moved by the offsets (metres, x right, y up) and scaled.
  void DrawPlaceAward(int league, bool special, int place, bool overall, int series, float dy, float dx, float scale,
                      bool labels);
  void DrawTitleAward(int league, bool overall, bool special, int series, float x, float y, float scale, bool labels);
  // The built-in athlete's profile (career_hub_screens.cpp): whether it
  // exists as the current profile, and it found or made (null when twelve
  // profiles leave no room).
  bool HasBuiltinProfile() const;
  DriverProfile* GetBuiltinProfile();
  // Before every race start, after RaceSetup::Init: the options' detail
  // words, their volumes and the race key set into the race setup.
  void CopyOptionsToRace();
  // The single-race drivers as the first starters of the race, each with a
  // new form value, and behind them the group's computer drivers (ids
  // group * 100 + 100 + place); every starter is entered into the race's
  // series.
  void StartCupDrivers(int group);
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
  // The control under a paged table of 48 places: buttons one page back
  // and on, the page kept within 0 to 3, and "page of pages".
  void DrawPageControl(int& page);

  GameData data;
  RaceSetup race;
  MenuKeys keys;
  TripleFlag triple;
  int32_t language = -1;  // 0 German, 1 English; -1 none chosen

  uint8_t noLayoutRead = 1;
  uint8_t layoutEditorOn = 0;  // nothing turns the layout editor on
  uint8_t textDebug = 0;       // every text printed as W's
  uint8_t paintEnabled = 0;
  uint8_t ready = 0;  // between the end of Enter and Exit
  uint8_t raceAborted = 0;  // the race was left by its pause box
  uint8_t raceQuit = 0;     // ... and the player chose to quit
  // A career race was started and its results are booked when the menu
  // comes back; it ended without results (left by the pause box).
  uint8_t careerResultsPending = 0;
  uint8_t raceWithoutResults = 0;
  float raceBestTime = 0;   // the course's best time of the last race, ms

  MenuGui* gui = nullptr;
  ScreenLayout* layout = nullptr;  // between Enter and Exit
  sAlpineMountain* mountain = nullptr;
  // The wide drifting band (ticked) and the full-screen sky.
  ScrollingBackdrop* backdrops[2] = {};
  MenuScreen* screens[kScreenCount] = {};

  // The transition (registry indices; times in ms).
  int previousScreen = 0;
  int currentScreen = 0;
  int targetScreen = 0;
  uint8_t leaving = 0;  // the menu itself is left: no swap
  uint8_t fadingOut = 0;
  uint8_t fadingIn = 0;
  uint8_t barsInPending = 0;
  int transitionMs = 0;  // 0..450
  int transitionTotalMs = 0;

  uint32_t frameTime = 0;  // the platform time of the last paint
  int phase16 = 0;         // the sixteenth of the current second
  uint32_t lastKey = 0;    // the last key press, for one paint
  uint8_t quitKeyPressed = 0;
  uint8_t holdActive = 0;
  int holdMs = 0;
  int effectsVolume = 0;  // hundredths of a decibel, for the GUI's samples
  int musicVolume = 0;    // 0..0xffff

  // The skier preview's ease after it restarts.
  float previewOffset[2] = {};
  float previewEase = 0;
  float previewScale = 1.0f;
  int previewMs = 0;

  // The single-race drivers (the application's cup drivers), their count
  // (-1: none added yet) and the word beside it.
  DriverRecord cupDrivers[kCupDrivers];
  int cupDriverCount = 0;
  int cupDriverSpare = 0;
  // The series of a single race or quick start (count -1: none prepared).
  EventSeries singleSeries;
  // The single race's opponent group (0 to 2) and its route: 1 through
  // the race list, 0 through the cup summary.
  int singleRaceType = 0;
  uint8_t singleRaceRoute = 0;

  sViewport view;          // the menu's render view
  sViewport backdropView;  // the view of the menu's 3D background
  sSimpleObject* menuSkier = nullptr;
  AwardModels awards;
  int awardMs = 0;  // the award display time: the place award's turn-in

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

private:
  void TickPreviewEase(int ms);
  void CreateBackgrounds();
  void SwapToTarget();
  void StartBarsFadeOut();

  DriverProfile fallback_;
};

extern Menu* sMenu;
