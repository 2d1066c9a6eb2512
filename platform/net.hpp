#pragma once
// UDP sockets of the host, in place of the system's socket library: one
// datagram socket per handle, broadcast allowed, IPv4 only. Nothing blocks
// but a host-name lookup and the short wait for a readable socket.

#include <cstdint>

namespace platform {

// An IPv4 endpoint; address and port in host byte order.
struct NetAddress {
  uint32_t ip = 0;
  uint16_t port = 0;

  bool operator==(const NetAddress& other) const { return ip == other.ip && port == other.port; }
  bool operator!=(const NetAddress& other) const { return !(*this == other); }
};

// Where the game's traffic goes. A player's settings; tests set loopback
// addresses and ports of their own.
struct NetSettings {
  char broadcast[16] = "255.255.255.255";  // the LAN search's destination
  uint16_t gamePort = 13418;               // game traffic and LAN search
  uint16_t masterPort = 13674;             // the master server
  // The master server's host name; empty means none, so that nothing
  // leaves the machine for it until a player sets one.
  char masterHost[128] = "";
  // Refuses every destination outside 127.0.0.0/8 (test programs set it).
  bool loopbackOnly = false;
};
NetSettings& NetConfig();

// Start-up and clean-up of the socket library, shared by every socket;
// the host needs neither, so both succeed.
bool NetStartup();
bool NetCleanup();

// A new UDP socket with broadcast allowed; -1 on failure.
int NetOpen();
// Binds to any local address at the port (0 picks a free one).
bool NetBind(int socket, uint16_t port);
// The local port of a bound socket; 0 when unknown.
uint16_t NetLocalPort(int socket);
void NetClose(int socket);

// Sends one datagram; the count of bytes sent, -1 on failure or when the
// destination is refused (loopbackOnly).
int NetSendTo(int socket, const void* data, int size, const NetAddress& to);
// True when a datagram is waiting within the given time.
bool NetWaitReadable(int socket, int microseconds);
// Takes one waiting datagram into `buffer`; a longer one is cut to `size`
// bytes and its full length returned, so that it can be told apart. -1 when
// none is waiting or on failure.
int NetReceiveFrom(int socket, void* buffer, int size, NetAddress& from);

// "a.b.c.d" with four decimal parts 0-255 and nothing else.
bool NetParseDotted(const char* text, uint32_t& ip);
// The first IPv4 address of a host name; blocks while the lookup runs.
bool NetLookupHost(const char* name, uint32_t& ip);
// The dotted text of an address into `text` of `size` characters.
void NetAddressText(uint32_t ip, char* text, int size);

}  // namespace platform
