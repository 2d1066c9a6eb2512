/*
 * Gives each network test a clock that moves only when told to and settings that stay on this
 * machine, and puts the previous settings back afterwards. SetUp saves the settings before it
 * changes them, and TearDown relies on that copy. Run and RunUntil advance the shared clock before
 * each step, so timeouts pass without real waiting. Peer turns messages into raw datagrams and
 * back over a socket of its own, and hands the received messages to the caller to release.
 */
#include "tests/base/sys/net_fixture.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "platform/clock.hpp"

uint32_t NetTest::clock_ = 0;

void NetTest::SetUp()
{
  BrokerTest::SetUp();
  saved_ = platform::NetConfig();
  clock_ = 1000;
  // The function captures nothing and reads the static clock_, so an Advance is seen by the very
  // next query.
  platform::SetClockSource([] { return clock_; });
  platform::NetSettings& settings = platform::NetConfig();
  // A failed ASSERT leaves SetUp here, before any setting is changed.
  ASSERT_TRUE(settings.loopbackOnly);
  sCopyString(settings.broadcast, "127.0.0.1", sizeof settings.broadcast);
  settings.masterHost[0] = 0;
  settings.gamePort = FreePort();
  settings.masterPort = FreePort();
  ASSERT_NE(settings.gamePort, settings.masterPort);
  // Tests may change NetConfig later; this copy keeps the ports chosen here.
  settings_ = settings;
}

void NetTest::TearDown()
{
  platform::NetConfig() = saved_;
  platform::SetClockSource(nullptr);
  BrokerTest::TearDown();
}

void NetTest::Run(int n, uint32_t stepMs, const std::function<void()>& step)
{
  for (int i = 0; i < n; i++) {
    Advance(stepMs);
    step();
  }
}

bool NetTest::RunUntil(int n, uint32_t stepMs, const std::function<void()>& step, const std::function<bool()>& done)
{
  // `done` is asked before the first step, so a condition that already holds costs no step and no
  // time.
  for (int i = 0; i < n && !done(); i++) {
    Advance(stepMs);
    step();
  }
  // Asked once more, so that a condition met by the very last step still counts.
  return done();
}

uint16_t NetTest::FreePort()
{
  // The probe gives its port up again, so the system may offer the same one next time. Remembering
  // the last port makes two calls in a row differ, which the game and master ports need.
  static uint16_t last = 0;
  for (;;) {
    sNetSocket* probe = sNEW(sNetSocket);
    probe->Create();
    probe->Bind(0);
    auto port = uint16_t(probe->GetLocalPort());
    probe->Release();
    if (port != 0 && port != last) {
      last = port;
      return port;
    }
  }
}

std::vector<uint8_t> Bytes(const sNetMessage& message)
{
  std::vector<uint8_t> bytes(kNetMessageBytes);
  message.ToBytes(bytes.data());
  return bytes;
}

Peer::Peer() : Peer(0) {}

Peer::Peer(uint16_t port) : socket(sNEW(sNetSocket))
{
  socket->Create();
  EXPECT_TRUE(socket->Bind(port));
}

Peer::~Peer()
{
  socket->Release();
}

platform::NetAddress Peer::Address() const
{
  return platform::NetAddress{0x7F000001, uint16_t(socket->GetLocalPort())};
}

void Peer::Send(const sNetMessage& message, const platform::NetAddress& to)
{
  SendBytes(Bytes(message), to);
}

void Peer::SendBytes(const std::vector<uint8_t>& bytes, const platform::NetAddress& to)
{
  socket->SendTo(bytes.data(), int(bytes.size()), to);
}

std::vector<sNetMessage*> Peer::Receive()
{
  std::vector<sNetMessage*> messages;
  socket->ReceiveAll();
  while (const sNetDatagram* datagram = socket->TakeFirst()) {
    sNetMessage* message = sNEW(sNetMessage);
    if (message->FromBytes(datagram->data, datagram->length)) {
      // The sender is not among the bytes of a message, so it is taken from the datagram.
      message->sender = datagram->from;
      messages.push_back(message);
    } else {
      message->Release();
    }
  }
  return messages;
}

void Peer::Release(std::vector<sNetMessage*>& messages)
{
  for (sNetMessage* message : messages)
    message->Release();
  // Emptying the list keeps a second call from releasing the same messages again.
  messages.clear();
}

sNetMessage* NewMessage(int32_t type, int32_t argument, int32_t clientId, int32_t request, int32_t time)
{
  sNetMessage* message = sNEW(sNetMessage);
  message->type = type;
  message->argument = argument;
  message->clientId = clientId;
  message->request = request;
  message->time = time;
  return message;
}

sNetMessage* RecordingListener::ServerInfo(sNetConnection&)
{
  if (!info)
    return nullptr;
  // The caller gets a message of its own, so `info` stays with the test and can answer many times.
  sNetMessage* copy = sNEW(sNetMessage);
  copy->Copy(info);
  return copy;
}
