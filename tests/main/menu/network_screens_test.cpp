// The network screens driven through the application at 1024x768: the
// names, the game setup and its race list, the race editor, the server
// search, the lobby with a second player of the test's own over the
// loopback address, the race start's field, and a hostile host whose
// replicated values are out of range. Every packet stays on 127.0.0.1, at
// ports of this run. The pictures are kept as BMP files in the test's
// folder.
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/sys/net_browser.hpp"
#include "base/sys/net_socket.hpp"
#include "main/app/game_app.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/lobby_screen.hpp"
#include "main/menu/screens/network_screens.hpp"
#include "platform/net.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kLarge = 1;  // 1024x768
// Indices of the menu's screens. Screen casts without a check, so each index must be paired with
// the type that really stands there: kHub with NetworkScreen, kLobby with LobbyScreen and so on.
constexpr int kHub = 78, kSetup = 79, kEditor = 80, kSearch = 82, kLobby = 84, kDriver = 85;
constexpr uint32_t kEnter = 10;

// Binding to port 0 lets the system pick a free port, which is then read back. The probe is
// released before the number is returned, so that the game can bind that port itself.
uint16_t FreePort()
{
  sNetSocket* probe = sNEW(sNetSocket);
  probe->Create();
  probe->Bind(0);
  auto port = uint16_t(probe->GetLocalPort());
  probe->Release();
  return port;
}

// Reads UTF-16 units up to the first zero or the end of the blob. GetLength counts bytes, hence
// the halving: 32 bytes give at most 16 units, also when no zero ends them. `first` skips leading
// units, as the chat lines need.
std::u16string Text(const sNetBlob& blob, int first = 0)
{
  std::u16string text;
  for (int i = first; i < blob.GetLength() / 2 && blob.Unit(i); i++)
    text += blob.Unit(i);
  return text;
}

class NetworkScreens : public testing::Test {
protected:
  // One harness serves the whole suite, so the menu, its screens and the application keep their
  // state from test to test. SetUp and TearDown, and some tests at their end, put back what the
  // next test relies on.
  static void SetUpTestSuite()
  {
    harness = new MenuHarness("network_screens", kLarge);
  }
  static void TearDownTestSuite()
  {
    delete harness;
    harness = nullptr;
  }
  void SetUp() override
  {
    // A full copy, taken before the reference below changes the live settings. TearDown writes it
    // back.
    saved_ = platform::NetConfig();
    platform::NetSettings& settings = platform::NetConfig();
    settings.loopbackOnly = true;
    // The search's broadcast is pointed at this machine too, so a LAN query does not leave it.
    sCopyString(settings.broadcast, "127.0.0.1", sizeof settings.broadcast);
    settings.masterHost[0] = 0;
    settings.gamePort = FreePort();
    settings.masterPort = FreePort();
    folder = TestTempDir("pictures");
    ASSERT_TRUE(harness->Settle());
    Goto(kHub);
  }
  void TearDown() override
  {
    // The connections go first, while the settings they were opened with still hold. The settings
    // are restored last.
    app().SetNetClient(nullptr);
    app().SetNetHost(nullptr);
    Goto(0);
    NetSessionRecord& record = app().Session()->Record();
    // The template record belongs to the application and outlives the test. Without a race count
    // of 0 here, tests that expect an empty list or add their race at index 0 would find older
    // races.
    record.SetWord(NetSessionRecord::Rounds, 0);
    record.SetWord(NetSessionRecord::PlayerLimit, kNetPlayers);
    platform::NetConfig() = saved_;
  }
  static GameApp& app() { return *sGameApp; }
  static Menu& menu() { return harness->menu(); }
  template <class T>
  static T& Screen(int index)
  {
    return static_cast<T&>(*menu().Screen(index));
  }
  // ASSERT_TRUE returns from this function only. A failed visit is recorded as a failure, but the
  // calling test runs on.
  static void Goto(int screen)
  {
    ASSERT_TRUE(harness->Visit(screen));
  }
  static void Shot(const char* name) { harness->Shot(folder, name); }
  // Frames until `done` holds, at most n; before each the application
  // polls its connections and `step` runs.
  static bool FramesUntil(const std::function<bool()>& done, const std::function<void()>& step = [] {}, int n = 1500)
  {
    for (int i = 0; i < n && !done(); i++) {
      Poll();
      step();
      harness->Frame();
    }
    return done();
  }
  static void Poll() { sGameApp->OnFrame(0); }
  // Finds the widget by its text in the current language. The result is also false when no widget
  // shows that text, so a false answer alone does not prove that the widget is there.
  static bool Disabled(int label)
  {
    const WidgetReport* widget = harness->FindWidget(GetText(label));
    return widget && widget->disabled;
  }
  // The application's own session record: the setup screen edits it, and the search test uses it
  // as the payload of its answers.
  static NetSessionRecord& Template() { return app().Session()->Record(); }
  static void AddTemplateRace(int league, int discipline, int venue)
  {
    // The old count is the index of the new race, and the count is raised only after the words are
    // written. There is no bound check, so callers must stay below kNetRounds.
    int count = Template().RoundCount();
    sNetBlob& race = app().Session()->RoundRecord(count);
    race.SetWord(0, league);
    race.SetWord(1, discipline);
    race.SetWord(2, venue);
    Template().SetWord(NetSessionRecord::Rounds, count + 1);
  }

  static MenuHarness* harness;
  static std::string folder;
  platform::NetSettings saved_;
};
MenuHarness* NetworkScreens::harness = nullptr;
std::string NetworkScreens::folder;

TEST_F(NetworkScreens, NamesStartAsTheirTextsAndBothEmptyBlockHostingAndJoining)
{
  EXPECT_EQ(std::u16string(app().netFirstName), GetText(778));
  EXPECT_EQ(std::u16string(app().netLastName), GetText(779));
  EXPECT_EQ(std::u16string(app().netRaceTitle), GetText(780));
  auto& hub = Screen<NetworkScreen>(kHub);
  EXPECT_TRUE(hub.namesValid);
  EXPECT_FALSE(Disabled(773));
  EXPECT_FALSE(Disabled(774));
  Shot("78_names");

  // Both names emptied through the entries: the box, and no way on.
  hub.editState = NetworkScreen::kFirstName;
  hub.nameBuffer[0] = 0;
  // Enter commits the buffer even when it is empty and moves on from the first name to the last.
  // The box comes only after the second commit, when both names are empty.
  harness->Tap(kEnter);
  harness->Frame();
  // Fatal, because the lines below write into the same nameBuffer and mean the last name.
  ASSERT_EQ(hub.editState, NetworkScreen::kLastName);
  EXPECT_EQ(app().netFirstName[0], 0);
  hub.nameBuffer[0] = 0;
  harness->Tap(kEnter);
  harness->Frame();
  EXPECT_EQ(hub.state, NetworkScreen::kEmptyNamesBox);
  harness->Tap(kEnter);  // the box's OK
  harness->Frame();
  EXPECT_EQ(hub.state, 0);
  EXPECT_TRUE(Disabled(773));
  EXPECT_TRUE(Disabled(774));

  // The empty names would stay in the shared application and in the menu's data, so the defaults
  // are set and then saved. The save is checked through the 8-bit form of text 778.
  app().ResetNetNames();
  SaveNetNames();
  char expected[16];
  sWStringToString(expected, GetText(778), 16);
  EXPECT_STREQ(menu().data.names[0], expected);
}

// The 8-bit fields of the game data keep at most 15 and 31 characters.
TEST_F(NetworkScreens, SavedNamesAndAddressAreCutToTheirFields)
{
  sCopyWString(app().netFirstName, u"Maximilianstrasse-Langer", kNameLength);
  SaveNetNames();
  EXPECT_STREQ(menu().data.names[0], "Maximilianstras");
  // 41 characters go in, so the last 10 are lost.
  SaveNetAddress("a.very.long.host.name.of.forty.characters");
  EXPECT_EQ(std::strlen(menu().data.address), 31u);
  app().ResetNetNames();
}

TEST_F(NetworkScreens, SetupStartsInSettingsModeAndMaxPlayersStaysTwoToTwelve)
{
  auto& setup = Screen<NetworkSetupScreen>(kSetup);
  // Set before the visit, since the screen object may still hold what an earlier test left in it.
  setup.firstEntry = 0;
  Goto(kSetup);
  EXPECT_TRUE(setup.settingsMode);
  EXPECT_EQ(setup.helpIndex, 42);
  Shot("79_settings");
  struct Case {
    int before, after;
  } cases[] = {{1, 2}, {0, 2}, {13, 12}, {40, 12}, {7, 7}};
  // The value is written straight into the record, past the screen's controls, and one frame must
  // bring it into range: 0 and 1 become 2, 13 and 40 become 12, and 7 shows that a valid value is
  // left alone.
  for (const Case& c : cases) {
    Template().SetWord(NetSessionRecord::PlayerLimit, c.before);
    harness->Frame();
    EXPECT_EQ(Template().Word(NetSessionRecord::PlayerLimit), c.after) << c.before;
  }
  // Outside the settings mode the race list's buttons show. TearDown leaves the template without
  // races, so only the add button, 816, may be usable.
  setup.settingsMode = 0;
  harness->Frame();
  EXPECT_TRUE(Disabled(789)) << "no race: nothing to create";
  EXPECT_TRUE(Disabled(817));
  EXPECT_TRUE(Disabled(791));
  EXPECT_FALSE(Disabled(816));
}

// Races are added after the selected one and selected; the list holds ten;
// deleting the last selects the new last.
TEST_F(NetworkScreens, RaceListAddsAfterTheSelectionAndKeepsItInTheList)
{
  auto& setup = Screen<NetworkSetupScreen>(kSetup);
  auto& editor = Screen<NetworkPage80Screen>(kEditor);
  Goto(kSetup);
  setup.settingsMode = 0;
  // Plays one whole addition: the editor opens, takes the discipline and hands it back on the way
  // to the setup. The frame after the assignment lets the editor run with the new value before it
  // is left.
  auto add = [&](int discipline) {
    setup.AddRace();
    ASSERT_TRUE(harness->Settle());
    ASSERT_EQ(harness->Current(), kEditor);
    editor.discipline = discipline;
    harness->Frame();
    menu().GotoScreen(kSetup, false, false);  // as the OK button does
    ASSERT_TRUE(harness->Settle());
    harness->Frame();
  };
  add(2);
  ASSERT_EQ(Template().RoundCount(), 1);
  EXPECT_EQ(setup.selectedRace, 0) << "the first race at 0";
  EXPECT_EQ(app().Session()->RoundRecord(0).Word(1), 2);
  add(3);
  setup.selectedRace = 0;
  add(1);
  EXPECT_EQ(Template().RoundCount(), 3);
  EXPECT_EQ(setup.selectedRace, 1) << "after the selected one";
  // The list grows as 2, then 2 3. With race 0 selected again, the 1 goes in behind it, which
  // gives 2 1 3 and the selection 1.
  const int disciplines[] = {2, 1, 3};
  for (int race = 0; race < 3; race++)
    EXPECT_EQ(app().Session()->RoundRecord(race).Word(1), disciplines[race]) << race;
  Shot("79_races");

  // A cancelled edit changes nothing.
  setup.EditRace();
  ASSERT_TRUE(harness->Settle());
  editor.discipline = 0;
  // This is what sets the cancelled edit apart from `add`: the discipline 0 must not reach race 1,
  // which keeps its 1.
  editor.entered = 1;
  menu().GotoScreen(kSetup, false, false);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(app().Session()->RoundRecord(1).Word(1), 1);

  while (Template().RoundCount() < kNetRounds)
    AddTemplateRace(0, 0, 0);
  harness->Frame();
  EXPECT_TRUE(Disabled(816)) << "ten races";
  // Called directly, past the disabled button: the method itself must refuse an eleventh race and
  // must not head for the editor.
  setup.AddRace();
  EXPECT_EQ(harness->Target(), kSetup);
  // Index 9 is selected and deleted. Nine races remain, so the selection has to fall back to 8, or
  // it would point past the list.
  setup.selectedRace = kNetRounds - 1;
  setup.DeleteRace();
  harness->Frame();
  EXPECT_EQ(Template().RoundCount(), kNetRounds - 1);
  EXPECT_EQ(setup.selectedRace, kNetRounds - 2);
}

TEST_F(NetworkScreens, RaceEditorShowsTheRaceAndDriverChoiceTheDriver)
{
  AddTemplateRace(1, 2, 0);
  // Points into the session's own record, and must be set before Setup, which reads league 1 and
  // discipline 2 from that race.
  app().netCurrentRace = &app().Session()->RoundRecord(0);
  auto& editor = Screen<NetworkPage80Screen>(kEditor);
  editor.Setup(0, false);
  EXPECT_EQ(editor.league, 1);
  EXPECT_EQ(editor.discipline, 2);
  Goto(kEditor);
  Shot("80_race_editor");
  editor.entered = 1;
  Goto(kDriver);
  // Set after the visit, so that entering the screen cannot replace it.
  app().netDriverIndex = 3;
  Shot("85_driver");
  EXPECT_EQ(app().netDriverIndex, 3);
}

TEST_F(NetworkScreens, LanSearchResetsTheAddressForTheVisitAndTheSavedData)
{
  SaveNetAddress("10.1.2.3");
  Goto(kSearch);
  EXPECT_STREQ(app().netSetup->GetAddressText(), "10.1.2.3");
  auto& search = Screen<ServerSearchScreen>(kSearch);
  search.SearchLocalNetwork();
  EXPECT_STREQ(app().netSetup->GetAddressText(), "255.255.255.255");
  EXPECT_STREQ(menu().data.address, "255.255.255.255");

  // Answers (injected, from hosts of the loopback range) whose record is
  // short, long or out of range are not listed: the only row is the game
  // whose record reads.
  struct Answer {
    uint32_t ip;
    int32_t length;
    int32_t players;
  } answers[] = {{0x7F000002, 52, 12}, {0x7F000003, 60, 12}, {0x7F000004, 56, 200}, {0x7F000005, 56, 6}};
  for (const Answer& answer : answers) {
    sNetMessage* info = sNEW(sNetMessage);
    info->type = kNetServerInfo;
    info->clientId = kNetNoId;
    // The whole record goes in first, since it would overwrite the forged words. Payload word 1 is
    // the length and the record's own words start at 2, hence the offset for the player limit.
    info->SetPayload(Template());
    info->SetPayloadWord(1, answer.length);
    info->SetPayloadWord(2 + NetSessionRecord::PlayerLimit, answer.players);
    uint8_t bytes[kNetMessageBytes];
    info->ToBytes(bytes);
    info->Release();
    // Handed to the browser directly instead of through a socket, which lets the test choose the
    // sender's address.
    search.browser->HandleLanDatagram(bytes, kNetMessageBytes, platform::NetAddress{answer.ip, 40000});
  }
  harness->Frame();
  ASSERT_NE(search.selectedServer, nullptr);
  EXPECT_EQ(search.selectedServer->sender.ip, 0x7F000005u);
  // Selecting the row replaces the broadcast address with that of the listed host.
  EXPECT_STREQ(app().netSetup->GetAddressText(), "127.0.0.5");
  EXPECT_EQ(search.selectedRow, 0);
}

TEST_F(NetworkScreens, CanToggleReadyTable)
{
  // All cases share this session, and each `arrange` builds on what the earlier ones left, so
  // their order matters.
  NetGameSession* session = sNEW(NetGameSession);
  auto state = [&](int slot, int value) { session->PlayerRecord(slot).SetWord(1, value); };
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool hosting, expected;
  } cases[] = {
      {"not hosting", [] {}, false, true},
      {"host alone", [&] { state(0, kPlayerReady); }, true, false},
      {"all ready", [&] { state(3, kPlayerReady); state(5, kPlayerReady); }, true, true},
      {"one not ready", [&] { state(5, kPlayerJoined); }, true, false},
      {"a slot past max players does not count", [&] {
         // Slot 5 was left joined by the case before and would still block the host. With it
         // absent, slot 11 is the only one not ready, and it lies past the limit of 6.
         state(5, kPlayerAbsent);
         state(11, kPlayerJoined);
         session->Record().SetWord(NetSessionRecord::PlayerLimit, 6);
       }, true, true},
      {"after the first race", [&] { state(3, kPlayerJoined); session->Record().SetWord(NetSessionRecord::Round, 1); },
       true, true},
      {"max players 0", [&] {
         // Round goes back to 0, because after the first race the answer would be true whatever
         // the slots hold. With a limit of 0 no other player counts, as for a host alone.
         session->Record().SetWord(NetSessionRecord::Round, 0);
         session->Record().SetWord(NetSessionRecord::PlayerLimit, 0);
       }, true, false},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_EQ(LobbyScreen::CanToggleReady(session, 0, c.hosting), c.expected) << c.what;
  }
  // Without a session the answer depends on hosting alone.
  EXPECT_FALSE(LobbyScreen::CanToggleReady(nullptr, 0, true));
  EXPECT_TRUE(LobbyScreen::CanToggleReady(nullptr, 0, false));
  session->Release();
}

// The chat entry leaves room for the tag: full names, then the last
// name's initial, then both initials, in the menu's font.
TEST_F(NetworkScreens, ChatTagShortensWithTheMenuFont)
{
  struct Case {
    const char16_t *first, *last, *tag;
  } cases[] = {
      {u"Ann", u"Berg", u"<Ann Berg>"},
      {u"Ann", u"Bergmannsdottir", u"<Ann B.>"},
      {u"Annabellamaria", u"Bergmannsdottir", u"<A. B.>"},
  };
  for (const Case& c : cases) {
    char16_t tag[48];
    NetGameSession::ChatTag(c.first, c.last, tag, 48);
    EXPECT_EQ(std::u16string(tag), c.tag) << std::u16string(c.first).size();
    // The entry gets what the tag leaves of 422, less a gap of 20: a tag 100 wide would leave 302.
    EXPECT_FLOAT_EQ(LobbyScreen::ChatEntryWidth(c.first, c.last), 422.0f - float(NetGameSession::TextWidth(tag)) - 20);
  }
  // If the font measured nothing, the widths above would agree at 402 all the same, so this check
  // gives them their meaning.
  EXPECT_GT(NetGameSession::TextWidth(u"<Ann Berg>"), 0) << "the menu installs its font";
}

// The race start's field: the used slots from max players - 1 down, a
// computer slot as "-CPU-", the rest computer drivers up to 48; the series
// built on round 0 only; forged values of a session never reach the field
// (the session refuses them on receipt, so only valid ones are there).
TEST_F(NetworkScreens, RaceStartBuildsTheFieldAndTheSeriesOnce)
{
  NetGameSession* session = sNEW(NetGameSession);
  NetSessionRecord& record = session->Record();
  record.SetWord(NetSessionRecord::PlayerLimit, 6);
  record.SetWord(NetSessionRecord::Rounds, 2);
  record.SetName(u"Cup");
  for (int race = 0; race < 2; race++) {
    session->RoundRecord(race).SetWord(1, race + 1);
    session->RoundRecord(race).SetWord(2, 3 + race);
  }
  struct Slot {
    int slot, state, computer, choice;
  } slots[] = {{0, kPlayerReady, 0, 2}, {2, kPlayerAbsent, 1, 0}, {4, kPlayerReady, 0, 7}, {9, kPlayerReady, 0, 1}};
  // Slot 2 is absent but marked as a computer, so it still takes a place. Slot 9 is ready but lies
  // past the limit of 6. Going down from slot 5, the field therefore begins with 4, 2 and 0.
  for (const Slot& s : slots) {
    session->PlayerRecord(s.slot).SetWord(0, s.choice);
    session->PlayerRecord(s.slot).SetWord(1, s.state);
    session->PlayerRecord(s.slot).SetWord(4, s.computer);
  }
  session->FirstName(4).SetUnit(0, u'Z');
  auto& lobby = Screen<LobbyScreen>(kLobby);
  lobby.StartRace(*session, 4);
  app().RequestFlowState(FS_MENU);  // no race is run here
  // A reference to the menu's setup, so the checks after the second start read the new values
  // through it.
  const RaceSetup& race = menu().race;
  EXPECT_EQ(race.mode, RM_NETWORK);
  EXPECT_EQ(race.starters, kStarters);
  EXPECT_EQ(race.discipline, 1);
  EXPECT_EQ(race.venue, 3);
  EXPECT_EQ(race.eventIndex, 0);
  EXPECT_EQ(race.cup, &app().netSeries);
  struct Starter {
    int id;
    uint8_t human;
    const char16_t* first;
  } starters[] = {{404, 1, u"Z"}, {402, 0, u"-CPU-"}, {400, 0, u""}};  // slot 9 is past max players
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(race.startOrder[k]->id, starters[k].id) << k;
    EXPECT_EQ(race.startOrder[k]->human, starters[k].human) << k;
    EXPECT_EQ(std::u16string(race.startOrder[k]->firstName), starters[k].first) << k;
  }
  EXPECT_EQ(race.startOrder[0]->marker, 4);
  EXPECT_FLOAT_EQ(race.startOrder[0]->rating, 0.8f);
  EXPECT_EQ(std::u16string(race.startOrder[0]->lastName), u"") << "the slot's own names";
  EXPECT_EQ(race.startOrder[0]->talents.values[0], menu().standardDrivers[7].talents.values[0]) << "its driver choice";
  // The fill goes by position, not from 100 on: place 3 gets driver 103, and 100 to 102 are left
  // out because the slots took the first three places.
  for (int k = 3; k < kStarters; k++)
    EXPECT_EQ(race.startOrder[k], menu().FindDriver(100 + k)) << k;
  EXPECT_EQ(std::u16string(app().netRaceTitle), u"Cup (" + std::u16string(GetText(10)) + u" 1/2)");
  EXPECT_EQ(std::u16string(app().netSeries.Name(0)), app().netRaceTitle);
  // One more than the session's two rounds, which fill events 0 and 1.
  EXPECT_EQ(app().netSeries.count, 3);
  EXPECT_EQ(app().netSeries.events[1].discipline, 2);
  EXPECT_EQ(app().netSeries.events[1].day, 2);
  int entries = 0;
  // A negative id marks an unused entry, so the sum counts the drivers entered for the first
  // event.
  for (const ResultEntry& entry : app().netSeries.events[0].entries)
    entries += entry.id >= 0;
  EXPECT_EQ(entries, kStarters);

  // Round 1: the series stays, the results go to event 1.
  app().netSeries.events[0].entries[47].runs[1].time = 12345;
  record.SetWord(NetSessionRecord::Round, 1);
  lobby.raceStarted = 0;
  lobby.StartRace(*session, 4);
  app().RequestFlowState(FS_MENU);
  EXPECT_EQ(race.eventIndex, 1);
  EXPECT_EQ(race.venue, 4);
  // Building the series again would have wiped this time.
  EXPECT_EQ(app().netSeries.events[0].entries[47].runs[1].time, 12345);
  session->Release();
  // The screen outlives the test, so the flag must not stay set for the next one.
  lobby.raceStarted = 0;
  harness->Frame();
}

// A host of the test's own over the harness's game: the harness hosts,
// joins itself and a second player joins; both chat, the host's ready
// waits for the other, the search lists the game, and the host leaves
// with its farewell.
TEST_F(NetworkScreens, LobbyWithTwoPlayersChatReadyAndTheHostsFarewell)
{
  AddTemplateRace(0, 1, 2);
  Template().SetName(u"Loop game");
  auto& setup = Screen<NetworkSetupScreen>(kSetup);
  auto& lobby = Screen<LobbyScreen>(kLobby);
  Goto(kSetup);
  setup.CreateGame();
  ASSERT_TRUE(FramesUntil([] { return harness->Current() == kLobby && !harness->Transition(); }));
  // The id stays negative until the host has given the player a slot.
  ASSERT_TRUE(FramesUntil([] { return app().netClient->GetClientId() >= 0; }));
  NetGameSession& mine = *app().ClientSession();

  NetGameSession* other = sNEW(NetGameSession);
  NetGameClient* peer = sNEW(NetGameClient, other);
  peer->SetServer("127.0.0.1");
  // The application polls only its own connections. The second player must be updated by hand, so
  // the waits that need it pass this step.
  auto step = [&] { peer->Update(); };
  ASSERT_TRUE(FramesUntil([&] { return peer->GetClientId() >= 0; }, step));
  other->SendNames(u"Bob", u"Cole");
  other->SendValue(5);
  int bob = peer->GetClientId();
  // Bob's name and value travel from his session through the host to the harness's own client, so
  // both are waited for. Only then is the ready check meaningful.
  ASSERT_TRUE(FramesUntil([&] { return Text(mine.LastName(bob)) == u"Cole" && mine.PlayerRecord(bob).Word(0) == 5; },
                          step));
  EXPECT_FALSE(lobby.CanToggleReady()) << "the other is not ready";

  other->SendChat(u"hello");
  ASSERT_TRUE(FramesUntil([&] { return std::u16string(lobby.chatText).find(u"<Bob Cole> hello") != std::u16string::npos; },
                          step));
  sCopyWString(lobby.chatEntry, u"hi Bob", LobbyScreen::kEntryUnits);
  harness->Tap(kEnter);
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Looks through all the lines rather than at a fixed one. The first unit of a line is
        // skipped, and the search starts at the tag's closing bracket, so the host's own name does
        // not matter.
        for (int line = 0; line < kNetChatLines; line++)
          if (Text(other->ChatLine(line), 1).find(u"> hi Bob") != std::u16string::npos)
            return true;
        return false;
      },
      step));
  other->SendPlayerState(kPlayerReady);
  ASSERT_TRUE(FramesUntil([&] { return lobby.CanToggleReady(); }, step));
  harness->Frame(2);
  EXPECT_FALSE(Disabled(797));
  Shot("84_lobby");
  app().netMonitorDisplay = 1;
  Shot("84_lobby_monitor");
  app().netMonitorDisplay = 0;

  // The search lists the hosted game.
  auto& search = Screen<ServerSearchScreen>(kSearch);
  // Moving to the search by hand leaves the client and the host running, so the game can answer
  // its own search.
  menu().GotoScreen(kSearch, false, false);
  ASSERT_TRUE(harness->Settle());
  // The browser pointer is tested first because it may still be null while the screen starts.
  ASSERT_TRUE(FramesUntil([&] { return search.browser && search.browser->GetCount() == 1; }, step));
  harness->Frame();
  EXPECT_EQ(search.selectedRow, 0);
  EXPECT_NE(search.selectedServer, nullptr);
  EXPECT_STREQ(app().netSetup->GetAddressText(), "127.0.0.1");
  Shot("82_search");
  menu().GotoScreen(kLobby, false, false);
  ASSERT_TRUE(harness->Settle());

  // The host leaves: the farewell, the other sees the game ended.
  lobby.leaveAsked = 1;
  harness->Frame();
  // Leaving drops the host's own client at once, but the host itself lives on to send the farewell
  // to the others.
  EXPECT_EQ(app().netClient, nullptr);
  ASSERT_NE(app().netHost, nullptr);
  EXPECT_TRUE(lobby.farewell);
  harness->Frame(30);
  Shot("84_farewell");
  // Either sign will do: the connection has closed, or the Ended state has arrived.
  ASSERT_TRUE(FramesUntil([&] { return peer->GetState() != sNetConnection::Connected ||
                                       other->Record().Word(NetSessionRecord::State) == NetSessionRecord::Ended; },
                          step));
  ASSERT_TRUE(FramesUntil([] { return app().netHost == nullptr; }, step, 400));
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kSetup);
  // The client was created over this session, so it is released first.
  peer->Release();
  other->Release();
}

// A join nobody answers: the lobby waits for the welcome behind its box,
// whose cancel leaves for the search.
TEST_F(NetworkScreens, UnansweredJoinWaitsBehindTheConnectingBox)
{
  JoinNetGame("127.0.0.1");
  ASSERT_TRUE(FramesUntil([] { return harness->Current() == kLobby && !harness->Transition(); }));
  harness->Frame();
  const WidgetReport* box = harness->FindWidget(GetText(798));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->kind, -2);
  EXPECT_EQ(harness->FindWidget(GetText(797)), nullptr) << "no ready button without an id";
  Shot("84_status_box");
  // Stands for the box's cancel button. A player who only joins goes back to the search, while the
  // host above returns to the setup.
  Screen<LobbyScreen>(kLobby).leaveAsked = 1;
  harness->Frame();
  EXPECT_EQ(app().netClient, nullptr);
  EXPECT_EQ(harness->Target(), kSearch);
  ASSERT_TRUE(harness->Settle());
}

// A host of the test's own that welcomes the player and then replicates
// values out of range: the player's session keeps what it had, the lobby
// shows the same players and its frame runs on.
TEST_F(NetworkScreens, HostileHostChangesNothingAtTheLobby)
{
  NetGameSession* hostile = sNEW(NetGameSession);
  // One round serves as a mark: once the player's session shows it too, the host's record has been
  // replicated.
  hostile->Record().SetWord(NetSessionRecord::Rounds, 1);
  NetGameHost* host = sNEW(NetGameHost, hostile);
  host->CreateSlots(12);
  // This host is not the application's, so nothing else updates it.
  auto step = [&] { host->Update(); };
  JoinNetGame("127.0.0.1");
  ASSERT_TRUE(FramesUntil([] { return harness->Current() == kLobby && !harness->Transition(); }, step));
  ASSERT_TRUE(FramesUntil([] { return app().ClientSession()->Record().Word(NetSessionRecord::Rounds) == 1; }, step));
  NetGameSession& mine = *app().ClientSession();
  int self = app().netClient->GetClientId();
  ASSERT_GE(self, 0);
  ASSERT_TRUE(FramesUntil([&] { return mine.PlayerRecord(self).Word(1) == kPlayerJoined; }, step));
  harness->Frame(5);
  // The session's whole replicated form is kept as bytes, so one comparison at the end covers
  // every field. The buffer needs its full size beforehand, because the writer fills it in place.
  std::vector<uint8_t> before(size_t(mine.NetSize()));
  sWordWriter out(before.data(), before.size());
  mine.NetWrite(out);
  // A copy, since later frames report their widgets anew.
  const std::vector<WidgetReport> widgets = harness->Widgets();

  // The forged values go into the host's own session, and its normal replication carries them to
  // the player in the loop below.
  NetSessionRecord& record = hostile->Record();
  record.SetWord(NetSessionRecord::PlayerLimit, 200);
  record.SetWord(NetSessionRecord::Rounds, 99);
  record.SetWord(NetSessionRecord::Round, -5);
  hostile->RoundRecord(0).SetWord(2, 99);
  hostile->PlayerRecord(self).SetWord(0, 1000);
  // All 16 units are filled and no closing zero is written. The chat line below gets the same
  // treatment with 80 units.
  for (int unit = 0; unit < 16; unit++)
    hostile->LastName(self).SetUnit(unit, u'X');
  for (int unit = 0; unit < 80; unit++)
    hostile->ChatLine(0).SetUnit(unit, u'Y');
  // Datagrams from a stranger's socket at the player's port.
  sNetSocket* stranger = sNEW(sNetSocket);
  stranger->Create();
  stranger->Bind(0);
  stranger->SetPeer(platform::NetAddress{0x7F000001, uint16_t(app().netClient->GetSocket().GetLocalPort())});
  // As long as a real message, so the length alone cannot give it away.
  std::vector<uint8_t> junk(kNetMessageBytes, 0xAB);
  // A fixed number of rounds instead of FramesUntil, because the expected result is that nothing
  // changes and there is no condition to wait for.
  for (int i = 0; i < 200; i++) {
    Poll();
    step();
    stranger->Send(junk.data(), int(junk.size()));
    harness->Frame();
  }
  std::vector<uint8_t> after(size_t(mine.NetSize()));
  sWordWriter again(after.data(), after.size());
  mine.NetWrite(again);
  EXPECT_EQ(after, before);
  EXPECT_EQ(harness->Current(), kLobby);
  EXPECT_EQ(harness->Widgets().size(), widgets.size());
  stranger->Release();
  // Ends the player's client before its host goes; `mine` must not be used from here on. The host
  // is then released before the session it was created over.
  app().SetNetClient(nullptr);
  host->Release();
  hostile->Release();
}

}  // namespace
