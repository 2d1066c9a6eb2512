#pragma once
// sNetSocket: one UDP socket with its peer and the datagrams received in
// this update. The first socket starts the socket library, the last one
// cleans it up.

#include "base/core/simple_object.hpp"
#include "platform/net.hpp"

#include <cstdint>

// A received datagram holds up to this many bytes.
constexpr int kNetDatagramBytes = 1024;
// At most this many datagrams are taken per update; the rest wait in the
// system's buffer or are dropped there, so that a flood cannot stall a
// frame or grow memory.
constexpr int kNetMaxDatagrams = 64;

struct sNetDatagram {
  uint8_t data[kNetDatagramBytes];
  int length;  // as sent, also when cut to the buffer
  platform::NetAddress from;
};

class sNetSocket : public sSimpleObject {
public:
  enum State { Closed = 0, Open = 1, Bound = 2 };

  sNetSocket();
  ~sNetSocket() override;

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;

  // A UDP socket with broadcast allowed: state Open.
  bool Create();
  // To any local address at the port: state Bound.
  bool Bind(int port);
  void Close();
  // The peer: a dotted address as it is, any other text through a host-name
  // lookup; a failed lookup leaves the peer invalid.
  bool SetPeer(const char* text, int port);
  void SetPeer(const platform::NetAddress& peer);
  bool HasPeer() const { return peerValid_; }
  const platform::NetAddress& GetPeer() const { return peer_; }

  // To the peer when open and valid; true when every byte went out.
  bool Send(const void* data, int size);
  bool SendTo(const void* data, int size, const platform::NetAddress& to);
  // While the socket is readable within 500 microseconds, takes one
  // datagram, up to kNetMaxDatagrams in all.
  void ReceiveAll();
  // The next received datagram in order of arrival; null when none is left.
  const sNetDatagram* TakeFirst();

  State GetState() const { return state_; }
  int GetSentCount() const { return sent_; }
  int GetReceivedCount() const { return received_; }
  // The bound local port (0 when unknown).
  int GetLocalPort() const;

private:
  int handle_ = -1;
  platform::NetAddress peer_;
  bool peerValid_ = false;
  State state_ = Closed;
  sNetDatagram* pending_;
  int pendingCount_ = 0;
  int pendingFirst_ = 0;
  int sent_ = 0;
  int received_ = 0;
};

// The dotted text of an address.
void sNetAddrToText(const platform::NetAddress& address, char* text, int size);
// The address of a text: a dotted address as it is, else a host-name
// lookup (which blocks).
bool sNetResolve(const char* text, uint32_t& ip);
