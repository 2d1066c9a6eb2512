/*
 * Runs a UDP socket as a small state machine over the platform calls, with a fixed buffer for
 * incoming datagrams. Create has to succeed before Bind, SendTo or ReceiveAll do anything, and
 * Close leads back to the closed state from any other. ReceiveAll fills the buffer and TakeFirst
 * hands it out through a read index, so an update calls ReceiveAll once and then TakeFirst until
 * it returns null. Sockets share a count that decides when the socket library starts and stops.
 */
#include "base/sys/net_socket.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

constexpr uint32_t kSocketClass = sMakeCode("NSOC");
// The wait for a readable socket in each receive.
constexpr int kReceiveWaitMicroseconds = 500;

// The socket library is shared by every socket.
int gSocketCount = 0;
bool gStarted = false;

}  // namespace

sNetSocket::sNetSocket()
    : pending_(static_cast<sNetDatagram*>(sALLOC(sizeof(sNetDatagram) * kNetMaxDatagrams)))
{
  sVERIFY(pending_);
  // Only the step from 0 to 1 starts the library. After a failed start, further sockets do not
  // retry, and their Create returns false until the count has dropped to 0 again.
  if (gSocketCount++ == 0) {
    gStarted = platform::NetStartup();
    sDPrintF(gStarted ? "<NETWORK> Network initialized!\n" : "<NETWORK> Network initiallization failed!\n");
  }
}

sNetSocket::~sNetSocket()
{
  Close();
  sFreeMem(pending_);
  if (--gSocketCount == 0 && gStarted) {
    gStarted = false;
    sDPrintF(platform::NetCleanup() ? "<NETWORK> Network cleanup succeeded!\n" : "<NETWORK> Cleanup failed! Who cares...");
  }
}

uint32_t sNetSocket::GetClass() const
{
  return kSocketClass;
}

sSimpleObject* sNetSocket::New() const
{
  return sNEW(sNetSocket);
}

bool sNetSocket::Create()
{
  // Closing first keeps a repeated Create from leaking the earlier handle. It also discards
  // datagrams not yet taken, while the peer and the counters survive.
  Close();
  if (!gStarted)
    return false;
  handle_ = platform::NetOpen();
  if (handle_ < 0) {
    sDPrintF("<NETWORK> socket could not be created\n");
    return false;
  }
  state_ = Open;
  return true;
}

bool sNetSocket::Bind(int port)
{
  if (state_ == Closed || port < 0 || port > 0xFFFF)
    return false;
  if (!platform::NetBind(handle_, uint16_t(port))) {
    sDPrintF("<NETWORK> could not bind port %d\n", port);
    return false;
  }
  // A failed bind returns before this, so the socket stays Open and can still send.
  state_ = Bound;
  return true;
}

void sNetSocket::Close()
{
  platform::NetClose(handle_);
  handle_ = -1;
  state_ = Closed;
  pendingCount_ = pendingFirst_ = 0;
}

bool sNetSocket::SetPeer(const char* text, int port)
{
  // Only the flag is cleared: after a failure GetPeer still returns the old address, so check
  // HasPeer first.
  peerValid_ = false;
  uint32_t ip;
  if (port < 0 || port > 0xFFFF || !sNetResolve(text, ip)) {
    sDPrintF("<NETWORK> could not resolve <%s>\n", text ? text : "");
    return false;
  }
  SetPeer(platform::NetAddress{ip, uint16_t(port)});
  return true;
}

void sNetSocket::SetPeer(const platform::NetAddress& peer)
{
  peer_ = peer;
  peerValid_ = true;
}

bool sNetSocket::Send(const void* data, int size)
{
  return peerValid_ && SendTo(data, size, peer_);
}

bool sNetSocket::SendTo(const void* data, int size, const platform::NetAddress& to)
{
  if (state_ == Closed)
    return false;
  // Counts attempts, including sends that then fail.
  sent_++;
  return platform::NetSendTo(handle_, data, size, to) == size;
}

void sNetSocket::ReceiveAll()
{
  if (state_ == Closed)
    return;
  // Keep what was not taken yet at the front.
  int left = pendingCount_ - pendingFirst_;
  // With 5 datagrams pending and 3 taken, the last 2 move to the front and 62 places are free. The
  // ranges can overlap, hence memmove.
  std::memmove(pending_, pending_ + pendingFirst_, sizeof(sNetDatagram) * size_t(left));
  pendingCount_ = left;
  pendingFirst_ = 0;
  while (pendingCount_ < kNetMaxDatagrams && platform::NetWaitReadable(handle_, kReceiveWaitMicroseconds)) {
    sNetDatagram& datagram = pending_[pendingCount_];
    int length = platform::NetReceiveFrom(handle_, datagram.data, kNetDatagramBytes, datagram.from);
    if (length < 0)
      break;
    // An empty datagram is neither counted nor kept; the next one reuses its place.
    if (length == 0)
      continue;
    received_++;
    datagram.length = length;
    pendingCount_++;
  }
}

// The pointer refers to the socket's own buffer and holds only until the next ReceiveAll or Close.
const sNetDatagram* sNetSocket::TakeFirst()
{
  if (pendingFirst_ >= pendingCount_)
    return nullptr;
  return &pending_[pendingFirst_++];
}

int sNetSocket::GetLocalPort() const
{
  return state_ == Closed ? 0 : platform::NetLocalPort(handle_);
}

void sNetAddrToText(const platform::NetAddress& address, char* text, int size)
{
  platform::NetAddressText(address.ip, text, size);
}

bool sNetResolve(const char* text, uint32_t& ip)
{
  if (!text || !*text)
    return false;
  return platform::NetParseDotted(text, ip) || platform::NetLookupHost(text, ip);
}
