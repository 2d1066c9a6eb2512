/*
 * Ties each menu screen's class to its two numbers and builds the whole set at startup of the
 * menu's screens. The numbers differ: index is the slot in the caller's array, layoutId is the id
 * the screen object carries and the order in which it is made. CreateScreens walks the layout ids
 * upward, looks each one up with ScreenRowOfLayout, calls the row's make function and files the
 * result under index. Since the ids come from a running counter, the table and the order of
 * construction must agree, and a mismatch is fatal.
 */
#include "main/menu/screen_registry.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/career_event_screens.hpp"
#include "main/menu/screens/career_hub_screens.hpp"
#include "main/menu/screens/main_menu_screen.hpp"
#include "main/menu/screens/network_screens.hpp"
#include "main/menu/screens/options_screens.hpp"
#include "main/menu/screens/preparation_screens.hpp"
#include "main/menu/screens/profile_screens.hpp"
#include "main/menu/screens/quick_start_screen.hpp"
#include "main/menu/screens/shop_screens.hpp"
#include "main/menu/screens/single_race_screens.hpp"
#include "main/menu/screens/standings_screens.hpp"
#include "main/menu/screens/statistics_screens.hpp"
#include "main/menu/screens/training_screens.hpp"

namespace {
// Gives every screen class a plain function of one common type, so that the table can hold its
// address next to the numbers. T has to convert to MenuScreen and be constructible without
// arguments; a null result is passed on for the caller to handle.
template <class T>
MenuScreen* Make()
{
  return sNEW(T);
}
}  // namespace

// Rows stand in index order, 0 to 93, while their layout ids are a permutation of the same range:
// the panels at the end hold ids 0 to 7, and the main menu in row 0 holds id 8. Neighbours can be
// swapped as well, such as rows 4 and 5 with ids 64 and 63. Both columns must stay free of
// duplicates. A repeated index would write one slot twice and leave another unset; a repeated
// layout id hides its second row from the lookup. One class may fill several rows, as StatePanel
// does with ids 3 to 5.
const ScreenRow kScreenRows[kScreenCount] = {
    {0, 8, "MainMenuScreen", 120, &Make<MainMenuScreen>},
    {1, 60, "TrainingScreen", 121, &Make<TrainingScreen>},
    {2, 61, "TrainingTrackScreen", 162, &Make<TrainingTrackScreen>},
    {3, 62, "TrainingSkierScreen", 163, &Make<TrainingSkierScreen>},
    {4, 64, "TrainingWeatherScreen", -1, &Make<TrainingWeatherScreen>},
    {5, 63, "TrainingWaxScreen", 164, &Make<TrainingWaxScreen>},
    {6, 65, "TrainingPage6Screen", 166, &Make<TrainingPage6Screen>},
    {7, 66, "TrainingTalentsScreen", 167, &Make<TrainingTalentsScreen>},
    {8, 67, "TrainingEquipmentScreen", 168, &Make<TrainingEquipmentScreen>},
    {9, 9, "RaceModeScreen", 122, &Make<RaceModeScreen>},
    {10, 10, "DriverEditScreen", -1, &Make<DriverEditScreen>},
    {11, 12, "RaceDriverListScreen", 132, &Make<RaceDriverListScreen>},
    {12, 11, "RaceTrackScreen", -1, &Make<RaceTrackScreen>},
    {13, 13, "RaceResultScreen", -1, &Make<RaceResultScreen>},
    {14, 14, "QuickStartScreen", 122, &Make<QuickStartScreen>},
    {15, 15, "SingleRaceScreen", 131, &Make<SingleRaceScreen>},
    {16, 16, "RaceTypeScreen", 132, &Make<RaceTypeScreen>},
    {17, 17, "RaceDriverSelectScreen", 132, &Make<RaceDriverSelectScreen>},
    {18, 18, "RaceSummaryScreen", 133, &Make<RaceSummaryScreen>},
    {19, 19, "CareerStartScreen", -1, &Make<CareerStartScreen>},
    {20, 20, "CareerEventsScreen", -1, &Make<CareerEventsScreen>},
    {21, 21, "CareerTalentScreen", -1, &Make<CareerTalentScreen>},
    {22, 22, "CareerSeasonEndScreen", -1, &Make<CareerSeasonEndScreen>},
    {23, 23, "CareerMenuScreen", 124, &Make<CareerMenuScreen>},
    {24, 24, "CareerLeagueScreen", 136, &Make<CareerLeagueScreen>},
    {25, 25, "CareerCreateScreen", 124, &Make<CareerCreateScreen>},
    {26, 26, "CareerHubScreen", 124, &Make<CareerHubScreen>},
    {27, 27, "CareerCalendarScreen", 137, &Make<CareerCalendarScreen>},
    {28, 28, "CareerEventInfoScreen", 137, &Make<CareerEventInfoScreen>},
    {29, 29, "CareerWorkoutScreen", 138, &Make<CareerWorkoutScreen>},
    {30, 30, "CareerPage30Screen", 139, &Make<CareerPage30Screen>},
    {31, 31, "CareerShopScreen", 140, &Make<CareerShopScreen>},
    {32, 32, "CareerSkiServiceScreen", 141, &Make<CareerSkiServiceScreen>},
    {33, 33, "CareerPage33Screen", 142, &Make<CareerPage33Screen>},
    {34, 34, "ShopHubScreen", 143, &Make<ShopHubScreen>},
    {35, 35, "ShopSuitsScreen", 146, &Make<ShopSuitsScreen>},
    {36, 36, "ShopDownhillSkisScreen", 144, &Make<ShopDownhillSkisScreen>},
    {37, 37, "ShopSlalomSkisScreen", 145, &Make<ShopSlalomSkisScreen>},
    {38, 38, "ShopBindingsScreen", 147, &Make<ShopBindingsScreen>},
    {39, 39, "ShopBindingPlatesScreen", 148, &Make<ShopBindingPlatesScreen>},
    {40, 40, "ShopHelmetsScreen", 150, &Make<ShopHelmetsScreen>},
    {41, 41, "ShopGogglesScreen", 151, &Make<ShopGogglesScreen>},
    {42, 42, "ShopGlovesScreen", 152, &Make<ShopGlovesScreen>},
    {43, 43, "ShopBootsScreen", 153, &Make<ShopBootsScreen>},
    {44, 44, "ShopPolesScreen", 149, &Make<ShopPolesScreen>},
    {45, 45, "CareerPage45Screen", 154, &Make<CareerPage45Screen>},
    {46, 46, "StandingsHubScreen", 155, &Make<StandingsHubScreen>},
    {47, 47, "StandingsOverallScreen", 155, &Make<StandingsOverallScreen>},
    {48, 48, "StandingsDHScreen", 155, &Make<StandingsDHScreen>},
    {49, 49, "StandingsSGScreen", 155, &Make<StandingsSGScreen>},
    {50, 50, "StandingsRSScreen", 155, &Make<StandingsRSScreen>},
    {51, 51, "StandingsSLScreen", 155, &Make<StandingsSLScreen>},
    {52, 52, "StandingsAllScreen", 155, &Make<StandingsAllScreen>},
    {53, 53, "Standings2DHScreen", 155, &Make<Standings2DHScreen>},
    {54, 54, "Standings2SGScreen", 155, &Make<Standings2SGScreen>},
    {55, 55, "Standings2RSScreen", 155, &Make<Standings2RSScreen>},
    {56, 56, "Standings2SLScreen", 155, &Make<Standings2SLScreen>},
    {57, 57, "Standings2AllScreen", 155, &Make<Standings2AllScreen>},
    {58, 58, "CareerPage58Screen", 156, &Make<CareerPage58Screen>},
    {59, 59, "CareerStatisticsScreen", 126, &Make<CareerStatisticsScreen>},
    {60, 68, "ProfilesScreen", 125, &Make<ProfilesScreen>},
    {61, 69, "ProfilePage61Screen", 157, &Make<ProfilePage61Screen>},
    {62, 70, "ProfileCreateScreen", 158, &Make<ProfileCreateScreen>},
    {63, 71, "ProfileEditScreen", 159, &Make<ProfileEditScreen>},
    {64, 72, "ProfilePage64Screen", 160, &Make<ProfilePage64Screen>},
    {65, 73, "ProfilePage65Screen", -1, &Make<ProfilePage65Screen>},
    {66, 74, "ProfilePage66Screen", -1, &Make<ProfilePage66Screen>},
    {67, 75, "ProfileSelectScreen", 161, &Make<ProfileSelectScreen>},
    {68, 76, "StatisticsScreen", 126, &Make<StatisticsScreen>},
    {69, 77, "RecordsScreen", 127, &Make<RecordsScreen>},
    {70, 78, "RecordsTable1Screen", 169, &Make<RecordsTable1Screen>},
    {71, 79, "RecordsTable2Screen", 170, &Make<RecordsTable2Screen>},
    {72, 80, "OptionsScreen", 128, &Make<OptionsScreen>},
    {73, 81, "GraphicsOptionsScreen", 171, &Make<GraphicsOptionsScreen>},
    {74, 82, "SoundOptionsScreen", 172, &Make<SoundOptionsScreen>},
    {75, 83, "GameOptionsScreen", 173, &Make<GameOptionsScreen>},
    {76, 84, "ControllerOptionsScreen", 175, &Make<ControllerOptionsScreen>},
    {77, 85, "CreditsScreen", 176, &Make<CreditsScreen>},
    {78, 86, "NetworkScreen", 129, &Make<NetworkScreen>},
    {79, 87, "NetworkSetupScreen", -1, &Make<NetworkSetupScreen>},
    {80, 88, "NetworkPage80Screen", 180, &Make<NetworkPage80Screen>},
    {81, 89, "NetworkConnectScreen", 183, &Make<NetworkConnectScreen>},
    {82, 90, "ServerSearchScreen", 182, &Make<ServerSearchScreen>},
    {83, 91, "NetworkPlayerScreen", 185, &Make<NetworkPlayerScreen>},
    {84, 92, "LobbyScreen", -1, &Make<LobbyScreen>},
    {85, 93, "NetworkPage85Screen", 186, &Make<NetworkPage85Screen>},
    {86, 0, "ValuesPanel", -1, &Make<ValuesPanel>},
    {87, 1, "TitledPanel", 178, &Make<TitledPanel>},
    {88, 2, "EmptyPanel", -1, &Make<EmptyPanel>},
    {89, 3, "StatePanel", -1, &Make<StatePanel>},
    {90, 4, "StatePanel", -1, &Make<StatePanel>},
    {91, 5, "StatePanel", -1, &Make<StatePanel>},
    {92, 6, "Panel92", -1, &Make<Panel92>},
    {93, 7, "DriverStatsPanel", -1, &Make<DriverStatsPanel>},
};

const ScreenRow& ScreenRowOfLayout(int layoutId)
{
  // A linear search in which the first match wins. Creating all the screens finds each row once,
  // which comes to 1 + 2 + ... + 94 = 4465 comparisons, so no index by layout id is kept.
  for (const ScreenRow& row : kScreenRows)
    if (row.layoutId == layoutId)
      return row;
  // No return follows, so this path relies on sFatal not coming back.
  sFatal("no screen of layout id %d", layoutId);
}

// Fills every slot of the caller's array with a newly allocated screen, overwriting what was there
// without deleting it. The objects are not kept here, so from then on the array is what holds
// them.
void CreateScreens(MenuScreen* screens[kScreenCount])
{
  // Has to come before the first screen is made: without it a second call would go on counting
  // from the first one's ids and fail the check below.
  MenuScreen::ResetIdCounter();
  // Counts layout ids and not table rows, because the n-th screen made has to carry id n. Going
  // through the table from the top would make MainMenuScreen first, with id 0 where its row says
  // 8.
  for (int layoutId = 0; layoutId < kScreenCount; layoutId++) {
    const ScreenRow& row = ScreenRowOfLayout(layoutId);
    MenuScreen* screen = row.make();
    if (!screen)
      sFatal("out of memory for screen %s", row.className);
    // Catches a constructor that takes no id or more than one, which would shift the ids of the
    // screens after it. The id also picks the screen's rectangles in the layout table, so a
    // shifted one would draw with another screen's layout.
    if (screen->id != row.layoutId)
      sFatal("screen %s got layout id %d, not %d", row.className, screen->id, row.layoutId);
    // Stored by index, not by the loop's counter: layout id 0, the ValuesPanel made first, lands
    // in slot 86, and id 8, the ninth made, in slot 0.
    screens[row.index] = screen;
  }
}
