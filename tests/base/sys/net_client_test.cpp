// The client: what it hears, how it answers and how it times its sends.
// The test plays the server with a socket of its own at the game port.
#include "base/sys/net_client.hpp"

#include "base/core/memory.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class ProbeClient : public sNetClient {
public:
  using sNetClient::sNetClient;
  void SetTiming(int wait, int floor, int lag)
  {
    remoteWait_ = wait;
    floor_ = floor;
    lastLag_ = lag;
  }
  int32_t LastAccepted() const { return lastAccepted_; }
};

// Two fixed blobs of 8 bytes.
sNetDataList* NewList()
{
  sNetDataList* list = sNEW(sNetDataList);
  for (int i = 0; i < 2; i++) {
    sNetBlob* blob = sNEW(sNetBlob, i, 8, true);
    list->Add(blob);
    blob->Release();
  }
  return list;
}

// What a received message may change.
struct Snapshot {
  int id, state, wait, floor, queued;
  int32_t accepted;
  std::string address;
  std::vector<uint8_t> data;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(ProbeClient& client)
{
  Snapshot s{client.GetClientId(), client.GetState(), client.GetRemoteWait(), client.GetFloor(),
             client.GetQueuedCount(), client.LastAccepted(), client.GetAddressText(), {}};
  s.data.resize(size_t(client.GetData()->NetSize()));
  sWordWriter out(s.data.data(), s.data.size());
  client.GetData()->NetWrite(out);
  return s;
}

class NetClient : public NetTest {
protected:
  void SetUp() override
  {
    NetTest::SetUp();
    server_ = new Peer(settings_.gamePort);
    list_ = NewList();
    client_ = sNEW(ProbeClient, list_, &listener_);
    ASSERT_TRUE(client_->SetServer("127.0.0.1"));
  }
  void TearDown() override
  {
    sRelease(client_);
    sRelease(list_);
    Peer::Release(received_);
    delete server_;
    NetTest::TearDown();
  }

  // The server's side of the link: its address and what reached it.
  platform::NetAddress ServerAddress() const { return Loopback(settings_.gamePort); }
  std::vector<sNetMessage*>& Received()
  {
    Peer::Release(received_);
    received_ = server_->Receive();
    return received_;
  }
  // Sends from the server's socket, then lets the client update.
  void FromServer(const sNetMessage& message)
  {
    server_->Send(message, Loopback(clientPort_));
    client_->Update();
  }
  uint16_t ClientPort() const { return clientPort_; }

  // The client's first request reaches the server; the server welcomes it
  // with id 3 (stamp 10).
  void Welcome()
  {
    Advance(200);
    client_->Update();
    std::vector<sNetMessage*>& first = Received();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->type, kNetKeepAlive);
    EXPECT_EQ(first[0]->clientId, kNetNoId);
    EXPECT_EQ(first[0]->request, 1);
    clientPort_ = first[0]->sender.port;
    sNetMessage* welcome = NewMessage(kNetWelcome, 0, 3, 0, 10);
    welcome->SetPayloadWord(0, 3);
    FromServer(*welcome);
    welcome->Release();
  }

  // A data update job for blob `index` with the given wire words.
  static sNetMessage* Update(int32_t index, int32_t time, std::vector<int32_t> wire)
  {
    sNetMessage* job = NewMessage(kNetDataUpdate, index, 3, 0, time);
    std::memcpy(job->payload, wire.data(), wire.size() * 4);
    return job;
  }

  RecordingListener listener_;
  Peer* server_ = nullptr;
  sNetDataList* list_ = nullptr;
  ProbeClient* client_ = nullptr;
  std::vector<sNetMessage*> received_;
  uint16_t clientPort_ = 0;
};

TEST_F(NetClient, WelcomeSetsTheIdAndIsEchoed)
{
  Welcome();
  EXPECT_EQ(client_->GetClientId(), 3);
  EXPECT_STREQ(client_->GetAddressText(), "127.0.0.1");
  EXPECT_EQ(listener_.connected, std::vector<int>{3});
  EXPECT_EQ(listener_.jobs, std::vector<int>{kNetWelcome});
  std::vector<sNetMessage*>& echo = Received();
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_EQ(echo[0]->type, kNetWelcome);
  EXPECT_EQ(echo[0]->time, 10);
  EXPECT_EQ(echo[0]->PayloadWord(0), 3);
  // Requests now carry the id.
  Advance(2500);
  client_->Update();
  std::vector<sNetMessage*>& next = Received();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0]->clientId, 3);
}

TEST_F(NetClient, DataUpdateReadsTheObjectAndIsEchoed)
{
  Welcome();
  Received();
  sNetMessage* job = Update(1, 11, {1, 8, 0x1234, 5});
  FromServer(*job);
  EXPECT_EQ(list_->At(1)->GetId(), 1);
  EXPECT_EQ(list_->At(1)->Word(0), 0x1234);
  EXPECT_EQ(list_->At(1)->Word(1), 5);
  std::vector<sNetMessage*>& echo = Received();
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_TRUE(echo[0]->Equals(*job));
  // The same job again is older than the last accepted one: dropped.
  list_->At(1)->SetWord(0, 0);
  FromServer(*job);
  EXPECT_EQ(list_->At(1)->Word(0), 0);
  EXPECT_TRUE(Received().empty());
  job->Release();
}

// Datagrams from anywhere but the server, or with fields that do not fit,
// change nothing and are not echoed.
TEST_F(NetClient, HostileDatagramsChangeNoState)
{
  Welcome();
  list_->At(0)->SetWord(0, 99);
  Peer stranger;
  struct Case {
    const char* what;
    sNetMessage* message;
    bool fromStranger;
    int length;
  } cases[] = {
      {"short datagram", Update(0, 20, {0, 8, 1, 1}), false, kNetMessageBytes - 1},
      {"long datagram", Update(0, 20, {0, 8, 1, 1}), false, kNetMessageBytes + 1},
      {"data update from a stranger", Update(0, 20, {0, 8, 1, 1}), true, kNetMessageBytes},
      {"welcome from a stranger", NewMessage(kNetWelcome, 0, 5, 0, 20), true, kNetMessageBytes},
      {"disconnect from a stranger", NewMessage(kNetDisconnect, 0, 3, 0, 20), true, kNetMessageBytes},
      {"index below the list", Update(-1, 20, {0, 8, 1, 1}), false, kNetMessageBytes},
      {"index past the list", Update(2, 20, {0, 8, 1, 1}), false, kNetMessageBytes},
      {"huge index", Update(0x7FFFFFFF, 20, {0, 8, 1, 1}), false, kNetMessageBytes},
      {"blob longer than the object", Update(0, 20, {0, 12, 1, 1, 1}), false, kNetMessageBytes},
      {"blob shorter than the object", Update(0, 20, {0, 4, 1}), false, kNetMessageBytes},
      {"negative blob length", Update(0, 20, {0, -8, 1, 1}), false, kNetMessageBytes},
      {"blob length past the payload", Update(0, 20, {0, 0x7FFFFFF0, 1, 1}), false, kNetMessageBytes},
      {"welcome with a negative id", NewMessage(kNetWelcome, 0, 3, 0, 20), false, kNetMessageBytes},
      {"welcome with an id past the slots", NewMessage(kNetWelcome, 0, 3, 0, 20), false, kNetMessageBytes},
      {"unknown type", NewMessage(99, 0, 3, 0, 20), false, kNetMessageBytes},
      {"no type", NewMessage(0, 0, 3, 0, 20), false, kNetMessageBytes},
  };
  cases[3].message->SetPayloadWord(0, 5);
  cases[12].message->SetPayloadWord(0, -7);
  cases[13].message->SetPayloadWord(0, kNetMaxSlots);
  Received();
  for (Case& c : cases) {
    Snapshot before = Take(*client_);
    std::vector<uint8_t> bytes = Bytes(*c.message);
    bytes.resize(size_t(c.length), 0);
    (c.fromStranger ? stranger : *server_).SendBytes(bytes, Loopback(ClientPort()));
    client_->Update();
    EXPECT_TRUE(Take(*client_) == before) << c.what;
    EXPECT_TRUE(Received().empty()) << c.what;
    c.message->Release();
  }
  EXPECT_EQ(listener_.jobs.size(), 1u);
}

// Before its welcome a client given the broadcast address hears any server
// at the game port, but only a welcome or a refusal; the welcome's sender
// is its server from then on.
TEST_F(NetClient, BroadcastClientLocksOntoTheWelcomingServer)
{
  ProbeClient* client = sNEW(ProbeClient, list_, &listener_);
  ASSERT_TRUE(client->SetServer("255.255.255.255"));
  Advance(200);
  client->Update();
  std::vector<sNetMessage*>& first = Received();
  ASSERT_EQ(first.size(), 1u);  // the broadcast of the settings: 127.0.0.1
  platform::NetAddress clientAddress = first[0]->sender;

  sNetMessage* early = Update(0, 5, {0, 8, 1, 1});
  server_->Send(*early, clientAddress);
  client->Update();
  EXPECT_EQ(list_->At(0)->Word(0), 0);

  sNetMessage* welcome = NewMessage(kNetWelcome, 0, 1, 0, 6);
  welcome->SetPayloadWord(0, 1);
  server_->Send(*welcome, clientAddress);
  client->Update();
  EXPECT_EQ(client->GetClientId(), 1);
  EXPECT_STREQ(client->GetAddressText(), "127.0.0.1");

  Peer otherServer;
  sNetMessage* stray = Update(0, 50, {0, 8, 1, 1});
  otherServer.Send(*stray, clientAddress);
  client->Update();
  EXPECT_EQ(list_->At(0)->Word(0), 0);
  server_->Send(*stray, clientAddress);
  client->Update();
  EXPECT_EQ(list_->At(0)->Word(0), 1);
  early->Release();
  welcome->Release();
  stray->Release();
  client->Release();
}

TEST_F(NetClient, DisconnectSetsTheStateByTheSendersId)
{
  struct Case {
    int32_t id;
    sNetConnection::State state;
  } cases[] = {
      {0, sNetConnection::Disconnected},
      {kNetNoId, sNetConnection::Disconnected},  // a full server's refusal
      {-1, sNetConnection::Refused},
      {-9, sNetConnection::Refused},
  };
  for (const Case& c : cases) {
    ProbeClient* client = sNEW(ProbeClient, list_, &listener_);
    client->SetServer("127.0.0.1");
    Advance(200);
    client->Update();
    std::vector<sNetMessage*>& first = Received();
    ASSERT_EQ(first.size(), 1u);
    sNetMessage* refusal = NewMessage(kNetDisconnect, 0, c.id, 0, 0);
    server_->Send(*refusal, first[0]->sender);
    client->Update();
    EXPECT_EQ(client->GetState(), c.state) << c.id;
    refusal->Release();
    client->Release();
    Received();
  }
}

TEST_F(NetClient, StrayMessagesFromTheServerBackOff)
{
  Welcome();
  EXPECT_EQ(client_->GetFloor(), 200);
  int wait = client_->GetRemoteWait();
  sNetMessage* stale = Update(0, 10, {0, 8, 1, 1});
  FromServer(*stale);
  EXPECT_EQ(client_->GetFloor(), 210);
  EXPECT_EQ(client_->GetRemoteWait(), std::min(wait * 4, 2000) - 10);
  sNetMessage* request = NewMessage(kNetKeepAlive, 0, 3, 1, 500);
  FromServer(*request);
  EXPECT_EQ(client_->GetFloor(), 220);
  EXPECT_EQ(list_->At(0)->Word(0), 0);
  // However many arrive, interval and floor stay within 2000.
  for (int round = 0; round < 10; round++) {
    for (int i = 0; i < 30; i++)
      server_->Send(*request, Loopback(ClientPort()));
    client_->Update();
  }
  EXPECT_EQ(client_->GetFloor(), 2000);
  EXPECT_EQ(client_->GetRemoteWait(), 2000);
  stale->Release();
  request->Release();
}

TEST_F(NetClient, IntervalFollowsTheLag)
{
  struct Case {
    int wait, floor, lag, expected;
  } cases[] = {
      {400, 200, 150, 500},   // below three lags and the lag above 100: up by 100
      {400, 200, 100, 390},   // a lag of 100 is not above 100
      {205, 200, 50, 200},    // down by 10, never below the floor
      {450, 200, 150, 440},   // not below three lags
      {1950, 200, 900, 2000}, // never above 2000
  };
  for (const Case& c : cases) {
    client_->SetTiming(c.wait, c.floor, c.lag);
    client_->Update();
    EXPECT_EQ(client_->GetRemoteWait(), c.expected) << c.wait << " " << c.lag;
  }
}

TEST_F(NetClient, FloorDropsEveryHundredIdleUpdates)
{
  for (int i = 0; i < 99; i++)
    client_->Update();
  EXPECT_EQ(client_->GetFloor(), 200);
  client_->Update();
  EXPECT_EQ(client_->GetFloor(), 199);
  client_->SetTiming(100, 101, 1);
  for (int i = 0; i < 300; i++)
    client_->Update();
  EXPECT_EQ(client_->GetFloor(), 100);
}

// An acknowledged request is followed at once by the next one; a
// keep-alive waits for the interval.
TEST_F(NetClient, AcknowledgedRequestsAreFollowedAtOnce)
{
  Welcome();
  Received();
  for (int32_t type : {12, 13}) {
    sNetMessage* request = client_->MakeMessage(type, 1);
    request->allowDuplicates = true;
    client_->Queue(request);
  }
  // Echoes what reached the server; the types that did.
  auto echo = [&] {
    std::vector<int32_t> sent;
    for (;;) {
      std::vector<sNetMessage*>& got = Received();
      if (got.empty())
        return sent;
      EXPECT_EQ(got.size(), 1u);
      sent.push_back(got[0]->type);
      FromServer(*got[0]);
    }
  };
  Advance(2500);
  client_->Update();
  EXPECT_EQ(echo(), std::vector<int32_t>{kNetKeepAlive});
  // The interval follows the lag, at most 2000 ms.
  Advance(2001);
  client_->Update();
  EXPECT_EQ(echo(), (std::vector<int32_t>{12, 13, kNetKeepAlive}));
  EXPECT_TRUE(client_->IsKeepAlive());
  Advance(2001);
  client_->Update();
  EXPECT_EQ(echo(), std::vector<int32_t>{kNetKeepAlive});
}

// A message is queued only when none of its type and argument waits,
// unless it allows duplicates; the next one taken is stamped now with the
// connection's id, and an empty queue gives a keep-alive.
TEST_F(NetClient, QueueKeepsOneOfATypeAndArgument)
{
  auto queue = [&](int32_t argument, int32_t word, bool duplicates) {
    sNetMessage* message = NewMessage(12, argument, 77, 1, 5);
    message->SetPayloadWord(0, word);
    message->allowDuplicates = duplicates;
    client_->Queue(message);
  };
  queue(0, 1, false);
  queue(0, 2, false);
  EXPECT_EQ(client_->GetQueuedCount(), 1);
  queue(1, 3, false);
  queue(0, 4, true);
  EXPECT_EQ(client_->GetQueuedCount(), 3);
  Advance(40);
  std::vector<int32_t> words;
  for (int i = 0; i < 3; i++) {
    client_->TakeNext();
    words.push_back(client_->GetCurrent().PayloadWord(0));
    EXPECT_EQ(client_->GetCurrent().clientId, kNetNoId);
    EXPECT_EQ(client_->GetCurrent().time, 40);
  }
  EXPECT_EQ(words, (std::vector<int32_t>{1, 3, 4}));
  client_->TakeNext();
  EXPECT_EQ(client_->GetCurrent().type, kNetKeepAlive);
  EXPECT_EQ(client_->GetCurrent().request, 1);
}

TEST_F(NetClient, SilenceFailsOrLosesTheLink)
{
  Advance(kNetTimeoutMs);
  client_->Update();
  EXPECT_EQ(client_->GetState(), sNetConnection::Connected);
  Advance(1);
  client_->Update();
  EXPECT_EQ(client_->GetState(), sNetConnection::Failed);

  ProbeClient* welcomed = client_;
  client_ = sNEW(ProbeClient, list_, &listener_);
  client_->SetServer("127.0.0.1");
  welcomed->Release();
  Received();
  Welcome();
  Advance(kNetTimeoutMs + 1);
  client_->Update();
  EXPECT_EQ(client_->GetState(), sNetConnection::Lost);
}

TEST_F(NetClient, UnresolvableServerFails)
{
  EXPECT_FALSE(client_->SetServer(""));
  EXPECT_EQ(client_->GetState(), sNetConnection::Failed);
}

TEST_F(NetClient, DestroyingTheClientSaysGoodbye)
{
  Welcome();
  Received();
  sRelease(client_);
  std::vector<sNetMessage*>& last = Received();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0]->type, kNetDisconnect);
  EXPECT_EQ(last[0]->request, 1);
  EXPECT_EQ(last[0]->clientId, 3);
}

}  // namespace
