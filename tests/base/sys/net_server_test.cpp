// The server: admitting clients into slots, who may speak for a slot,
// timeouts, requests, replication, the LAN search and the heartbeat. The
// test plays the clients with sockets of its own.
#include "base/sys/net_server.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/sys/net_client.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <deque>
#include <string>
#include <vector>

namespace {

class NetServer : public NetTest {
protected:
  void SetUp() override
  {
    NetTest::SetUp();
    list_ = sNEW(sNetDataList);
    server_ = sNEW(sNetServer, list_, &listener_, kNetMaxSlots);
    ASSERT_EQ(server_->GetSocket().GetState(), sNetSocket::Bound);
    server_->CreateSlots(3);
  }
  void TearDown() override
  {
    for (std::vector<sNetMessage*>& got : got_)
      Peer::Release(got);
    sRelease(server_);
    sRelease(list_);
    NetTest::TearDown();
  }

  platform::NetAddress ServerAddress() const { return Loopback(settings_.gamePort); }
  // Sends a request from a peer and updates the server.
  void Request(Peer& peer, int32_t type, int32_t id, int32_t time, int32_t request = 1)
  {
    sNetMessage* message = NewMessage(type, 0, id, request, time);
    peer.Send(*message, ServerAddress());
    message->Release();
    server_->Update();
  }
  // What reached the peer since the last call; kept until the test ends.
  std::vector<sNetMessage*>& Got(Peer& peer)
  {
    got_.push_back(peer.Receive());
    return got_.back();
  }
  // The handshake: a first request, the welcome, its echo. The slot id.
  int Join(Peer& peer, int32_t time = 0)
  {
    Request(peer, kNetKeepAlive, kNetNoId, time);
    std::vector<sNetMessage*>& welcome = Got(peer);
    EXPECT_EQ(welcome.size(), 1u);
    if (welcome.empty())
      return -1;
    EXPECT_EQ(welcome[0]->type, kNetWelcome);
    peer.Send(*welcome[0], ServerAddress());
    server_->Update();
    return welcome[0]->PayloadWord(0);
  }
  // The lists and what the listener saw: what a hostile datagram must not
  // change.
  std::string State() const
  {
    std::string state = std::to_string(server_->GetActiveCount()) + "/" + std::to_string(server_->GetReservedCount()) +
                        "/" + std::to_string(server_->GetFreeCount());
    for (int id = 0; id < server_->GetSlotCount(); id++) {
      sNetServerSlot* slot = server_->GetSlot(id);
      state += " " + std::to_string(slot->GetState()) + ":" + std::to_string(slot->GetPeer().port) + ":" +
               std::to_string(slot->GetQueuedCount()) + ":" + std::to_string(slot->GetCurrent().type);
    }
    return state + " " + std::to_string(listener_.requests.size() + listener_.removed.size() +
                                         listener_.actives.size());
  }

  RecordingListener listener_;
  sNetDataList* list_ = nullptr;
  sNetServer* server_ = nullptr;
  std::deque<std::vector<sNetMessage*>> got_;  // a deque: references stay valid
};

TEST_F(NetServer, NewClientReservesTheLowestFreeSlotAndIsWelcomed)
{
  Peer a, b;
  app.printed.clear();
  Request(a, kNetKeepAlive, kNetNoId, 0);
  EXPECT_EQ(CountOf(app.printed, "**** NEU 0 reserviert (1)\n"), 1);
  EXPECT_EQ(server_->GetReservedCount(), 1);
  std::vector<sNetMessage*>& welcome = Got(a);
  ASSERT_EQ(welcome.size(), 1u);
  EXPECT_EQ(welcome[0]->type, kNetWelcome);
  EXPECT_EQ(welcome[0]->clientId, 0);
  EXPECT_EQ(welcome[0]->request, 0);
  EXPECT_EQ(welcome[0]->argument, 0);
  EXPECT_EQ(welcome[0]->PayloadWord(0), 0);
  EXPECT_EQ(welcome[0]->sender.port, settings_.gamePort);

  // The same client asking again keeps its slot and is welcomed again.
  Advance(100);
  Request(a, kNetKeepAlive, kNetNoId, 100);
  EXPECT_EQ(server_->GetReservedCount(), 1);
  std::vector<sNetMessage*>& again = Got(a);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->type, kNetWelcome);
  EXPECT_GT(again[0]->time, welcome[0]->time);

  // Its echo makes the slot active.
  a.Send(*again[0], ServerAddress());
  server_->Update();
  EXPECT_EQ(server_->GetActiveCount(), 1);
  EXPECT_EQ(server_->GetReservedCount(), 0);
  EXPECT_EQ(listener_.actives, std::vector<int>{0});
  EXPECT_EQ(CountOf(app.printed, "0 aktiv.\n"), 1);
  EXPECT_EQ(Join(b), 1);
}

TEST_F(NetServer, FullServerRefusesWithItsOwnId)
{
  Peer a, b, c, d;
  Join(a);
  Join(b);
  Join(c);
  Request(d, kNetKeepAlive, kNetNoId, 0);
  std::vector<sNetMessage*>& refusal = Got(d);
  ASSERT_EQ(refusal.size(), 1u);
  EXPECT_EQ(refusal[0]->type, kNetDisconnect);
  EXPECT_EQ(refusal[0]->clientId, kNetNoId);
  EXPECT_EQ(refusal[0]->request, 0);
  EXPECT_EQ(server_->GetActiveCount(), 3);
}

// A slot hears only the address and port it admitted; nobody can speak for
// another client, and junk changes nothing.
TEST_F(NetServer, HostileDatagramsChangeNoState)
{
  Peer a, stranger;
  ASSERT_EQ(Join(a), 0);
  Request(stranger, kNetKeepAlive, kNetNoId, 0);  // the stranger holds slot 1 reserved
  Got(a);
  Got(stranger);
  struct Case {
    const char* what;
    int32_t type, id, request;
    int length;
    bool refused;  // answered with a refusal (a request nobody holds a slot for)
  } cases[] = {
      {"request as slot 0", 12, 0, 1, kNetMessageBytes, false},
      {"leave as slot 0", kNetDisconnect, 0, 1, kNetMessageBytes, false},
      {"job as slot 0", kNetDataUpdate, 0, 0, kNetMessageBytes, false},
      {"short datagram", 12, 1, 1, kNetMessageBytes - 1, false},
      {"long datagram", 12, 1, 1, kNetMessageBytes + 4, false},
      {"id of a free slot", 12, 2, 1, kNetMessageBytes, true},
      {"id past the slots", 12, 3, 1, kNetMessageBytes, true},
      {"huge id", 12, 0x7FFFFFFF, 1, kNetMessageBytes, true},
      {"negative id", 12, -5, 1, kNetMessageBytes, true},
      {"browser id", 12, kNetBrowserId, 1, kNetMessageBytes, true},
      {"a stray job", 4, 7, 0, kNetMessageBytes, false},
      {"a refusal", kNetDisconnect, kNetNoId, 0, kNetMessageBytes, false},
  };
  Peer other;
  for (const Case& c : cases) {
    std::string before = State();
    sNetMessage* message = NewMessage(c.type, 0, c.id, c.request, 1000);
    std::vector<uint8_t> bytes = Bytes(*message);
    bytes.resize(size_t(c.length), 0);
    other.SendBytes(bytes, ServerAddress());
    message->Release();
    server_->Update();
    EXPECT_EQ(State(), before) << c.what;
    std::vector<sNetMessage*>& answer = Got(other);
    EXPECT_EQ(answer.size(), c.refused ? 1u : 0u) << c.what;
    EXPECT_TRUE(Got(a).empty()) << c.what;
  }
  EXPECT_EQ(server_->GetActiveCount(), 1);
}

// A reserved slot whose welcome never comes back is free again after 60 s,
// however often its peer asks meanwhile: a flood of new clients cannot keep
// every slot.
TEST_F(NetServer, UnansweredWelcomesFreeTheirSlots)
{
  Peer flooders[4];
  for (Peer& peer : flooders)
    Request(peer, kNetKeepAlive, kNetNoId, 0);
  EXPECT_EQ(server_->GetReservedCount(), 3);
  EXPECT_EQ(Got(flooders[3])[0]->type, kNetDisconnect);
  app.printed.clear();
  for (int second = 1; second <= 60; second++) {
    Advance(1000);
    for (Peer& peer : flooders)
      Request(peer, kNetKeepAlive, kNetNoId, second * 1000);
  }
  EXPECT_EQ(server_->GetReservedCount(), 3);
  Advance(1);
  server_->Update();
  EXPECT_EQ(server_->GetReservedCount(), 0);
  EXPECT_EQ(server_->GetFreeCount(), 3);
  EXPECT_EQ(CountOf(app.printed, "wieder im freien Pool (aus reserved)\n"), 3);
  EXPECT_TRUE(listener_.removed.empty());
  Peer late;
  EXPECT_EQ(Join(late), 0);
}

TEST_F(NetServer, SilentClientIsDropped)
{
  Peer a;
  Join(a);
  Advance(kNetTimeoutMs);
  server_->Update();
  EXPECT_EQ(server_->GetActiveCount(), 1);
  app.printed.clear();
  Advance(1);
  server_->Update();
  EXPECT_EQ(server_->GetActiveCount(), 0);
  EXPECT_EQ(listener_.removed, std::vector<int>{0});
  EXPECT_EQ(app.printed, "0 wieder im freien Pool (aus active)\n");
}

TEST_F(NetServer, RequestsAreHandedOnAndEchoed)
{
  Peer a;
  int id = Join(a);
  Got(a);
  Request(a, 12, id, 50);
  EXPECT_EQ(listener_.requests, std::vector<int>{12});
  EXPECT_EQ(listener_.requestSlots, std::vector<int>{id});
  std::vector<sNetMessage*>& echo = Got(a);
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_EQ(echo[0]->type, 12);
  EXPECT_EQ(echo[0]->time, 50);
  // An older or repeated request is dropped.
  Request(a, 13, id, 50);
  Request(a, 13, id, 49);
  EXPECT_EQ(listener_.requests, std::vector<int>{12});
  EXPECT_TRUE(Got(a).empty());
  // A non-request with no job pending is ignored.
  Request(a, 13, id, 60, 0);
  EXPECT_EQ(listener_.requests, std::vector<int>{12});
}

TEST_F(NetServer, LeavingClientIsLetGoOnce)
{
  Peer a;
  int id = Join(a);
  app.printed.clear();
  Request(a, kNetDisconnect, id, 70);
  EXPECT_EQ(server_->GetActiveCount(), 0);
  EXPECT_EQ(listener_.removed, std::vector<int>{id});
  EXPECT_EQ(CountOf(app.printed, "aus active"), 1);
}

TEST_F(NetServer, DisconnectAllSendsEveryClientAway)
{
  Peer a, b;
  Join(a);
  Join(b);
  Got(a);
  Got(b);
  server_->DisconnectAll();
  Request(a, kNetKeepAlive, 0, 100);
  std::vector<sNetMessage*>& job = Got(a);
  ASSERT_EQ(job.size(), 1u);
  EXPECT_EQ(job[0]->type, kNetDisconnect);
  EXPECT_EQ(job[0]->clientId, 0);
  EXPECT_EQ(server_->GetActiveCount(), 1);
  EXPECT_EQ(listener_.removed, std::vector<int>{0});
}

// Every object that differs from what a slot was sent goes out as a data
// update, last object first, one per request; a fresh slot was sent
// nothing, so only blank objects are spared.
TEST_F(NetServer, ReplicationSendsWhatTheClientLacks)
{
  for (int i = 0; i < 3; i++) {
    sNetBlob* blob = sNEW(sNetBlob, 0, 8, true);
    list_->Add(blob);
    blob->Release();
  }
  list_->At(0)->SetWord(0, 5);
  list_->At(2)->SetId(9);
  Peer a;
  int id = Join(a);
  Got(a);
  auto next = [&](int32_t time) {
    Request(a, kNetKeepAlive, id, time);
    std::vector<sNetMessage*>& got = Got(a);
    EXPECT_EQ(got.size(), 1u);
    if (got.empty())
      return -1;
    a.Send(*got[0], ServerAddress());  // the echo
    server_->Update();
    return got[0]->type == kNetDataUpdate ? got[0]->argument : -got[0]->type;
  };
  EXPECT_EQ(next(10), 2);
  EXPECT_EQ(next(20), 0);
  EXPECT_EQ(next(30), -kNetKeepAlive);  // nothing left: the request is echoed
  // A change is seen at the end of an update and goes out with the next
  // request.
  list_->At(1)->SetWord(1, 3);
  EXPECT_EQ(next(40), -kNetKeepAlive);
  EXPECT_EQ(next(50), 1);
  EXPECT_EQ(next(60), -kNetKeepAlive);
}

// A request while a job is pending brings the job again; the echo of the
// job settles it.
TEST_F(NetServer, PendingJobIsResentOnRequest)
{
  sNetBlob* blob = sNEW(sNetBlob, 1, 4, true);
  list_->Add(blob);
  blob->Release();
  Peer a;
  int id = Join(a);
  Got(a);
  Request(a, kNetKeepAlive, id, 10);
  std::vector<sNetMessage*>& job = Got(a);
  ASSERT_EQ(job.size(), 1u);
  Advance(200);
  Request(a, kNetKeepAlive, id, 20);
  std::vector<sNetMessage*>& again = Got(a);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0]->type, kNetDataUpdate);
  EXPECT_GT(again[0]->time, job[0]->time);
  a.Send(*again[0], ServerAddress());
  server_->Update();
  EXPECT_EQ(server_->GetSlot(id)->GetCurrent().type, 0);
  EXPECT_TRUE(listener_.requests.empty());
}

TEST_F(NetServer, SearchIsAnsweredWithTheServerInformation)
{
  Peer browser;
  Request(browser, kNetSearch, kNetBrowserId, 0);
  EXPECT_TRUE(Got(browser).empty());
  sNetMessage* info = NewMessage(kNetServerInfo, 0, kNetNoId, 1, 0);
  info->SetPayloadWord(5, 77);
  listener_.info = info;
  Request(browser, kNetSearch, kNetBrowserId, 0);
  std::vector<sNetMessage*>& answer = Got(browser);
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0]->type, kNetServerInfo);
  EXPECT_EQ(answer[0]->PayloadWord(5), 77);
  EXPECT_EQ(server_->GetReservedCount(), 0);
  info->Release();
}

TEST_F(NetServer, HeartbeatGoesToTheMasterEveryFiveSeconds)
{
  sNetMessage* info = NewMessage(kNetServerInfo, 0, kNetNoId, 1, 0);
  info->SetPayloadWord(1, 4);
  listener_.info = info;
  Peer master(settings_.masterPort);
  server_->SetHeartbeat(true);
  server_->Update();  // no master server set: nothing goes anywhere
  Advance(5001);
  server_->Update();
  EXPECT_TRUE(Got(master).empty());
  sRelease(server_);

  sCopyString(platform::NetConfig().masterHost, "127.0.0.1", sizeof platform::NetConfig().masterHost);
  server_ = sNEW(sNetServer, list_, &listener_, kNetMaxSlots);
  server_->SetHeartbeat(true);
  server_->Update();
  Advance(5000);
  server_->Update();
  EXPECT_TRUE(Got(master).empty());
  Advance(1);
  server_->Update();
  std::vector<sNetMessage*>& beat = Got(master);
  ASSERT_EQ(beat.size(), 1u);
  EXPECT_EQ(beat[0]->type, kNetHeartbeat);
  EXPECT_EQ(beat[0]->PayloadWord(1), 4);
  info->Release();
}

TEST_F(NetServer, SlotsAreCappedAndNumberedByIndex)
{
  sNetServer* small = sNEW(sNetServer, list_, &listener_, 2);
  small->CreateSlots(5);
  EXPECT_EQ(small->GetSlotCount(), 2);
  EXPECT_EQ(small->GetSlot(1)->GetClientId(), 1);
  EXPECT_EQ(small->GetSlot(2), nullptr);
  EXPECT_EQ(small->GetSlot(-1), nullptr);
  small->Release();
}

}  // namespace
