/*
 * Runs one frame of the network lobby at a time from the client's copy of the session: it draws
 * players, chat and status boxes, turns clicks into player states, and starts a race once the
 * session runs and the own slot is ready. Starting a race turns the session's slots into 48
 * starters and its rounds into a series kept in the application, which later rounds reuse. Leaving
 * is a flag that any step may raise; it is acted on late in the frame, and repeatedly while a host
 * says farewell. The client and host objects can vanish during that step, so the code after it
 * reads them anew.
 */
#include "main/menu/screens/lobby_screen.hpp"

#include "base/core/debug.hpp"
#include "base/core/strings.hpp"
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/network_screens.hpp"
#include "main/menu/screens/screen_text.hpp"
#include "platform/clock.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSetup = 79, kSearch = 82, kLobby = 84;
constexpr int kLeaveKind = 8, kLeaveText = 3;
constexpr uint32_t kBoxOk = 0x1, kBoxCancel = 0x2;
constexpr int kVenueTexts = 462, kDisciplineTexts = 517, kLeagueTexts = 200;
// Standard driver choice 3 is thus driver 53, and the computer driver of slot 3 is driver 103.
constexpr int kComputerDriverBase = 100, kStandardDriverIdBase = 50;
constexpr float kNetForm = 0.8f;
constexpr uint8_t kComputerMarker = 255;
constexpr int kProgressSprite = 87;
constexpr uint32_t kProgressColour = 0xeef3833c;
// The content area's origin: the lobby's panels are placed from it.
constexpr float kLeft = 330, kTop = 108;
// Both are offsets below kTop: the chat text, with its inset of 5, starts at 108 + 116.89 + 5 =
// 229.89.
constexpr float kChatTop = 116.89f, kEntryTop = 427.81f;

// The round's race, or race 0 when no round is due.
const sNetBlob& RaceDue(const NetGameSession& session)
{
  // The index is checked on both sides, since the round can be negative or equal to the round
  // count when no race is left.
  const NetSessionRecord& record = session.Record();
  int round = record.Word(NetSessionRecord::Round);
  return session.RoundRecord(round >= 0 && round < record.RoundCount() ? round : 0);
}

// Tells a real due race from the race 0 that RaceDue falls back to; ChatText asks this first so
// that it does not announce the fallback.
bool RoundDue(const NetGameSession& session)
{
  int round = session.Record().Word(NetSessionRecord::Round);
  return round >= 0 && round < session.Record().RoundCount();
}

// Disconnected and refused share one text; any state not listed falls to 802.
int StatusText(int status)
{
  switch (status) {
  case sNetConnection::Failed: return 799;
  case sNetConnection::Lost: return 800;
  case sNetConnection::Disconnected:
  case sNetConnection::Refused: return 801;
  default: return 802;
  }
}

void ClearModal()
{
  sMenu->gui->boxOpen = sMenu->gui->messageBoxOpen = 0;
}

// A starter of a player's slot: the standard driver of the slot's choice
// (a reset record for none), as driver 400 + slot with the slot's names;
// marked as this player's own, or else by the slot (the race takes the
// others' runs from the network).
void FillPlayerStarter(DriverRecord& driver, const NetGameSession& session, int slot, bool own)
{
  // The reset comes first so that a choice outside 0 to standardCount - 1 leaves an empty record
  // instead of the driver that used this entry in an earlier race.
  driver.Reset();
  int choice = session.PlayerRecord(slot).Word(0);
  if (choice >= 0 && choice < sMenu->standardCount)
    driver = *sMenu->FindDriver(kStandardDriverIdBase + choice);
  // These fields are set after the copy because the standard driver brings his own values. Two
  // players may choose the same driver, and only the id from the slot keeps them apart.
  driver.human = own ? 1 : 0;
  driver.marker = uint8_t(slot);
  driver.id = kNetDriverIdBase + slot;
  driver.rating = kNetForm;
  char16_t first[NetSessionRecord::kNameUnits], last[NetSessionRecord::kNameUnits];
  session.Names(slot, first, last, NetSessionRecord::kNameUnits);
  CopyName(driver.firstName, kNameLength, first);
  CopyName(driver.lastName, kNameLength, last);
}

// A computer driver in a player's slot: computer driver 100 + slot under
// the name "-CPU-", as driver 400 + slot so that no other starter shares
// his id.
void FillComputerStarter(DriverRecord& driver, int slot)
{
  // The copy comes first and the overrides after it, so the abilities stay those of the computer
  // driver while id, marker and name become the slot's.
  sDPrintF("Using Zombieplayer!\n");
  driver = *sMenu->FindDriver(kComputerDriverBase + slot);
  driver.human = 0;
  driver.marker = kComputerMarker;
  driver.id = kNetDriverIdBase + slot;
  CopyName(driver.firstName, kNameLength, u"-CPU-");
}

// The 48 starters: the used slots from the highest down, then computer
// drivers.
void BuildField(const NetGameSession& session, int self)
{
  // The order depends on the session alone; self only decides which starter is marked human.
  // Example: with limit 4 and slot 1 absent without a computer driver, the starters are slots 3,
  // 2, 0, followed by computer drivers 103 to 147.
  RaceSetup& race = sMenu->race;
  int limit = std::min(session.Record().Word(NetSessionRecord::PlayerLimit), kNetPlayers);
  int k = 0;
  for (int slot = limit - 1; slot >= 0 && k < Menu::kFurtherDrivers; slot--) {
    const sNetBlob& player = session.PlayerRecord(slot);
    bool computer = player.Word(4) != 0;
    if (player.Word(1) == kPlayerAbsent && !computer)
      continue;
    // Used slots are packed without gaps: k advances only for a filled starter. The start order
    // holds pointers into the menu's array, so these entries must stay untouched while the race
    // uses them.
    DriverRecord& driver = sMenu->furtherDrivers[k];
    if (player.Word(1) == kPlayerAbsent)
      FillComputerStarter(driver, slot);
    else
      FillPlayerStarter(driver, session, slot, slot == self);
    race.startOrder[k++] = &driver;
  }
  for (; k < kStarters; k++)
    race.startOrder[k] = sMenu->FindDriver(kComputerDriverBase + k);
}

// Round 0 builds the series of the game's races, with every starter.
void BuildSeries(const NetGameSession& session)
{
  // Needs the start order already filled, since the starters' ids are entered into the series at
  // the end. Events are stored from index 0, so race 1 is event 0, matching the round number used
  // as event index in StartRace.
  EventSeries& series = sGameApp->netSeries;
  int races = session.Record().RoundCount();
  series.Init(nullptr, 0, -1);
  series.count = races + 1;
  for (int race = 1; race <= races; race++) {
    const sNetBlob& record = session.RoundRecord(race - 1);
    RaceEvent& event = series.events[race - 1];
    event.league = record.Word(0);
    event.discipline = record.Word(1);
    event.venue = record.Word(2);
    // Races get successive days in December, capped at the month's last day: race 2 is on the 2nd,
    // race 40 would be on the 31st.
    event.day = std::min(race, 31);
    event.month = 12;
    event.special = 0;
  }
  for (DriverRecord* driver : sMenu->race.startOrder)
    series.AddDriver(driver->id);
}

}  // namespace

LobbyScreen::LobbyScreen() = default;

// Clears whatever an earlier visit left, including a half-finished leave and farewell, and drops
// pending input so that the press that opened the lobby does not act in it.
void LobbyScreen::OnEnter()
{
  MenuScreen::OnEnter();
  GameApp& app = *sGameApp;
  chatEntry[0] = 0;
  leaveTime = 0;
  raceStarted = leaveAsked = farewell = 0;
  app.input.lastDevice = GameInput::MouseDevice;
  app.actions.ClearFlags();
  app.input.ClearPadPresses();
  sMenu->gui->ResetFocus();
}

void LobbyScreen::OnLeave()
{
  ClearModal();
}

bool LobbyScreen::CanToggleReady() const
{
  // Having a host object is what counts as hosting. Without a client the id is kNetNoId.
  const GameApp& app = *sGameApp;
  int self = app.netClient ? app.netClient->GetClientId() : kNetNoId;
  return CanToggleReady(app.ClientSession(), self, app.netHost != nullptr);
}

bool LobbyScreen::CanToggleReady(const NetGameSession* session, int self, bool hosting)
{
  // The order of the tests matters: a later round or a guest passes before the missing session is
  // considered, so only a host without a session is refused here.
  if (session && session->Record().Word(NetSessionRecord::Round) != 0)
    return true;
  if (!hosting)
    return true;
  if (!session)
    return false;
  int limit = std::min(session->Record().Word(NetSessionRecord::PlayerLimit), kNetPlayers);
  int present = 0;
  bool allReady = true;
  // The own slot is skipped, as the host's readiness is what is being decided. Example: self 0,
  // slot 1 ready, slot 2 joined gives present 2 but not all ready, so false; with slot 2 absent it
  // is true. Alone, present stays 0 and the answer is false.
  for (int slot = 0; slot < limit; slot++) {
    int32_t state = session->PlayerRecord(slot).Word(1);
    if (slot == self || state == kPlayerAbsent)
      continue;
    present++;
    allReady = allReady && state == kPlayerReady;
  }
  return present > 0 && allReady;
}

int LobbyScreen::Status(const NetGameClient& client, const NetGameSession& session)
{
  int status = client.GetState();
  // Only a connected client is overridden, so a failed or lost connection keeps its own message
  // even if the session has ended.
  if (status == sNetConnection::Connected &&
      session.Record().Word(NetSessionRecord::State) == NetSessionRecord::Ended)
    return sNetConnection::Disconnected;
  return status;
}

float LobbyScreen::ChatEntryWidth(const char16_t* first, const char16_t* last)
{
  char16_t tag[2 * NetSessionRecord::kNameUnits + 8];
  NetGameSession::ChatTag(first, last, tag, sCountOf(tag));
  // A tag 100 wide leaves 422 - 100 - 20 = 302 for the typed text.
  return kChatWidth - float(NetGameSession::TextWidth(tag)) - kTagMargin;
}

void LobbyScreen::OnFrame()
{
  GameApp& app = *sGameApp;
  MenuGui& gui = *sMenu->gui;
  // Rearms the start once the menu is the requested state again, so the next round can start a
  // race.
  if (app.RequestedState() == FS_MENU)
    raceStarted = 0;
  gui.SetScreen(id);
  NetGameClient* client = app.netClient;
  NetGameSession* session = app.ClientSession();
  int self = client ? client->GetClientId() : kNetNoId;
  // Any id below 0 is no id yet.
  bool hasId = self >= 0 && self < kNetPlayers;
  char16_t name[NetSessionRecord::kNameUnits] = {};
  if (session)
    session->Record().CopyName(name, NetSessionRecord::kNameUnits);
  gui.Title(session ? Format(GetText(184), name).c_str() : u"");
  ChatText(session, chatText);
  // The panels' text draws over everything: not while a box (of the last
  // frame) is open over them.
  bool covered = gui.messageBoxOpen;
  gui.Panel(1, 0, 0, 422, 100.89f);
  if (session && !covered)
    DrawPlayers(*session);
  gui.Panel(2, 0, kChatTop, 422, 280.93f);
  if (!covered)
    gui.WrappedText(chatText, kLeft + 5, kTop + kChatTop + 5, 412, 290.93f, kPanelTextStyle);
  gui.Panel(3, 0, kEntryTop, 422, 20);
  if (session && hasId)
    DrawActionButton(*session, self);
  // The raceStarted flag keeps this from firing again on following frames, while the session may
  // still show this player as ready.
  if (session && hasId && client && Status(*client, *session) == sNetConnection::Connected) {
    const sNetBlob& own = session->PlayerRecord(self);
    if (session->Record().Word(NetSessionRecord::State) == NetSessionRecord::Running && own.Word(1) == kPlayerReady &&
        own.Word(3) != 0 && !raceStarted)
      StartRace(*session, self);
  }
  DrawStatus(client, session, hasId);
  // With neither client nor host left there is nothing to show, so the lobby leaves without a
  // click. During the farewell the client is gone but the host is not, so this does not apply.
  if (!client && !app.netHost && !sMenu->Fading())
    leaveAsked = 1;
  else if (!leaveAsked &&
           (gui.FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false) & MenuGui::kClicked))
    leaveAsked = 1;
  // A request made during a fade stays pending and is carried out once the fade is over.
  if (leaveAsked && !sMenu->Fading())
    RunLeave();
  // Asks the application again instead of using the local client: RunLeave may just have dropped
  // it, and the session pointer must not be used then.
  if (app.netClient && session && hasId)
    RunChatEntry(*session, self);
}

void LobbyScreen::ChatText(const NetGameSession* session, char16_t* chatText)
{
  if (session && RoundDue(*session)) {
    const sNetBlob& race = RaceDue(*session);
    sCopyWString(chatText,
                 Format(u"%s %s in %s (%s)", GetText(814), GetText(kDisciplineTexts + race.Word(1)),
                        GetText(kVenueTexts + race.Word(2)), GetText(kLeagueTexts + race.Word(0)))
                     .c_str(),
                 kChatUnits);
  } else {
    sCopyWString(chatText, GetText(813), kChatUnits);
  }
  sAppendWString(chatText, u"#", kChatUnits);
  if (!session)
    return;
  // The lines in the order the host wrote them (its time in the blob id).
  int order[kNetChatLines];
  for (int line = 0; line < kNetChatLines; line++)
    order[line] = line;
  // Compared as unsigned, so that times past 0x7fffffff still sort after the smaller ones.
  std::sort(order, order + kNetChatLines, [&](int a, int b) {
    return uint32_t(session->ChatLine(a).GetId()) < uint32_t(session->ChatLine(b).GetId());
  });
  for (int line : order) {
    const sNetBlob& chat = session->ChatLine(line);
    // Skips lines whose first unit is no valid slot or whose text is empty.
    if (chat.Unit(0) >= kNetPlayers || chat.Unit(1) == 0)
      continue;
    char16_t text[NetGameSession::kChatBytes / 2];
    // The text begins at unit 1, so it moves down by one; the freed last place takes the
    // terminator, which ends even a line that fills its blob.
    for (int unit = 1; unit < NetGameSession::kChatBytes / 2; unit++)
      text[unit - 1] = chat.Unit(unit);
    text[NetGameSession::kChatBytes / 2 - 1] = 0;
    sAppendWString(chatText, text, kChatUnits);
    sAppendWString(chatText, u"#", kChatUnits);
  }
}

std::u16string LobbyScreen::PlayerLine(const NetGameSession& session, int slot)
{
  int32_t state = session.PlayerRecord(slot).Word(1);
  if (state == kPlayerAbsent)
    return u"";
  char16_t first[NetSessionRecord::kNameUnits], last[NetSessionRecord::kNameUnits];
  session.Names(slot, first, last, NetSessionRecord::kNameUnits);
  return Format(u"%s %s%s", first, last, state == kPlayerReady ? u" ready" : u"");
}

void LobbyScreen::DrawPlayers(const NetGameSession& session) const
{
  MenuGui& gui = *sMenu->gui;
  for (int slot = 0; slot < kNetPlayers; slot++) {
    std::u16string line = PlayerLine(session, slot);
    // Slots 0 to 5 form the left column and the rest the right one: slot 7 is drawn at x 530, y
    // 108 + 16 = 124.
    if (!line.empty())
      gui.WrappedText(line.c_str(), slot < 6 ? kLeft : kLeft + 200, kTop + 16.0f * float(slot % 6), 422, -1,
                      kPanelTextStyle);
  }
}

void LobbyScreen::DrawActionButton(NetGameSession& session, int self)
{
  MenuGui& gui = *sMenu->gui;
  bool ready = session.PlayerRecord(self).Word(1) == kPlayerReady;
  int32_t state = session.Record().Word(NetSessionRecord::State);
  bool between = state == NetSessionRecord::Lobby || state == NetSessionRecord::NextRoundDue;
  // The button stays usable beside an empty chat entry.
  uint8_t modal = gui.boxOpen;
  if (!chatEntry[0])
    gui.boxOpen = 0;
  // Before a round the click toggles between joined and ready. In any other state the same button
  // asks to leave.
  if (between) {
    if (gui.MainButton(GetText(ready ? 796 : 797), 0, !CanToggleReady()) & MenuGui::kClicked)
      session.SendPlayerState(ready ? kPlayerJoined : kPlayerReady);
  } else if (gui.MainButton(ready ? u"" : GetText(807), 0, false) & MenuGui::kClicked) {
    leaveAsked = 1;
  }
  // Restored so that whatever is drawn later in the frame still sees the box flag as it was.
  gui.boxOpen = modal;
}

void LobbyScreen::DrawStatus(const NetGameClient* client, const NetGameSession* session, bool hasId)
{
  MenuGui& gui = *sMenu->gui;
  // Without a client or session the status counts as connected, which leaves only the waiting box
  // for a client that has no id yet. Cancelling that box leaves the lobby.
  int status = client && session ? Status(*client, *session) : sNetConnection::Connected;
  if (client && !hasId && status == sNetConnection::Connected) {
    if (gui.MessageBox(GetText(798), kBoxCancel) & kBoxCancel)
      leaveAsked = 1;
  } else {
    // Cleared before the status box below, so that a box from an earlier frame does not linger
    // when its reason is gone.
    ClearModal();
  }
  if (client && status != sNetConnection::Connected && (gui.MessageBox(GetText(StatusText(status)), kBoxOk) & kBoxOk))
    leaveAsked = 1;
}

// The client goes first (its address kept for the next search unless this
// player hosts); a host ends the game, tells every player and keeps the
// lobby for the farewell before it closes the game.
void LobbyScreen::RunLeave()
{
  // Called every frame while leaveAsked is set. A guest is done in one call; a host passes through
  // here until the farewell time is over, with the client dropped on the first call.
  GameApp& app = *sGameApp;
  MenuGui& gui = *sMenu->gui;
  if (app.netClient) {
    if (!app.netHost)
      SaveNetAddress(app.netClient->GetAddressText());
    app.SetNetClient(nullptr);
  }
  if (!app.netHost) {
    leaveAsked = 0;
    sMenu->GotoScreen(kSearch, false, true);
    return;
  }
  static_cast<NetGameSession*>(app.netHost->GetData())->Record().End();
  uint32_t now = platform::NowMs();
  // Only the first call stamps the time and disconnects the players; repeating it would restart
  // the 3000 ms each frame.
  if (!farewell) {
    farewell = 1;
    leaveTime = now;
    app.netHost->DisconnectAll();
  }
  // Unsigned subtraction stays right when the clock wraps: from 0xffffff00 to 0x100 is 512 ms.
  uint32_t elapsed = now - leaveTime;
  if (elapsed <= kFarewellMs) {
    gui.MessageBox(GetText(801), 0);
    // The bar grows to 700 wide: after 1500 ms the share is 0.5 and the width 350.
    float share = float(elapsed) / float(kFarewellMs);
    gui.DrawSprite(kProgressSprite, 50, 290, gui.FadeColor(kProgressColour, false, false), 700 * share, 30);
    return;
  }
  ClearModal();
  app.SetNetHost(nullptr);
  leaveAsked = farewell = 0;
  leaveTime = 0;
  sMenu->GotoScreen(kSetup, false, true);
}

void LobbyScreen::RunChatEntry(NetGameSession& session, int self)
{
  GameApp& app = *sGameApp;
  char16_t first[NetSessionRecord::kNameUnits], last[NetSessionRecord::kNameUnits];
  session.Names(self, first, last, NetSessionRecord::kNameUnits);
  if (!sMenu->gui->TextEntry(4, chatEntry, kEntryUnits, kLeft + 5, kTop + kEntryTop + 5, 412, 14, 2,
                             ChatEntryWidth(first, last)))
    return;
  // An empty entry sends nothing but still falls through to the clearing below, so the input that
  // finished the entry is dropped either way.
  if (chatEntry[0])
    session.SendChat(chatEntry);
  chatEntry[0] = 0;
  app.input.ClearPadPresses();
  app.actions.ClearFlags();
}

void LobbyScreen::StartRace(NetGameSession& session, int self)
{
  GameApp& app = *sGameApp;
  // Only the host clears the results, and does so before the race, so that the previous round's
  // results are not taken for this one's.
  if (app.netHost)
    static_cast<NetGameSession*>(app.netHost->GetData())->ClearResultRecords();
  const NetSessionRecord& record = session.Record();
  int round = record.Word(NetSessionRecord::Round);
  const sNetBlob& due = RaceDue(session);
  RaceSetup& race = sMenu->race;
  // Init comes before the race's fields are filled, and the field is built before the series,
  // which reads its start order.
  race.Init(RM_NETWORK);
  race.discipline = due.Word(1);
  race.venue = due.Word(2);
  BuildField(session, self);
  char16_t name[NetSessionRecord::kNameUnits];
  record.CopyName(name, NetSessionRecord::kNameUnits);
  sCopyWString(app.netRaceTitle, Format(u"%s (%s %d/%d)", name, GetText(10), round + 1, record.RoundCount()).c_str(),
               GameApp::kNetTitleUnits);
  app.netSeries.ownName = app.netRaceTitle;
  // Later rounds keep the series built on round 0.
  if (round == 0)
    BuildSeries(session);
  // The round's results go to the event of the round.
  race.eventIndex = std::clamp(round, 0, kNetRounds - 1);
  race.cup = &app.netSeries;
  race.starters = kStarters;
  for (int value = 0; value < 6; value++) {
    int32_t bits = due.Word(kNetRaceConditionWord + value);
    // The session carries the conditions as 32-bit words; the bits are copied as they are, because
    // an assignment would convert the integer's value.
    std::memcpy(&race.conditions.values[value], &bits, 4);
  }
  sMenu->CopyOptionsToRace();
  sLeagues.SelectLeague(due.Word(0));
  // Leaving the ready state here, together with raceStarted, ends the conditions under which
  // OnFrame starts a race.
  session.SendPlayerState(kPlayerRacing);
  raceStarted = 1;
  sMenu->targetScreen = kLobby;
  app.RequestFlowState(FS_RACE);
}
