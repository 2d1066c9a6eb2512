/*
 * Runs career mode from league choice to season end. The choice fills career.league, the creation
 * screen builds the career from the chosen players as it is left, and the start screen simulates
 * the calendar positions a player sits out before it sets up his race. The notices screen then
 * books the results for the player slots and walks a chain of notices, with a detour to the talent
 * screen, until the hub takes over; without a next event the season end follows instead. The
 * screens share sMenu->data.career and the current league of sLeagues, and career.currentSlot
 * decides whose profile is worked on.
 */
#include "main/menu/screens/career_event_screens.hpp"

#include "base/core/debug.hpp"
#include "base/core/random.hpp"
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "main/app/time_table.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Registry indices, the numbers GotoScreen and Menu::Screen take.
constexpr int kMainMenu = 0, kEventsScreen = 20, kTalentScreen = 21, kSeasonEndScreen = 22;
constexpr int kCareerMenu = 23, kCreateScreen = 25, kHubScreen = 26;
constexpr int kOkKind = 6, kOkText = 0, kLeaveKind = 8, kLeaveText = 3;
// Button bits for the boxes: a call passes the buttons to offer and tests the answer against the
// same bits, so two can be combined, as in kYes | kNo.
constexpr uint32_t kOneButton = 0x1, kYes = 0x4, kNo = 0x8, kAccept = 0x400, kDecline = 0x800;
constexpr int kScreenSample = 6;
// First ids of consecutive runs: the league 0..2 is added to the names and sprites.
constexpr int kLeagueNames = 200, kLeagueSprites = 452, kStarSprite = 109, kBarSprite = 87;
// A stat 0..3 is added to the first. Hints count from 1 and take every second text, so hint 1
// reads text 625.
constexpr int kStatTexts = 92, kHintTexts = 623;
constexpr uint32_t kBarColour = 0xeef3833c;
// A disqualified run: no time, 99 missed gates.
constexpr int kDisqualifiedGates = 99;
// The awards of the notices stand below their boxes (metres below the
// middle of the screen).
constexpr float kNoticeAwardY = -1.1f;
// The talent bounds of the computer drivers' run times.
constexpr float kTalentLower = 0, kTalentUpper = 250;
// The input action of the confirm key.
constexpr int kConfirmAction = 1;

// Follows career.currentSlot, so code that changes the slot changes whose profile this returns. It
// can be null and callers test for that.
DriverProfile* CurrentProfile()
{
  return sMenu->data.GetCurrentProfile();
}

// The index of an id in the league's overall standings; -1 when absent.
int OverallIndex(const League& league, int id)
{
  auto found = std::find(std::begin(league.overallIds), std::end(league.overallIds), id);
  return found == std::end(league.overallIds) ? -1 : int(found - std::begin(league.overallIds));
}

// The place from 0 of an id in a cup's standings, or -1 when the driver is not in them.
int IndexIn(const int32_t (&ids)[kEventEntries], int id)
{
  auto found = std::find(std::begin(ids), std::end(ids), id);
  return found == std::end(ids) ? -1 : int(found - std::begin(ids));
}

// The overall standings brought up to date and the profile's rank in them.
void UpdateOverallRank(League& league, DriverProfile& profile)
{
  // The rank is read out of overallIds, so the standings have to be computed first. Ranks count
  // from 0, and a driver missing from the table gets -1.
  league.ComputeOverallStandings();
  profile.overallRank = OverallIndex(league, profile.id);
}

// Two runs of a driver for an event: a player's are disqualified (he sat
// the event out or the race ended without him), a computer driver's come
// from his talent and the time table.
void DriverRuns(const DriverRecord& driver, const RaceEvent& event, int series, int league, RunResult (&runs)[2])
{
  for (RunResult& run : runs) {
    if (driver.human)
      run.Set(0, kDisqualifiedGates);
    else
      run.Set(int32_t(driver.ComputeRunTimes(event.venue, series, league, kTalentLower, kTalentUpper).finish), 0);
    // A disqualified run is marked valid as well; what sets it apart is its time of 0 and its 99
    // gates.
    run.valid = 1;
  }
}

// The race runs of an event are runs 1 and 2 of its entries.
constexpr int kFirstRaceRun = 1;

// Preparation holds for one race only. The bet amount is left alone on purpose of the chain: the
// bet notice still reads it after this has run.
void ClearPreparation(DriverProfile& profile)
{
  profile.workoutDone = profile.skiServiceDone = profile.preparationActive = 0;
  profile.feePaid = profile.sponsorFeeSettled = profile.betPlaced = 0;
  profile.rating = 0;
}

std::u16string Joined(std::u16string first, const std::u16string& second)
{
  return first + second;
}

// A place notice (its format of the place from 1) and the prize it earned,
// or the line that it earned none.
std::u16string PrizeLine(int placeText, int place, bool prized, const CareerPrize& prize)
{
  // Places are kept from 0, so place 0 is shown as 1. The plain text is wrapped in a string to
  // give both arms of the choice the same type.
  return Joined(Format(GetText(placeText), place + 1),
                prized ? Format(GetText(307), prize.points, prize.money) : std::u16string(GetText(317)));
}

}  // namespace

// Four rows 27 apart, at y 225, 252, 279 and 306, with the stat's name, its old value and its new
// one side by side. It has to be called again in each frame the notice is up.
void DrawStatRows(MenuGui& gui, const AthleteStats& before, const AthleteStats& after)
{
  for (int k = 0; k < 4; k++) {
    float y = 225 + 27 * float(k);
    gui.Text(Format(u"%s:", GetText(kStatTexts + k)).c_str(), 92, y, 150, -1, 0x0f000004);
    gui.Text(Format(GetText(240), before.values[k]).c_str(), 242, y, 150, -1, 0x0f000004);
    gui.Text(Format(GetText(241), after.values[k]).c_str(), 392, y, 150, -1, 0x0f000004);
  }
}

// The text gets the amount without its sign; the signs stand in the brackets. A money change of
// -500 with +2 on the first stat puts 500 into the text and appends the stat's label with +2, a
// comma, and the money label with -500.
std::u16string IncidentLine(const CareerIncident& incident)
{
  std::u16string line = Format(incident.text, std::abs(incident.moneyChange));
  std::u16string changes;
  auto add = [&changes](const char16_t* label, int change) {
    // Unchanged values are left out, and if nothing changed the brackets are dropped too.
    if (change == 0)
      return;
    if (!changes.empty())
      changes += u", ";
    changes += Format(u"%s %c%d", label, change < 0 ? u'-' : u'+', std::abs(change));
  };
  for (int k = 0; k < 4; k++)
    add(GetText(kStatTexts + k), incident.statChanges[k]);
  add(GetText(70), incident.moneyChange);
  return changes.empty() ? line : line + u" (" + changes + u")";
}

// ---- the participant selection

void CareerPlayerSelection::Begin(DriverProfile* list, int listCount)
{
  // The list is borrowed, not copied, so the profiles must stay in place until TakeSelection lets
  // go of them. Unused slots hold -1.
  std::fill(std::begin(ids), std::end(ids), -1);
  count = 0;
  profiles = list;
  // Profiles beyond kSlots are not offered, since each table has only that many rows.
  profileCount = std::clamp(listCount, 0, kSlots);
  anyChosen = 0;
  message = 0;
}

// A full selection or an id already in it is ignored. Ids are packed from the front in the order
// of choosing, which is also the order in which CreateCareer adds the players.
void CareerPlayerSelection::Add(int id)
{
  if (count >= kSlots || Contains(id))
    return;
  ids[count++] = id;
  anyChosen = 1;
}

// Closes the gap so that the first `count` ids stay packed: removing 3 from 7, 3, 9 leaves 7, 9,
// -1 and a count of 2. An id that was not chosen changes nothing.
void CareerPlayerSelection::Remove(int id)
{
  auto end = std::begin(ids) + count;
  auto found = std::find(std::begin(ids), end, id);
  if (found == end)
    return;
  std::copy(found + 1, end, found);
  ids[--count] = -1;
  anyChosen = count > 0;
}

// Searches only the used part, so the -1 of an empty slot is never taken for a chosen id.
bool CareerPlayerSelection::Contains(int id) const
{
  return std::find(std::begin(ids), std::begin(ids) + count, id) != std::begin(ids) + count;
}

// Null when the id is not in the borrowed list, which after TakeSelection is the case for every
// id.
DriverProfile* CareerPlayerSelection::Profile(int id) const
{
  for (int i = 0; i < profileCount; i++)
    if (profiles[i].id == id)
      return &profiles[i];
  return nullptr;
}

// Keeps the rule that a selection which is not empty holds at least one player who has reached the
// league. For league 1 and players who reached 1, 0 and 0, the first cannot leave while the others
// stay; either of the others can, and the last one left always can.
bool CareerPlayerSelection::TryRemove(int id)
{
  const DriverProfile* leaving = Profile(id);
  int qualified = 0;
  for (int i = 0; i < count; i++)
    if (const DriverProfile* p = Profile(ids[i]); p && p->leagueReached >= league)
      qualified++;
  bool selfQualified = leaving && leaving->leagueReached >= league;
  if (!selfQualified || qualified > 1 || count == 1) {
    Remove(id);
    return true;
  }
  message = kLastQualifiedText;
  return false;
}

// The first player must have reached the league; after him anyone may join. TryRemove guards the
// same rule from the other side.
bool CareerPlayerSelection::MayAdd(const DriverProfile& profile) const
{
  return profile.leagueReached >= league || count > 0;
}

// The league reached picks one of three sprites, and difficulty 0..2 gives one to three stars.
// Both values are clamped so that no sprite outside these runs is drawn.
void CareerPlayerSelection::DrawRow(const DriverProfile& profile, float x, float y, bool dimmed) const
{
  MenuGui& gui = *sMenu->gui;
  uint32_t colour = gui.FadeColor(dimmed ? 0x88ffffff : 0xffffffff, false, true);
  gui.DrawSprite(kLeagueSprites + std::clamp(profile.leagueReached, 0, 2), x + 6, y, colour, 24, 24);
  for (int star = 0; star <= std::clamp(profile.difficulty, 0, 2); star++)
    gui.DrawSprite(kStarSprite, x + 36 + 20 * float(star), y - 2, colour, 28, 28);
  std::u16string name = Format(u"%s %s", profile.firstName, profile.lastName);
  gui.Text(name.c_str(), x + 100, y + 2, 210, -1, kScreenTextStyle | (dimmed ? 0x100 : 0));
}

// Draws both tables and handles their input in one pass, so the return value already counts this
// frame's picks. The league is stored first because MayAdd and TryRemove judge by it.
int CareerPlayerSelection::Draw(int shownLeague)
{
  MenuGui& gui = *sMenu->gui;
  league = shownLeague;
  if (message) {
    if (gui.MessageBox(GetText(message), kOneButton))
      message = 0;
  }
  // The two tables: (x, y, width, height) with a 40 high header and 12
  // rows below it.
  const PanelRect tables[2] = {{48, 108, 368, 480}, {432, 108, 752, 480}};
  const int headers[2] = {755, 756};
  PanelItems items;
  for (int t = 0; t < 2; t++) {
    AddFrame(items, tables[t]);
    AddText(items, tables[t].x0 + 10, tables[t].y0 + 10, GetText(headers[t]), tables[t].x1);
  }
  DrawPanelItems(gui, items, kScreenTextStyle);
  // The table is 372 high; less the 40 of the header that leaves 332 for kSlots rows, about 27.7
  // each with twelve.
  const float rowHeight = (tables[0].y1 - tables[0].y0 - 40) / float(kSlots);
  int leftRow = 0;
  for (int i = 0; i < profileCount; i++) {
    const DriverProfile& profile = profiles[i];
    // A chosen profile moves to the right table. leftRow counts only the rows drawn, so the left
    // one shows no gap.
    if (Contains(profile.id))
      continue;
    float y = tables[0].y0 + 40 + rowHeight * float(leftRow++);
    // Profiles below the league are dimmed only until somebody is chosen, the moment from which
    // MayAdd accepts them.
    DrawRow(profile, tables[0].x0, y + 3, profile.leagueReached < league && !anyChosen);
    // The row must be pushed right before the test below, as IsFocused refers to the item pushed
    // last.
    gui.PushFocusItem(y, rowHeight, false, false, tables[0].x0, false);
    bool picked = gui.HitTest(tables[0].x0, y, tables[0].x1 - tables[0].x0, rowHeight, false) & MenuGui::kClicked;
    if (picked || (gui.IsFocused() && sGameApp->input.actions[kConfirmAction].pressed)) {
      if (MayAdd(profile))
        Add(profile.id);
      else
        message = kNotQualifiedText;
    }
  }
  for (int row = 0; row < count; row++) {
    // The right table keeps the order of choosing. An id without a profile leaves its row empty,
    // because the height follows `row` and not a count of rows drawn.
    const DriverProfile* profile = Profile(ids[row]);
    if (!profile)
      continue;
    float y = tables[1].y0 + 40 + rowHeight * float(row);
    DrawRow(*profile, tables[1].x0, y + 3, false);
    gui.PushFocusItem(y, rowHeight, false, false, tables[1].x0, false);
    bool picked = gui.HitTest(tables[1].x0, y, tables[1].x1 - tables[1].x0, rowHeight, false) & MenuGui::kClicked;
    if (picked || (gui.IsFocused() && sGameApp->input.actions[kConfirmAction].pressed)) {
      // Removing shifts the ids and lowers the count this loop runs on, so it stops here; the
      // remaining rows are drawn again in the next frame.
      TryRemove(ids[row]);
      break;
    }
  }
  return count;
}

// Copies all the slots, the -1 of unused ones included, so the caller must go by the returned
// count.
int CareerPlayerSelection::TakeSelection(int (&out)[kSlots])
{
  std::copy(std::begin(ids), std::end(ids), out);
  profiles = nullptr;
  profileCount = 0;
  return count;
}

// Players enter the league before the computer drivers, who fill it up to kEventEntries. An id in
// `ids` without a profile still takes its place in career and league.
void CreateCareer(int league, const int* ids, int count)
{
  GameData& data = sMenu->data;
  CareerState& career = data.career;
  // Reset comes before the fields are filled. The league arrives by value, so it survives even
  // when the caller read it from this same career state.
  career.Reset();
  career.league = league;
  sLeagues.SelectLeague(league);
  League& current = *sLeagues.Current();
  // `extra` is the number of players: result booking, the passing on of plans and the season end
  // all count slots by it.
  career.extra = count;
  for (int i = 0; i < count; i++) {
    career.AddPlayer(ids[i]);
    current.AddDriver(ids[i]);
    for (int p = 0; p < data.profileCount; p++)
      if (data.profiles[p].id == ids[i])
        data.profiles[p].UnlockAll();
  }
  // Computer drivers have ids from 100 in league 0, 200 in league 1 and 300 in league 2. With two
  // players in league 1 the ids 200, 201 and so on fill the other places.
  for (int i = 0; i < kEventEntries - count; i++)
    current.AddDriver(100 + 100 * league + i);
  // A second pass over the players is needed, because ranks can be read only once the whole field
  // is in and the standings are computed.
  current.ComputeOverallStandings();
  for (int i = 0; i < count; i++)
    for (int p = 0; p < data.profileCount; p++) {
      DriverProfile& profile = data.profiles[p];
      if (profile.id != ids[i])
        continue;
      profile.overallRank = OverallIndex(current, profile.id);
      profile.declineDue = 0;
      // A new career starts with the player taking part in every event.
      std::fill(std::begin(profile.participation), std::end(profile.participation), 1);
    }
}

// ---- 24, the league choice

CareerLeagueScreen::CareerLeagueScreen() = default;

// Entering already switches the career off and goes back to league 0. The shown league of -1
// matches no real one, so the first frame loads the league and its event count.
void CareerLeagueScreen::OnEnter()
{
  MenuScreen::OnEnter();
  sMenu->data.career.active = 0;
  sMenu->data.career.league = 0;
  eventCount = 0;
  shownLeague = -1;
}

void CareerLeagueScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  CareerState& career = sMenu->data.career;
  gui.SetScreen(id);
  gui.Title(GetText(136));
  PanelItems items;
  AddFrame(items, {330, 100, 752, 460});
  AddFrame(items, {330, 476, 752, 560});
  DrawPanelItems(gui, items, kScreenTextStyle);
  const std::vector<InfoText>& help = sMenu->infoTexts.Current();
  // The help text is optional; with a shorter list the frame stays empty.
  if (help.size() > 15) {
    gui.Text(help[15].title, 340, 110, 402, -1, kScreenTextStyle | 2);
    gui.WrappedText(help[15].body, 340, 140, 402, 300, kScreenTextStyle);
  }
  // The league is added to text and sprite ids below, so it is forced into 0..2 first.
  career.league = std::clamp(career.league, 0, 2);
  gui.Selector(3, career.league, 3, 600, 530, 0);
  // Switching the league changes the current one for all of sLeagues, so it is done only when the
  // choice differs from the league shown or no count is there yet.
  if (career.league != shownLeague || eventCount == 0) {
    shownLeague = career.league;
    sLeagues.SelectLeague(career.league);
    eventCount = sLeagues.Current()->EventCount();
  }
  gui.Text(GetText(kLeagueNames + career.league), 334, 490, 220, -1, kScreenTextStyle);
  std::u16string events = Format(u"%s %d", GetText(203), eventCount);
  gui.Text(events.c_str(), 334, 538, 260, -1, kScreenTextStyle);
  gui.DrawSprite(kLeagueSprites + career.league, 515, 482, gui.FadeColor(0xffffffff, false, true), 64, 64);
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 505, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(kCareerMenu, false, true);
  else if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 544, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(kCreateScreen, false, true);
}

// ---- 25, the creation of a career

CareerCreateScreen::CareerCreateScreen() = default;

void CareerCreateScreen::OnEnter()
{
  MenuScreen::OnEnter();
  selection.Begin(sMenu->data.profiles, sMenu->data.profileCount);
  cancelled = 0;
}

// State 1 means that the message about an empty selection is up; answering it returns to state 0.
void CareerCreateScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(id);
  gui.Title(GetText(124));
  int chosen = selection.Draw(sMenu->data.career.league);
  if (state == 1 && gui.MessageBox(GetText(208), kOneButton))
    state = 0;
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    // Set before GotoScreen, so that OnLeave finds it however soon it runs.
    cancelled = 1;
    sMenu->GotoScreen(kCareerMenu, false, true);
  } else if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 544, 32, 32, false) & MenuGui::kClicked) {
    if (chosen > 0)
      sMenu->GotoScreen(kHubScreen, false, true);
    else
      state = 1;
  }
}

// The career is created here and not on the button, so each way out passes this point and
// `cancelled` tells them apart. The selection is taken in both cases, which also releases the
// borrowed profile list.
void CareerCreateScreen::OnLeave()
{
  int ids[CareerPlayerSelection::kSlots];
  int count = selection.TakeSelection(ids);
  if (!cancelled && count > 0)
    CreateCareer(sMenu->data.career.league, ids, count);
}

// ---- 19, the start of the next competition

CareerStartScreen::CareerStartScreen() = default;

// Plans the whole simulation ahead: which positions are skipped, the event and series of each, and
// how far each one moves the bar.
void CareerStartScreen::OnEnter()
{
  MenuScreen::OnEnter();
  sDPrintF("karriere_start init initializing\n");
  CareerState& career = sMenu->data.career;
  const DriverProfile* profile = CurrentProfile();
  start = career.calendarPosition;
  target = profile ? profile->NextUnlocked(start) : -1;
  // Every position before the target is simulated; a player who takes part
  // everywhere (target = start) or whose season is over (-1) skips none.
  skippedCount = std::clamp(target - start, 0, kSkipped);
  // With start 4 and target 7, three positions are skipped and each adds 33.3 percent. The test
  // avoids a division by zero when none is.
  step = skippedCount > 0 ? 100.0f / float(skippedCount) : 0;
  progress = 0;
  started = 0;
  drivers = 0;
  skippedIndex = 0;
  League* league = sLeagues.Current();
  for (int i = 0; i < skippedCount; i++) {
    bool special = false;
    skippedSeries[i] = 0;
    skipped[i] = league ? league->NthEventByDate(start + i, &skippedSeries[i], &special) : nullptr;
  }
  // Loads the first skipped event, so it must follow the filling of the list and the reset of
  // skippedIndex.
  NextSkipped();
  sDPrintF("karriere_start init done\n");
}

// The boxes of this screen offer no button and so cannot be answered; their flags are cleared by
// hand when the screen is left.
void CareerStartScreen::OnLeave()
{
  sMenu->gui->boxOpen = sMenu->gui->messageBoxOpen = 0;
}

// Past the last skipped position the event becomes null, on which SimulateDrivers books nothing.
void CareerStartScreen::NextSkipped()
{
  event = skippedIndex < skippedCount ? skipped[skippedIndex] : nullptr;
  eventSeries = skippedIndex < skippedCount ? skippedSeries[skippedIndex] : 0;
}

// Does one small step per frame so that the bar keeps moving: either a batch of drivers or, once
// the field is through, the move to the next position. With nothing to skip, or a target of -1,
// the first frame goes straight on to the start.
void CareerStartScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  CareerState& career = sMenu->data.career;
  gui.SetScreen(id);
  if (career.calendarPosition < target) {
    std::u16string line = Format(GetText(57), progress);
    gui.MessageBox(line.c_str(), 0);
    if (drivers < kEventEntries) {
      SimulateDrivers();
    } else {
      career.calendarPosition++;
      skippedIndex++;
      NextSkipped();
      progress += step;
      drivers = 0;
    }
  } else {
    gui.MessageBox(GetText(721), 0);
    // The waiting box may stay up for further frames, but the competition is started just once.
    if (!started) {
      if (League* league = sLeagues.Current())
        league->ComputeOverallStandings();
      StartNextCompetition();
    }
  }
  // The bar runs from x 50 to 750: 50 percent ends it at 400. The steps are added as floats and
  // may miss 100 slightly, hence the clamp.
  float right = 50 + 7 * std::clamp(progress, 0.0f, 100.0f);
  if (right > 50)
    gui.DrawSprite(kBarSprite, 50, 290, gui.FadeColor(kBarColour, false, true), right - 50, 30);
  sDPrintF("nth paint done of karriere_start menu %d -> %f\n", career.calendarPosition, progress);
}

void CareerStartScreen::SimulateDrivers()
{
  League* league = sLeagues.Current();
  int first = drivers;
  // Counted on before the test for an event, so that a position without one still finishes;
  // otherwise OnFrame would wait for its drivers forever.
  drivers = std::min(drivers + kDriversPerFrame, int(kEventEntries));
  if (!league || !event)
    return;
  for (int i = first; i < drivers; i++) {
    // The field is read from the overall standings over several frames. They are recomputed only
    // when the target is reached, so the order holds still and no driver is met twice or missed.
    int driverId = league->overallIds[i];
    if (driverId < 0)
      continue;
    RunResult runs[2];
    // Players sit in this field too, and DriverRuns gives them disqualified runs, which is how a
    // skipped event counts for them.
    DriverRuns(*sMenu->FindDriver(driverId), *event, eventSeries, sLeagues.CurrentLeague(), runs);
    for (int run = 0; run < 2; run++)
      league->SetRunResult(*event, eventSeries, driverId, kFirstRaceRun + run, runs[run]);
  }
}

void CareerStartScreen::StartNextCompetition()
{
  Menu& menu = *sMenu;
  CareerState& career = menu.data.career;
  League* league = sLeagues.Current();
  DriverProfile* profile = CurrentProfile();
  // Set before the early returns, so that a season without a further event does not ask for its
  // end screen again in each frame.
  started = 1;
  if (!league || !profile) {
    menu.GotoScreen(kSeasonEndScreen, false, true);
    return;
  }
  UpdateOverallRank(*league, *profile);
  // Asked again from the current position; -1 or a position without an event ends the season.
  int position = profile->NextUnlocked(career.calendarPosition);
  int series = 0;
  bool special = false;
  RaceEvent* next = position >= 0 ? league->NthEventByDate(position, &series, &special) : nullptr;
  if (!next) {
    menu.GotoScreen(kSeasonEndScreen, false, true);
    return;
  }
  sVERIFY(next->venue >= 0);
  sVERIFY(series >= 0 && series < 4);
  career.calendarPosition = position;
  RaceSetup& race = menu.race;
  race.Init(RM_CAREER);
  race.discipline = series;
  race.venue = next->venue;
  race.eventIndex = position;
  race.starters = kStarters;
  menu.CopyOptionsToRace();
  // The race takes the conditions drawn earlier; the new draw is kept in the career for the race
  // after it.
  race.conditions = career.conditions;
  career.conditions.Randomize();
  // Counts only events of the same series: with some at positions 2, 5 and 9, a race at 5 is
  // number 2 of 3. The numbers go to the debug output alone.
  int number = 0, total = 0;
  for (int p = 0; p < kCalendarPositions; p++) {
    int pSeries = 0;
    bool pSpecial = false;
    if (league->NthEventByDate(p, &pSeries, &pSpecial) && pSeries == series) {
      total++;
      number += p <= position;
    }
  }
  sDPrintF("Wettkampf %d von %d...\n", number, total);
  // The start order is the top of the overall standings, which UpdateOverallRank has just
  // refreshed.
  for (int i = 0; i < kStarters; i++)
    race.startOrder[i] = menu.FindDriver(league->overallIds[i]);
  // Tells CareerEventsScreen::OnEnter to book the results when the race hands back to the menu.
  menu.careerResultsPending = 1;
  state = 0;
  menu.gui->PlaySample(kScreenSample);
  menu.targetScreen = kEventsScreen;
  sGameApp->RequestFlowState(FS_RACE);
}

// ---- 20, the notices after a race

CareerEventsScreen::CareerEventsScreen() = default;

// Results are booked only while the flag is set, and it is cleared at once, because this screen is
// also entered from the talent screen and the season end, where nothing may be booked again.
void CareerEventsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  Menu& menu = *sMenu;
  if (menu.careerResultsPending)
    ProcessRaceResults();
  menu.careerResultsPending = 0;
  menu.raceWithoutResults = 0;
  menu.awardMs = 0;
  if (DriverProfile* profile = CurrentProfile())
    before = profile->athlete;
  after = {};
  MovePlan();
  // The chain restarts from the top on each entry. Answered notices on the bet, race place,
  // incident, offer and level have cleared their triggers and are passed over.
  state = 1;
}

// In a career of several players the participation plan a player changed
// passes on to the next one.
void CareerEventsScreen::MovePlan()
{
  CareerState& career = sMenu->data.career;
  if (career.extra < 2)
    return;
  DriverProfile* current = CurrentProfile();
  int slot = career.currentSlot;
  // The slot before the first is the last one: with three players slot 0 takes over from slot 2.
  // currentSlot is changed only for the lookup and put back right after it.
  career.currentSlot = slot == 0 ? std::min(career.extra, 12) - 1 : slot - 1;
  DriverProfile* previous = CurrentProfile();
  career.currentSlot = slot;
  sDPrintF("karriere init [");
  if (current && previous && previous != current && previous->participationChanged) {
    sDPrintF("(i:%d, j:%d)", previous->id, current->id);
    std::copy(std::begin(previous->participation), std::end(previous->participation), current->participation);
    // The mark moves along with the plan, so the next player inherits it in turn and the previous
    // one does not hand it on twice.
    previous->participationChanged = 0;
    current->participationChanged = 1;
  }
  sDPrintF("] successful!\n");
}

// Books one race for the whole field and then for each player. Without an event at the calendar
// position nothing is booked and the position stays.
void CareerEventsScreen::ProcessRaceResults()
{
  Menu& menu = *sMenu;
  CareerState& career = menu.data.career;
  League* league = sLeagues.Current();
  int series = 0;
  bool special = false;
  RaceEvent* event = league ? league->NthEventByDate(career.calendarPosition, &series, &special) : nullptr;
  if (!event)
    return;
  // The race ended without results, so the starters' runs are made up: computer drivers get
  // computed times and players are disqualified.
  if (menu.raceWithoutResults) {
    for (DriverRecord* driver : menu.race.startOrder) {
      if (!driver)
        continue;
      RunResult runs[2];
      DriverRuns(*driver, *event, series, sLeagues.CurrentLeague(), runs);
      for (int run = 0; run < 2; run++)
        league->EnterResult(career.calendarPosition, driver->id, kFirstRaceRun + run, runs[run]);
    }
  }
  // Sorted before the players are booked, as their places are looked up in this order.
  event->SortResults();
  league->series[series].regularValid = league->series[series].specialValid = 0;
  resultSeries = series;
  int players = std::clamp(career.extra, 0, 12);
  for (int slot = 0; slot < players; slot++) {
    // BookPlayer and the incident drawing find their player through currentSlot, so it must be set
    // before the call.
    career.currentSlot = slot;
    results[slot] = {};
    if (DriverProfile* profile = CurrentProfile())
      BookPlayer(*profile, *event, series, special);
  }
  career.currentSlot = 0;
  // From here on the race just run is at calendarPosition - 1, which is where StepChain looks it
  // up.
  career.calendarPosition++;
}

// Changes money, points and trophies at once. The notices later only report most of this, so
// adding a payment there would pay twice.
void CareerEventsScreen::BookPlayer(DriverProfile& profile, RaceEvent& event, int series, bool special)
{
  Menu& menu = *sMenu;
  int league = sLeagues.CurrentLeague();
  League& current = *sLeagues.Current();
  EventSeries& cup = current.series[series];
  int slot = menu.data.career.currentSlot;
  profile.noRaceYet = 0;
  profile.racePlace = event.FindDriver(profile.id, false);
  for (const ResultEntry& entry : event.entries)
    if (entry.id == profile.id) {
      results[slot] = entry;
      break;
    }
  UpdateOverallRank(current, profile);
  // Only runs with a time can be records; a disqualified one has 0. Times are thousandths of a
  // second: 83450 goes in as 83.45.
  for (int run = kFirstRaceRun; run < kFirstRaceRun + 2; run++)
    if (results[slot].runs[run].time > 0)
      menu.data.records[1].Insert(profile.id, float(results[slot].runs[run].time) * 0.001f, event.venue, series);
  bool lastRegular = !special && IsLastRegularEvent(cup, event);
  // Taken before any points are added; the comparison at the end of this method decides whether
  // the level notice comes.
  int levelBefore = menu.GetLevel(profile.points);
  CareerPrize prize = CompetitionPrizeOf(menu.competitionPrizes, league, profile.racePlace);
  // The bet pays out here but keeps its amount, since the bet notice still shows it.
  profile.money += prize.money + BetPayout(profile.bet, profile.racePlace);
  profile.points += prize.points;

  // A cup place exists only after the last regular event of the series or after a special event;
  // otherwise -1 keeps the cup notices away.
  profile.cupPlace = -1;
  if (lastRegular) {
    cup.ComputeStandings(0);
    profile.cupPlace = IndexIn(cup.regularIds, profile.id);
  } else if (special) {
    cup.ComputeStandings(1);
    profile.cupPlace = event.PlaceWithTime(profile.id);
  }
  // The winner gets a podium entry and a title, places 1 and 2 the podium entry alone. The
  // accessors return references, so the assignment of 1 writes into the profile.
  if (profile.cupPlace >= 0 && profile.cupPlace < 3) {
    // Titles and podium places are booked in the league raced.
    (special ? profile.SpecialPodium(league, series, profile.cupPlace)
             : profile.SeriesPodium(league, series, profile.cupPlace)) = 1;
    if (profile.cupPlace == 0)
      (special ? profile.SpecialTitle(league, series) : profile.SeriesTitle(league, series)) = 1;
    CareerPrize cupPrize = CupPrizeOf(menu.cupPrizes, league, 1, profile.cupPlace, special);
    profile.points += cupPrize.points;
    profile.money += cupPrize.money;
  }

  CareerTables& tables = menu.careerTables;
  // A new offer is drawn only while no index is held. Accepting one keeps its index, so further
  // offers stay away until that is cleared.
  if (profile.offerIndex < 0 && sRandom(100) > 60) {
    int offer = tables.DrawOffer();
    if (const MoneyOffer* drawn = tables.Offer(offer); drawn && OfferFits(*drawn, league)) {
      profile.offerIndex = offer;
      profile.offerPending = 1;
    }
  }
  profile.incidentIndex = -1;
  // Up to three draws, ending with the first incident that fits the player. It is applied at once,
  // so its notice only tells of it.
  for (int draw = 0; draw < 3; draw++) {
    int incident = tables.DrawIncident();
    if (incident >= 0 && menu.TryCareerIncident(incident, true)) {
      profile.incidentIndex = incident;
      break;
    }
  }
  ClearPreparation(profile);
  profile.levelGained = menu.GetLevel(profile.points) != levelBefore;
}

int CareerEventsScreen::NextHint(DriverProfile& profile)
{
  Menu& menu = *sMenu;
  int slot = std::clamp(menu.data.career.currentSlot, 0, 11);
  // The results kept by BookPlayer are indexed by player slot, hence the clamp to 0..11.
  HintFacts facts = GatherHintFacts(profile, results[slot], resultSeries, menu.data.records[1]);
  return ::NextHint(menu.data.hints, facts);
}

void CareerEventsScreen::ApplyStatDecline(DriverProfile& profile)
{
  // Works once per draw: the flag is cleared, so coming through the chain again leaves the stats
  // alone.
  if (!profile.declineDue)
    return;
  profile.declineDue = 0;
  // Difficulty 2, league reached 1 and level 3 pass 2 + 1 + 3 + 4 = 10 to the decline.
  int level = sMenu->GetLevel(profile.points);
  ::ApplyStatDecline(profile.athlete, profile.difficulty + profile.leagueReached + level + 4);
}

float CareerEventsScreen::StatDeclineTotal() const
{
  return ::StatDeclineTotal(before, after);
}

// A notice box with one button over the player's name; true when answered.
bool CareerEventsScreen::Notice(const char16_t* text)
{
  return sMenu->gui->ConfirmWithName(text, kOneButton, nullptr) != 0;
}

void CareerEventsScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(id);
  DriverProfile* profile = CurrentProfile();
  if (!profile) {
    sMenu->GotoScreen(kMainMenu, false, true);
    state = 0;
    return;
  }
  StepChain(*profile);
}

// The notice chain: each state shows its notice while it applies and waits
// for the answer; a state that does not apply passes on in the same frame.
void CareerEventsScreen::StepChain(DriverProfile& profile)
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  int league = sLeagues.CurrentLeague();
  int series = 0;
  bool special = false;
  if (League* current = sLeagues.Current())
    current->NthEventByDate(menu.data.career.calendarPosition - 1, &series, &special);
  // A `break` goes round the loop to try the next state in the same frame; a `return` ends the
  // frame because a notice is up or the screen is being left.
  for (;;) {
    switch (state) {
    case 1: state = 9; break;
    case 9:
      if (profile.bet <= 0 || profile.racePlace < 0) {
        profile.bet = 0;  // a bet on a race without a place is lost
        state = 2;
        break;
      }
      // A win shows twice the bet, so 200 becomes 400. The money itself was booked before; the
      // answer only clears the bet.
      if (Notice(Joined(Format(GetText(303), profile.bet), profile.racePlace == 0
                                                                ? Format(GetText(304), 2 * profile.bet)
                                                                : std::u16string(GetText(305)))
                     .c_str())) {
        profile.bet = 0;
        state = 2;
      }
      return;
    case 2: {
      if (profile.racePlace < 0) {
        state = 3;
        break;
      }
      // Worked out again for the text only.
      CareerPrize prize = CompetitionPrizeOf(menu.competitionPrizes, league, profile.racePlace);
      bool prized = profile.racePlace < CompetitionPrizeTable::kPlaces;
      if (Notice(PrizeLine(306, profile.racePlace, prized, prize).c_str())) {
        profile.racePlace = -1;
        state = 3;
      }
      return;
    }
    case 3: {
      if (profile.cupPlace < 0) {
        state = 4;
        break;
      }
      CareerPrize prize = CupPrizeOf(menu.cupPrizes, league, 1, profile.cupPlace, special);
      if (Notice(PrizeLine(special ? 318 : 309, profile.cupPlace, profile.cupPlace < 3, prize).c_str()))
        state = 4;
      return;
    }
    case 4:
      // A cup winner sees two awards, the title here and the place in state 5. The place is
      // therefore cleared only there.
      if (profile.cupPlace != 0) {
        state = 5;
        break;
      }
      menu.DrawTitleAward(league, false, special, series, 0, kNoticeAwardY, 1.0f, true);
      // The box has a blank text because the award drawn below it is the message.
      if (Notice(u" "))
        state = 5;
      return;
    case 5:
      if (profile.cupPlace < 0 || profile.cupPlace > 2) {
        state = 6;
        break;
      }
      menu.DrawPlaceAward(league, special, profile.cupPlace, false, series, kNoticeAwardY, 0, 1.0f, true);
      if (Notice(u" ")) {
        profile.cupPlace = -1;
        state = 6;
      }
      return;
    case 6: {
      const CareerIncident* incident = menu.careerTables.Incident(profile.incidentIndex);
      if (!incident) {
        profile.incidentIndex = -1;
        state = 10;
        break;
      }
      if (Notice(IncidentLine(*incident).c_str())) {
        profile.incidentIndex = -1;
        state = 10;
      }
      return;
    }
    case 10: {
      const MoneyOffer* offer = profile.offerPending ? menu.careerTables.Offer(profile.offerIndex) : nullptr;
      if (!offer) {
        // A pending offer that has no entry in the table is dropped, which leaves room for a new
        // draw.
        if (profile.offerPending)
          profile.offerIndex = -1;
        profile.offerPending = 0;
        state = 7;
        break;
      }
      uint32_t answer = gui.ConfirmWithName(Format(offer->text, offer->amount).c_str(), kAccept | kDecline, nullptr);
      if (answer & kAccept) {
        profile.offerPending = 0;
        sDPrintF("HABE DAS GELD :D\n");
        // Unlike prizes, an offer is paid only here, when the player accepts.
        profile.money += offer->amount;
      } else if (answer & kDecline) {
        profile.offerPending = 0;
        // Declining frees the index, so a later race can bring another offer.
        profile.offerIndex = -1;
      }
      if (answer)
        state = 7;
      return;
    }
    case 7: {
      // The talents share a budget of 100 points. With 94 spent, a grant of 10 is cut to 6, and
      // with none left the notice is skipped.
      int freePoints = 100;
      for (int talent : profile.talents.values)
        freePoints -= talent;
      if (!profile.levelGained || freePoints <= 0) {
        state = 8;
        break;
      }
      if (Notice(GetText(310))) {
        profile.levelGained = 0;
        const std::vector<LevelRecord>& levels = menu.careerTables.levels;
        int level = menu.GetLevel(profile.points);
        int granted = level < int(levels.size()) ? levels[size_t(level)].talentPoints[std::clamp(profile.difficulty, 0, 2)] : 0;
        auto& talent = static_cast<CareerTalentScreen&>(*menu.Screen(kTalentScreen));
        // Must be set before the screen change, since the talent screen hands the points to its
        // panel on entry.
        talent.points = std::clamp(granted, 0, freePoints);
        state = 0;
        menu.GotoScreen(kTalentScreen, false, true);
      }
      return;
    }
    case 8: state = 11; break;
    case 11: {
      int hint = NextHint(profile);
      if (hint <= 0) {
        state = 12;
        break;
      }
      // The state stays at 11, so the next hint follows in the next frame until none is left. Hint
      // 3 reads text 629 and is marked in hints[2].
      if (Notice(Format(GetText(319), GetText(kHintTexts + 2 * hint)).c_str()))
        menu.data.hints[hint - 1] = 1;
      return;
    }
    case 12:
      // The stats are kept from both sides of the decline for the comparison in state 13.
      before = profile.athlete;
      ApplyStatDecline(profile);
      after = profile.athlete;
      state = 13;
      break;
    case 13:
      // A total of 0.005 or less is too small to show and passes without a notice.
      if (StatDeclineTotal() <= 0.005f) {
        state = 14;
        break;
      }
      DrawStatRows(gui, before, after);
      if (Notice(GetText(320)))
        state = 14;
      return;
    case 14:
      // Drawn only now, so the decline takes effect when the chain next reaches state 12, after a
      // later race.
      profile.declineDue = DrawDeclineDue(profile.difficulty, profile.leagueReached);
      state = 0;
      menu.GotoScreen(kHubScreen, false, true);
      return;
    default: return;
    }
  }
}

// ---- 21, the talent points

CareerTalentScreen::CareerTalentScreen() = default;

// The panel edits its own values; OnLeave brings them back to the profile.
void CareerTalentScreen::OnEnter()
{
  MenuScreen::OnEnter();
  auto& panel = static_cast<TitledPanel&>(*sMenu->Screen(kTalentPanel));
  if (DriverProfile* profile = CurrentProfile())
    panel.Enter(profile->talents.values, points);
}

void CareerTalentScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  auto& panel = static_cast<TitledPanel&>(*sMenu->Screen(kTalentPanel));
  gui.SetScreen(id);
  gui.PlayerHeader();
  panel.OnFrame();
  // While the question is up the frame ends early, so the button below is neither drawn nor
  // answered.
  if (state == 1) {
    uint32_t answer = gui.ConfirmWithName(GetText(321), kYes | kNo, nullptr);
    if (answer & kYes) {
      // Yes gives up the points that were not spent.
      panel.points = 0;
      state = 0;
      sMenu->GotoScreen(kEventsScreen, false, true);
    } else if (answer & kNo) {
      state = 0;
    }
    return;
  }
  if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 544, 32, 32, false) & MenuGui::kClicked) {
    // With nothing left to spend the screen closes without a question.
    if (panel.points <= 0)
      sMenu->GotoScreen(kEventsScreen, false, true);
    else
      state = 1;
  }
}

void CareerTalentScreen::OnLeave()
{
  auto& panel = static_cast<TitledPanel&>(*sMenu->Screen(kTalentPanel));
  // The panel is left first, then its values are copied into the profile. Zeroing the points keeps
  // a grant from being offered twice.
  panel.Leave(false);
  if (DriverProfile* profile = CurrentProfile())
    std::copy(std::begin(panel.values), std::end(panel.values), profile->talents.values);
  points = 0;
}

// ---- 22, the season end

CareerSeasonEndScreen::CareerSeasonEndScreen() = default;

void CareerSeasonEndScreen::OnEnter()
{
  MenuScreen::OnEnter();
  Menu& menu = *sMenu;
  promotionDue = prizePaid = 0;
  DriverProfile* profile = CurrentProfile();
  League* league = sLeagues.Current();
  // A player who has already reached league 2 cannot be promoted; both flags stay 0 for him.
  if (!profile || !league || profile->leagueReached >= 2)
    return;
  // A place among the first three of any one series is enough for promotion.
  for (EventSeries& series : league->series) {
    series.ComputeStandings(0);
    int place = IndexIn(series.regularIds, profile->id);
    promotionDue |= place >= 0 && place < 3;
  }
  int career = menu.data.career.league;
  // The overall prize needs both, a promotion place in a series and an overall rank from 0 to 2.
  // It is paid here; the notice only repeats the sums.
  if (promotionDue && profile->overallRank >= 0 && profile->overallRank < 3) {
    CareerPrize prize = CupPrizeOf(menu.cupPrizes, career, 0, profile->overallRank, false);
    profile->points += prize.points;
    profile->money += prize.money;
    prizePaid = 1;
  }
  // Promotion leads on from the league raced, never below the league the
  // profile had reached.
  if (promotionDue && career >= profile->leagueReached)
    profile->leagueReached = career;
  else
    promotionDue = 0;
}

void CareerSeasonEndScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.SetScreen(id);
  DriverProfile* profile = CurrentProfile();
  if (!profile) {
    menu.data.career.active = 0;
    menu.GotoScreen(kMainMenu, false, true);
    state = 0;
    return;
  }
  int league = menu.data.career.league;
  int rank = profile->overallRank;
  // Works like the chain of the events screen: states that do not apply are passed within the
  // frame, shown ones wait for their answer.
  for (;;) {
    switch (state) {
    case 0: state = 1; break;
    case 1: {
      if (profile->noRaceYet) {
        state = 2;
        break;
      }
      CareerPrize prize = CupPrizeOf(menu.cupPrizes, league, 0, rank, false);
      std::u16string tail = prizePaid ? Format(GetText(323), prize.money, prize.points) : std::u16string(GetText(324));
      if (gui.ConfirmWithName(Joined(Format(GetText(322), rank + 1), tail).c_str(), kOneButton, nullptr))
        state = 2;
      return;
    }
    case 2:
      // Rank 0 gets the title here and then the place award as well.
      if (rank != 0) {
        state = 3;
        break;
      }
      menu.DrawTitleAward(league, true, false, 0, 0, kNoticeAwardY, 1.0f, true);
      if (gui.ConfirmWithName(u" ", kOneButton, nullptr)) {
        // The title is entered when the player confirms, not when the award is first drawn.
        profile->OverallTitle(league) = 1;
        state = 3;
      }
      return;
    case 3:
      if (rank < 0 || rank > 2) {
        state = 4;
        break;
      }
      menu.DrawPlaceAward(league, false, rank, true, 0, kNoticeAwardY, 0, 1.0f, true);
      if (gui.ConfirmWithName(u" ", kOneButton, nullptr)) {
        profile->OverallPodium(league, rank) = 1;
        state = 4;
      }
      return;
    case 4:
      if (!promotionDue) {
        state = 5;
        break;
      }
      if (gui.ConfirmWithName(GetText(325), kOneButton, nullptr)) {
        // OnEnter has set leagueReached to the league raced, so this opens the one above it: after
        // league 0 the player has reached 1. League 2 is the top.
        profile->leagueReached = std::min(profile->leagueReached + 1, 2);
        state = 5;
      }
      return;
    case 5: FinishPlayer(*profile); return;
    default: return;
    }
  }
}

// The season's trainer and sponsor end with it; the next player's notices
// follow, or after the last one the career ends.
void CareerSeasonEndScreen::FinishPlayer(DriverProfile& profile)
{
  Menu& menu = *sMenu;
  CareerState& career = menu.data.career;
  profile.trainerIndex = 0;
  profile.sponsorIndex = 0;
  // The same screen object serves the next player, whose notices must start from the beginning.
  state = 0;
  // With three players, slots 0 and 1 lead on to the next one and slot 2 ends the career.
  if (career.currentSlot < career.extra - 1) {
    career.currentSlot++;
    menu.GotoScreen(kEventsScreen, false, true);
  } else {
    career.active = 0;
    menu.GotoScreen(kMainMenu, false, true);
  }
}

// Tests an incident against the player of the current slot and, with `apply` set, books it. False
// means that nothing was changed, so a caller can go on and try another.
bool Menu::TryCareerIncident(int index, bool apply)
{
  DriverProfile* profile = data.GetCurrentProfile();
  CareerIncident* incident = careerTables.Incident(index);
  if (!profile || !incident || !IncidentFits(*incident, *profile, data.career.league, GetLevel(profile->points)))
    return false;
  if (apply)
    ApplyIncident(*incident, *profile);
  return true;
}
