#include "main/menu/screens/single_race_screens.hpp"

#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>

namespace {

constexpr int kLeaveKind = 8, kLeaveText = 3, kPageSelector = 1;
constexpr PanelRect kStandingsPanel = {330, 103, 752, 557};
constexpr float kRowHeight = 35.3f, kFirstRow = 140;

}  // namespace

RaceModeScreen::RaceModeScreen() = default;
DriverEditScreen::DriverEditScreen() = default;
RaceDriverListScreen::RaceDriverListScreen() = default;
RaceTrackScreen::RaceTrackScreen() = default;
RaceResultScreen::RaceResultScreen() = default;

void RaceResultScreen::OnEnter()
{
  MenuScreen::OnEnter();
  Menu& menu = *sMenu;
  menu.singleSeries.ComputeStandings(0);
  // The lowest page that holds one of the players; the first without any.
  int lowest = kPages;
  for (int slot = 0; slot < std::min(menu.cupDriverCount, int(Menu::kCupDrivers)); slot++) {
    const DriverRecord& driver = menu.cupDrivers[slot];
    int found = 0;
    if (driver.human && Menu::FindSeriesStandingsPage(&menu.singleSeries, found, false, driver.id))
      lowest = std::min(lowest, found);
  }
  page = lowest < kPages ? lowest : 0;
}

void RaceResultScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  const char16_t* name = sMenu->singleSeries.Name(0);
  gui->Title(name ? name : u"");
  gui->PlayerHeader();
  sMenu->singleSeries.ComputeStandings(0);
  DrawStandings();
  gui->Selector(kPageSelector, page, kPages, 601, 565, 0);
  if (gui->FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(0, false, true);
}

// Place, name and points of the page's twelve places; empty places are
// passed over.
void RaceResultScreen::DrawStandings() const
{
  MenuGui& gui = *sMenu->gui;
  const EventSeries& series = sMenu->singleSeries;
  PanelItems items;
  AddFrame(items, kStandingsPanel);
  const float left = kStandingsPanel.x0 + 12, right = kStandingsPanel.x1 - 12;
  for (int row = 0; row < kPageRows; row++) {
    int place = page * kPageRows + row;
    int driverId = series.regularIds[place];
    if (driverId < 0)
      continue;
    const DriverRecord* driver = sMenu->FindDriver(driverId);
    float y = kFirstRow + kRowHeight * float(row);
    AddText(items, left, y, Format(u"%d.", place + 1), left + 36);
    AddText(items, left + 40, y, Format(u"%s %s", driver->firstName, driver->lastName), right - 70);
    AddText(items, right - 60, y, Format(u"%d", series.regularPoints[place]), right);
  }
  DrawPanelItems(gui, items, kScreenTextStyle);
}
SingleRaceScreen::SingleRaceScreen() = default;
RaceTypeScreen::RaceTypeScreen() = default;
RaceDriverSelectScreen::RaceDriverSelectScreen() = default;
RaceSummaryScreen::RaceSummaryScreen() = default;
