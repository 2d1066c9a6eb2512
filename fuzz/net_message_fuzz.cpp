// The network's message handlers over arbitrary datagrams: a host with its
// game session, a player's client and a server browser take a sequence of
// datagrams from a handful of senders while the clock moves on, and update
// after each. Nothing may fail, the slot lists must stay whole, the ids and
// the session's records within their bounds; after every input the broker
// holds nothing but the prototypes and no heap block is left over.
//
// The client's session is what a host replicated: after every datagram it
// must hold only values in their ranges, and what the lobby reads of it
// runs over it (its ready rule, its chat text, the race due); the server
// table decodes every browser entry, and only a valid record is decoded.
//
// Input: records of [handler] [sender] [clock step x 100 ms] [length] and
// the datagram's bytes (length 0 means 276). Handler 0 is the host, 1 the
// client, 2 the browser's LAN socket, 3 its master socket, 4 the host's
// session applying the datagram as a game message of client id sender - 2
// (a host hands it only requests its slots accept, which a fuzzer seldom
// forges). Sender 0 is the client's server and the master server at once.
//
// Nothing is sent anywhere: the host's and the client's sockets are closed,
// and the game and master ports are 0, to which the system sends nothing.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/sys/net_browser.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "main/app/net_game_session.hpp"
#include "main/menu/screens/lobby_screen.hpp"
#include "platform/clock.hpp"
#include "platform/net.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

int gBaseBlocks = 0;
uint32_t gClock = 0;

void Start()
{
  StartFuzzEngine();
  platform::NetSettings& settings = platform::NetConfig();
  settings.loopbackOnly = true;
  sCopyString(settings.broadcast, "127.0.0.1", sizeof settings.broadcast);
  sCopyString(settings.masterHost, "127.0.0.1", sizeof settings.masterHost);
  settings.gamePort = 0;
  settings.masterPort = 0;
  platform::SetClockSource([] { return gClock; });
  gBaseBlocks = sGetMemoryStats().liveBlocks;
}

platform::NetAddress Sender(uint8_t index)
{
  index &= 7;
  return platform::NetAddress{0x7F000001, uint16_t(index == 0 ? 0 : 40000 + index)};
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
  return value >= low && value <= high;
}

// The replicated session: blank (as a client's starts) or in range.
void CheckReplicated(const NetGameSession& session, int clientId)
{
  const NetSessionRecord& record = session.Record();
  int32_t limit = record.Word(NetSessionRecord::PlayerLimit);
  if ((limit != 0 && !InRange(limit, 2, kNetPlayers)) || !InRange(record.Word(NetSessionRecord::Rounds), 0, kNetRounds) ||
      !InRange(record.Word(NetSessionRecord::Round), 0, kNetRounds) ||
      !InRange(record.Word(NetSessionRecord::State), 0, NetSessionRecord::Ended))
    __builtin_trap();
  for (int round = 0; round < kNetRounds; round++) {
    const sNetBlob& race = session.RoundRecord(round);
    if (!InRange(race.Word(0), 0, kNetLeagues - 1) || !InRange(race.Word(1), 0, kNetDisciplines - 1) ||
        !InRange(race.Word(2), 0, kNetVenues - 1))
      __builtin_trap();
  }
  for (int player = 0; player < kNetPlayers; player++)
    if (!InRange(session.PlayerRecord(player).Word(0), 0, kNetDriverChoices - 1) ||
        !InRange(session.PlayerRecord(player).Word(1), kPlayerAbsent, kPlayerRacing))
      __builtin_trap();
  static char16_t chat[LobbyScreen::kChatUnits];
  LobbyScreen::ChatText(&session, chat);
  for (bool hosting : {false, true})
    LobbyScreen::CanToggleReady(&session, clientId, hosting);
}

// The server table's decode of every entry: a decoded record is valid.
void CheckServerTable(const sNetBrowser& browser, NetSessionRecord& decoded)
{
  for (int entry = 0; entry < browser.GetCount(); entry++) {
    if (!decoded.Decode(*browser.GetEntry(entry)))
      continue;
    char16_t name[NetSessionRecord::kNameUnits];
    decoded.CopyName(name, NetSessionRecord::kNameUnits);
    if (!InRange(decoded.Word(NetSessionRecord::PlayerLimit), 2, kNetPlayers) ||
        !InRange(decoded.Word(NetSessionRecord::State), 0, NetSessionRecord::Ended))
      __builtin_trap();
  }
}

void Check(NetGameHost& host, NetGameClient& client, NetGameSession& hostSession, sNetBrowser& browser)
{
  if (host.GetActiveCount() + host.GetReservedCount() + host.GetFreeCount() != host.GetSlotCount())
    __builtin_trap();
  for (int id = 0; id < host.GetSlotCount(); id++)
    if (host.GetSlot(id)->GetClientId() != id)
      __builtin_trap();
  int clientId = client.GetClientId();
  if (clientId != kNetNoId && (clientId < 0 || clientId >= kNetMaxSlots))
    __builtin_trap();
  NetSessionRecord& record = hostSession.Record();
  int round = record.Word(NetSessionRecord::Round);
  if (round < 0 || round > kNetRounds)
    __builtin_trap();
  for (int player = 0; player < kNetPlayers; player++) {
    int32_t state = hostSession.PlayerRecord(player).Word(1);
    if (state < kPlayerAbsent || state > kPlayerRacing || hostSession.FirstName(player).Unit(15) != 0)
      __builtin_trap();
  }
  if (browser.GetCount() > kNetMaxServers)
    __builtin_trap();
}

void Run(const uint8_t* data, size_t size)
{
  NetGameSession* hostSession = sNEW(NetGameSession);
  hostSession->Record().SetWord(NetSessionRecord::Rounds, 3);
  NetGameHost* host = sNEW(NetGameHost, hostSession);
  host->GetSocket().Close();
  host->CreateSlots(2);
  NetGameSession* session = sNEW(NetGameSession);
  NetGameClient* client = sNEW(NetGameClient, session);
  NetSessionRecord* decoded = sNEW(NetSessionRecord);
  client->SetServer("127.0.0.1");
  client->GetSocket().Close();
  sNetBrowser* browser = sNEW(sNetBrowser);
  std::vector<uint8_t> datagram;
  try {
    size_t at = 0;
    while (at + 4 <= size) {
      uint8_t handler = data[at] % 5, sender = data[at + 1], step = data[at + 2], length = data[at + 3];
      at += 4;
      size_t bytes = length == 0 ? size_t(kNetMessageBytes) : length;
      datagram.assign(bytes, 0);
      size_t take = size - at < bytes ? size - at : bytes;
      std::memcpy(datagram.data(), data + at, take);
      at += take;
      gClock += uint32_t(step) * 100;
      platform::NetAddress from = Sender(sender);
      int n = int(datagram.size());
      switch (handler) {
        case 0:
          host->HandleDatagram(datagram.data(), n, from);
          host->Update();
          break;
        case 1:
          client->HandleDatagram(datagram.data(), n, from);
          client->Update();
          break;
        case 2:
          browser->HandleLanDatagram(datagram.data(), n, from);
          break;
        case 3:
          browser->HandleMasterDatagram(datagram.data(), n, from);
          break;
        default: {
          sNetMessage* request = sNEW(sNetMessage);
          if (request->FromBytes(datagram.data(), n))
            hostSession->ApplyRequest(*request, int(sender & 15) - 2);
          request->Release();
          break;
        }
      }
      Check(*host, *client, *hostSession, *browser);
      CheckReplicated(*session, client->GetClientId());
      CheckServerTable(*browser, *decoded);
    }
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: no datagram may cause one.
    __builtin_trap();
  }
  decoded->Release();
  browser->Release();
  client->Release();
  session->Release();
  host->Release();
  hostSession->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (Start(), true);
  (void)started;
  Run(data, size);
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
  return 0;
}
