/*
 * Runs the menu's network screens, from entering the player's names through setting up or finding
 * a game to joining it. A host edits a template session held by the application: its record
 * carries the game name, player limit and race count, and the round records carry the races.
 * Creating a game copies that template into a host, and the connect screen then joins it as an
 * ordinary client. The search screen sets the address in netSetup, which its join button hands to
 * JoinNetGame. The screens share their choices through sGameApp fields, so those must be set
 * before GotoScreen leads to a screen that reads them.
 */
#include "main/menu/screens/network_screens.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/draw/font.hpp"
#include "base/sys/net_browser.hpp"
#include "main/app/game_app.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"
#include "platform/net.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// Screen ids as GotoScreen and Screen take them. The lobby is where JoinNetGame ends, for a host
// as well as for a guest.
constexpr int kHub = 78, kSetup = 79, kRaceEditor = 80, kConnect = 81, kSearch = 82, kLobby = 84, kDriver = 85;
constexpr int kMainMenu = 0;
constexpr int kOkKind = 6, kBackKind = 4, kLeaveKind = 8;
constexpr int kOkText = 0, kBackText = 2, kLeaveText = 3;
constexpr uint32_t kBoxOk = 0x1;
constexpr uint32_t kStyle = kScreenTextStyle | 2;
// First ids of runs of texts, indexed by adding the value: league 2 reads text 202 in the race
// list and text 620 in the race editor. The sprite bases below work the same way, so the order of
// texts and sprites must follow the stored numbers.
constexpr int kVenueTexts = 462, kDisciplineTexts = 517, kLeagueTexts = 200, kGroupTexts = 618;
constexpr int kLeagueSprites = 452, kDisciplineSprites = 455, kVenueSprites = 110;
constexpr int kStatTexts = 92, kTalentTexts = 525;
// The limited broadcast address, which routers do not forward, so a search with it stays on the
// local network.
constexpr const char* kBroadcast = "255.255.255.255";
// The text entries' character sets.
constexpr int kNameCharacters = 0, kAddressCharacters = 1, kFirstNameCharacters = 3;

// Added to netDriverIndex to form the id that FindDriver looks up: index 3 asks for driver 53.
constexpr int kStandardDriverIdBase = 50;

// Gives null for a position outside the current help texts, so callers test the pointer and draw
// nothing when a text is absent.
const InfoText* Info(int position)
{
  const std::vector<InfoText>& texts = sMenu->infoTexts.Current();
  return position >= 0 && position < int(texts.size()) ? &texts[size_t(position)] : nullptr;
}

// Wrapped text inset in a panel as the GUI insets it, at the place given
// (help texts keep their place whatever the layout table holds).
void InsetWrapped(const char16_t* text, float x, float y, float w, float h)
{
  // The width shrinks by twice the left inset to keep both margins equal: x 330 and width 422
  // become 335 and 412.
  sMenu->gui->WrappedText(text, x + 5, y - 10, w - 10, h, kPanelTextStyle);
}

// The application's table as a framed list in the content column: the
// header text over the rows, fixed widths for some columns.
struct ColumnWidth {
  int column;
  float width;
};
// Returns the one table the application owns, not a new one. It is set up afresh in each frame
// that shows a list, so a caller must fill and draw it before anything else sets it up again.
TableWidget& ListTable(int columns, int rows, float top, float height, std::initializer_list<ColumnWidth> widths,
                       int header)
{
  TableWidget& table = *sGameApp->Table();
  table.Setup(columns, rows, 1);
  table.SetRect(330, top, 422, height);
  table.SetHeaderHeight(40);
  for (const ColumnWidth& width : widths)
    table.SetColumnWidth(width.column, width.width);
  table.PrintHeader(nullptr, GetText(header), 0, 0);
  return table;
}

// The leave button at the lower corner, to a screen.
void Leave(int screen)
{
  if (sMenu->gui->FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(screen, false, true);
}

// One non-empty name is enough; the names are invalid when both are empty.
bool NamesValid()
{
  return sGameApp->netFirstName[0] || sGameApp->netLastName[0];
}

// The game being configured: the template session of netSetup.
NetGameSession& Template()
{
  return *sGameApp->Session();
}

// "%s:" of a label and a value beside it.
void LabelledValue(int label, const char16_t* value, float x, float valueX, float y)
{
  // The formatted string is a temporary that lives until the Text call ends, so its pointer is
  // good for that call and must not be kept.
  MenuGui& gui = *sMenu->gui;
  gui.Text(Format(u"%s:", GetText(label)).c_str(), x, y, 422, -1, kStyle);
  gui.Text(value, valueX, y, 422, -1, kStyle);
}

// The three values of a round record's race.
struct RaceChoice {
  int league, discipline, venue;
};

// Words 0, 1 and 2 of a round record hold league, discipline and venue. WriteRace must keep the
// same order, since the two share no other description of the layout.
RaceChoice ReadRace(const sNetBlob& record)
{
  return {record.Word(0), record.Word(1), record.Word(2)};
}

// Touches just the three choice words; the condition words of the record are filled in by
// CopyTemplate.
void WriteRace(sNetBlob& record, const RaceChoice& race)
{
  record.SetWord(0, race.league);
  record.SetWord(1, race.discipline);
  record.SetWord(2, race.venue);
}

// A copy of the template session: its session record and race list, each
// race with new conditions.
NetGameSession* CopyTemplate()
{
  // The caller owns the reference to the returned session and has to release it once a host or
  // client has taken the session over. Later edits of the template's records do not reach the
  // copy.
  NetGameSession& source = Template();
  auto* copy = static_cast<NetGameSession*>(source.New());
  sVERIFY(copy);
  copy->Record().Copy(&source.Record());
  // Goes over every possible round, not just the number in use, so the copy's unused records match
  // the template's apart from their conditions.
  for (int race = 0; race < kNetRounds; race++) {
    sNetBlob& record = copy->RoundRecord(race);
    record.Copy(&source.RoundRecord(race));
    RaceConditions conditions;
    conditions.Randomize();
    for (int value = 0; value < int(std::size(conditions.values)); value++) {
      int32_t bits;
      // Moves the four bytes unchanged into an integer word, with no numeric conversion. Whoever
      // reads the words has to copy the bytes back the same way to get the value.
      std::memcpy(&bits, &conditions.values[value], 4);
      record.SetWord(kNetRaceConditionWord + value, bits);
    }
  }
  copy->SetSeries(&sGameApp->netSeries);
  return copy;
}

// The player's names over a driver's athlete stats and talents.
void DrawDriverStats(const DriverRecord& driver, float nameY, float firstRowY)
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  gui.Text(Format(u"%s %s", app.netFirstName, app.netLastName).c_str(), 380, nameY, 422, -1, kPanelTextStyle);
  // Row i pairs athlete value i with talent i, 20 units apart: a first row at 210 gives 210, 230,
  // 250 and 270. The values are printed as they are, so they must already be percentages.
  for (int i = 0; i < 4; i++) {
    float y = firstRowY + 20.0f * float(i);
    gui.Text(GetText(kStatTexts + i), 380, y, 422, -1, kPanelTextStyle);
    gui.Text(Format(u"%3.0f%%", driver.athlete.values[i]).c_str(), 480, y, 422, -1, kPanelTextStyle);
    gui.Text(GetText(kTalentTexts + i), 580, y, 422, -1, kPanelTextStyle);
    // The cast is needed because the format expects a floating-point argument.
    gui.Text(Format(u"%3.0f%%", float(driver.talents.values[i])).c_str(), 680, y, 422, -1, kPanelTextStyle);
  }
}

}  // namespace

// Narrows both names into the menu's data, bounded by the size of the destination arrays.
void SaveNetNames()
{
  GameData& data = sMenu->data;
  sWStringToString(data.names[0], sGameApp->netFirstName, sizeof data.names[0]);
  sWStringToString(data.names[1], sGameApp->netLastName, sizeof data.names[1]);
}

void SaveNetAddress(const char* address)
{
  sCopyString(sMenu->data.address, address, sizeof sMenu->data.address);
}

// Builds the client around a fresh copy of the template, hands it to the application, then sends
// the player's names and driver choice through the session before showing the lobby.
void JoinNetGame(const char* address)
{
  GameApp& app = *sGameApp;
  NetGameSession* session = CopyTemplate();
  auto* client = sNEW(NetGameClient, session);
  sVERIFY(client);
  // Drops the reference from CopyTemplate. The session is still used below, so the client has to
  // hold a reference of its own by now.
  session->Release();
  client->SetServer(address);  // an address that does not resolve fails the client
  app.SetNetClient(client);
  session->SendNames(app.netFirstName, app.netLastName);
  session->SendValue(app.netDriverIndex);
  sMenu->GotoScreen(kLobby, false, true);
}

// ---- 78: the player's names

NetworkScreen::NetworkScreen() = default;

// Rechecks the names on each visit and drops an unfinished edit, so the screen opens with the
// setup and search buttons matching the stored names.
void NetworkScreen::OnEnter()
{
  MenuScreen::OnEnter();
  namesValid = NamesValid();
  editState = kNoEdit;
}

void NetworkScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  gui.SetScreen(id);
  gui.Title(GetText(129));
  // Confirming the box is what clears namesValid and so blocks the setup and search buttons until
  // an entry leaves at least one name filled.
  if (state == kEmptyNamesBox && (gui.MessageBox(GetText(340), kBoxOk) & kBoxOk)) {
    namesValid = 0;
    state = 0;
  }
  // Each button carries a pointer to the application's name. A click copies that name into
  // nameBuffer, so the stored name stays as it was until RunNameEntry accepts the text.
  struct NameButton {
    int label;
    int edit;
    char16_t* name;
  } const names[] = {{778, kFirstName, app.netFirstName}, {779, kLastName, app.netLastName}};
  for (const NameButton& button : names)
    if (gui.MainButton(GetText(button.label), 0, editState != kNoEdit) & MenuGui::kClicked) {
      editState = button.edit;
      sCopyWString(nameBuffer, button.name, kNetEntryUnits);
      gui.StartNameEntry(nameBuffer, kNetEntryUnits, button.edit == kFirstName);
    }
  // Also blocked during an edit, so the player cannot go on while the typed text is still in
  // nameBuffer and not yet in the application's names.
  bool blocked = !namesValid || editState != kNoEdit;
  const int targets[] = {kSetup, kSearch};
  for (int i = 0; i < 2; i++)
    if (gui.MainButton(GetText(773 + i), 0, blocked) & MenuGui::kClicked) {
      // The setup screen takes its selection from this index on entry, so coming from here it
      // starts at the first race.
      if (targets[i] == kSetup)
        app.netCurrentRaceIndex = 0;
      sMenu->GotoScreen(targets[i], false, true);
      SaveNetNames();
    }
  const float rows[] = {80, 20};
  gui.PanelRows(2, rows, 2, 0, 422);
  if (const InfoText* help = Info(28))
    InsetWrapped(help->body, 330, 108, 422, 424);
  DrawNames();
  RunNameEntry();
  Leave(kMainMenu);
}

// The name being edited is drawn empty because the text entry draws at nearly the same place.
void NetworkScreen::DrawNames()
{
  GameApp& app = *sGameApp;
  LabelledValue(776, editState == kFirstName ? u"" : app.netFirstName, 335, 465, 488);
  LabelledValue(777, editState == kLastName ? u"" : app.netLastName, 335, 465, 524);
}

// Runs at most one entry per frame, chosen by editState. A finished entry is copied to the
// application before NamesValid is asked, since that check reads the stored names and not the
// buffer.
void NetworkScreen::RunNameEntry()
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  if (editState == kFirstName &&
      gui.TextEntry(4, nameBuffer, 10, 465, 494, 200, 14, kFirstNameCharacters, 0)) {
    sCopyWString(app.netFirstName, nameBuffer, kNameLength);
    nameBuffer[0] = 0;
    // With an empty first name but a stored last name this still passes and moves on to the last
    // name. With both empty the edit ends and the box opens.
    if (NamesValid()) {
      // The last name follows at once.
      sCopyWString(nameBuffer, app.netLastName, kNetEntryUnits);
      editState = kLastName;
      namesValid = 1;
    } else {
      editState = kNoEdit;
      state = kEmptyNamesBox;
    }
  } else if (editState == kLastName && gui.TextEntry(5, nameBuffer, 10, 465, 528, 200, 14, kNameCharacters, 0)) {
    editState = kNoEdit;
    sCopyWString(app.netLastName, nameBuffer, kNameLength);
    nameBuffer[0] = 0;
    if (NamesValid())
      namesValid = 1;
    else
      state = kEmptyNamesBox;
  }
}

// ---- 79: the game setup and its race list

NetworkSetupScreen::NetworkSetupScreen() = default;

// The first visit starts in settings mode, and later ones keep the mode, so returning from the
// race editor or driver choice lands in the race list again. The selection comes from
// netCurrentRaceIndex, which the editor updates when it inserts a race.
void NetworkSetupScreen::OnEnter()
{
  MenuScreen::OnEnter();
  nameEdit = 0;
  if (!firstEntry) {
    settingsMode = 1;
    firstEntry = 1;
  }
  if (settingsMode)
    helpIndex = 42;
  selectedRace = sGameApp->netCurrentRaceIndex;
}

// Has two modes on one screen. Settings mode offers the player limit and announcement; its OK
// button opens the race list with the main buttons, whose leave button goes back to settings
// rather than out of the screen.
void NetworkSetupScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  NetGameSession& session = Template();
  NetSessionRecord& record = session.Record();
  gui.SetScreen(id);
  gui.Title(GetText(181));
  if (settingsMode)
    helpIndex = 42;
  int count = record.RoundCount();
  // An empty list turns the selection into -1, which the race editor reads as "insert at position
  // 0".
  selectedRace = std::min(selectedRace, count - 1);
  if (!settingsMode)
    DrawButtons(record);
  // Read again because a click handled in DrawButtons may have deleted a race. The layout and the
  // empty-list texts below must follow the new number.
  count = record.RoundCount();
  const float rows[] = {5, 10, count > 0 ? -65.0f : 65.0f, 20};
  gui.PanelRows(4, rows, 4, 0, 422);
  DrawGameName(record);
  if (const InfoText* help = helpIndex >= 0 ? Info(helpIndex) : nullptr)
    InsetWrapped(help->body, 330, 138, 422, 454);
  if (count == 0) {
    if (const InfoText* empty = Info(38)) {
      gui.InsetText(empty->title, 330, 215.83f, 422, -1, kStyle);
      InsetWrapped(empty->body, 330, 245.83f, 422, 454);
    }
    if (const InfoText* settings = settingsMode ? Info(45) : nullptr)
      InsetWrapped(settings->body, 330, 332.83f, 422, 454);
  } else {
    float top, height;
    // Uses the same row array as PanelRows above, so the table follows its panel when the layout
    // changes with the count.
    MenuGui::GetPanelRow(4, rows, 2, top, height);
    DrawRaceTable(session, top + 103, height + 5);
  }
  DrawPlayerSettings(record);
  if (settingsMode) {
    if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 545, 32, 32, false) & MenuGui::kClicked) {
      settingsMode = 0;
      helpIndex = 20;
    } else if (gui.FixedButton(kBackKind, GetText(kLeaveText), 40, 505, 32, 32, false) & MenuGui::kClicked) {
      // Forgets the first entry, so the next visit begins in settings mode again.
      firstEntry = 0;
      sMenu->GotoScreen(kHub, false, true);
    }
  } else {
    gui.ReservedButton();
    if (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false) & MenuGui::kClicked) {
      settingsMode = 1;
      helpIndex = 42;
    }
  }
}

// Each row holds its own disabled state, help text and click method. Rows with a null method are
// told apart by label: 790 starts the name edit, the remaining one opens the driver choice.
void NetworkSetupScreen::DrawButtons(NetSessionRecord& record)
{
  MenuGui& gui = *sMenu->gui;
  // Taken once for the whole loop, so the flags do not notice a deletion in the same frame. The
  // edit, delete and add methods therefore check the count and the selection themselves.
  int count = record.RoundCount();
  struct Row {
    int label;
    bool disabled;
    int help;
    void (NetworkSetupScreen::*click)();
  } const rows[] = {
      {789, count == 0, 22, &NetworkSetupScreen::CreateGame},
      {790, nameEdit != 0, 23, nullptr},
      {816, count >= kNetRounds, 24, &NetworkSetupScreen::AddRace},
      {817, count == 0, 25, &NetworkSetupScreen::DeleteRace},
      {791, count == 0, 26, &NetworkSetupScreen::EditRace},
      {775, false, 27, nullptr},
  };
  for (const Row& row : rows) {
    uint32_t bits = gui.MainButton(GetText(row.label), 0, row.disabled);
    if (bits & MenuGui::kOver)
      helpIndex = row.help;
    if (!(bits & MenuGui::kClicked))
      continue;
    if (row.click) {
      (this->*row.click)();
    } else if (row.label == 790) {
      nameEdit = 1;
      // The keyboard writes back at most the record's name.
      gui.StartNameEntry(nameBuffer_, NetSessionRecord::kNameUnits, false);
    } else {
      sMenu->GotoScreen(kDriver, false, true);
    }
  }
}

void NetworkSetupScreen::DrawGameName(NetSessionRecord& record)
{
  MenuGui& gui = *sMenu->gui;
  // Refreshes the buffer from the record in each frame without an edit. An edit thus starts with
  // the current name, and the typed text is not overwritten until it is accepted.
  if (!nameEdit)
    record.CopyName(nameBuffer_, NetSessionRecord::kNameUnits);
  LabelledValue(780, nameEdit ? u"" : nameBuffer_, 337, 480, 106);
  if (nameEdit && gui.TextEntry(16, nameBuffer_, NetSessionRecord::kNameUnits, 480, 111, 200, 14, kNameCharacters, 0)) {
    record.SetName(nameBuffer_);
    nameEdit = 0;
  }
}

void NetworkSetupScreen::DrawRaceTable(const NetGameSession& session, float top, float height)
{
  GameApp& app = *sGameApp;
  int count = session.Record().RoundCount();
  TableWidget& table = ListTable(3, kNetRounds, top, height, {{1, 100}, {2, 130}}, 815);
  for (int row = 0; row < count; row++) {
    RaceChoice race = ReadRace(session.RoundRecord(row));
    table.PrintCell(nullptr, row, 0, GetText(kVenueTexts + race.venue), 0, 0, TC_OUTLINE1 | TC_OUTLINE2);
    table.PrintCell(nullptr, row, 1, GetText(kDisciplineTexts + race.discipline), 0, 0, TC_FONT_C | TC_OUTLINE2);
    table.PrintCell(nullptr, row, 2, GetText(kLeagueTexts + race.league), 0, 0, TC_FONT_C | TC_OUTLINE2);
  }
  const GameInput& input = app.input;
  // Handled before SetSelectedRow, so the clicked row is highlighted in the same frame. The table
  // has kNetRounds rows, hence the extra test against count, which keeps clicks on blank rows from
  // selecting anything.
  if (input.leftClick) {
    int row = table.RowAt(float(input.mouseX), float(input.mouseY));
    if (row >= 0 && row < count) {
      selectedRace = row;
      sDPrintF("raceIndex == %d\n", row);
    }
  }
  table.SetSelectedRow(selectedRace);
  table.Draw(true);
}

void NetworkSetupScreen::DrawPlayerSettings(NetSessionRecord& record)
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  gui.TextAt(9, GetText(785), 340, 490, 2, 200, 18);
  int label = 13;
  if (settingsMode) {
    // Clamped before use because the stored word may lie outside the range, and again after the
    // selector because the minimum of 2 is not passed to it.
    int players = std::clamp(record.Word(NetSessionRecord::PlayerLimit), 2, kNetPlayers);
    gui.Selector(8, players, kNetPlayers, 610, 496, 0x20);
    record.SetWord(NetSessionRecord::PlayerLimit, std::clamp(players, 2, kNetPlayers));
    // The selector changes an int, while the application keeps the flag as a byte, so the value
    // goes through a local and back.
    int announce = app.netAnnounce;
    gui.Selector(11, announce, 2, 610, 536, 4);
    app.netAnnounce = uint8_t(announce);
    label = 12;
  } else {
    gui.TextAt(10, Format(u"%d", record.Word(NetSessionRecord::PlayerLimit)).c_str(), 540, 490, 0xf000002, 50, 25);
  }
  gui.TextAt(label, GetText(app.netAnnounce ? 787 : 786), 340, 530, 0xf000002, 300, 18);
}

// The template is not changed here: the editor inserts the race when it is left with OK, so going
// back adds nothing.
void NetworkSetupScreen::AddRace()
{
  if (Template().Record().RoundCount() >= kNetRounds)
    return;
  static_cast<NetworkPage80Screen*>(sMenu->Screen(kRaceEditor))->Setup(selectedRace, true);
  sMenu->GotoScreen(kRaceEditor, false, true);
}

void NetworkSetupScreen::EditRace()
{
  GameApp& app = *sGameApp;
  NetGameSession& session = Template();
  if (selectedRace < 0 || selectedRace >= session.Record().RoundCount())
    return;
  // Has to be set before Setup, which reads the race to edit through this pointer.
  app.netCurrentRace = &session.RoundRecord(selectedRace);
  app.netCurrentRaceIndex = selectedRace;
  static_cast<NetworkPage80Screen*>(sMenu->Screen(kRaceEditor))->Setup(selectedRace, false);
  sMenu->GotoScreen(kRaceEditor, false, true);
}

// Closes the gap by moving later races down one place. With three races and 1 selected, race 2 is
// copied to 1, the count becomes 2 and the selection stays 1. Deleting the single remaining race
// leaves the selection at -1.
void NetworkSetupScreen::DeleteRace()
{
  NetGameSession& session = Template();
  NetSessionRecord& record = session.Record();
  int count = record.RoundCount();
  if (count <= 0 || selectedRace < 0 || selectedRace >= count)
    return;
  for (int race = selectedRace; race + 1 < count; race++)
    session.RoundRecord(race).Copy(&session.RoundRecord(race + 1));
  // The last record keeps its old contents; this word alone decides which records count as races.
  record.SetWord(NetSessionRecord::Rounds, count - 1);
  selectedRace = std::min(selectedRace, count - 2);
}

void NetworkSetupScreen::CreateGame()
{
  GameApp& app = *sGameApp;
  // Written into the template before the copy is made, so that the host's session carries the
  // driver choice too.
  Template().Record().SetWord(NetSessionRecord::Value, app.netDriverIndex);
  NetGameSession* session = CopyTemplate();
  auto* host = sNEW(NetGameHost, session);
  sVERIFY(host);
  // Gives up the local reference; the session is still read below, so the host must hold its own.
  session->Release();
  host->CreateSlots(session->Record().Word(NetSessionRecord::PlayerLimit));
  host->SetHeartbeat(app.netAnnounce != 0);
  app.SetNetHost(host);
  sMenu->GotoScreen(kConnect, false, true);
}

// ---- 80: the race editor

NetworkPage80Screen::NetworkPage80Screen() = default;

// Must run before the screen is shown. A new race starts from zeros; an edited one is read from
// netCurrentRace.
void NetworkPage80Screen::Setup(int race, bool isNew)
{
  raceIndex = race;
  newRace = isNew;
  RaceChoice choice{0, 0, 0};
  if (!isNew && sGameApp->netCurrentRace)
    choice = ReadRace(*sGameApp->netCurrentRace);
  league = choice.league;
  discipline = choice.discipline;
  venue = choice.venue;
  const VenueList& list = sMenu->race.venueLists[discipline];
  // The selector moves over positions in the discipline's venue list, not venue numbers. In a list
  // of 4, 7, 9 the venue 7 is position 1; a venue not in the list falls back to position 0.
  const int* found = std::find(list.list, list.list + list.count, venue);
  venuePosition = found == list.list + list.count ? 0 : int(found - list.list);
}

void NetworkPage80Screen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(id);
  gui.Title(GetText(180));
  const float rows[] = {7, 15, 20, 58};
  gui.PanelRows(4, rows, 4, 0, 422);
  char16_t name[NetSessionRecord::kNameUnits];
  Template().Record().CopyName(name, NetSessionRecord::kNameUnits);
  gui.Text(Format(u"%s: %s", GetText(780), name).c_str(), 340, 108, 422, -1, kStyle);
  if (const InfoText* help = Info(21))
    InsetWrapped(help->body, 330, 153, 422, 300);

  gui.Text(GetText(781), 340, 238, 422, -1, kStyle);
  gui.DrawSprite(kLeagueSprites + league, 455, 238, 0xffffffff, 64, 64);
  gui.Text(GetText(kGroupTexts + league), 535, 246, 200, -1, kStyle);
  gui.Selector(8, league, kNetLeagues, 540, 281, 4);

  gui.Text(GetText(783), 340, 356, 422, -1, kStyle);
  gui.DrawSprite(kDisciplineSprites + discipline, 455, 356, 0xffffffff, 64, 64);
  gui.Text(GetText(kDisciplineTexts + discipline), 535, 364, 200, -1, kStyle);
  // Runs before the venue list is fetched, so a new discipline brings its own venues in the same
  // frame, although its name and sprite above change one frame later.
  gui.Selector(9, discipline, kNetDisciplines, 540, 399, 4);

  const VenueList& list = sMenu->race.venueLists[discipline];
  // Keeps the position inside a shorter list after a change of discipline: position 5 in a list of
  // three becomes 2. The inner max keeps the upper bound from falling below 0 for an empty list,
  // which std::clamp does not allow.
  venuePosition = std::clamp(venuePosition, 0, std::max(list.count - 1, 0));
  venue = list.count > 0 ? list.list[venuePosition] : 0;
  sVERIFY(venue >= 0 && venue < kNetVenues && discipline >= 0 && discipline < kNetDisciplines);
  gui.Text(GetText(782), 340, 449, 422, -1, kStyle);
  gui.DrawSprite(kVenueSprites + venue, 411, 449, 0xffffffff, 108, 108);
  gui.Text(GetText(kVenueTexts + venue), 535.5f, 502.5f, 200, -1, kStyle);
  gui.Selector(10, venuePosition, list.count, 539, 537, 4);

  if (gui.FixedButton(kBackKind, GetText(kBackText), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    // A non-zero value tells OnLeave to discard the choices; OK clears it so that they are stored.
    entered = 1;
    sMenu->GotoScreen(kSetup, false, true);
  } else if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 545, 32, 32, false) & MenuGui::kClicked) {
    entered = 0;
    sMenu->GotoScreen(kSetup, false, true);
  }
}

// Stores the choices on the way out. A new race first opens a gap in the list; an edited one is
// overwritten in place, provided its index is still within the list.
void NetworkPage80Screen::OnLeave()
{
  if (entered)
    return;
  GameApp& app = *sGameApp;
  NetGameSession& session = Template();
  NetSessionRecord& record = session.Record();
  int count = record.RoundCount();
  // The value -1 is let through on purpose: it means no race was selected, and adding 1 below
  // gives position 0.
  int index = std::clamp(raceIndex, -1, kNetRounds - 1);
  if (newRace) {
    if (count >= kNetRounds)
      return;
    // The new race goes after the selected one (at 0 in an empty list).
    index = std::clamp(index + 1, 0, count);
    record.SetWord(NetSessionRecord::Rounds, count + 1);
    // Copies from the end backwards so that no race is overwritten before it has moved. Inserting
    // at 1 among three races copies 2 to 3, then 1 to 2, and leaves 1 free for WriteRace.
    for (int race = count; race > index; race--)
      session.RoundRecord(race).Copy(&session.RoundRecord(race - 1));
    app.netCurrentRace = &session.RoundRecord(index);
    // Makes the setup screen select the new race when it reads this index on entry.
    app.netCurrentRaceIndex = index;
  } else if (index < 0 || index >= count) {
    return;
  }
  WriteRace(session.RoundRecord(index), {league, discipline, venue});
}

// ---- 81: the host joins its own game

NetworkConnectScreen::NetworkConnectScreen() = default;

void NetworkConnectScreen::OnFrame()
{
  sMenu->gui->SetScreen(id);
  sMenu->gui->Title(GetText(183));
  // The host reaches its own game through the loopback address, like a guest on the same machine.
  // The test keeps a second client from being made while one exists.
  if (!sGameApp->netClient)
    JoinNetGame("127.0.0.1");
}

// ---- 82: the server search

ServerSearchScreen::ServerSearchScreen() = default;

ServerSearchScreen::~ServerSearchScreen()
{
  Release();
}

// Starts from a clean state: objects from an earlier visit go first, then the saved address is put
// into netSetup before the browser refreshes.
void ServerSearchScreen::OnEnter()
{
  MenuScreen::OnEnter();
  GameApp& app = *sGameApp;
  selectedRow = -1;
  Release();
  app.netSetup->SetAddress(sMenu->data.address);
  browser = sNEW(sNetBrowser);
  sVERIFY(browser);
  browser->Refresh();
  decoded = sNEW(NetSessionRecord);
  sVERIFY(decoded);
}

void ServerSearchScreen::OnLeave()
{
  Release();
}

// Called on entry, on leaving and from the destructor, often with nothing left to free, so it
// relies on sRelease leaving null pointers behind.
void ServerSearchScreen::Release()
{
  ReleaseSelection();
  sRelease(browser);
  sRelease(decoded);
}

void ServerSearchScreen::ReleaseSelection()
{
  sRelease(selectedServer);
}

// Saves the broadcast address as well, so the next visit to this screen starts with a local
// search.
void ServerSearchScreen::SearchLocalNetwork()
{
  ReleaseSelection();
  sGameApp->netSetup->SetAddress(kBroadcast);
  SaveNetAddress(kBroadcast);
  if (browser)
    browser->Refresh();
}

void ServerSearchScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  const float rows[] = {10, 10, -80};
  gui.PanelRows(3, rows, 3, 0, 422);
  if (browser)
    browser->Update();
  gui.SetScreen(id);
  gui.Title(GetText(182));
  if (gui.MainButton(GetText(792), 0, addressEdit != 0) & MenuGui::kClicked) {
    ReleaseSelection();
    JoinNetGame(app.netSetup->GetAddressText());
    // Leaves the frame at once, since drawing the server table could select a server and change
    // the address after the join has begun.
    return;
  }
  if (gui.MainButton(GetText(793), 0, addressEdit != 0) & MenuGui::kClicked) {
    addressEdit = 1;
    sStringToWString(addressBuffer, app.netSetup->GetAddressText(), kNetEntryUnits);
    gui.StartNameEntry(addressBuffer, kNetEntryUnits, false);
  }
  if (gui.MainButton(GetText(810), 0, addressEdit != 0) & MenuGui::kClicked)
    SearchLocalNetwork();

  gui.Text(Format(GetText(234), 1, 1).c_str(), 371, 120, 422, -1, kStyle);
  char16_t address[kNetEntryUnits];
  sStringToWString(address, addressEdit ? "" : app.netSetup->GetAddressText(), kNetEntryUnits);
  gui.TextAt(7, Format(u"%s: %s", GetText(794), address).c_str(), 370, 178, kStyle, 400, 18);
  if (addressEdit) {
    // Drops the held server but not selectedRow. The table therefore does not reselect a row by
    // itself while that row still exists, which would replace the address being typed.
    ReleaseSelection();
    if (gui.TextEntry(8, addressBuffer, kNetEntryUnits, 497, 183, 200, 14, kAddressCharacters, 0)) {
      addressEdit = 0;
      char text[kNetEntryUnits];
      sWStringToString(text, addressBuffer, kNetEntryUnits);
      app.netSetup->SetAddress(text);
      addressBuffer[0] = 0;
    }
  }
  int entries[kRows];
  int count = ListServers(entries);
  float top, height;
  MenuGui::GetPanelRow(3, rows, 2, top, height);
  DrawServerTable(entries, count, top + 103, height + 5);
  Leave(kHub);
}

// Collects the browser indices of entries that decode as a session, up to kRows. If entry 1 of
// three does not decode, the result is 0, 2 and table row 1 stands for browser entry 2. A null
// browser or record gives 0, which keeps DrawServerTable from using them.
int ServerSearchScreen::ListServers(int* entries)
{
  int count = 0;
  for (int entry = 0; browser && decoded && entry < browser->GetCount() && count < kRows; entry++)
    if (decoded->Decode(*browser->GetEntry(entry)))
      entries[count++] = entry;
  return count;
}

void ServerSearchScreen::DrawServerTable(const int* entries, int count, float top, float height)
{
  const GameInput& input = sGameApp->input;
  TableWidget& table = ListTable(2, kRows, top, height, {{0, 360}, {1, 60}}, 809);
  for (int row = 0; row < count; row++) {
    // The one decoded record is shared by all rows and holds whatever was decoded last, so each
    // row decodes its entry again and reads it before the next.
    decoded->Decode(*browser->GetEntry(entries[row]));
    char16_t name[NetSessionRecord::kNameUnits];
    decoded->CopyName(name, NetSessionRecord::kNameUnits);
    bool open = decoded->Word(NetSessionRecord::State) == NetSessionRecord::Lobby;
    table.PrintCell(nullptr, row, 0, name, 0, 0, TC_OUTLINE1 | TC_OUTLINE2);
    table.PrintCell(nullptr, row, 1, GetText(open ? 811 : 812), 0, 0, TC_OUTLINE2 | TC_OUTLINE2);
  }
  if (count == 0) {
    ReleaseSelection();
    selectedRow = -1;
  } else {
    int pointed = table.RowAt(float(input.mouseX), float(input.mouseY));
    // A click on a filled row wins; otherwise row 0 is chosen when no valid row is selected. The
    // first game found can thus become the join address without a click.
    if (input.leftClick && pointed >= 0 && pointed < count)
      SelectServer(entries[pointed], pointed);
    else if (selectedRow < 0 || selectedRow >= count)
      SelectServer(entries[0], 0);
  }
  table.SetSelectedRow(selectedRow);
  table.Draw(true);
}

// A game still gathering players becomes the join address; a running one
// can be selected but changes nothing.
void ServerSearchScreen::SelectServer(int entry, int row)
{
  sNetMessage* server = browser->GetEntry(entry);
  ReleaseSelection();
  if (decoded->Decode(*server) && decoded->Word(NetSessionRecord::State) == NetSessionRecord::Lobby) {
    char address[kNetAddressTextBytes];
    // The address comes from the sender of the received message, not from the session data inside
    // it.
    sNetAddrToText(server->sender, address, sizeof address);
    sGameApp->netSetup->SetAddress(address);
    // Balances the sRelease in ReleaseSelection and keeps the message alive while it is selected,
    // whatever the browser does with its own list.
    server->AddRef();
    selectedServer = server;
  }
  selectedRow = row;
}

// ---- 83: the player configuration (no screen leads here)

NetworkPlayerScreen::NetworkPlayerScreen() = default;

void NetworkPlayerScreen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  gui.SetScreen(id);
  gui.Title(GetText(185));
  gui.Panel(1, 0, 0, 422, 91.67f);
  gui.WrappedText(u"todo: Infotext zur Spielerkonfiguration", 330, 138, 422, 45.67f, kPanelTextStyle);
  gui.Panel(2, 0, 91.67f, 422, 362.33f);
  // Drawn before the selector changes the index, so a new choice shows its values in the next
  // frame.
  DrawDriverStats(*sMenu->FindDriver(kStandardDriverIdBase + app.netDriverIndex), 229.67f, 279.67f);
  gui.Selector(4, app.netDriverIndex, kNetDriverChoices, 530, 449.67f, 4);
  Leave(kSearch);
}

// ---- 85: the driver choice

NetworkPage85Screen::NetworkPage85Screen() = default;

void NetworkPage85Screen::OnFrame()
{
  MenuGui& gui = *sMenu->gui;
  GameApp& app = *sGameApp;
  int choices = std::min(sMenu->standardCount, kNetDriverChoices);
  // Brings the index into range before it is used on standardDrivers: with three drivers, index 5
  // becomes 2. With none it becomes 0, and the test below then skips the card.
  app.netDriverIndex = std::clamp(app.netDriverIndex, 0, std::max(choices - 1, 0));
  gui.SetScreen(id);
  gui.Title(GetText(186));
  // The card of the driver: his picture panel and his values.
  if (app.netDriverIndex < sMenu->standardCount) {
    gui.Panel(1, 0, 0, 422, 390);
    DrawDriverStats(sMenu->standardDrivers[app.netDriverIndex], 160, 210);
  }
  gui.Panel(4, 0, 405, 422, 49);
  gui.Selector(3, app.netDriverIndex, choices, 560, 530, 4);
  gui.Text(GetText(367), 338, 525, 419, -1, kStyle);
  if (gui.FixedButton(kOkKind, GetText(kOkText), 40, 545, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(kSetup, false, true);
}
