// The network monitor's panels: the lines of a server and of a client over
// the loopback address, and the resend bar.
#include "base/core/memory.hpp"
#include "base/draw/net_monitor.hpp"
#include "base/sys/net_client.hpp"
#include "base/sys/net_server.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <string>
#include <vector>

namespace {

// One server with four slots and one client that has no address yet, so a test can look at the
// panels before and after the connection. Both lists are empty and no listener is set, which
// leaves the handshake and keep-alive as the only traffic.
class NetMonitor : public NetTest {
protected:
  void SetUp() override
  {
    NetTest::SetUp();
    serverList_ = sNEW(sNetDataList);
    clientList_ = sNEW(sNetDataList);
    server_ = sNEW(sNetServer, serverList_, nullptr, kNetMaxSlots);
    server_->CreateSlots(4);
    client_ = sNEW(sNetClient, clientList_, nullptr);
  }
  void TearDown() override
  {
    // Client and server go before the lists they were built on.
    sRelease(client_);
    sRelease(server_);
    sRelease(clientList_);
    sRelease(serverList_);
    NetTest::TearDown();
  }

  sNetDataList* serverList_ = nullptr;
  sNetDataList* clientList_ = nullptr;
  sNetServer* server_ = nullptr;
  sNetClient* client_ = nullptr;
};

TEST_F(NetMonitor, PanelsShowTheQueuesClientsIdAndTiming)
{
  using Lines = std::vector<std::u16string>;
  // Nothing has been updated yet, so these are the values of a fresh server and a fresh client.
  EXPECT_EQ(sNetMonitor::ServerLines(*server_),
            (Lines{u"NetMonitor Server", u"Jobs in queue 0", u"Clients connected 0/4"}));
  EXPECT_EQ(sNetMonitor::ClientLines(*client_),
            (Lines{u"NetMonitor Client", u"ID -2", u"Requests in queue 0", u"RemoteWait 100", u"LastLag 100"}));

  client_->SetServer("127.0.0.1");
  // Both sides are awaited, because the client can have its id before the server counts it as
  // active.
  ASSERT_TRUE(RunUntil(400, 50, [&] { server_->Update(); client_->Update(); },
                       [&] { return client_->GetClientId() >= 0 && server_->GetActiveCount() == 1; }));
  EXPECT_EQ(sNetMonitor::ServerLines(*server_)[2], u"Clients connected 1/4");
  Lines client = sNetMonitor::ClientLines(*client_);
  // One digit is enough, since four slots give the ids 0 to 3.
  EXPECT_EQ(client[1], u"ID " + std::u16string(1, char16_t(u'0' + client_->GetClientId())));
  EXPECT_EQ(client[3], u"RemoteWait " + [&] {
    // The number is plain digits, so widening it character by character gives the UTF-16 text.
    std::string n = std::to_string(client_->GetRemoteWait());
    return std::u16string(n.begin(), n.end());
  }());

  // The bar empties as the resend comes near, and never leaves its cells.
  int full = sNetMonitor::ResendCells(*client_);
  EXPECT_GE(full, 0);
  EXPECT_LE(full, sNetMonitor::kBarCells);
  // The clock moves two full waits on without an update, so the client cannot resend meanwhile.
  // The bar has to stop at 0 and not go below it.
  Advance(uint32_t(client_->GetRemoteWait()) * 2);
  EXPECT_EQ(sNetMonitor::ResendCells(*client_), 0);
}

}  // namespace
