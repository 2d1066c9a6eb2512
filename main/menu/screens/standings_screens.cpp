/*
 * Draws the standings menu of a career: a hub whose buttons lead to the overall table, the regular
 * tables and the special-event tables, and table pages that lead back to the hub. The table pages
 * share one enter and one frame method and differ just in the StandingsTable value their
 * constructors pass. Entering a page computes the standings and then looks up the current player's
 * page; the frames after that draw the league's table at the page number kept in the screen
 * object. Screen ids are formed as a first id plus the series index, so series order and screen
 * order must agree.
 */
#include "main/menu/screens/standings_screens.hpp"

#include "base/core/debug.hpp"
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <string>

namespace {

constexpr int kTitleText = 155, kHelpText = 16;
constexpr int kOverallText = 522, kDisciplineTexts = 525, kRegularText = 531, kSpecialText = 530;
constexpr int kCareerHub = 26, kStandingsHub = 46, kOverallPage = 47, kFirstRegularPage = 48,
              kFirstSpecialPage = 53;
constexpr int kLeaveKind = 8, kLeaveText = 3;

// The name of a table: "overall", or a discipline with its ranking.
std::u16string TableName(int series, bool special)
{
  // kOverall is -1 and has to be handled before the sum below, which would give text 524. A
  // special table of series 2 joins texts 527 and 530.
  if (series == StandingsTable::kOverall)
    return GetText(kOverallText);
  return Format(u"%s/%s", GetText(kDisciplineTexts + series), GetText(special ? kSpecialText : kRegularText));
}

bool LeaveClicked(float y)
{
  return sMenu->gui->FixedButton(kLeaveKind, GetText(kLeaveText), 40, y, 32, 32, false) & MenuGui::kClicked;
}

}  // namespace

StandingsHubScreen::StandingsHubScreen() = default;

void StandingsHubScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.PlayerHeader();
  gui.SetScreen(id);
  gui.Title(GetText(kTitleText));
  gui.Panel(1, 0, 0, 422, 454);
  const std::vector<InfoText>& help = menu.infoTexts.Current();
  // A help list too short for this index leaves the panel without text; the buttons still work.
  if (kHelpText < int(help.size())) {
    gui.InsetText(help[kHelpText].title, 330, 108, 422, -1, kPanelTextStyle);
    gui.InsetWrappedText(2, help[kHelpText].body, 330, 138, 422, 424, kPanelTextStyle);
  }
  if (gui.MainButton(TableName(StandingsTable::kOverall, false).c_str(), 0, false) & MenuGui::kClicked)
    menu.GotoScreen(kOverallPage, false, true);
  // The regular tables come first, then the special ones: series 2 leads to screen 48 + 2 = 50 in
  // the first pass and to 53 + 2 = 55 in the second.
  for (int special = 0; special < 2; special++)
    for (int series = 0; series < kLeagueSeries; series++)
      if (gui.MainButton(TableName(series, special).c_str(), 0, false) & MenuGui::kClicked)
        menu.GotoScreen((special ? kFirstSpecialPage : kFirstRegularPage) + series, false, true);
  if (LeaveClicked(545 - float(gui.ReservedButton())))
    menu.GotoScreen(kCareerHub, false, true);
}

void StandingsTableScreen::OnEnter()
{
  MenuScreen::OnEnter();
  League* league = sLeagues.Current();
  // Without a league, a profile or a table there is no page to look up. The return also keeps
  // kNone, -2, from reaching the series index below.
  const DriverProfile* profile = sMenu->data.GetCurrentProfile();
  if (!league || !profile || table.series == StandingsTable::kNone)
    return;
  bool found;
  if (table.series == StandingsTable::kOverall) {
    league->ComputeOverallStandings();
    found = Menu::FindOverallStandingsPage(league, page, profile->id);
  } else {
    EventSeries& series = league->series[table.series];
    // Computed before the search, which looks for the player in the order this leaves; both calls
    // get the same special choice.
    series.ComputeStandings(table.special ? 1 : 0);
    found = Menu::FindSeriesStandingsPage(&series, page, table.special, profile->id);
  }
  // foundLine is itself the format string, so a line that is not null must hold exactly one %d for
  // the page.
  if (found && table.foundLine)
    sDPrintF(table.foundLine, page);
}

void StandingsTableScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.SetScreen(id);
  gui.Title(GetText(kTitleText));
  gui.PlayerHeader();
  const League* league = sLeagues.Current();
  TableWidget* widget = sGameApp->Table();
  // Tested again because OnEnter returns early without a league and still lets the frames run. A
  // kNone screen shows just the title, header, page control and leave button.
  if (league && widget && table.series != StandingsTable::kNone) {
    std::u16string name = TableName(table.series, table.special);
    if (table.series == StandingsTable::kOverall)
      league->DrawOverallStandings(*widget, page, name.c_str(), false);
    else
      league->series[table.series].DrawStandings(*widget, page, name.c_str(), table.special, false);
  }
  // The table is already drawn here, so a page turned by the control shows from the next frame.
  menu.DrawPageControl(page);
  if (LeaveClicked(544))
    menu.GotoScreen(kStandingsHub, false, true);
}

// The temporary in the braces is copied into the const member table, so the reference parameter of
// the base may end with the call.
StandingsOverallScreen::StandingsOverallScreen()
    : StandingsTableScreen({StandingsTable::kOverall, false, "page found :: %d\n"})
{
}
StandingsDHScreen::StandingsDHScreen() : StandingsTableScreen({0, false, "DH >> page found :: %d\n"}) {}
StandingsSGScreen::StandingsSGScreen() : StandingsTableScreen({1, false, "SG >> page found :: %d\n"}) {}
StandingsRSScreen::StandingsRSScreen() : StandingsTableScreen({2, false, "RS >> page found :: %d\n"}) {}
StandingsSLScreen::StandingsSLScreen() : StandingsTableScreen({3, false, "SL >> page found :: %d\n"}) {}
StandingsAllScreen::StandingsAllScreen() : StandingsTableScreen({StandingsTable::kNone, false, nullptr}) {}
Standings2DHScreen::Standings2DHScreen() : StandingsTableScreen({0, true, nullptr}) {}
Standings2SGScreen::Standings2SGScreen() : StandingsTableScreen({1, true, nullptr}) {}
Standings2RSScreen::Standings2RSScreen() : StandingsTableScreen({2, true, nullptr}) {}
Standings2SLScreen::Standings2SLScreen() : StandingsTableScreen({3, true, nullptr}) {}
Standings2AllScreen::Standings2AllScreen() : StandingsTableScreen({StandingsTable::kNone, false, nullptr}) {}
