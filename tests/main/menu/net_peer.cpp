// A player of the network loopback test: the game, headless, driven
// through its network screens as the host or as the joiner of a game, on
// 127.0.0.1 at the ports it is given. Each milestone it reaches goes as a
// line to its log; it ends with 0 when it reached them all, 1 when a step
// ran out of frames.
//
//   net_peer host|join GAME_PORT MASTER_PORT LOG
#include "base/core/strings.hpp"
#include "main/app/game_app.hpp"
#include "main/app/net_game_session.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/lobby_screen.hpp"
#include "main/menu/screens/network_screens.hpp"
#include "platform/net.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

constexpr int kHub = 78, kSetup = 79, kEditor = 80, kSearch = 82, kLobby = 84;
constexpr uint32_t kEnter = 10;
constexpr int kStepFrames = 6000;

MenuHarness* gHarness = nullptr;
std::ofstream gLog;

void Note(const std::string& line)
{
  gLog << line << std::endl;
}

// A step failed: its name into the log, and the program ends.
[[noreturn]] void Fail(const std::string& step)
{
  Note("failed: " + step);
  delete gHarness;
  std::exit(1);
}

// One frame: the connections polled, a tick, a paint; a little real time
// so that the two players' clocks keep near each other.
void Frame()
{
  sGameApp->OnFrame(0);
  gHarness->Frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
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

// The race start of the lobby: checked and noted; the race itself is not
// run here: the menu is asked for again until the host has this player
// racing, so that the lobby stays.
void RaceStarts()
{
  auto& lobby = Screen<LobbyScreen>(kLobby);
  Until("race start", [&] { return lobby.raceStarted != 0; });
  const RaceSetup& race = sGameApp->GetMenu()->race;
  int players = 0;
  for (const DriverRecord* driver : race.startOrder)
    players += driver && driver->id >= kNetDriverIdBase;
  if (race.mode != RM_NETWORK || race.starters != kStarters || players != 2 || race.eventIndex != 0)
    Fail("race field");
  Note("race started with 2 players");
  Until("racing", [] { return Session().PlayerRecord(Self()).Word(1) == kPlayerRacing; },
        [] { sGameApp->RequestFlowState(FS_MENU); });
  sGameApp->RequestFlowState(FS_MENU);
  Frame();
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
  RaceStarts();
  Until("the joiner racing", [] { return OtherInState(kPlayerRacing); });
  lobby.leaveAsked = 1;
  Until("farewell", [&] { return lobby.farewell != 0; });
  Note("farewell");
  Until("back at the setup", [] { return gHarness->Current() == kSetup && !gHarness->Transition(); });
  Note("back at the setup");
}

void Join()
{
  SetNames(u"Jo", u"Joiner");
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
  RaceStarts();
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
  if (role == "host")
    Host();
  else
    Join();
  Note("done");
  delete gHarness;
  return 0;
}
