// The lobby's cost per frame, against the 10 ms tick (goal: under 2 %):
// its frame logic without drawing (the ready rule, the chat text of 13
// lines and the 12 player lines, over a session of 12 players), and the
// host's and one client's update on the loopback address with 12 players
// joined.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "main/app/net_game_session.hpp"
#include "main/menu/screens/lobby_screen.hpp"
#include "platform/net.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void FillSession(NetGameSession& session)
{
  session.Record().SetWord(NetSessionRecord::Rounds, 3);
  for (int player = 0; player < kNetPlayers; player++) {
    session.PlayerRecord(player).SetWord(1, player % 3 == 0 ? kPlayerJoined : kPlayerReady);
    const std::u16string first = u"Player" + std::u16string(1, char16_t(u'A' + player)), last = u"Skier";
    for (size_t i = 0; i < first.size(); i++)
      session.FirstName(player).SetUnit(int(i), first[i]);
    for (size_t i = 0; i < last.size(); i++)
      session.LastName(player).SetUnit(int(i), last[i]);
  }
  for (int line = 0; line < kNetChatLines; line++) {
    sNetBlob& chat = session.ChatLine(line);
    chat.SetId(1000 + (line * 7) % kNetChatLines);
    chat.SetUnit(0, char16_t(line % kNetPlayers));
    const std::u16string text = u"<PlayerA Skier> a line of chat of some length";
    for (size_t i = 0; i < text.size(); i++)
      chat.SetUnit(1 + int(i), text[i]);
  }
}

void LobbyFrame(benchmark::State& state)
{
  NetGameSession* session = sNEW(NetGameSession);
  FillSession(*session);
  static char16_t chat[LobbyScreen::kChatUnits];
  for (auto _ : state) {
    bool ready = LobbyScreen::CanToggleReady(session, 0, true);
    LobbyScreen::ChatText(session, chat);
    size_t drawn = 0;
    for (int slot = 0; slot < kNetPlayers; slot++)
      drawn += LobbyScreen::PlayerLine(*session, slot).size();
    benchmark::DoNotOptimize(ready);
    benchmark::DoNotOptimize(drawn);
    benchmark::DoNotOptimize(chat[0]);
  }
  session->Release();
}

// A host with 12 players joined over 127.0.0.1: one frame's host update and
// one client's.
void HostAndClientUpdate(benchmark::State& state)
{
  platform::NetSettings saved = platform::NetConfig();
  platform::NetSettings& settings = platform::NetConfig();
  settings.loopbackOnly = true;
  sCopyString(settings.broadcast, "127.0.0.1", sizeof settings.broadcast);
  settings.masterHost[0] = 0;
  settings.gamePort = 0;  // the system picks a free port for the host
  NetGameSession* hostSession = sNEW(NetGameSession);
  NetGameHost* host = sNEW(NetGameHost, hostSession);
  host->CreateSlots(kNetPlayers);
  settings.gamePort = uint16_t(host->GetSocket().GetLocalPort());
  std::vector<NetGameSession*> sessions;
  std::vector<NetGameClient*> clients;
  for (int i = 0; i < kNetPlayers; i++) {
    sessions.push_back(sNEW(NetGameSession));
    clients.push_back(sNEW(NetGameClient, sessions.back()));
    clients.back()->SetServer("127.0.0.1");
  }
  // Until every player is welcomed and the names have gone round.
  for (int frame = 0; frame < 3000 && host->GetActiveCount() < kNetPlayers; frame++) {
    host->Update();
    for (NetGameClient* client : clients)
      client->Update();
  }
  for (int i = 0; i < kNetPlayers; i++)
    sessions[size_t(i)]->SendNames(u"Player", u"Skier");
  for (auto _ : state) {
    host->Update();
    clients[0]->Update();
  }
  state.counters["players"] = double(host->GetActiveCount());
  for (int i = 1; i < kNetPlayers; i++)
    clients[size_t(i)]->Update();
  for (NetGameClient* client : clients)
    client->Release();
  for (NetGameSession* session : sessions)
    session->Release();
  host->Release();
  hostSession->Release();
  platform::NetConfig() = saved;
}

// The 10 ms tick as the reference: one iteration of that many seconds.
void Tick(benchmark::State& state)
{
  for (auto _ : state)
    state.SetIterationTime(0.010);
}

}  // namespace

BENCHMARK(LobbyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(HostAndClientUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tick)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// The session's objects live in a broker of the program's own.
int main(int argc, char** argv)
{
  sBrokerInstance = sNEW(sBroker);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sDelete(sBrokerInstance);
  return 0;
}
