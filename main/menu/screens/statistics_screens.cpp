/*
 * Draws the read-only statistics and records pages. The two statistics pages borrow one panel
 * screen: entering fetches and enters it, then each frame hands it a profile, lets it draw and
 * puts a league selector and a leave button on top. The records page first runs its selectors,
 * which settle discipline, venue and table, and then draws either the detailed lines or the plain
 * top three for that choice. The remaining two pages show a fixed venue and discipline from one
 * records table and lead back to the records page.
 */
#include "main/menu/screens/statistics_screens.hpp"

#include "base/core/debug.hpp"
#include "main/app/text_table.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

namespace {

constexpr int kMainMenu = 0, kCareerHub = 26, kRecords = 69, kStatsPanel = 93;
constexpr int kStatisticsTitle = 126, kRecordsTitle = 127;
constexpr int kDisciplineTexts = 517, kVenueTexts = 462, kDisciplineSprites = 455, kVenueSprites = 110;
constexpr int kStartKind = 6, kLeaveKind = 8, kStartText = 0, kLeaveText = 3;
constexpr int kLeagues = 3;
// The downhill venues whose training times the page shows in detail.
constexpr int kDetailedVenues[] = {15, 16};
constexpr int kDetailedPlaces = 3;
constexpr int kRecordCaption = 61, kHumanText = 860, kComputerText = 861;
constexpr int kPlaceWords = 852, kKnownHolderComment = 858, kTimedComment = 851;
// The ids up to this are the player profiles, single-race and standard
// drivers: their comment names the place alone.
constexpr int kLastOwnId = 99;
// The rows of the records page: the choice, its pictures and the table
// (the last keeps its place empty).
constexpr float kRowWeights[] = {16, 34, -50};
// Must equal the number of entries in kRowWeights, since the count is passed to GetPanelRow beside
// the bare array.
constexpr int kRows = 3;

bool Clicked(uint32_t bits)
{
  return bits & MenuGui::kClicked;
}

void LeaveButton(int kind, int text, int target)
{
  if (Clicked(sMenu->gui->FixedButton(kind, GetText(text), 40, 545, 32, 32, false)))
    sMenu->GotoScreen(target, false, true);
}

// Returns null when there is no current career player and no profile at all; DrawPanel tests for
// that.
const DriverProfile* StatisticsProfile()
{
  if (const DriverProfile* profile = sMenu->data.GetCurrentProfile())
    return profile;
  return sMenu->data.profileCount > 0 ? &sMenu->data.profiles[0] : nullptr;
}

// The first three places of a table's venue 0 in downhill.
void DrawFirstPlaces(int screen, int records)
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(sMenu->Screen(screen)->id);
  gui->Title(GetText(ScreenRowOfLayout(sMenu->Screen(screen)->id).title));
  DrawContentBox(*gui, 0, 0, 422, 227);
  sMenu->data.records[records].DrawTop3(gui->Table(0), 0, 0, 351, 211);
  LeaveButton(kStartKind, kStartText, kRecords);
}

}  // namespace

// ---- the statistics

void StatisticsPage::OnEnter()
{
  MenuScreen::OnEnter();
  // The cast is unchecked, so the screen with id 93 must be a DriverStatsPanel. The panel is
  // entered by hand because the menu enters this page, and DrawPanel may not run before this has
  // set the pointer.
  panel = static_cast<DriverStatsPanel*>(sMenu->Screen(kStatsPanel));
  panel->OnEnter();
}

void StatisticsPage::DrawPanel(int back)
{
  // Set again each frame, before the panel draws, so that a change of the current player is
  // followed.
  panel->profile = StatisticsProfile();
  panel->OnFrame();
  // The selector edits the panel's own league, which the panel reads on its next frame. The leave
  // button stays outside the condition so that the page can be left without a profile.
  if (panel->profile)
    sMenu->gui->Selector(1, panel->league, kLeagues, 540, 320, 4);
  LeaveButton(kLeaveKind, kLeaveText, back);
}

void CareerStatisticsScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kStatisticsTitle));
  gui->PlayerHeader();
  DrawPanel(kCareerHub);
}

void StatisticsScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kStatisticsTitle));
  DrawPanel(kMainMenu);
}

// ---- the records

void RecordsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // Touches just the list of the discipline last shown; the lists of the other disciplines keep
  // their positions.
  sMenu->race.venueLists[discipline].position = 8;
}

bool RecordsScreen::Detailed() const
{
  // Compares with exactly two entries, so a venue added to kDetailedVenues needs a test here as
  // well.
  bool venueShown = venue == kDetailedVenues[0] || venue == kDetailedVenues[1];
  return venueShown && discipline == 0 && table == 1;
}

void RecordsScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kRecordsTitle));
  // The negative weight of the last row gives it no box here, but the row still counts in the
  // layout: its y is asked for below to place the plain table.
  for (int row = 0; row < kRows; row++)
    if (kRowWeights[row] > 0) {
      float y = 0, h = 0;
      MenuGui::GetPanelRow(kRows, kRowWeights, row, y, h);
      DrawContentBox(*gui, 0, y, 422, h);
    }
  // Runs before Detailed() so that a choice changed in this frame already decides what is drawn
  // below it, and so that the venue is checked before it is used as an index.
  DrawChoice();
  if (Detailed()) {
    DrawDetails();
  } else {
    float y = 0, h = 0;
    MenuGui::GetPanelRow(kRows, kRowWeights, 2, y, h);
    // The selector value and the record index run opposite ways: table 1 reads records[0], the
    // training times, and table 0 reads records[1], the races.
    sMenu->data.records[table == 1 ? 0 : 1].DrawTop3(gui->Table(0), venue, discipline, 330, y + 103);
  }
  LeaveButton(kLeaveKind, kLeaveText, kMainMenu);
}

// The discipline, the venue of its list and the table, each with its
// selector.
void RecordsScreen::DrawChoice()
{
  MenuGui* gui = sMenu->gui;
  gui->TextAt(4, GetText(371), 340, 108, kScreenTextStyle, 110, 20);
  gui->TextAt(5, GetText(kDisciplineTexts + discipline), 540, 115, kScreenTextStyle, 200, 20);
  gui->Selector(6, discipline, kDisciplines, 540, 151, 4);
  // Taken after the discipline selector, so that a discipline changed there gets its own list,
  // with its own position and count, in the same frame.
  VenueList& list = sMenu->race.venueLists[discipline];
  gui->Selector(9, list.position, list.count, 540, 261, 4);
  StepTrackDiscipline(sMenu->race, discipline, venue, 0);
  // The venue is added to text and sprite ids below and indexes the record places in DrawDetails,
  // so a value outside the table stops the program here.
  if (venue < 0 || venue >= kVenues)
    sFatal("records: venue %d of the venue list is outside the table", venue);
  gui->TextAt(7, GetText(370), 340, 198, kScreenTextStyle, 90, 20);
  gui->TextAt(8, GetText(kVenueTexts + venue), 540, 220, kScreenTextStyle, 200, 20);
  gui->TextAt(10, GetText(table == 0 ? 373 : 372), 340, 304, kScreenTextStyle, 190, 20);
  gui->Selector(11, table, 2, 540, 311, 4);
  PanelItems items;
  AddPicture(items, kDisciplineSprites + discipline, 455, 108, 64);
  AddPicture(items, kVenueSprites + venue, 433, 198, 86);
  DrawPanelItems(*gui, items, kScreenTextStyle);
}

void RecordsScreen::DrawDetails()
{
  MenuGui* gui = sMenu->gui;
  DrawContentBox(*gui, 0, 245, 422, 204);
  for (int place = 0; place < kDetailedPlaces; place++) {
    float y = 60.0f * float(place);
    gui->TextAt(13 + place, GetText(kRecordCaption), 340, 360 + y, 0x0f000002, 300, 25);
    // The caption is drawn before the record is looked at, so a place without a known holder keeps
    // its caption and leaves the two lines under it empty. Place 2 has y = 120, which puts its
    // caption at 480, its line at 510 and its comment at 530.
    RecordLines lines = DetailedRecordLines(sMenu->data.records[0].places[venue][discipline][place], place);
    if (lines.line.empty())
      continue;
    gui->Text(lines.line.c_str(), 340, 390 + y, 400, -1, kScreenTextStyle);
    gui->WrappedText(lines.comment.c_str(), 340, 410 + y, 400, 300, kScreenTextStyle);
  }
}

RecordLines DetailedRecordLines(const TrackRecord& record, int place)
{
  sVERIFY(place >= 0 && place < kDetailedPlaces);
  const DriverRecord* driver = sMenu->FindDriver(record.driverId);
  // An unknown id is recognised by the fallback driver, whose name must not appear as a record
  // holder. The caller takes the empty line as the sign to skip the place.
  if (sMenu->IsFallback(driver))
    return {};
  char16_t time[16];
  FormatRecordTime(record.time, time, 16);
  const char16_t* holder = GetText(driver->human ? kHumanText : kComputerText);
  const char16_t* placeWord = GetText(kPlaceWords + place);
  RecordLines lines;
  lines.line = Format(u"%d. %s %s %s (%s)", place + 1, driver->firstName, driver->lastName, time, holder);
  // The two texts take different arguments: the first the place word alone, the second the time
  // and then the place word. Participant 27 (25 + slot 2) gets the first; computer driver 203
  // (group 1, place 3) gets the second.
  lines.comment = record.driverId <= kLastOwnId ? Format(GetText(kKnownHolderComment), placeWord)
                                                : Format(GetText(kTimedComment), time, placeWord);
  return lines;
}

// Screen 70 goes with records[0] and screen 71 with records[1]; the screen number also selects the
// title.
void RecordsTable1Screen::OnFrame()
{
  DrawFirstPlaces(70, 0);
}

void RecordsTable2Screen::OnFrame()
{
  DrawFirstPlaces(71, 1);
}
