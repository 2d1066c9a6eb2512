#pragma once
// sNetClient: the player's connection to a server. It sends its queued
// requests one at a time (a keep-alive when it has none), resends until the
// server echoes them, and applies and echoes the server's jobs.
//
// Only the server it joined is heard: until the welcome, the address it was
// given (any server at the game port when that is the broadcast address,
// and then only a welcome or a refusal); from the welcome on, the sender of
// the welcome alone, to which every later request goes.

#include "base/sys/net_connection.hpp"
#include "base/sys/net_socket.hpp"

class sNetClient : public sNetConnection {
public:
  // The shared list starts blank: the server's slot sends every object that
  // is not blank once the client is welcomed.
  sNetClient(sNetDataList* data, sNetListener* listener);
  // Sends one disconnect request to the server at once.
  ~sNetClient() override;

  uint32_t GetClass() const override;

  // A keep-alive when the queue is empty.
  void TakeNext() override;
  void Update() override;
  int GetSentCount() const override { return socket_->GetSentCount(); }
  int GetReceivedCount() const override { return socket_->GetReceivedCount(); }

  // The server at the game port: a dotted address or a host name (looked up
  // at once). False, and the state Failed, when it cannot be resolved.
  bool SetServer(const char* address);
  // The last request sent was a keep-alive.
  bool IsKeepAlive() const { return keepAlive_; }
  // The connection's time of the last send.
  int32_t GetLastSend() const { return lastSend_; }
  sNetSocket& GetSocket() const { return *socket_; }

  // Handles one datagram as if it had just been received: for tests and
  // the fuzz target, which feed the handler without a network.
  void HandleDatagram(const uint8_t* data, int length, const platform::NetAddress& from);

private:
  bool FromServer(const sNetMessage& message) const;
  void HandleJob(const sNetMessage& job);
  void BackOff();
  void AdjustInterval();
  void SendCurrent();

  sNetSocket* socket_;
  bool locked_ = false;     // the welcome's sender is the server from now on
  bool broadcast_ = false;  // the server address is the broadcast address
  bool acknowledged_ = false;
  bool keepAlive_ = false;
  bool handled_ = false;
  int32_t lastSend_ = 0;
};
