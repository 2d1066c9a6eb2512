// A player of the network loopback test: the game, headless, driven
// through its network screens as the host or as the joiner of a game, on
// 127.0.0.1 at the ports it is given, and through the game's first race,
// the player steered by the autopilot. Each milestone it reaches goes as a
// line to its log, the screens it passed through last; it ends with 0 when
// it reached them all, 1 when a step ran out of frames.
//
//   net_peer host|join GAME_PORT MASTER_PORT LOG
#include "base/core/strings.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_app.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/lobby_screen.hpp"
#include "main/menu/screens/network_screens.hpp"
#include "main/race/game.hpp"
#include "platform/net.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kMainMenu = 0, kHub = 78, kSetup = 79, kEditor = 80, kConnect = 81, kSearch = 82, kLobby = 84;
constexpr uint32_t kEnter = 10;
constexpr int kStepFrames = 6000;
// A race of 48 starters: the computers' runs take a frame each, the
// player's run and the waits for the other player some thousands.
constexpr int kRaceFrames = 40000;
// The ticks of a frame while the race does not wait for the player.
constexpr int kRunTicks = 25;

MenuHarness* gHarness = nullptr;
std::ofstream gLog;
std::string gScreens;     // the screens passed through, by name
std::string gLastScreen;  // the last one named

void Note(const std::string& line)
{
  gLog << line << std::endl;
}

// A step failed: its name and the screens so far into the log, and the
// program ends.
[[noreturn]] void Fail(const std::string& step)
{
  Note("failed: " + step);
  Note("screens:" + gScreens);
  delete gHarness;
  std::exit(1);
}

void Pass(const std::string& screen)
{
  if (screen.empty() || screen == gLastScreen)
    return;
  gLastScreen = screen;
  gScreens += " " + screen;
}

std::string MenuScreenName(int screen)
{
  switch (screen) {
  case kMainMenu: return "main menu";
  case kHub: return "network";
  case kSetup: return "game setup";
  case kEditor: return "race editor";
  case kConnect: return "connecting";
  case kSearch: return "server search";
  case kLobby: return "lobby";
  default: return "screen " + std::to_string(screen);
  }
}

// The race's phases a player sees as screens of their own.
std::string RacePhaseName(int phase)
{
  switch (phase) {
  case RP_INTRO: return "race intro";
  case RP_RUNNING: return "run";
  case RP_PASS_RESULTS: return "pass results";
  case RP_FINAL_RESULTS: return "final results";
  default: return "";
  }
}

// The screen of this frame into the list: a menu screen once its
// transition has ended, a race phase of the player's own.
void NoteScreen()
{
  if (sGameApp->CurrentState() == FS_MENU && !gHarness->Transition())
    Pass(MenuScreenName(gHarness->Current()));
  const Game* game = sGameApp->GetGame();
  if (sGameApp->CurrentState() == FS_RACE && game && game->IsInitialised() &&
      (game->phase != RP_RUNNING || game->IsHuman()))
    Pass(RacePhaseName(game->phase));
}

// The game's clock keeps up with real time: the connections time their
// resends and timeouts by it, and the other player's game runs in real
// time too. The steps of the game stay 10 ms each.
void KeepUpWithRealTime()
{
  static const auto start = std::chrono::steady_clock::now();
  static const uint32_t startClock = gRunNow;
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  gRunNow = std::max(gRunNow, startClock + uint32_t(elapsed.count()));
}

// The connections polled, then the frame's steps and a paint; a little
// real time left to the other player's process.
void Step(const std::function<void()>& paint)
{
  KeepUpWithRealTime();
  sGameApp->OnFrame(0);
  paint();
  NoteScreen();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// One frame of the menu: a tick and a paint.
void Frame()
{
  Step([] { gHarness->Frame(); });
}

void Until(const std::string& step, const std::function<bool()>& done, const std::function<void()>& each = [] {})
{
  for (int i = 0; i < kStepFrames && !done(); i++) {
    each();
    Frame();
  }
  if (!done())
    Fail(step);
}

void Goto(int screen)
{
  sGameApp->GetMenu()->GotoScreen(screen, false, true);
  Until("screen " + std::to_string(screen),
        [&] { return gHarness->Current() == screen && !gHarness->Transition(); });
}

template <class T>
T& Screen(int index)
{
  return static_cast<T&>(*sGameApp->GetMenu()->Screen(index));
}

NetGameSession& Session()
{
  return *sGameApp->ClientSession();
}

int Self()
{
  return sGameApp->netClient->GetClientId();
}

// The lobby's chat shows the line of a player with his tag.
bool ChatHas(const char16_t* first, const char16_t* last, const char16_t* text)
{
  char16_t tag[48];
  NetGameSession::ChatTag(first, last, tag, 48);
  std::u16string line = std::u16string(tag) + u" " + text;
  return std::u16string(Screen<LobbyScreen>(kLobby).chatText).find(line) != std::u16string::npos;
}

// The host has this player's names: his chat lines carry his tag.
bool OwnNamesBack()
{
  return Session().LastName(Self()).Unit(0) != 0;
}

// Another player than this one is present, with his names.
bool OtherPresent()
{
  for (int slot = 0; slot < kNetPlayers; slot++)
    if (slot != Self() && Session().PlayerRecord(slot).Word(1) != kPlayerAbsent && Session().LastName(slot).Unit(0))
      return true;
  return false;
}

bool OtherInState(int32_t state)
{
  for (int slot = 0; slot < kNetPlayers; slot++)
    if (slot != Self() && Session().PlayerRecord(slot).Word(1) == state)
      return true;
  return false;
}

void Say(const char16_t* text)
{
  sCopyWString(Screen<LobbyScreen>(kLobby).chatEntry, text, LobbyScreen::kEntryUnits);
  gHarness->Tap(kEnter);
}

void SetNames(const char16_t* first, const char16_t* last)
{
  sCopyWString(sGameApp->netFirstName, first, kNameLength);
  sCopyWString(sGameApp->netLastName, last, kNameLength);
}

std::string Narrow(const char16_t* text)
{
  std::string narrow;
  for (; *text; text++)
    narrow += char(*text);
  return narrow;
}

// A run as the results show it: "m:ss:cc", "-" when disqualified.
std::string RunText(const RunResult& result)
{
  char time[32] = "none";
  if (result.missedGates == 99)
    std::snprintf(time, sizeof time, "-");
  else if (result.time > 0)
    std::snprintf(time, sizeof time, "%d:%02d:%02d", result.time / 60000, result.time / 1000 % 60,
                  result.time / 10 % 100);
  return time;
}

// The results of the race run in the order they are shown: the players'
// ("place. First Last time", the line the test compares) and every
// starter's ("id time", so that the computer starters' runs are compared
// too).
struct ShownResults {
  std::string players, field;
};

ShownResults Results(RaceEvent& event, int run)
{
  event.SortResults();
  ShownResults shown;
  for (int place = 0; place < kEventEntries; place++) {
    const ResultEntry& entry = event.entries[place];
    if (entry.id < 0)
      continue;
    std::string time = RunText(entry.runs[run]);
    shown.field += " " + std::to_string(entry.id) + " " + time;
    const DriverRecord* driver = entry.id >= kNetDriverIdBase ? sGameApp->GetMenu()->FindDriver(entry.id) : nullptr;
    if (driver)
      shown.players += (shown.players.empty() ? "" : ", ") + std::to_string(place + 1) + ". " +
                       Narrow(driver->firstName) + " " + Narrow(driver->lastName) + " " + time;
  }
  return shown;
}

// The race of the round, started by the lobby: checked; then raced as a
// player races it, the autopilot steering him, to the final results and
// back to the lobby. Noted: the votes the session agreed on (each race
// sends one as each of its passes begins) and the race runs as the
// results show them once the final results are up.
void RaceAndResults()
{
  auto& lobby = Screen<LobbyScreen>(kLobby);
  Until("race start", [&] { return lobby.raceStarted != 0; });
  const RaceSetup& setup = sGameApp->GetMenu()->race;
  int players = 0;
  for (const DriverRecord* driver : setup.startOrder)
    players += driver && driver->id >= kNetDriverIdBase;
  if (setup.mode != RM_NETWORK || setup.starters != kStarters || players != 2 || setup.eventIndex != 0)
    Fail("race field");
  Note("race started with 2 players");
  QuickRace quick([](int ticks) { Step([&] { GameFrame(ticks); }); });
  Game* game = quick.Follow();
  if (!game)
    Fail("race loaded");
  std::string votes;
  ShownResults results;
  int agreed = -1;
  while (sGameApp->CurrentState() == FS_RACE && quick.frames < kRaceFrames) {
    quick.Play(QuickRace::kNoTrainingRun, kRunTicks);
    if (sGameApp->CurrentState() != FS_RACE)
      break;
    int vote = Session().Record().Word(NetSessionRecord::AgreedVote);
    if (vote > agreed) {
      votes += " " + std::to_string(vote);
      agreed = vote;
    }
    if (game->phase == RP_FINAL_RESULTS && results.field.empty())
      results = Results(game->setup->cup->Slot(game->setup->eventIndex), EventRunOfPass(game->passCount - 1));
  }
  if (sGameApp->CurrentState() == FS_RACE)
    Fail("race end");
  Note("votes agreed:" + votes);
  Note("results: " + results.players);
  Note("field:" + results.field);
  Until("back in the lobby", [] { return gHarness->Current() == kLobby && !gHarness->Transition(); });
  Note("back in the lobby");
}

void Host()
{
  SetNames(u"Hanna", u"Host");
  Goto(kHub);
  auto& setup = Screen<NetworkSetupScreen>(kSetup);
  Goto(kSetup);
  sGameApp->Session()->Record().SetWord(NetSessionRecord::PlayerLimit, 3);
  Frame();
  setup.settingsMode = 0;
  for (int race = 0; race < 2; race++) {
    setup.AddRace();
    Until("race editor", [] { return gHarness->Current() == kEditor && !gHarness->Transition(); });
    Goto(kSetup);
  }
  if (sGameApp->Session()->Record().RoundCount() != 2)
    Fail("two races");
  setup.CreateGame();
  Until("lobby", [] { return gHarness->Current() == kLobby && sGameApp->netClient && Self() >= 0; });
  Note("hosting");
  Until("the joiner", [] { return OtherPresent() && OwnNamesBack(); });
  Until("the joiner's chat", [] { return ChatHas(u"Jo", u"Joiner", u"hello host"); });
  Note("chat seen");
  auto& lobby = Screen<LobbyScreen>(kLobby);
  if (lobby.CanToggleReady())
    Fail("ready before the joiner");
  Say(u"hello joiner");
  Until("the joiner ready", [] { return OtherInState(kPlayerReady); });
  Frame();
  if (!lobby.CanToggleReady())
    Fail("ready once the joiner is");
  Note("ready enabled once the other was ready");
  Session().SendPlayerState(kPlayerReady);
  RaceAndResults();
  Until("the joiner's chat after the race", [] { return ChatHas(u"Jo", u"Joiner", u"good race"); });
  Note("chat after the race seen");
  lobby.leaveAsked = 1;
  Until("farewell", [&] { return lobby.farewell != 0; });
  Note("farewell");
  Until("back at the setup", [] { return gHarness->Current() == kSetup && !gHarness->Transition(); });
  Note("back at the setup");
}

void Join()
{
  SetNames(u"Jo", u"Joiner");
  // Another standard driver than the host's, so that the two runs differ.
  sGameApp->netDriverIndex = 1;
  Goto(kHub);
  auto& search = Screen<ServerSearchScreen>(kSearch);
  Goto(kSearch);
  int frames = 0;
  Until("the game listed", [&] { return search.selectedServer != nullptr; },
        [&] {
          if (++frames % 100 == 0)
            search.SearchLocalNetwork();
        });
  Note(std::string("listed at ") + sGameApp->netSetup->GetAddressText());
  JoinNetGame(sGameApp->netSetup->GetAddressText());
  Until("lobby", [] { return gHarness->Current() == kLobby && sGameApp->netClient && Self() >= 0; });
  Until("the host", [] { return OtherPresent() && OwnNamesBack(); });
  Say(u"hello host");
  Until("the host's chat", [] { return ChatHas(u"Hanna", u"Host", u"hello joiner"); });
  Note("chat seen");
  Session().SendPlayerState(kPlayerReady);
  RaceAndResults();
  Say(u"good race");
  Until("the game ended", [] { return gHarness->FindWidget(GetText(801)) != nullptr; });
  Note("game ended");
  Screen<LobbyScreen>(kLobby).leaveAsked = 1;
  Until("back at the search", [] { return gHarness->Current() == kSearch && !gHarness->Transition(); });
  Note("back at the search");
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 5)
    return 2;
  std::string role = argv[1];
  gLog.open(argv[4]);
  PinGraphicsDrivers();
  platform::NetSettings& settings = platform::NetConfig();
  settings.loopbackOnly = true;
  sCopyString(settings.broadcast, "127.0.0.1", sizeof settings.broadcast);
  settings.masterHost[0] = 0;
  settings.gamePort = uint16_t(std::atoi(argv[2]));
  settings.masterPort = uint16_t(std::atoi(argv[3]));
  gHarness = new MenuHarness("net_peer_" + role);
  NoteScreen();
  if (role == "host")
    Host();
  else
    Join();
  Note("screens:" + gScreens);
  Note("done");
  delete gHarness;
  return 0;
}
