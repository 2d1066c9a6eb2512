// A server and several clients in one process over the loopback address:
// joining, replication, keep-alive, requests, leaving and timeouts.
#include "base/core/memory.hpp"
#include "base/sys/net_client.hpp"
#include "base/sys/net_server.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <algorithm>
#include <vector>

namespace {

// Four fixed blobs of 16 bytes.
sNetDataList* NewList()
{
  sNetDataList* list = sNEW(sNetDataList);
  for (int i = 0; i < 4; i++) {
    sNetBlob* blob = sNEW(sNetBlob, 0, 16, true);
    list->Add(blob);
    blob->Release();
  }
  return list;
}

// One server with three slots and any number of clients, updated in turn by Step. lists_[i]
// belongs to clients_[i]. A test may release a client early, which leaves a null in clients_ while
// its list stays.
class NetLoopback : public NetTest {
protected:
  void SetUp() override
  {
    NetTest::SetUp();
    serverList_ = NewList();
    server_ = sNEW(sNetServer, serverList_, &serverListener_, kNetMaxSlots);
    server_->CreateSlots(3);
  }
  // The lists go after the client or server that was built on them.
  void TearDown() override
  {
    for (sNetClient*& client : clients_)
      sRelease(client);
    for (sNetDataList*& list : lists_)
      sRelease(list);
    sRelease(server_);
    sRelease(serverList_);
    NetTest::TearDown();
  }

  sNetClient* AddClient(const char* address = "127.0.0.1")
  {
    lists_.push_back(NewList());
    clients_.push_back(sNEW(sNetClient, lists_.back(), &clientListener_));
    clients_.back()->SetServer(address);
    return clients_.back();
  }
  void Step()
  {
    // The server runs first, so what a client sends in one step is handled in the next one at the
    // earliest.
    server_->Update();
    for (sNetClient* client : clients_)
      if (client)
        client->Update();
  }
  // Every client has its id and the server has taken every welcome back.
  bool AllWelcomed() const
  {
    // An id on the client's side is not enough: the server counts a slot as active only once the
    // welcome has been echoed. Released clients are left out of the count.
    int count = 0;
    for (sNetClient* client : clients_) {
      if (client && client->GetClientId() < 0)
        return false;
      count += client != nullptr;
    }
    return server_->GetActiveCount() == count;
  }
  // Every client's copy equals the server's list.
  bool InSync() const
  {
    for (sNetDataList* list : lists_) {
      // Both buffers take their size from the client's list. That works because every list comes
      // from NewList with the same four fixed blobs, 4 * (8 + 16) = 96 bytes each.
      std::vector<uint8_t> a(size_t(list->NetSize())), b(a.size());
      sWordWriter outA(a.data(), a.size()), outB(b.data(), b.size());
      list->NetWrite(outA);
      serverList_->NetWrite(outB);
      if (a != b)
        return false;
    }
    return true;
  }

  RecordingListener serverListener_;
  RecordingListener clientListener_;
  sNetDataList* serverList_ = nullptr;
  sNetServer* server_ = nullptr;
  std::vector<sNetDataList*> lists_;
  std::vector<sNetClient*> clients_;
};

TEST_F(NetLoopback, ClientsJoinAndReceiveTheSharedState)
{
  // Changed before any client exists, so the values can reach the clients only by replication. The
  // id of a blob has to travel as well as its words.
  serverList_->At(3)->SetWord(2, 1234);
  serverList_->At(0)->SetId(5);
  AddClient();
  AddClient();
  AddClient("255.255.255.255");  // the LAN default: the settings' broadcast address
  // At most 200 steps of 50 ms, which is 10 s on the test clock.
  ASSERT_TRUE(RunUntil(200, 50, [&] { Step(); }, [&] { return AllWelcomed(); }));
  EXPECT_EQ(server_->GetActiveCount(), 3);
  std::vector<int> ids;
  for (sNetClient* client : clients_)
    ids.push_back(client->GetClientId());
  // Which client gets which slot depends on whose request arrives first, so only the set of ids is
  // checked.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(clientListener_.connected.size(), 3u);

  ASSERT_TRUE(RunUntil(400, 50, [&] { Step(); }, [&] { return InSync(); }));
  EXPECT_EQ(lists_[1]->At(3)->Word(2), 1234);
  // This change comes while everyone is connected and in sync, so it tests the update of a running
  // link, not the first transfer.
  serverList_->At(1)->SetWord(0, -7);
  ASSERT_TRUE(RunUntil(400, 50, [&] { Step(); }, [&] { return InSync(); }));
  EXPECT_EQ(lists_[2]->At(1)->Word(0), -7);

  // A full server refuses a fourth client.
  sNetClient* late = AddClient();
  Run(20, 50, [&] { Step(); });
  // The refusal ends the attempt, and the client is left without an id.
  EXPECT_EQ(late->GetState(), sNetConnection::Disconnected);
  EXPECT_EQ(late->GetClientId(), kNetNoId);
}

TEST_F(NetLoopback, KeepAliveHoldsTheLinkAndSilenceEndsIt)
{
  AddClient();
  AddClient();
  ASSERT_TRUE(RunUntil(200, 50, [&] { Step(); }, [&] { return AllWelcomed(); }));
  // This is longer than the 61 s of silence that lose the link further down, so only the
  // keep-alive traffic can have held it.
  Run(700, 100, [&] { Step(); });  // 70 s of nothing to say
  EXPECT_EQ(server_->GetActiveCount(), 2);
  for (sNetClient* client : clients_)
    EXPECT_EQ(client->GetState(), sNetConnection::Connected);
  EXPECT_GE(clients_[0]->GetRemoteWait(), 100);
  EXPECT_LE(clients_[0]->GetRemoteWait(), 2000);

  // The server stops answering: the clients lose it.
  Run(61, 1000, [&] {
    // Only the clients are updated, so whatever they send waits unread in the server's socket.
    for (sNetClient* client : clients_)
      client->Update();
  });
  for (sNetClient* client : clients_)
    EXPECT_EQ(client->GetState(), sNetConnection::Lost);
  // Back, it takes what waited for it (the leave among it) and drops the
  // other client when that falls silent.
  sRelease(clients_[0]);
  // Only 30 ms pass here, so the client that goes now goes because of its leave, not by a timeout.
  Run(3, 10, [&] { server_->Update(); });
  EXPECT_EQ(server_->GetActiveCount(), 1);
  // One millisecond past the limit, with no further word from the remaining client.
  Advance(kNetTimeoutMs + 1);
  server_->Update();
  EXPECT_EQ(server_->GetActiveCount(), 0);
  // Both ways out, the leave and the timeout, are reported to the listener.
  EXPECT_EQ(serverListener_.removed.size(), 2u);
}

TEST_F(NetLoopback, RequestsReachTheServerFromTheirSlot)
{
  sNetClient* a = AddClient();
  sNetClient* b = AddClient();
  ASSERT_TRUE(RunUntil(200, 50, [&] { Step(); }, [&] { return AllWelcomed(); }));
  ASSERT_TRUE(RunUntil(400, 50, [&] { Step(); }, [&] { return InSync(); }));
  for (int i = 0; i < 3; i++) {
    sNetMessage* chat = a->MakeMessage(12, 1);
    // The three requests share a type and differ only in payload word 0, so each is marked as an
    // allowed duplicate before it is queued. The count at the end needs all three to arrive.
    chat->allowDuplicates = true;
    chat->SetPayloadWord(0, i);
    a->Queue(chat);
  }
  sNetMessage* vote = b->MakeMessage(17, 1);
  b->Queue(vote);
  // An empty queue alone would not do, since the last request could still be the current message,
  // waiting for its echo. Client a must therefore be back at keep-alive.
  ASSERT_TRUE(RunUntil(400, 50, [&] { Step(); },
                       [&] { return serverListener_.requests.size() >= 2 && a->GetQueuedCount() == 0 &&
                                    b->GetQueuedCount() == 0 && a->GetCurrent().type == kNetKeepAlive; }));
  // The requests of the two clients may arrive interleaved, so they are told apart by type and not
  // by position.
  int twelves = 0;
  for (size_t i = 0; i < serverListener_.requests.size(); i++) {
    if (serverListener_.requests[i] == 12) {
      twelves++;
      EXPECT_EQ(serverListener_.requestSlots[i], a->GetClientId());
    }
    if (serverListener_.requests[i] == 17) {
      EXPECT_EQ(serverListener_.requestSlots[i], b->GetClientId());
    }
  }
  EXPECT_EQ(twelves, 3);
}

TEST_F(NetLoopback, LeavingAndDisconnectingEndTheLinks)
{
  AddClient();
  AddClient();
  ASSERT_TRUE(RunUntil(200, 50, [&] { Step(); }, [&] { return AllWelcomed(); }));
  // Read before the release, which clears the pointer. The id cannot be assumed to be 0, as the
  // order of joining is open.
  int leaving = clients_[0]->GetClientId();
  sRelease(clients_[0]);
  // Two steps are 100 ms, far below the timeout, so the removal must come from the leave itself.
  Run(2, 50, [&] { Step(); });
  EXPECT_EQ(server_->GetActiveCount(), 1);
  EXPECT_EQ(serverListener_.removed, std::vector<int>{leaving});

  server_->DisconnectAll();
  // DisconnectAll does not end the links at once: each client is told in answer to its next
  // request, so both sides have to keep running.
  ASSERT_TRUE(RunUntil(200, 50, [&] { Step(); },
                       [&] { return clients_[1]->GetState() == sNetConnection::Disconnected; }));
  // The server frees the slot only when it hears back from the client, which takes a little longer
  // than the client's own change of state.
  Run(2, 50, [&] { Step(); });
  EXPECT_EQ(server_->GetActiveCount(), 0);
  EXPECT_EQ(server_->GetFreeCount(), 3);
}

}  // namespace
