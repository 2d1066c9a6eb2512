/*
 * Runs the career's menu pages and takes the current profile through its race preparation:
 * workout, then ski service, then the next player's notices or the start of the competition. The
 * pages share state through sMenu: the career's current slot, and the profile's workoutDone,
 * skiServiceDone and preparationActive flags, which decide where a finished step leads. Several
 * pages turn a click into a value of `state`, and the next OnFrame opens the matching box or
 * changes the screen. Calendar, trainer and bet pages edit their own members and write them to the
 * profile in OnLeave unless `cancelled` is set. The workout instead changes the athlete while it
 * runs and keeps a copy to go back to.
 */
#include "main/menu/screens/career_hub_screens.hpp"

#include "base/core/random.hpp"
#include "base/sys/sound_engine.hpp"
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/driver_cards.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/career_event_screens.hpp"
#include "main/menu/screens/screen_text.hpp"
#include "platform/clock.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Screen ids as GotoScreen and Screen() take them; a changed id here sends the buttons of these
// pages to another screen.
constexpr int kMainMenu = 0, kStartScreen = 19, kEventsScreen = 20, kLeagueScreen = 24;
constexpr int kHubScreen = 26, kCalendarScreen = 27, kWorkoutScreen = 29, kTrainerScreen = 30;
constexpr int kPreparationScreen = 31, kShopScreen = 34, kBetScreen = 45, kStandingsScreen = 46;
constexpr int kAwardScreen = 58, kStatisticsScreen = 59, kProfilesScreen = 60;
constexpr int kOkKind = 6, kOkText = 0, kBackKind = 4, kBackText = 2, kLeaveKind = 8, kLeaveText = 3;
constexpr int kTrainerKind = 106, kPreviousPageKind = 104, kNextPageKind = 102;
constexpr uint32_t kOneButton = 0x1, kYes = 0x4, kNo = 0x8;
// First ids of consecutive text runs: a stat, talent, league or series index is added to them, so
// stat 2 reads text 94. The order of the texts must match the order of the indices.
constexpr int kStatTexts = 92, kTalentTexts = 525, kLeagueNames = 200, kSeriesNames = 517;
constexpr int kStarSprite = 109, kTrainerSprites = 21, kNoTrainerSprite = 20, kSponsorSprites = 54;
constexpr int kNoSponsorSprite = 53, kDoneSprite = 128;
constexpr uint32_t kPendingColour = 0xeef3833c;
constexpr int kWorkoutSample = 11;
// The step of the workout, in ms.
constexpr uint32_t kStepMs = 100;
// The pad button of entry 10 of the active key bindings asks to leave.
constexpr int kQuitPadButton = 9;
// The starting money and stock of the built-in athlete.
constexpr int kBuiltinMoney = 10000, kBuiltinWax = 10;

DriverProfile* CurrentProfile()
{
  return sMenu->data.GetCurrentProfile();
}

void Draw(const PanelItems& items)
{
  DrawPanelItems(*sMenu->gui, items, kScreenTextStyle);
}

// Gives null for an index outside the loaded help texts, so a shorter text list leaves the help
// box empty and the caller has to test the result.
const InfoText* Help(int index)
{
  const std::vector<InfoText>& help = sMenu->infoTexts.Current();
  return index >= 0 && index < int(help.size()) ? &help[size_t(index)] : nullptr;
}

// The player header, the screen and its title of a page of the current
// profile; without one the main menu opens and null is returned.
DriverProfile* BeginProfilePage(int id, int title)
{
  MenuGui& gui = *sMenu->gui;
  gui.PlayerHeader();
  gui.SetScreen(id);
  gui.Title(GetText(title));
  DriverProfile* profile = CurrentProfile();
  // The screen change is requested here, but the caller's OnFrame goes on, so each caller must
  // return at once when it gets null.
  if (!profile)
    sMenu->GotoScreen(kMainMenu, false, true);
  return profile;
}

// The next player's notices, or after the last player the next competition.
void NextPlayerOrStart()
{
  CareerState& career = sMenu->data.career;
  // `extra` serves as the number of player slots. With extra 3, slots 0 and 1 move on to the next
  // slot's notices, and slot 2 starts the competition.
  if (career.currentSlot < career.extra - 1) {
    career.currentSlot++;
    sMenu->GotoScreen(kEventsScreen, false, true);
  } else {
    StartCompetition();
  }
}

// The built-in athlete's names: those of the last standard driver.
const DriverRecord* BuiltinDriver()
{
  return sMenu->standardCount > 0 ? &sMenu->standardDrivers[sMenu->standardCount - 1] : nullptr;
}

// Both names and the id must match. A built-in profile that was renamed is therefore no longer
// recognised, and GetBuiltinProfile would add another one.
bool IsBuiltin(const DriverProfile& profile, const DriverRecord& builtin, int currentId)
{
  return profile.id == currentId && std::u16string_view(profile.firstName) == builtin.firstName &&
         std::u16string_view(profile.lastName) == builtin.lastName;
}

}  // namespace

// Requests the start screen once per visit to the hub. The flag lives on the hub screen because
// the workout page also gets here through NextPlayerOrStart; CareerHubScreen::OnEnter clears it
// again. The cast relies on a CareerHubScreen being registered under id 26.
void StartCompetition()
{
  auto& hub = static_cast<CareerHubScreen&>(*sMenu->Screen(kHubScreen));
  if (hub.startFlag)
    return;
  hub.startFlag = 1;
  sMenu->GotoScreen(kStartScreen, false, true);
}

// ---- the built-in profile

bool Menu::HasBuiltinProfile() const
{
  const DriverRecord* builtin = standardCount > 0 ? &standardDrivers[standardCount - 1] : nullptr;
  // A negative data.value means that no profile id has been given to the built-in athlete, so the
  // scan is skipped.
  if (!builtin || data.value < 0)
    return false;
  for (int i = 0; i < std::clamp(data.profileCount, 0, kProfiles); i++)
    if (IsBuiltin(data.profiles[i], *builtin, data.value))
      return true;
  return false;
}

// Finds the built-in athlete's profile or appends it to the list, so a call can change the profile
// data; HasBuiltinProfile is the variant that only looks. Null means that there is no standard
// driver to copy or that all kProfiles places are taken. The returned pointer refers into the
// menu's profile array.
DriverProfile* Menu::GetBuiltinProfile()
{
  const DriverRecord* builtin = BuiltinDriver();
  if (!builtin)
    return nullptr;
  int count = std::clamp(data.profileCount, 0, kProfiles);
  for (int i = 0; i < count; i++)
    if (IsBuiltin(data.profiles[i], *builtin, data.value))
      return &data.profiles[i];
  if (count >= kProfiles)
    return nullptr;
  // The first record behind those in use. It may hold old data, hence the Reset before anything is
  // filled in.
  DriverProfile& profile = data.profiles[count];
  profile.Reset();
  profile.money = kBuiltinMoney;
  profile.waxStock[0] = profile.waxStock[10] = kBuiltinWax;
  // The new id is stored in data.value because IsBuiltin compares against it on later calls;
  // without that the next lookup would append a second copy.
  data.value = data.FreeProfileId();
  profile.CopyFrom(*builtin, data.value);
  // Clearing comes after CopyFrom, so of the driver's equipment just item 0, set on the next line,
  // is carried over.
  profile.ClearEquipment();
  profile.equipment[0] = builtin->equipment[0];
  profile.talents.Set(7, 6, 4, 3);
  profile.athlete.Set(6.0f, 7.0f, 4.0f, 3.0f);
  profile.human = 1;
  profile.difficulty = 0;
  data.profileCount = count + 1;
  return &profile;
}

// ---- 23, the career menu

CareerMenuScreen::CareerMenuScreen() = default;

void CareerMenuScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // The third button, which starts the built-in athlete's career, is offered while that athlete
  // has no profile yet.
  mainButtonCount = sMenu->HasBuiltinProfile() ? 2 : 3;
  newCareerRequest = builtinRequest = 0;
  helpIndex = 0;
}

// Switches the running career off before it fetches the profile, so it must be called only when
// GetBuiltinProfile can succeed. AnswerBuiltinCareer tests that first.
void CareerMenuScreen::StartBuiltinCareer()
{
  CareerState& career = sMenu->data.career;
  career.active = 0;
  career.league = 0;
  DriverProfile* profile = sMenu->GetBuiltinProfile();
  if (!profile)
    return;
  const int ids[1] = {profile->id};
  CreateCareer(0, ids, 1);
  // Takes the third button away, as the built-in profile exists from here on.
  mainButtonCount = 2;
  sMenu->GotoScreen(kHubScreen, false, true);
}

void CareerMenuScreen::AnswerNewCareer()
{
  MenuGui& gui = *sMenu->gui;
  // A career needs at least one profile, so with none the notice leads to the profiles page and
  // the question about the running career is not reached.
  if (sMenu->data.profileCount <= 0) {
    if (gui.MessageBox(GetText(97), kOneButton)) {
      newCareerRequest = 0;
      sMenu->GotoScreen(kProfilesScreen, false, true);
    }
    return;
  }
  // With no career running there is nothing to overwrite, so the answer is Yes without a box.
  // Otherwise the box returns 0 while it is open, the request stays set and the question is drawn
  // again next frame.
  uint32_t answer = sMenu->data.career.active ? gui.MessageBox(GetText(197), kYes | kNo) : kYes;
  if (answer)
    newCareerRequest = 0;
  if (answer & kYes)
    sMenu->GotoScreen(kLeagueScreen, false, true);
}

void CareerMenuScreen::AnswerBuiltinCareer()
{
  MenuGui& gui = *sMenu->gui;
  // This lookup also creates the profile when it is missing, so it exists before the question
  // below is answered. The notice appears when no profile can be found or added.
  if (!sMenu->GetBuiltinProfile()) {
    if (gui.MessageBox(GetText(346), kOneButton))
      builtinRequest = 0;
    return;
  }
  uint32_t answer = sMenu->data.career.active ? gui.ConfirmWithName(GetText(197), kYes | kNo, nullptr) : kYes;
  if (answer)
    builtinRequest = 0;
  if (answer & kYes)
    StartBuiltinCareer();
}

void CareerMenuScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  CareerState& career = menu.data.career;
  gui.SetScreen(id);
  gui.Title(GetText(124));
  if (state == 1 && gui.ConfirmWithName(GetText(196), kOneButton, nullptr))
    state = 0;
  if (newCareerRequest)
    AnswerNewCareer();
  if (builtinRequest)
    AnswerBuiltinCareer();
  // The default help is set before the buttons are drawn, so the third button can replace it with
  // 43 while the pointer is over it.
  helpIndex = 14;
  if (gui.MainButton(GetText(194), 0, false) & MenuGui::kClicked)
    newCareerRequest = 1;
  if (gui.MainButton(GetText(195), 0, !career.active) & MenuGui::kClicked) {
    if (career.active) {
      // The saved league has to be made current first: the hub and the calendar read their events
      // from sLeagues.Current().
      sLeagues.SelectLeague(std::clamp(career.league, 0, 2));
      // Clears the pending loss of form of every profile, so that resuming a career does not apply
      // one on the notices page.
      for (DriverProfile& profile : menu.data.profiles)
        profile.declineDue = 0;
      menu.GotoScreen(kEventsScreen, false, true);
    } else {
      // Without a running career the click leads to the notice of text 196, drawn at the top of
      // the next frame.
      state = 1;
    }
  }
  if (mainButtonCount == 3) {
    uint32_t bits = gui.MainButton(GetText(198), 0, false);
    if (bits & MenuGui::kOver)
      helpIndex = 43;
    if (bits & MenuGui::kClicked)
      builtinRequest = 1;
  }
  PanelItems items;
  AddFrame(items, {330, 100, 752, 554});
  Draw(items);
  if (const InfoText* help = Help(helpIndex)) {
    gui.InsetText(help->title, 330, 108, 422, -1, kScreenTextStyle | 2);
    gui.InsetWrappedText(2, help->body, 330, 138, 422, 424, kScreenTextStyle);
  }
  float reserved = float(gui.ReservedButton());
  // The leave button moves up by the height that ReservedButton reports; with 40 reserved it
  // stands at 505 instead of 545.
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545 - reserved, 32, 32, false) & MenuGui::kClicked)
    menu.GotoScreen(kMainMenu, false, true);
}

// ---- 26, the hub

CareerHubScreen::CareerHubScreen() = default;

void CareerHubScreen::OnEnter()
{
  MenuScreen::OnEnter();
  sMenu->gui->PlayTrack(1);
  // Everything about the next event is cleared first, because the lookup below is skipped without
  // a league or a position and would leave the previous visit's event in place.
  nextEvent = nullptr;
  nextSeries = 0;
  nextSpecial = 0;
  startFlag = 0;
  const DriverProfile* profile = CurrentProfile();
  League* league = sLeagues.Current();
  // A position below 0 leaves nextEvent null. The page then greys the preparation buttons, shows
  // text 231, and its first button goes straight to the competition start.
  int position = profile ? profile->NextUnlocked(sMenu->data.career.calendarPosition) : -1;
  if (league && position >= 0) {
    bool special = false;
    nextEvent = league->NthEventByDate(position, &nextSeries, &special);
    nextSpecial = special;
  }
}

// Handles what a click or the pad button left in `state`: 66 asks whether to leave, 1 runs the
// preparation chain, 4 and 6 show the notices for a workout already done and a bet already placed.
// The box states stay until answered, so the box is drawn again each frame.
void CareerHubScreen::StepStates(DriverProfile& profile)
{
  MenuGui& gui = *sMenu->gui;
  switch (state) {
  case 66: {
    uint32_t answer = gui.ConfirmWithName(GetText(209), kYes | kNo, nullptr);
    if (answer)
      state = 0;
    if (answer & kYes)
      sMenu->GotoScreen(kMainMenu, false, true);
    break;
  }
  case 1:
    // Cleared before any branch, so the chain takes one step per click and does not request the
    // screen again next frame.
    state = 0;
    if (!nextEvent) {
      StartCompetition();
      break;
    }
    // Marks the workout and ski service as parts of the chain. CareerWorkoutScreen::AfterResult
    // reads it to go on to the next step; without it a finished workout returns to the hub.
    profile.preparationActive = 1;
    // The first step still open is chosen: with the workout done and the ski service open, the
    // preparation page follows; with both done, the turn passes to the next player or the
    // competition starts.
    if (!profile.workoutDone)
      sMenu->GotoScreen(kWorkoutScreen, false, true);
    else if (!profile.skiServiceDone)
      sMenu->GotoScreen(kPreparationScreen, false, true);
    else
      NextPlayerOrStart();
    break;
  case 4:
    if (gui.ConfirmWithName(GetText(225), kOneButton, nullptr))
      state = 0;
    break;
  case 6:
    if (gui.ConfirmWithName(Format(GetText(227), profile.bet).c_str(), kOneButton, nullptr))
      state = 0;
    break;
  default: break;
  }
}

void CareerHubScreen::DrawMainButtons(DriverProfile& profile)
{
  MenuGui& gui = *sMenu->gui;
  // Without a next event there is nothing to prepare for, so workout, ski service, bet and the
  // last button are greyed.
  bool none = !nextEvent;
  // Label, disabled, and the screen a click opens (-1 for the state).
  const struct {
    int label;
    bool disabled;
    int target;
    int clickState;
  } buttons[] = {
      {none ? 212 : 211, false, -1, 1},
      {213, none || profile.workoutDone, profile.workoutDone ? -1 : kWorkoutScreen, 4},
      {214, none || profile.skiServiceDone, kPreparationScreen, 0},
      {215, false, kShopScreen, 0},
      {216, none || profile.betPlaced, profile.betPlaced ? -1 : kBetScreen, 6},
      {217, false, kStandingsScreen, 0},
      {219, false, kCalendarScreen, 0},
      {222, false, kAwardScreen, 0},
      {715, false, kStatisticsScreen, 0},
      {221, none, kMainMenu, 0},
  };
  // Every button is called each frame, since the call both draws it and reports its click. That is
  // why a row without a click continues and a row with one does not end the loop.
  for (const auto& button : buttons) {
    if (!(gui.MainButton(GetText(button.label), 0, button.disabled) & MenuGui::kClicked))
      continue;
    if (button.target >= 0)
      sMenu->GotoScreen(button.target, false, true);
    else
      state = button.clickState;
  }
}

void CareerHubScreen::DrawCard(const DriverProfile& profile) const
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  PanelItems items;
  AddFrame(items, {330, 108, 477, 496});
  AddFrame(items, {497, 108, 752, 181});
  AddFrame(items, {497, 199, 752, 304});
  AddFrame(items, {497, 438, 752, 458});
  AddFrame(items, {497, 476, 752, 496});
  // leagueReached goes up to 3 here, one more than the three leagues that can be selected, so
  // texts 87 to 90 are used.
  AddText(items, 336, 110, GetText(87 + std::clamp(profile.leagueReached, 0, 3)), 416);
  for (int k = 0; k < 4; k++) {
    AddText(items, 499, 109 + 19 * float(k), GetText(kStatTexts + k), 569);
    AddText(items, 500, 245 + 15 * float(k), GetText(kTalentTexts + k), 526);
  }
  AddText(items, 498, 320, GetText(71), 594);
  AddText(items, 656, 320, GetText(72), 752);
  // overallRank counts from 0: the leader's 0 is shown as 1.
  AddText(items, 498, 436, Format(u"%s %d", GetText(73), profile.overallRank + 1), 752);
  // Formatted in two passes: the first joins both texts into a new format string, the second puts
  // the money into the placeholder that text 277 brings. Text 74 must therefore contain no percent
  // sign of its own.
  std::u16string money = Format(u"%s %s", GetText(74), GetText(277));
  AddText(items, 498, 476, Format(money.c_str(), profile.money), 760);
  Draw(items);
  uint32_t white = gui.FadeColor(0xffffffff, false, true);
  // The loop includes its upper bound, so difficulty 0 draws one star and difficulty 2 draws
  // three.
  for (int k = 0; k <= std::clamp(profile.difficulty, 0, 2); k++)
    gui.DrawSprite(kStarSprite, 410 + 21 * float(k), 105, white, 32, 32);
  int flag = NationFlagSprite(profile.nation, menu.phase16);
  if (flag >= 0)
    gui.DrawSprite(flag, 332, 135, white, 50, 25);
  menu.DrawSkierPreview(&profile);
  for (int k = 0; k < 4; k++) {
    // The bar numbers are not consecutive because 26 to 29 belong to the talent bars in the same
    // loop. The stats run from 0 to 100 and are scaled to 0 to 1 for the bar.
    const int bars[4] = {23, 24, 25, 30};
    gui.PercentBar(bars[k], profile.athlete.values[k] * 0.01f, 583, 112 + 19 * float(k), 108, 10, true, 0, 0);
    gui.SegmentBar(26 + k, profile.talents.values[k], 25, 527, 248 + 15 * float(k), 224, 7);
  }
  // LevelBar takes a plain array, so the thresholds are gathered from the level records; the
  // vector has to stay alive until the call is done.
  std::vector<int> thresholds;
  for (const LevelRecord& level : menu.careerTables.levels)
    thresholds.push_back(level.threshold);
  gui.LevelBar(22, profile.points, int(thresholds.size()), thresholds.data(), 499, 200, 249, 27);

  const CareerTrainer& trainer = menu.careerTables.Trainer(profile.trainerIndex);
  const CareerSponsor& sponsor = menu.careerTables.Sponsor(profile.sponsorIndex);
  // Index 0 stands for nobody hired. The picture numbers and names are used only behind these two
  // flags.
  bool hasTrainer = profile.trainerIndex >= 1, hasSponsor = profile.sponsorIndex >= 1;
  gui.DrawSprite(hasTrainer ? kTrainerSprites + trainer.picture : kNoTrainerSprite, 489, 315, white, 112, 112);
  gui.DrawSprite(hasSponsor ? kSponsorSprites + sponsor.picture : kNoSponsorSprite, 648, 315, white, 112, 112);
  // The same mark is drawn over both pictures, full white once the workout or the ski service is
  // done and in the pending colour before that.
  gui.DrawSprite(kDoneSprite, 489, 315, gui.FadeColor(profile.workoutDone ? 0xffffffff : kPendingColour, false, true),
                 112, 112);
  gui.DrawSprite(kDoneSprite, 648, 315,
                 gui.FadeColor(profile.skiServiceDone ? 0xffffffff : kPendingColour, false, true), 112, 112);
  // Keeps names inside their 100 wide boxes: up to 11 characters stay whole, longer ones are cut
  // to 9 and a full stop. "Maximiliano" stays, "Konstantinos" becomes "Konstanti.".
  auto shortName = [](const char16_t* name) {
    std::u16string text(name);
    return text.size() > 11 ? text.substr(0, 9) + u"." : text;
  };
  if (hasTrainer)
    gui.TextAt(33, shortName(trainer.firstName).c_str(), 497, 404, 0x1f000100, 100, 25);
  if (hasSponsor)
    gui.TextAt(35, shortName(sponsor.lastName).c_str(), 657, 404, 0x1f000100, 100, 25);
}

void CareerHubScreen::DrawNextEvent() const
{
  MenuGui& gui = *sMenu->gui;
  PanelItems items;
  AddFrame(items, {330, 514, 752, 563});
  AddText(items, 336, 514, GetText(228), 750);
  if (!nextEvent) {
    AddText(items, 336, 531, GetText(231), 750);
    Draw(items);
    return;
  }
  League* league = sLeagues.Current();
  // A special event is never announced as the last regular one, and without a league the series
  // cannot be looked up, so both tests come before the call.
  bool last = league && !nextSpecial && IsLastRegularEvent(league->series[nextSeries], *nextEvent);
  AddText(items, 336, 531,
          Format(u"%s %s%s", GetText(kLeagueNames + sLeagues.CurrentLeague()), last ? GetText(229) : u"",
                 nextSpecial ? GetText(230) : u""),
          750);
  // The day is printed as two digits, tens then units, so 7 gives "07" and 14 gives "14". Clamping
  // the month to 1 to 12 keeps the text index inside the twelve month names.
  int day = std::max(nextEvent->day, 0), month = std::clamp(nextEvent->month, 1, 12);
  AddText(items, 336, 548,
          Format(u"%d%d. %s: %s in %s", day / 10, day % 10, GetText(437 + month), GetText(kSeriesNames + nextSeries),
                 GetText(462 + nextEvent->venue)),
          750);
  Draw(items);
  (void)gui;
}

void CareerHubScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(id);
  gui.Title(GetText(124));
  gui.PlayerHeader();
  DriverProfile* profile = CurrentProfile();
  if (!profile) {
    sMenu->GotoScreen(kMainMenu, false, true);
    return;
  }
  // Runs before the buttons, so a click made in this frame is acted on in the next one.
  StepStates(*profile);
  DrawMainButtons(*profile);
  DrawCard(*profile);
  DrawNextEvent();
  const GameInput& input = sGameApp->input;
  const KeyBindings* keys = input.bindings;
  // The bindings may be missing, so they are tested first. The quit button replaces whatever state
  // a click has just set, and the presses are cleared so that this one is not still pending when
  // the leave question opens.
  if (keys && input.LastNewPadButton(GameInput::kPadButtons) == keys->pad[kQuitPadButton]) {
    sGameApp->input.ClearPadPresses();
    state = 66;
  }
}

// ---- 27, the calendar

CareerCalendarScreen::CareerCalendarScreen() = default;

void CareerCalendarScreen::OnEnter()
{
  MenuScreen::OnEnter();
  cancelled = 0;
  page = 0;
  const DriverProfile* profile = CurrentProfile();
  // The page works on a copy of the participation plan. The profile stays untouched until OnLeave,
  // which is what makes Back possible.
  if (profile)
    std::copy(std::begin(profile->participation), std::end(profile->participation), flags);
  League* league = sLeagues.Current();
  // Counts the events to get the number of pages, rounded up: with R rows a page, R events give
  // (2R - 1) / R = 1 page and R + 1 events give 2R / R = 2. As rows are looked up by position,
  // this relies on the events filling the positions from 0 without gaps.
  int count = 0;
  for (int p = 0; p < kCalendarPositions; p++) {
    bool special = false;
    eventSeries[p] = 0;
    events[p] = league ? league->NthEventByDate(p, &eventSeries[p], &special) : nullptr;
    count += events[p] != nullptr;
  }
  // A league without events still shows one empty page.
  pageCount = std::max(1, (count + kPageRows - 1) / kPageRows);
}

// Writes the edited plan back unless Back was pressed or no profile is current. The changed mark
// is set on every such exit, even when no box was toggled.
void CareerCalendarScreen::OnLeave()
{
  DriverProfile* profile = CurrentProfile();
  if (cancelled || !profile)
    return;
  std::copy(std::begin(flags), std::end(flags), profile->participation);
  profile->participationChanged = 1;
}

void CareerCalendarScreen::DrawRow(int row, int position)
{
  MenuGui& gui = *sMenu->gui;
  const RaceEvent& event = *events[position];
  float y = 214.7f + 29.9f * float(row);
  // Positions before the career's current one are over, so their check box gets mode 2 instead of
  // 1.
  bool editable = position >= sMenu->data.career.calendarPosition;
  gui.CheckBox(editable ? 1 : 2, flags[position], 334, y - 6);
  int day = std::max(event.day, 0), month = std::clamp(event.month, 1, 12);
  int venue = std::clamp(event.venue, 0, 17);
  PanelItems items;
  AddText(items, 372, y, Format(u"%d%d. %s", day / 10, day % 10, GetText(449 + month)), 460);
  // Venue 10 takes its name from text 480 rather than 472; the others use 462 plus the venue. The
  // clamp to 0 to 17 bounds both text lookups.
  AddText(items, 462, y, Format(u"%s (%s)", GetText(venue == 10 ? 480 : 462 + venue), GetText(499 + venue)), 640);
  AddText(items, 642, y,
          Format(u"%s/%s", GetText(kTalentTexts + eventSeries[position]), GetText(event.special ? 530 : 531)), 752);
  Draw(items);
}

void CareerCalendarScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(id);
  gui.Title(GetText(137));
  gui.PlayerHeader();
  PanelItems items;
  AddFrame(items, {330, 108, 752, 154});
  AddFrame(items, {330, 170, 752, 568});
  AddText(items, 336, 180, GetText(232), 750);
  Draw(items);
  gui.Selector(2, page, pageCount, 600, 130, 0);
  gui.Text(Format(GetText(234), page + 1, pageCount).c_str(), 378, 125, 422, -1, kScreenTextStyle | 2);
  for (int row = 0; row < kPageRows; row++) {
    int position = row + kPageRows * page;
    // The range test has to come first: the last page can have more rows than there are positions
    // left, and events[] ends at kCalendarPositions.
    if (position < kCalendarPositions && events[position])
      DrawRow(row, position);
  }
  if (gui.FixedButton(kBackKind, GetText(kBackText), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    // Must be set before the page is left, since OnLeave saves the plan when it finds this flag at
    // 0.
    cancelled = 1;
    sMenu->GotoScreen(kHubScreen, false, true);
  } else if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 545, 32, 32, false) & MenuGui::kClicked) {
    sMenu->GotoScreen(kHubScreen, false, true);
  }
}

CareerEventInfoScreen::CareerEventInfoScreen() = default;

void CareerEventInfoScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(id);
  gui.Title(GetText(137));
  gui.PlayerHeader();
  League* league = sLeagues.Current();
  // Without a league or a table the event data is left out, but the buttons below still work, so
  // the page can be left.
  if (TableWidget* table = sGameApp->Table(); league && table)
    league->DrawEventInfo(position, *table, page, true, false, -1);
  // Without labels: a label widens a button's hit area over its neighbour.
  if (gui.FixedButton(kPreviousPageKind, nullptr, 358, 542, 32, 32, false) & MenuGui::kClicked)
    page = std::max(page - 1, 0);
  if (gui.FixedButton(kNextPageKind, nullptr, 398, 542, 32, 32, false) & MenuGui::kClicked)
    page = std::min(page + 1, kLastPage);
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(kCalendarScreen, false, true);
}

// ---- 29, the workout

CareerWorkoutScreen::CareerWorkoutScreen() = default;

// One random draw for one unit. The stat loses its fraction before it is scaled by ten: a stat of
// 45.7 with a rating of 60 asks for the chance of 450 against 600.
bool CareerWorkoutScreen::TrainingChance(float stat, int rating)
{
  return sFRandom(100) < TrainingChancePercent(10 * int(stat), 10 * rating);
}

// Ends a step once 100 ms have passed. While no step is busy the stamp follows the clock. The
// unsigned difference stays right when the millisecond counter wraps around.
void CareerWorkoutScreen::UpdateStepTimer(uint32_t now)
{
  if (!stepBusy)
    stepStamp = now;
  else if (now - stepStamp >= kStepMs)
    stepBusy = 0;
}

void CareerWorkoutScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // All units start out spread evenly over the four stats, which is why none are free.
  std::fill(std::begin(allotment), std::end(allotment), kWorkoutUnitsPerStat);
  freeUnits = 0;
  currentStat = 0;
  running = stepBusy = cancelled = 0;
  stepStamp = 0;
  if (const DriverProfile* profile = CurrentProfile())
    before = profile->athlete;
}

void CareerWorkoutScreen::OnLeave()
{
  DriverProfile* profile = CurrentProfile();
  // Leaving by the button during a preparation ends it and makes the workout open again, so the
  // hub's next button starts again with this page.
  if (cancelled && profile && profile->preparationActive)
    profile->workoutDone = profile->preparationActive = 0;
}

// Spends one unit of the current stat, or passes over a stat that has none. Allotments of 2, 0, 1
// and 1 take five steps: two for the first stat, one to skip the second and one for each of the
// others. After the fourth stat the run ends and state 1 shows the result.
void CareerWorkoutScreen::Step(DriverProfile& profile, const CareerTrainer& trainer)
{
  // The step starts its 100 ms here: the menu's tick may have cleared the
  // flag after its last stamp.
  stepBusy = 1;
  stepStamp = platform::NowMs();
  int& units = allotment[currentStat];
  if (units > 0) {
    float& stat = profile.athlete.values[currentStat];
    // The unit is spent whether or not the draw succeeds; a success adds kWorkoutGain.
    if (TrainingChance(stat, trainer.ratings[currentStat]))
      stat += kWorkoutGain;
    for (float& value : profile.athlete.values)
      value = std::clamp(value, 0.0f, 100.0f);
    units--;
  }
  // Tested after the unit is spent, so a stat's last unit already moves on to the next stat within
  // the same step.
  if (units == 0 && ++currentStat > 3) {
    running = 0;
    state = 1;
  }
}

void CareerWorkoutScreen::ShowResult(DriverProfile& profile, const CareerTrainer& trainer)
{
  MenuGui& gui = *sMenu->gui;
  bool hired = profile.trainerIndex >= 1;
  // A trainer without a fee can never be unpaid, even when the profile's money is below zero.
  bool unpaid = hired && trainer.fee > 0 && profile.money < trainer.fee;
  uint32_t answer = gui.ConfirmWithName(GetText(239), kOneButton, nullptr);
  // A fee that cannot be paid keeps none of the gains.
  if (unpaid)
    profile.athlete = before;
  else
    DrawStatRows(gui, before, profile.athlete);
  if (hired) {
    std::u16string line = unpaid ? std::u16string(GetText(312)) : Format(GetText(311), trainer.fee);
    gui.Text(line.c_str(), 92, 333, 500, -1, 0x0f000004);
  }
  if (!answer)
    return;
  // Without a trainer there is no fee, so it counts as paid. The branches below settle the hired
  // case. Nothing is booked before the answer, because the frames until then have returned above.
  profile.feePaid = !hired;
  if (unpaid) {
    // An unpaid trainer is dismissed and the workout counts as not done. feeUnpaid tells
    // AfterResult in the next frame to go back to the hub and not on with the preparation.
    profile.trainerIndex = 0;
    profile.feeUnpaid = 1;
    profile.workoutDone = profile.feePaid = profile.preparationActive = 0;
  } else if (hired) {
    profile.money -= trainer.fee;
    profile.feePaid = 1;
  }
  state = 5;
}

void CareerWorkoutScreen::AfterResult(DriverProfile& profile)
{
  state = 0;
  // A workout opened on its own returns to the hub, as does one whose fee was not paid. The unpaid
  // mark is cleared here because it serves just this one decision.
  if (!profile.preparationActive || profile.feeUnpaid) {
    profile.feeUnpaid = 0;
    sMenu->GotoScreen(kHubScreen, false, true);
  } else if (profile.skiServiceDone) {
    // The ski service was already done, so the preparation is complete and its mark goes before
    // the turn passes on. In the last branch the mark stays set for the preparation page.
    profile.preparationActive = 0;
    NextPlayerOrStart();
  } else {
    sMenu->GotoScreen(kPreparationScreen, false, true);
  }
}

void CareerWorkoutScreen::DrawPage(DriverProfile& profile, const CareerTrainer& trainer)
{
  MenuGui& gui = *sMenu->gui;
  PanelItems items;
  AddFrame(items, {330, 108, 752, 239});
  AddFrame(items, {330, 255, 752, 307});
  AddFrame(items, {330, 323, 752, 562});
  std::u16string name = profile.trainerIndex >= 1 ? Format(u"%s %s", trainer.firstName, trainer.lastName)
                                                   : std::u16string(GetText(242));
  AddText(items, 472, 114, name, 752);
  for (int k = 0; k < 4; k++) {
    AddText(items, 472, 156 + 20 * float(k), Format(u"%s:", GetText(kStatTexts + k)), 558);
    AddText(items, 472, 322 + 55 * float(k), GetText(kStatTexts + k), 602);
    AddText(items, 700, 341 + 55 * float(k), Format(u"%3.1f%%", profile.athlete.values[k]), 752);
  }
  AddText(items, 507, 260, GetText(236), 687);
  Draw(items);
  uint32_t white = gui.FadeColor(0xffffffff, false, true);
  gui.DrawSprite(profile.trainerIndex >= 1 ? kTrainerSprites + trainer.picture : kNoTrainerSprite, 336, 108, white,
                 128, 128);
  for (int k = 0; k < 4; k++)
    gui.PercentBar(6 + k, float(trainer.ratings[k]) * 0.01f, 560, 159 + 20 * float(k), 126, 11, true, 0, 0);
  gui.SegmentBar(14, freeUnits, kWorkoutUnits, 345, 283, 331, 14);
  for (int k = 0; k < 4; k++) {
    // The spinner edits a copy, so a change made while the training runs is dropped and
    // `allotment`, which Step is counting down, stays as it is.
    int wanted = allotment[k];
    // The segments show the units; the stat's value stands where the
    // spinner's number would.
    gui.NumberSpinner(10 + k, wanted, kWorkoutUnits, 335, 346 + 55 * float(k), 265, 17, true, 0, 0);
    if (!running && wanted != allotment[k])
      MoveAllotment(allotment[k], wanted, freeUnits);
  }
}

void CareerWorkoutScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  DriverProfile* profile = BeginProfilePage(id, 138);
  if (!profile)
    return;
  const CareerTrainer& trainer = menu.careerTables.Trainer(profile->trainerIndex);
  // State 2 asks whether to train with units still free, 1 shows the result and 5 picks the next
  // page. ShowResult sets 5 at the earliest after this test, so AfterResult runs one frame later.
  if (state == 2) {
    uint32_t answer = gui.ConfirmWithName(GetText(238), kYes | kNo, nullptr);
    if (answer)
      state = 0;
    if (answer & kYes)
      running = profile->workoutDone = 1;
  } else if (state == 5) {
    AfterResult(*profile);
  } else if (state == 1) {
    ShowResult(*profile, trainer);
  }
  DrawPage(*profile, trainer);
  // While the training runs a step starts whenever none is busy, and the sample is started again
  // when it has ended. The return keeps the buttons away, so the page cannot be left in the middle
  // of a run.
  if (running) {
    if (!stepBusy)
      Step(*profile, trainer);
    if (sSound && sSound->CountPlaying(kWorkoutSample) == 0)
      gui.PlaySample(kWorkoutSample);
    return;
  }
  if (state != 0)
    return;
  // After the workout the start button is gone, which prevents a second training, and the other
  // two buttons move down by 40 to close the gap.
  bool done = profile->workoutDone;
  if (gui.FixedButton(kTrainerKind, GetText(243), 40, done ? 505 : 465, 32, 32, false) & MenuGui::kClicked) {
    // `cancelled` stays 0 here, so OnLeave keeps a preparation in progress alive during the trip
    // to the trainer page and back.
    menu.GotoScreen(kTrainerScreen, false, true);
    return;
  }
  if (!done && (gui.FixedButton(kOkKind, GetText(237), 40, 545, 32, 32, false) & MenuGui::kClicked)) {
    if (freeUnits == 0)
      running = profile->workoutDone = 1;
    else
      state = 2;
    return;
  }
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, done ? 545 : 505, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kHubScreen, false, true);
  }
}

// ---- 30, the trainer choice

CareerPage30Screen::CareerPage30Screen() = default;

void CareerPage30Screen::OnEnter()
{
  MenuScreen::OnEnter();
  const CareerTables& tables = sMenu->careerTables;
  const DriverProfile* profile = CurrentProfile();
  int league = std::clamp(sMenu->data.career.league, 0, 2);
  cancelled = 0;
  // Entry 0 of the list is trainer 0, which stands for training without one. It is always offered,
  // so the list is never empty and position 0 is valid.
  list.assign(1, 0);
  // The tables number the leagues from 1 and the career from 0, hence the minus 1. The size limit
  // counts the "no trainer" entry too.
  for (int n = 1; n < tables.TrainerCount() && int(list.size()) < kListSize; n++)
    if (tables.Trainer(n).league - 1 == league)
      list.push_back(n);
  // The hired trainer, else the league's first; an index the list does not
  // hold starts on its first entry.
  chosen = profile && profile->trainerIndex > 0 ? profile->trainerIndex : 8 * league + 1;
  // With nobody hired, the search is for 8 * league + 1, so trainer 9 in league 1. If that one is
  // not listed, the page opens on "no trainer".
  auto found = std::find(list.begin(), list.end(), chosen);
  position = found == list.end() ? 0 : int(found - list.begin());
  chosen = list[size_t(position)];
}

// The choice takes effect on leaving. No money is taken here: the fee is charged by the workout
// page when the result is confirmed.
void CareerPage30Screen::OnLeave()
{
  DriverProfile* profile = CurrentProfile();
  if (!cancelled && profile)
    profile->trainerIndex = chosen;
}

// Decides which box follows the OK button. The same trainer again gives a notice (3), no trainer
// in place of a hired one asks for a dismissal (4), and a new one asks for the hiring (1) or
// reports too little money (10). Choosing nobody while nobody is hired changes nothing, so the
// page closes as if cancelled.
void CareerPage30Screen::Choose(DriverProfile& profile)
{
  const CareerTrainer& trainer = sMenu->careerTables.Trainer(chosen);
  if (chosen == profile.trainerIndex) {
    if (chosen == 0) {
      cancelled = 1;
      sMenu->GotoScreen(kWorkoutScreen, false, true);
    } else {
      state = 3;
    }
  } else if (chosen == 0) {
    state = 4;
  } else {
    // Money equal to the fee is enough: with a fee of 500, 500 leads to the question and 499 to
    // the notice.
    state = profile.money < trainer.fee ? 10 : 1;
  }
}

void CareerPage30Screen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  DriverProfile* profile = BeginProfilePage(id, 139);
  if (!profile)
    return;
  if (state == 10 || state == 3) {
    if (gui.ConfirmWithName(GetText(state == 10 ? 250 : 251), kOneButton, nullptr))
      state = 0;
  } else if (state == 1 || state == 4) {
    uint32_t answer = gui.ConfirmWithName(GetText(state == 1 ? 249 : 252), kYes | kNo, nullptr);
    if (answer)
      state = 0;
    // Leaves with `cancelled` at 0, so that OnLeave stores the chosen trainer.
    if (answer & kYes)
      menu.GotoScreen(kWorkoutScreen, false, true);
  }
  gui.Selector(2, position, int(list.size()), 555, 210, position == 0 ? 68 | 1 : 68);
  // The selector may have moved the position, so it is bounded before it is used as an index;
  // everything below then shows the trainer selected in this frame.
  position = std::clamp(position, 0, int(list.size()) - 1);
  chosen = list[size_t(position)];
  const CareerTrainer& trainer = menu.careerTables.Trainer(chosen);
  PanelItems items;
  AddFrame(items, {330, 108, 752, 383});
  AddFrame(items, {330, 400, 752, 510});
  AddFrame(items, {330, 527, 531, 562});
  AddFrame(items, {551, 527, 752, 562});
  std::u16string first(trainer.firstName);
  // Long names get a shortened first name; the space between them is not counted. "Alexander" and
  // "Zimmermann" have 9 + 10 = 19 characters and become "Al. Zimmermann".
  if (first.size() + std::u16string_view(trainer.lastName).size() > 18)
    first = first.substr(0, 2) + u".";
  AddText(items, 544, 111, chosen == 0 ? std::u16string(GetText(242)) : Format(u"%s %s", first.c_str(), trainer.lastName),
          752);
  if (chosen != 0) {
    AddText(items, 544, 143, Format(u"%s: %d %s", GetText(244), trainer.number, GetText(245)), 752);
    AddText(items, 544, 162, Format(u"%s: %s", GetText(246), trainer.title), 752);
  }
  AddText(items, 336, 401, GetText(247), 752);
  for (int k = 0; k < 4; k++)
    AddText(items, 340, 429 + 21 * float(k), Format(u"%s:", GetText(kStatTexts + k)), 438);
  AddText(items, 336, 527, GetText(248), 530);
  AddText(items, 336, 545, Format(GetText(277), trainer.fee), 530);
  AddText(items, 557, 527, GetText(74), 752);
  AddText(items, 557, 545, Format(GetText(277), profile->money), 752);
  Draw(items);
  gui.DrawSprite(chosen == 0 ? kNoTrainerSprite : kTrainerSprites + trainer.picture, 410, 108,
                 gui.FadeColor(0xffffffff, false, true), 128, 128);
  gui.WrappedText(trainer.description, 336, 240, 410, 53, kScreenTextStyle);
  for (int k = 0; k < 4; k++)
    gui.PercentBar(12 + k, float(trainer.ratings[k]) * 0.01f, 440, 432 + 21 * float(k), 220, 11, true, 0, 0);
  // While a box is open the buttons are not offered, so the pending question cannot be replaced by
  // another one.
  if (state != 0)
    return;
  if (gui.FixedButton(kBackKind, GetText(kLeaveText), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kWorkoutScreen, false, true);
  } else if (gui.FixedButton(kOkKind, GetText(chosen == 0 ? 12 : 11), 40, 545, 32, 32, false) & MenuGui::kClicked) {
    Choose(*profile);
  }
}

// ---- 45, the bet

CareerPage45Screen::CareerPage45Screen() = default;

void CareerPage45Screen::OnEnter()
{
  MenuScreen::OnEnter();
  slider = 0;
  bet = 0;
  cancelled = 0;
}

// Places the bet when the page is left by a confirmed Yes. The stake is taken from the money at
// once, and betPlaced greys the bet button in the hub. Back sets `cancelled` and none of this
// happens.
void CareerPage45Screen::OnLeave()
{
  DriverProfile* profile = CurrentProfile();
  if (cancelled || !profile)
    return;
  profile->betPlaced = 1;
  profile->bet = bet;
  profile->money -= bet;
}

void CareerPage45Screen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  DriverProfile* profile = BeginProfilePage(id, 154);
  if (!profile)
    return;
  if (state == 1 || state == 3) {
    if (gui.ConfirmWithName(GetText(state == 1 ? 299 : 301), kOneButton, nullptr))
      state = 0;
  } else if (state == 2) {
    uint32_t answer = gui.ConfirmWithName(Format(GetText(300), bet).c_str(), kYes | kNo, nullptr);
    if (answer)
      state = 0;
    if (answer & kYes)
      menu.GotoScreen(kHubScreen, false, true);
  }
  int league = menu.data.career.league;
  PanelItems items;
  AddFrame(items, {330, 400, 752, 510});
  AddFrame(items, {330, 527, 531, 562});
  AddFrame(items, {551, 527, 752, 562});
  AddText(items, 432, 527, GetText(298), 530);
  AddText(items, 432, 545, Format(GetText(277), HighestBet(league)), 530);
  AddText(items, 652, 527, GetText(74), 752);
  AddText(items, 652, 545, Format(GetText(277), profile->money), 752);
  Draw(items);
  gui.Frame(325, 109, 752, 381);
  menu.DrawSkierPreview(profile);
  gui.Text(GetText(297), 500, 415, 300, -1, kScreenTextStyle | 258);
  // The amount is worked out again only when the slider's result has bit 0x40 set; in other frames
  // the last bet stands.
  if (gui.PercentSlider(3, slider, 340, 450, 320, 12, false, 0, 1, 0.01f) & 0x40)
    bet = BetOfSlider(league, slider);
  gui.Text(Format(GetText(277), bet).c_str(), 500, 470, 300, -1, kScreenTextStyle | 258);
  if (state != 0)
    return;
  if (gui.FixedButton(kBackKind, GetText(kBackText), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kHubScreen, false, true);
  } else if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 545, 32, 32, false) & MenuGui::kClicked) {
    // The checks run in this order: more than the money gives the notice of state 1, nothing
    // staked that of state 3, the rest the question of state 2. With 500 in hand, 600 leads to 1,
    // 0 to 3 and 300 to 2. OnLeave relies on this and does not check the amount again.
    state = bet > profile->money ? 1 : bet <= 0 ? 3 : 2;
  }
}

// ---- 58, the awards

namespace {

// The award models stand in the two lower boxes (metres from the middle of
// the screen): the place on the left, the title on the right.
constexpr float kPlaceAwardX = -0.65f, kTitleAwardX = 1.1f, kAwardY = -0.3f;

}  // namespace

CareerPage58Screen::CareerPage58Screen() = default;

void CareerPage58Screen::OnEnter()
{
  MenuScreen::OnEnter();
  const DriverProfile* profile = CurrentProfile();
  // Opens on the highest league reached. leagueReached may be 3, as the hub's card allows, and is
  // brought down to 2, the last league with awards.
  league = profile ? std::clamp(profile->leagueReached, 0, 2) : 0;
  series = 0;
  bestPlace = -1;
  kind = 0;
  displayValue = 0.6f;
  sMenu->awardMs = 0;
}

// Searches from the top place down, so the first one held is the best: a profile with places 1 and
// 2 gets 1. Places count from 0 and -1 means none. `kind` picks the table: 2 overall, 1 special
// events, 0 the series' regular ones; the overall table does not depend on the series.
int CareerPage58Screen::BestPlace(DriverProfile& profile) const
{
  for (int place = 0; place < 3; place++) {
    uint8_t held = kind == 2   ? profile.OverallPodium(league, place)
                   : kind == 1 ? profile.SpecialPodium(league, series, place)
                               : profile.SeriesPodium(league, series, place);
    if (held)
      return place;
  }
  return -1;
}

void CareerPage58Screen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  DriverProfile* profile = BeginProfilePage(id, 156);
  if (!profile)
    return;
  gui.Frame(350, 280, 750, 550);
  gui.Selector(2, league, 3, 615, 125, 0);
  gui.Selector(3, kind, 3, 615, 160, 0);
  // The overall award has no series, so its selector is hidden; the series chosen before is kept
  // for when the kind changes back.
  if (kind != 2)
    gui.Selector(4, series, 4, 615, 195, 0);
  // Worked out after the selectors, so the texts and models below match the selection made in this
  // same frame.
  bestPlace = BestPlace(*profile);
  bool overall = kind == 2, special = kind == 1;
  PanelItems items;
  AddFrame(items, {330, 108, 752, 260});
  AddText(items, 340, 120, GetText(327), 440);
  AddText(items, 445, 120, GetText(618 + league), 600);
  AddText(items, 340, 155, GetText(328), 440);
  AddText(items, 445, 155, GetText(special ? 337 : overall ? 522 : 338), 600);
  if (!overall) {
    AddText(items, 340, 190, GetText(329), 440);
    AddText(items, 445, 190, GetText(kSeriesNames + series), 600);
  }
  AddText(items, 340, 225, GetText(330), 440);
  // The place counts from 0, so a best place of 1 reads text 332; text 334 stands for no place at
  // all.
  AddText(items, 445, 225, GetText(bestPlace >= 0 ? 331 + bestPlace : 334), 600);
  Draw(items);
  if (bestPlace < 0)
    gui.Text(GetText(335), 340, 300, 190, -1, kScreenTextStyle | 258);
  else
    menu.DrawPlaceAward(league, special, bestPlace, overall, series, kAwardY, kPlaceAwardX, displayValue, false);
  // The overall title is recorded on its own in the profile, while for a series or special event
  // it follows from holding place 0.
  bool title = overall ? profile->OverallTitle(league) != 0 : bestPlace == 0;
  if (title)
    menu.DrawTitleAward(league, overall, special, series, kTitleAwardX, kAwardY, displayValue - 0.1f, false);
  else
    gui.Text(GetText(336), 561, 300, 190, -1, kScreenTextStyle | 258);
  if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false) & MenuGui::kClicked)
    menu.GotoScreen(kHubScreen, false, true);
}
