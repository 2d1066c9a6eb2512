// UDP sockets on the loopback address.
#include "base/sys/net_socket.hpp"

#include "base/core/memory.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <vector>

namespace {

using NetSocket = NetTest;

TEST_F(NetSocket, SendsToItsPeerAndNamesTheSender)
{
  Peer receiver;
  sNetSocket* sender = sNEW(sNetSocket);
  ASSERT_TRUE(sender->Create());
  EXPECT_EQ(sender->GetState(), sNetSocket::Open);
  EXPECT_FALSE(sender->Send("x", 1));  // no peer yet
  ASSERT_TRUE(sender->SetPeer("127.0.0.1", receiver.Address().port));
  ASSERT_TRUE(sender->Send("hello", 5));
  EXPECT_EQ(sender->GetSentCount(), 1);

  receiver.socket->ReceiveAll();
  const sNetDatagram* datagram = receiver.socket->TakeFirst();
  ASSERT_NE(datagram, nullptr);
  EXPECT_EQ(datagram->length, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(datagram->data), 5), "hello");
  EXPECT_EQ(datagram->from.ip, 0x7F000001u);
  EXPECT_EQ(datagram->from.port, sender->GetLocalPort());
  EXPECT_EQ(receiver.socket->TakeFirst(), nullptr);
  EXPECT_EQ(receiver.socket->GetReceivedCount(), 1);
  sender->Release();
}

// A long datagram is cut to the buffer but keeps its length, so that no
// reader takes its first 276 bytes for a message; a flood is taken 64 at a
// time.
TEST_F(NetSocket, LongDatagramsKeepTheirLengthAndFloodsAreCapped)
{
  Peer receiver;
  Peer sender;
  sender.SendBytes(std::vector<uint8_t>(1500, 1), receiver.Address());
  receiver.socket->ReceiveAll();
  const sNetDatagram* datagram = receiver.socket->TakeFirst();
  ASSERT_NE(datagram, nullptr);
  EXPECT_EQ(datagram->length, 1500);

  for (int i = 0; i < kNetMaxDatagrams + 10; i++)
    sender.SendBytes(std::vector<uint8_t>(8, uint8_t(i)), receiver.Address());
  receiver.socket->ReceiveAll();
  int taken = 0;
  while (receiver.socket->TakeFirst())
    taken++;
  EXPECT_EQ(taken, kNetMaxDatagrams);
  receiver.socket->ReceiveAll();
  taken = 0;
  while (const sNetDatagram* rest = receiver.socket->TakeFirst()) {
    EXPECT_EQ(rest->data[0], kNetMaxDatagrams + taken);
    taken++;
  }
  EXPECT_EQ(taken, 10);
}

// Test programs refuse every destination outside 127.0.0.0/8. 0.0.0.0 is
// outside the range, yet the system delivers it to this machine, so the
// probe cannot leave the machine even if the guard failed.
TEST_F(NetSocket, TestsSendToTheLoopbackRangeOnly)
{
  Peer receiver;
  Peer sender;
  EXPECT_FALSE(sender.socket->SendTo("x", 1, platform::NetAddress{0, receiver.Address().port}));
  receiver.socket->ReceiveAll();
  EXPECT_EQ(receiver.socket->TakeFirst(), nullptr);
  EXPECT_TRUE(sender.socket->SendTo("x", 1, platform::NetAddress{0x7F000001, receiver.Address().port}));
}

TEST_F(NetSocket, DottedAddressesParseStrictly)
{
  struct Case {
    const char* text;
    bool ok;
    uint32_t ip;
  } cases[] = {
      {"127.0.0.1", true, 0x7F000001},   {"255.255.255.255", true, 0xFFFFFFFF}, {"0.0.0.0", true, 0},
      {"010.1.2.3", true, 0x0A010203},   {"1.2.3", false, 0},                   {"1.2.3.4.5", false, 0},
      {"256.1.1.1", false, 0},           {"1.2.3.4 ", false, 0},                {"a.b.c.d", false, 0},
      {"", false, 0},                    {"1..2.3", false, 0},                  {"1.2.3.0004", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t ip = 0xDEADBEEF;
    EXPECT_EQ(platform::NetParseDotted(c.text, ip), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(ip, c.ip) << c.text;
    }
  }
  char text[16];
  sNetAddrToText(platform::NetAddress{0xC0A80105, 1}, text, sizeof text);
  EXPECT_STREQ(text, "192.168.1.5");
}

TEST_F(NetSocket, PeerNamesAreLookedUpAndFailuresLeaveNoPeer)
{
  sNetSocket* socket = sNEW(sNetSocket);
  socket->Create();
  ASSERT_TRUE(socket->SetPeer("localhost", 9));
  EXPECT_EQ(socket->GetPeer().ip >> 24, 127u);
  EXPECT_FALSE(socket->SetPeer("", 9));
  EXPECT_FALSE(socket->HasPeer());
  EXPECT_FALSE(socket->SetPeer("127.0.0.1", 70000));
  socket->Release();
}

// The socket library starts with the first socket and is cleaned up with
// the last.
TEST_F(NetSocket, FirstSocketStartsAndLastCleansUp)
{
  app.printed.clear();
  sNetSocket* first = sNEW(sNetSocket);
  sNetSocket* second = sNEW(sNetSocket);
  EXPECT_EQ(app.printed, "<NETWORK> Network initialized!\n");
  second->Release();
  EXPECT_EQ(CountOf(app.printed, "cleanup"), 0);
  first->Release();
  EXPECT_EQ(CountOf(app.printed, "<NETWORK> Network cleanup succeeded!\n"), 1);
}

TEST_F(NetSocket, BindingTakesThePort)
{
  sNetSocket* socket = sNEW(sNetSocket);
  EXPECT_FALSE(socket->Bind(settings_.gamePort));  // not created
  ASSERT_TRUE(socket->Create());
  ASSERT_TRUE(socket->Bind(settings_.gamePort));
  EXPECT_EQ(socket->GetState(), sNetSocket::Bound);
  EXPECT_EQ(socket->GetLocalPort(), settings_.gamePort);
  sNetSocket* again = sNEW(sNetSocket);
  again->Create();
  EXPECT_FALSE(again->Bind(settings_.gamePort));
  EXPECT_EQ(again->GetState(), sNetSocket::Open);
  again->Release();
  socket->Release();
}

}  // namespace
