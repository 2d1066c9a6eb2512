/*
 * Lets players enter a list of drivers, choose races and run them as one series, then shows the
 * standings. The longer path starts at the participants (15), with 10 adding drivers; it goes on
 * to the cup page (18), or over the race type (16) to the race list (17), with 12 adding races.
 * The screens share the menu's cupDrivers and singleSeries, where a count of -1 means nothing
 * prepared. Several do their work in OnLeave, so flags such as cancelled are set before the screen
 * changes. Each start ends in StartSingleRace, which names the results (13) as the next screen.
 */
#include "main/menu/screens/single_race_screens.hpp"

#include "base/core/random.hpp"
#include "base/core/strings.hpp"
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>

namespace {

// Registry indices.
constexpr int kMainMenu = 0, kDriverEdit = 10, kTrackChoice = 12, kResults = 13, kParticipants = 15;
// Screens 17 and 11 both list races: 17 belongs to the route through the participants, while 11
// also holds the opponent group set on screen 9.
constexpr int kRaceType = 16, kRaceList = 17, kCupSummary = 18, kRaceListSelf = 11;

constexpr int kStartKind = 6, kBackKind = 4, kLeaveKind = 8, kCancelKind = 106;
constexpr int kStartText = 0, kBackText = 2, kLeaveText = 3;
constexpr int kStartSample = 6;
constexpr int kGroups = 3, kDisciplineCount = 4;

// Texts and sprites of the pages.
constexpr int kQuickStartTitle = 122, kParticipantsTitle = 131, kSetupTitle = 132, kCupTitle = 133;
constexpr int kDriverEditTitle = 134;
constexpr int kQuickSeriesName = 717, kSingleSeriesName = 739, kCupSeriesName = 740;
constexpr int kVenueTexts = 462, kVenue10Text = 480, kRegionTexts = 481, kDisciplineTexts = 517;
constexpr int kShortDisciplineTexts = 525, kGroupTexts = 618, kLeagueTexts = 200, kLevelTexts = 610;
constexpr int kMonthTexts = 437, kOpponentsText = 719;
constexpr int kGroupSprites = 452, kVenueSprites = 110, kDisciplineSprites = 455, kStarSprite = 109;

// The participants' table and the race list: the GUI's first table at the
// content's top left.
constexpr float kTableX = 330, kTableY = 103, kTableWidth = 422, kHeaderHeight = 40;

// A table of the GUI set up for this frame under its header text.
TableWidget& SetUpTable(int columns, int rows, float y, float height, const char16_t* header)
{
  // Table 0 is shared by the screens, so its shape, place and selection are set again each frame;
  // a caller with a selection sets its row afterwards.
  TableWidget& table = sMenu->gui->Table(0);
  table.Setup(columns, rows, 1);
  table.SetRect(kTableX, y, kTableWidth, height);
  table.SetHeaderHeight(kHeaderHeight);
  table.SetSelectedRow(-1);
  table.PrintHeader(nullptr, header, 0, 0);
  return table;
}

// The row of the table a click picks, -1 for none; the selection follows.
int ClickedRow(TableWidget& table, float y, float height)
{
  MenuGui& gui = *sMenu->gui;
  // The table may have more rows than entries, so callers still compare the result with their own
  // count.
  if (!(gui.HitTest(kTableX, y, kTableWidth, height, false) & MenuGui::kClicked))
    return -1;
  const GameInput& input = sGameApp->input;
  return table.RowAt(float(input.mouseX), float(input.mouseY));
}

// A framed panel at a place of the content column, from its top left at
// (330, 108). The GUI's filled panel would hide the plain texts on it.
void ContentFrame(float x, float y, float w, float h)
{
  constexpr float kLeft = 330, kTop = 108;
  PanelItems items;
  AddFrame(items, {kLeft + x, kTop + y, kLeft + x + w, kTop + y + h});
  DrawPanelItems(*sMenu->gui, items);
}

// The rows of the content column split by weights, framed; a row of a
// negative weight keeps its place but has no frame.
void ContentRows(int count, const float* weights)
{
  for (int row = 0; row < count; row++) {
    float y, h;
    MenuGui::GetPanelRow(count, weights, row, y, h);
    if (weights[row] > 0)
      ContentFrame(0, y, kTableWidth, h);
  }
}

// An InfoText's title and, a line below its large letters, its body in
// the content panel.
void DrawInfoText(int index, float titleY, float bodyHeight)
{
  const std::vector<InfoText>& texts = sMenu->infoTexts.Current();
  if (index >= int(texts.size()))
    return;
  MenuGui& gui = *sMenu->gui;
  gui.InsetText(texts[size_t(index)].title, 330, titleY, 422, -1, kScreenTextStyle | 2);
  gui.WrappedText(texts[size_t(index)].body, 335, titleY + 34, 412, bodyHeight, kScreenTextStyle);
}

// The name of a venue in the race list (venue 10 has a form of its own
// there).
const char16_t* ListVenueName(int venue)
{
  return GetText(venue == 10 ? kVenue10Text : kVenueTexts + venue);
}

bool Clicked(uint32_t bits)
{
  return bits & MenuGui::kClicked;
}

void Goto(int screen)
{
  sMenu->GotoScreen(screen, false, true);
}

// The participants, never below 0.
int ParticipantCount()
{
  return std::max(sMenu->cupDriverCount, 0);
}

// The single-race series emptied under a name text: no race prepared.
void ResetSeries(int nameText)
{
  sMenu->singleSeries.Init(nullptr, 0, nameText);
  // -1 tells an unprepared series from an empty one; RaceTrackScreen raises it to 0 on enter, and
  // the list screens clamp it before use.
  sMenu->singleSeries.count = -1;
}

// Removes entry `index` of `count` by moving the later ones up; the
// selection stays inside what is left.
template <class T>
void RemoveAt(T* items, int& count, int index, int& selected)
{
  // An index outside the list, such as -1 for no selection, changes nothing. The callers pass the
  // same variable as index and selected, which works because index is a copy. Of three entries,
  // removing the last (2) leaves selected at 1; removing the only one leaves it at 0.
  if (index < 0 || index >= count)
    return;
  std::move(items + index + 1, items + count, items + index);
  count--;
  selected = std::clamp(selected, 0, std::max(count - 1, 0));
}

// Copies a name into a record's name, cut to the record's room.
void CopyName(char16_t (&name)[kNameLength], const char16_t* text)
{
  sCopyWString(name, text, kNameLength);
}

}  // namespace

// Common end of the three StartRace methods: kind is 0 from screen 11, 1 from 17 and 2 from 18.
// The caller must have filled the series and its count before, as the first event supplies the
// venue and discipline. race.Init comes before the single fields so that it cannot undo them, and
// the standings are computed after StartCupDrivers.
void StartSingleRace(int kind, int group)
{
  Menu& menu = *sMenu;
  RaceSetup& race = menu.race;
  EventSeries& series = menu.singleSeries;
  const RaceEvent& first = series.events[0];
  race.Init(RM_SINGLE);
  race.venue = first.venue;
  race.discipline = first.discipline;
  race.eventIndex = 0;
  race.starters = kStarters;
  race.cup = &series;
  race.conditions.Randomize();
  race.cupKind = kind;
  menu.CopyOptionsToRace();
  menu.StartCupDrivers(group);
  series.ComputeStandings(0);
  menu.gui->PlaySample(kStartSample);
  menu.targetScreen = kResults;
  series.regularValid = 0;
  sGameApp->RequestFlowState(FS_RACE);
}

// ---- screen 9

RaceModeScreen::RaceModeScreen() = default;

void RaceModeScreen::OnEnter()
{
  MenuScreen::OnEnter();
  sMenu->singleSeries.Init(nullptr, 0, kQuickSeriesName);
  // The group chosen here lives in screen 11, whose StartRace passes it on; each visit to this
  // screen sets it back to 0.
  auto& list = static_cast<RaceDriverListScreen&>(*sMenu->Screen(kRaceListSelf));
  list.group = 0;
}

void RaceModeScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kQuickStartTitle));
  ContentFrame(0, 0, 422, 360);
  ContentFrame(0, 378, 422, 76);
  DrawInfoText(13, 116, 300);
  auto& list = static_cast<RaceDriverListScreen&>(*sMenu->Screen(kRaceListSelf));
  gui->Text(GetText(kOpponentsText), 340, 500, 200, -1, kScreenTextStyle);
  gui->Text(GetText(kGroupTexts + list.group), 340, 522, 200, -1, kScreenTextStyle | 2);
  gui->Selector(3, list.group, kGroups, 600, 522, 4);
  if (CornerButton(kBackKind, kBackText, 505))
    Goto(kMainMenu);
  else if (CornerButton(kStartKind, kStartText, 545))
    Goto(kDriverEdit);
}

// ---- screen 10

DriverEditScreen::DriverEditScreen() = default;

DriverRecord& DriverEditScreen::Slot() const
{
  // The slot right after the last participant, not yet counted: with 2 participants it is
  // cupDrivers[2]. A count of -1 is raised to 0.
  return sMenu->cupDrivers[std::clamp(sMenu->cupDriverCount, 0, Menu::kCupDrivers - 1)];
}

// The base driver's record into the slot being built, with the names of
// this screen (taken from the record until they are edited).
void DriverEditScreen::CopyBaseIntoSlot()
{
  const DriverRecord* base = sMenu->GetSelectableDriver(baseIndex);
  // An index without a driver falls back to driver 0, and baseIndex follows; with no driver at all
  // the slot stays as it was.
  if (!base) {
    baseIndex = 0;
    base = sMenu->GetSelectableDriver(0);
  }
  if (!base)
    return;
  DriverRecord& slot = Slot();
  // The assignment overwrites the slot's names too, so they are put back below. Until an edit the
  // names follow the base driver; afterwards a change of base driver keeps the typed ones.
  slot = *base;
  if (!namesEdited) {
    CopyName(firstName, slot.firstName);
    CopyName(lastName, slot.lastName);
  }
  CopyName(slot.firstName, firstName);
  CopyName(slot.lastName, lastName);
}

void DriverEditScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // The entries start afresh after a cancel or after a driver was added. Leaving the base mode by
  // its leave button keeps the base driver and names for the next visit. The names need no
  // clearing, as namesEdited 0 makes CopyBaseIntoSlot take them from the record.
  if (freshOrCancelled) {
    baseIndex = 0;
    editState = 0;
    editBuffer[0] = 0;
    baseMode = 1;
    namesEdited = 0;
  }
  freshOrCancelled = 0;
  if (sMenu->cupDriverCount < 0)
    sMenu->cupDriverCount = 0;
  CopyBaseIntoSlot();
  namesValid = firstName[0] || lastName[0];
}

void DriverEditScreen::OnLeave()
{
  Menu& menu = *sMenu;
  // Leaving in name mode is what adds the driver: the main button there goes to the participants
  // with baseMode still 0. The id uses the count before it is raised, so the first participant
  // gets kFirstCupDriverId itself. Setting freshOrCancelled then makes the next visit begin a new
  // driver.
  if (!freshOrCancelled && !baseMode && menu.cupDriverCount < Menu::kCupDrivers) {
    CopyBaseIntoSlot();
    Slot().id = kFirstCupDriverId + menu.cupDriverCount;
    menu.cupDriverCount++;
    freshOrCancelled = 1;
  } else if (freshOrCancelled && menu.cupDriverCount == 0) {
    menu.cupDriverCount = -1;
  }
  baseMode = 1;
}

void DriverEditScreen::Cancel()
{
  baseMode = 1;
  freshOrCancelled = 1;
  Goto(kParticipants);
}

void DriverEditScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  CopyBaseIntoSlot();
  gui->Title(Format(GetText(kDriverEditTitle), sMenu->cupDriverCount + 1).c_str());
  // RunTextEntry sets this state when both names end up empty; closing the box leaves the button
  // that adds the driver disabled until a name is typed.
  if (state == kEmptyNamesBox && (gui->MessageBox(GetText(340), 1) & 1)) {
    state = 0;
    namesValid = 0;
  }
  if (baseMode)
    DrawBaseMode();
  else
    DrawNameMode();
}

void DriverEditScreen::DrawBaseMode()
{
  MenuGui* gui = sMenu->gui;
  ContentFrame(0, 405, 422, 49);
  // The selector runs over the standard drivers and the player profiles together: 8 standard
  // drivers and 2 profiles make 10 choices.
  int choices = sMenu->standardCount + sMenu->data.profileCount;
  gui->Selector(5, baseIndex, choices, 560, 530, 4);
  // The hint ends before the selector's buttons.
  gui->Text(GetText(723), 338, 525, 200, -1, kScreenTextStyle | 2);
  const DriverRecord& slot = Slot();
  gui->Text(Format(u"%s %s", slot.firstName, slot.lastName).c_str(), 338, 130, 419, -1, kScreenTextStyle | 2);
  if (CornerButton(kStartKind, kStartText, 545)) {
    baseMode = 0;
  } else if (CornerButton(kLeaveKind, kLeaveText, 505)) {
    Goto(kParticipants);
  } else if (CornerButton(kCancelKind, kBackText, 465)) {
    Cancel();
  }
}

void DriverEditScreen::DrawNameMode()
{
  MenuGui* gui = sMenu->gui;
  bool editing = editState != 0;
  // Disabled during an entry, when the buffer is not yet in the names, and while both names are
  // empty.
  if (Clicked(gui->MainButton(GetText(733), 0, editing || !namesValid)))
    Goto(kParticipants);
  const struct {
    int text;
    char16_t* name;
  } names[] = {{355, firstName}, {356, lastName}};
  // editState is the name's position plus one: 1 edits the first name, 2 the last, 0 none. Typing
  // goes into editBuffer, so the name itself changes when the entry ends.
  for (int k = 0; k < 2; k++)
    if (Clicked(gui->MainButton(GetText(names[k].text), 0, editing))) {
      sCopyWString(editBuffer, names[k].name, kEditUnits);
      editState = k + 1;
      namesEdited = 1;
    }
  ContentFrame(0, -5, kTableWidth, 60);
  gui->Text(GetText(355), 340, 112, 150, -1, kScreenTextStyle);
  gui->Text(GetText(356), 340, 135, 150, -1, kScreenTextStyle);
  if (editing)
    RunTextEntry();
  // The name under edit is left out because the text entry stands in its place.
  if (editState != 1)
    gui->Text(firstName, 500, 107, 240, -1, kScreenTextStyle);
  if (editState != 2)
    gui->Text(lastName, 500, 130, 240, -1, kScreenTextStyle);
  if (CornerButton(kLeaveKind, kLeaveText, 545)) {
    baseMode = 1;
    // The leave button stands at y 545, where the base mode has its start button. The pending
    // input is dropped so that the same press does not bring the name mode straight back.
    sGameApp->actions.ClearFlags();
    sGameApp->input.ClearPadPresses();
    sGameApp->input.ClearMouseClicks();
  } else if (CornerButton(kCancelKind, kBackText, 505)) {
    Cancel();
  }
}

// The name being edited: the first name goes on to the last; an ending
// with both names empty opens the box.
void DriverEditScreen::RunTextEntry()
{
  MenuGui* gui = sMenu->gui;
  bool first = editState == 1;
  DriverRecord& slot = Slot();
  (first ? slot.firstName : slot.lastName)[0] = 0;
  if (!gui->TextEntry(first ? 6 : 7, editBuffer, kEditUnits, 500, first ? 112.0f : 135.0f, 120, 14, first ? 3 : 0,
                      0))
    return;
  CopyName(first ? firstName : lastName, editBuffer);
  bool any = firstName[0] || lastName[0];
  // If either name is filled after the first entry, the last name is edited next, even when it has
  // a text already. The entry ends after the last name, or at once when the first is cleared and
  // the last is empty.
  if (first && any) {
    sCopyWString(editBuffer, lastName, kEditUnits);
    editState = 2;
  } else {
    editState = 0;
  }
  namesValid = any;
  if (!any)
    state = kEmptyNamesBox;
}

// ---- screen 11

RaceDriverListScreen::RaceDriverListScreen() = default;

void RaceDriverListScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kSetupTitle));
  EventSeries& series = sMenu->singleSeries;
  int count = std::clamp(series.count, 0, kSeriesEvents);
  if (state == 1 && (gui->MessageBox(GetText(728), 1) & 1))
    state = 0;
  for (int k = 0; k < count; k++) {
    const RaceEvent& event = series.events[k];
    std::u16string line =
        Format(u"%s (%s)", GetText(kVenueTexts + event.venue), GetText(kShortDisciplineTexts + event.discipline));
    gui->Text(line.c_str(), 340, 120 + 24.0f * float(k), 400, -1, kScreenTextStyle);
  }
  // The race list's words (texts 281, 286 and 287 name the ski service
  // and shop categories).
  if (Clicked(gui->MainButton(GetText(730), 0, false))) {
    // The start button stays enabled with no races, and answers with the message box instead.
    if (count == 0)
      state = 1;
    else
      StartRace();
  }
  if (Clicked(gui->MainButton(GetText(735), 0, count >= RaceDriverSelectScreen::kMaxRaces)))
    Goto(kTrackChoice);
  // The last race goes just by the lower count; the next one added overwrites its entry.
  if (Clicked(gui->MainButton(GetText(736), 0, count == 0)))
    series.count = count - 1;
  if (CornerButton(kBackKind, kBackText, 545))
    Goto(kMainMenu);
}

void RaceDriverListScreen::StartRace()
{
  StartSingleRace(0, group);
}

// ---- screen 12

RaceTrackScreen::RaceTrackScreen() = default;

void RaceTrackScreen::OnEnter()
{
  MenuScreen::OnEnter();
  cancelled = 0;
  // OnLeave writes to events[count], so -1 has to become 0 before.
  if (sMenu->singleSeries.count < 0)
    sMenu->singleSeries.count = 0;
  driversPresent = sMenu->cupDriverCount > 0;
  sMenu->race.venueLists[0].position = 8;
}

void RaceTrackScreen::OnLeave()
{
  EventSeries& series = sMenu->singleSeries;
  // While there is room, a leave that is not cancelled appends the current venue and discipline as
  // a race. The day is the position from 1, taken before the count rises: the third race gets day
  // 3, in month 12. A cancel with an empty list returns the count to -1.
  if (!cancelled && series.count < kSeriesEvents) {
    RaceEvent& event = series.events[series.count];
    event.Clear();
    event.venue = venue;
    event.discipline = discipline;
    event.league = sMenu->singleRaceType;
    event.day = series.count + 1;
    event.month = 12;
    event.special = 0;
    event.value = 0;
    series.count++;
  } else if (cancelled && series.count == 0) {
    series.count = -1;
  }
}

void RaceTrackScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(driversPresent ? kSetupTitle : kQuickStartTitle));
  sMenu->DrawTrackPanel(discipline, venue);
  ContentFrame(-290, 0, 210, 104);
  gui->Text(GetText(844), 44, 108, 200, -1, kScreenTextStyle | 2);
  for (int k = 0; k < 4; k++)
    gui->Text(GetText(845 + k), 44, 134 + 20.0f * float(k), 200, -1, kScreenTextStyle);
  if (CornerButton(kBackKind, kBackText, 505)) {
    cancelled = 1;
    Goto(kRaceList);
  } else if (CornerButton(kStartKind, kStartText, 545)) {
    // singleRaceRoute is set on screen 15: 1 for the way over the race list, 0 for the cup page.
    Goto(sMenu->singleRaceRoute ? kRaceList : kCupSummary);
  }
}

// ---- screen 13

RaceResultScreen::RaceResultScreen() = default;

void RaceResultScreen::OnEnter()
{
  MenuScreen::OnEnter();
  Menu& menu = *sMenu;
  menu.singleSeries.ComputeStandings(0);
  // The lowest page that holds one of the players; the first without any.
  int lowest = kPages;
  // kPages stands for none found, and only human drivers are looked up. With players on pages 2
  // and 1 the screen opens on 1.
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
  // The table is shared: no row of another page stays selected.
  gui->Table(0).SetSelectedRow(-1);
  sMenu->singleSeries.DrawStandings(gui->Table(0), page, name ? name : u"", false, false);
  sMenu->DrawPageControl(page);
  if (CornerButton(kLeaveKind, kLeaveText, 545))
    Goto(kMainMenu);
}

// ---- screen 15

SingleRaceScreen::SingleRaceScreen() = default;

void SingleRaceScreen::OnEnter()
{
  MenuScreen::OnEnter();
  selectedRow = 0;
}

void SingleRaceScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui* gui = menu.gui;
  gui->SetScreen(id);
  gui->Title(GetText(kParticipantsTitle));
  menu.cupDriverSpare = selectedRow;
  int count = ParticipantCount();
  if (count == 0) {
    ContentFrame(0, 0, 422, 454);
    DrawInfoText(40, 116, 400);
  } else {
    DrawParticipants(count);
  }
  if (Clicked(gui->MainButton(GetText(284), 0, count >= kMaxParticipants)))
    Goto(kDriverEdit);
  if (Clicked(gui->MainButton(GetText(285), 0, count == 0)))
    RemoveSelected();
  if (Clicked(gui->MainButton(GetText(737), 0, false))) {
    // A cup page left by its cancel button starts again from league and discipline 0; left
    // otherwise, it keeps the choice.
    auto& cup = static_cast<RaceSummaryScreen&>(*menu.Screen(kCupSummary));
    if (cup.cancelled)
      cup.Reset();
    menu.singleRaceRoute = 0;
    Goto(kCupSummary);
  }
  if (Clicked(gui->MainButton(GetText(734), 0, count == 0))) {
    menu.singleRaceRoute = 1;
    Goto(kRaceType);
  }
  gui->ReservedButton();
  if (CornerButton(kLeaveKind, kLeaveText, 545))
    Goto(kMainMenu);
}

// The participants' names, each with the stars of his skill.
void SingleRaceScreen::DrawParticipants(int count)
{
  constexpr int kRows = 12;
  constexpr float kHeight = 454, kRowStep = 35.3f;
  TableWidget& table = SetUpTable(2, kRows, kTableY, kHeight, GetText(731));
  table.SetColumnWidth(0, 320);
  table.SetSelectedRow(selectedRow);
  int clicked = ClickedRow(table, kTableY, kHeight);
  // The table has 12 rows whatever the count, so a click on an empty one is ignored.
  if (clicked >= 0 && clicked < count) {
    selectedRow = clicked;
    table.SetSelectedRow(clicked);
  }
  for (int row = 0; row < count; row++) {
    const DriverRecord& driver = sMenu->cupDrivers[row];
    table.PrintCell(nullptr, row, 0, Format(u"%s %s", driver.firstName, driver.lastName).c_str(), 0, 0, TC_FONT_B);
  }
  table.Draw(false);
  for (int row = 0; row < count; row++) {
    // Draws stars + 1 sprites, 21 apart, centred as a group: difficulty 0 puts one at x 691, 2
    // puts three at 670, 691 and 712, and 4 puts five from 649 to 733.
    int stars = std::clamp(sMenu->cupDrivers[row].difficulty, 0, 4);
    for (int k = 0; k <= stars; k++)
      sMenu->gui->DrawSprite(kStarSprite, (float(2 - stars) * 0.5f + float(k)) * 21 + 670,
                             140 + kRowStep * float(row) + 5, 0xffffffff, 32, 32);
  }
}

void SingleRaceScreen::RemoveSelected()
{
  Menu& menu = *sMenu;
  int count = ParticipantCount();
  RemoveAt(menu.cupDrivers, count, selectedRow, selectedRow);
  // The later participants keep their place in the list: their ids follow
  // their new slots.
  for (int slot = 0; slot < count; slot++)
    menu.cupDrivers[slot].id = kFirstCupDriverId + slot;
  menu.cupDriverCount = count;
  // With nobody left, the remove button just used is disabled in the next frame, so the focus is
  // reset.
  if (count == 0)
    menu.gui->ResetFocus();
}

// ---- screen 16

RaceTypeScreen::RaceTypeScreen() = default;

void RaceTypeScreen::OnEnter()
{
  MenuScreen::OnEnter();
  auto& list = static_cast<RaceDriverSelectScreen&>(*sMenu->Screen(kRaceList));
  // A list left by its cancel button is emptied before new races are added; otherwise the races
  // and the type stay.
  if (list.cancelled) {
    list.Reset();
    raceType = 0;
  }
  cancelled = 0;
}

void RaceTypeScreen::OnLeave()
{
  // After a cancel the chosen type stays on this screen but reaches neither the menu nor the
  // races.
  if (cancelled)
    return;
  Menu& menu = *sMenu;
  // The type goes into singleRaceType for races added later by screen 12, and into the races
  // already listed, so that the whole series keeps one league. StartRace on screen 17 relies on
  // this by reading the first race alone.
  menu.singleRaceType = raceType;
  for (int k = 0; k < std::clamp(menu.singleSeries.count, 0, kSeriesEvents); k++)
    menu.singleSeries.events[k].league = raceType;
}

void RaceTypeScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kSetupTitle));
  constexpr float kWeights[] = {80, 20};
  ContentRows(2, kWeights);
  DrawInfoText(41, 108, 274);
  gui->Selector(3, raceType, kGroups, 600, 533, 4);
  gui->Text(GetText(kLeagueTexts + raceType), 334, 494, 176, -1, kScreenTextStyle);
  gui->DrawSprite(kGroupSprites + raceType, 515, 490, 0xffffffff, 64, 64);
  gui->Text(GetText(kOpponentsText), 334, 518, 180, -1, kScreenTextStyle);
  gui->Text(GetText(kLevelTexts + raceType), 334, 538, 180, -1, kScreenTextStyle);
  if (CornerButton(kLeaveKind, kLeaveText, 505)) {
    cancelled = 1;
    Goto(kParticipants);
  } else if (CornerButton(kStartKind, kStartText, 545)) {
    Goto(kRaceList);
  }
}

// ---- screen 17

RaceDriverSelectScreen::RaceDriverSelectScreen() = default;

void RaceDriverSelectScreen::Reset()
{
  cancelled = 0;
  selectedRace = -1;
  started = 0;
  ResetSeries(kSingleSeriesName);
}

void RaceDriverSelectScreen::OnEnter()
{
  MenuScreen::OnEnter();
  cancelled = 0;
}

void RaceDriverSelectScreen::OnFrame()
{
  if (started)
    return;
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kSetupTitle));
  int count = std::clamp(sMenu->singleSeries.count, 0, kMaxRaces);
  if (count == 0) {
    ContentFrame(0, 0, 422, 454);
    DrawInfoText(37, 116, 400);
  } else {
    DrawRaces(count);
  }
  if (Clicked(gui->MainButton(GetText(735), 0, count >= kMaxRaces)))
    Goto(kTrackChoice);
  if (Clicked(gui->MainButton(GetText(736), 0, count == 0)))
    RemoveSelected();
  if (Clicked(gui->MainButton(GetText(730), 0, count == 0))) {
    StartRace();
    return;
  }
  if (CornerButton(kCancelKind, kBackText, 505)) {
    // This flag makes screen 16 empty the list on its next visit; the leave button goes there
    // without it and keeps the races.
    cancelled = 1;
    Goto(kParticipants);
  } else if (CornerButton(kLeaveKind, kLeaveText, 545)) {
    Goto(kRaceType);
  }
}

// Venue, discipline, the venue's picture and its region for each race.
void RaceDriverSelectScreen::DrawRaces(int count)
{
  // The picture's column just holds the picture; the regions' names need
  // more than 100.
  constexpr float kHeight = 459, kRowStep = 42, kPicture = 35, kPictureColumn = 44;
  TableWidget& table = SetUpTable(4, kMaxRaces, kTableY, kHeight, GetText(732));
  table.SetColumnWidth(2, kPictureColumn);
  table.SetColumnWidth(3, 120);
  int clicked = ClickedRow(table, kTableY, kHeight);
  if (clicked >= 0 && clicked < count)
    selectedRace = clicked;
  table.SetSelectedRow(selectedRace);
  const EventSeries& series = sMenu->singleSeries;
  for (int row = 0; row < count; row++) {
    const RaceEvent& event = series.events[row];
    table.PrintCell(nullptr, row, 0, ListVenueName(event.venue), 0, 0, TC_FONT_B);
    table.PrintCell(nullptr, row, 1, GetText(kDisciplineTexts + event.discipline), 0, 0, TC_FONT_B);
    table.PrintCell(nullptr, row, 3, GetText(kRegionTexts + event.venue), 0, 0, TC_FONT_B);
  }
  table.Draw(false);
  // The picture is centred in its column: (44 - 35) / 2 leaves 4.5 on each side. The column's left
  // edge is read after the widths are set.
  float pictureX = kTableX + table.ColumnLeft(2) + (kPictureColumn - kPicture) / 2;
  for (int row = 0; row < count; row++)
    sMenu->gui->DrawSprite(kVenueSprites + series.events[row].venue, pictureX, 148 + kRowStep * float(row),
                           0xffffffff, kPicture, kPicture);
}

void RaceDriverSelectScreen::RemoveSelected()
{
  EventSeries& series = sMenu->singleSeries;
  int count = std::clamp(series.count, 0, kMaxRaces);
  RemoveAt(series.events, count, selectedRace, selectedRace);
  // The days follow the positions, so that the date order stays the list
  // order.
  for (int k = 0; k < count; k++)
    series.events[k].day = k + 1;
  series.count = count;
}

void RaceDriverSelectScreen::StartRace()
{
  // The series ends with an empty event: the continuation stops there.
  EventSeries& series = sMenu->singleSeries;
  // With 3 races, events[3] is cleared and the count becomes 4. The start button is disabled on an
  // empty list, so events[0] holds a race whose league can be read.
  series.events[series.count].Clear();
  series.count++;
  StartSingleRace(1, series.events[0].league);
  state = 0;
  started = 1;
}

// ---- screen 18

RaceSummaryScreen::RaceSummaryScreen() = default;

void RaceSummaryScreen::Reset()
{
  cancelled = 0;
  discipline = league = 0;
  started = 0;
  ResetSeries(kQuickSeriesName);
}

void RaceSummaryScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // League and discipline are not touched here, so the choice lasts from visit to visit until
  // Reset.
  cancelled = 0;
  started = 0;
}

void RaceSummaryScreen::OnFrame()
{
  if (started)
    return;
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kCupTitle));
  // Two framed rows for the selectors and a third of weight 53 whose negative sign just drops its
  // frame; GetPanelRow still gives its place, which the table takes.
  constexpr float kWeights[] = {23.5f, 23.5f, -53};
  ContentRows(3, kWeights);
  float tableTop, tableHeight;
  MenuGui::GetPanelRow(3, kWeights, 2, tableTop, tableHeight);
  gui->TextAt(4, GetText(199), 340, 108, kScreenTextStyle | 2, 300, 18);
  gui->DrawSprite(kGroupSprites + league, 340, 130, 0xffffffff, 48, 48);
  gui->Text(GetText(kGroupTexts + league), 400, 145, 130, -1, kScreenTextStyle);
  gui->Selector(6, league, kGroups, 540, 185, 4);
  gui->TextAt(7, GetText(761), 340, 226, kScreenTextStyle | 2, 300, 18);
  gui->DrawSprite(kDisciplineSprites + discipline, 340, 248, 0xffffffff, 48, 48);
  gui->Text(GetText(kDisciplineTexts + discipline), 400, 263, 130, -1, kScreenTextStyle);
  gui->Selector(9, discipline, kDisciplineCount, 540, 301, 4);
  const EventSeries& cup = sLeagues.leagues[league].series[discipline];
  DrawCup(cup, tableTop + kTableY);
  if (CornerButton(kStartKind, 730, 545)) {
    StartRace();
    return;
  }
  if (CornerButton(kCancelKind, kBackText, 465)) {
    cancelled = 1;
    Goto(kParticipants);
  } else if (CornerButton(kLeaveKind, kLeaveText, 505)) {
    Goto(kParticipants);
  }
}

// The cup's events but its last, on the table's nine rows at most.
void RaceSummaryScreen::DrawCup(const EventSeries& cup, float top)
{
  const char16_t* name = cup.Name(0);
  TableWidget& table = SetUpTable(3, kRows, top, 554 - top, name ? name : u"");
  table.SetColumnWidth(0, 150);
  table.SetColumnWidth(1, 150);
  // A cup count of 5 gives four rows, and 0 gives none rather than -1.
  int rows = std::clamp(cup.count - 1, 0, kRows);
  for (int row = 0; row < rows; row++) {
    const RaceEvent& event = cup.events[row];
    // The clamp keeps the text id between 438 and 449, one per month.
    int month = std::clamp(event.month, 1, 12);
    table.PrintCell(nullptr, row, 0, GetText(kVenueTexts + event.venue), 0, 0, TC_FONT_B);
    table.PrintCell(nullptr, row, 1, Format(u"%d. %s", event.day, GetText(kMonthTexts + month)).c_str(), 0, 0,
                    TC_FONT_B);
    table.PrintCell(nullptr, row, 2, GetText(kRegionTexts + event.venue), 0, 0, TC_FONT_B);
  }
  table.Draw(false);
}

// The cup's races become the single race's, dated in their order.
void RaceSummaryScreen::StartRace()
{
  Menu& menu = *sMenu;
  const EventSeries& cup = sLeagues.leagues[league].series[discipline];
  EventSeries& series = menu.singleSeries;
  menu.singleRaceType = league;
  series.Init(nullptr, 0, kCupSeriesName);
  int count = std::clamp(cup.count, 0, kSeriesEvents);
  // Just venue and discipline come from the cup; its own dates give way to days 1, 2, 3 and so on
  // of month 12. The last event, which DrawCup leaves out, is copied too: a count of 5 shows four
  // rows but makes a series of 5.
  for (int k = 0; k < count; k++) {
    RaceEvent& event = series.events[k];
    event.venue = cup.events[k].venue;
    event.discipline = cup.events[k].discipline;
    event.league = league;
    event.day = k + 1;
    event.month = 12;
  }
  series.count = count;
  StartSingleRace(2, league);
  state = 0;
  started = 1;
}
