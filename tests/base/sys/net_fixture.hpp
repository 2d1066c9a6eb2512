#pragma once
// The frame of every network test: a fresh broker, a clock the test drives,
// and settings that keep every packet on the loopback address: the
// broadcast address is 127.0.0.1, the game and master ports are free ports
// of this run, and no master server is set.

#include "base/sys/net_connection.hpp"
#include "base/sys/net_message.hpp"
#include "base/sys/net_socket.hpp"
#include "platform/net.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <cstdint>
#include <functional>
#include <vector>

class NetTest : public BrokerTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the test clock on.
  static void Advance(uint32_t ms) { clock_ += ms; }
  static uint32_t Clock() { return clock_; }
  // Runs `step` n times, moving the clock on by stepMs before each.
  static void Run(int n, uint32_t stepMs, const std::function<void()>& step);
  // Runs until `done` holds, at most n steps; true when it held.
  static bool RunUntil(int n, uint32_t stepMs, const std::function<void()>& step, const std::function<bool()>& done);

  // A port no socket of this machine is bound to.
  static uint16_t FreePort();
  static platform::NetAddress Loopback(uint16_t port) { return platform::NetAddress{0x7F000001, port}; }

  platform::NetSettings settings_;

private:
  static uint32_t clock_;
  platform::NetSettings saved_;
};

// A socket of the test, bound to a port of its own, that sends hand-made
// datagrams and collects what arrives.
class Peer {
public:
  // Bound to a free port, or to the given one.
  Peer();
  explicit Peer(uint16_t port);
  ~Peer();
  platform::NetAddress Address() const;
  void Send(const sNetMessage& message, const platform::NetAddress& to);
  void SendBytes(const std::vector<uint8_t>& bytes, const platform::NetAddress& to);
  // Every 276-byte message that has arrived since the last call.
  std::vector<sNetMessage*> Receive();
  // Releases what Receive gave.
  static void Release(std::vector<sNetMessage*>& messages);

  sNetSocket* socket;
};

// Counts what a connection tells its owner.
struct RecordingListener : sNetListener {
  void Job(const sNetMessage& message, sNetConnection&) override { jobs.push_back(message.type); }
  void Request(const sNetMessage& message, sNetConnection& slot) override
  {
    requests.push_back(message.type);
    requestSlots.push_back(slot.GetClientId());
  }
  void Active(sNetConnection& slot) override { actives.push_back(slot.GetClientId()); }
  void Connected(sNetConnection& client) override { connected.push_back(client.GetClientId()); }
  void Removed(sNetConnection& slot) override { removed.push_back(slot.GetClientId()); }
  // A copy of `info` when one is set.
  sNetMessage* ServerInfo(sNetConnection&) override;

  std::vector<int> jobs, requests, requestSlots, actives, connected, removed;
  sNetMessage* info = nullptr;  // not owned
};

// The 276 bytes of a message.
std::vector<uint8_t> Bytes(const sNetMessage& message);

// A new message with the five fields set (the caller releases it).
sNetMessage* NewMessage(int32_t type, int32_t argument, int32_t clientId, int32_t request, int32_t time);
