// UDP sockets over the POSIX socket calls.
#include "platform/net.hpp"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// Holds the one settings object and wraps descriptors as non-blocking IPv4 UDP sockets. NetOpen
// makes a socket, NetBind gives it a port, and sending, waiting and receiving work on it until
// NetClose. Addresses stay in host byte order and are swapped only around the socket calls.
// NetSendTo reads the settings on each call, so a change to loopbackOnly applies from the next
// datagram.
NetSettings gSettings;

sockaddr_in ToSockaddr(const NetAddress& address)
{
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(address.ip);
  in.sin_port = htons(address.port);
  return in;
}

bool IsLoopback(uint32_t ip)
{
  return (ip >> 24) == 127;
}

}  // namespace

NetSettings& NetConfig()
{
  return gSettings;
}

bool NetStartup()
{
  return true;
}

bool NetCleanup()
{
  return true;
}

int NetOpen()
{
  int handle = socket(AF_INET, SOCK_DGRAM, 0);
  if (handle < 0)
    return -1;
  int on = 1;
  // The flags already set are read back and kept when O_NONBLOCK is added. If any step fails the
  // socket is closed, so no descriptor leaks.
  if (setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      fcntl(handle, F_SETFL, fcntl(handle, F_GETFL) | O_NONBLOCK) != 0 || fcntl(handle, F_SETFD, FD_CLOEXEC) != 0) {
    close(handle);
    return -1;
  }
  return handle;
}

bool NetBind(int socket, uint16_t port)
{
  sockaddr_in in = ToSockaddr(NetAddress{INADDR_ANY, port});
  return bind(socket, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0;
}

uint16_t NetLocalPort(int socket)
{
  sockaddr_in in{};
  socklen_t length = sizeof in;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&in), &length) != 0 || in.sin_family != AF_INET)
    return 0;
  return ntohs(in.sin_port);
}

void NetClose(int socket)
{
  if (socket >= 0)
    close(socket);
}

int NetSendTo(int socket, const void* data, int size, const NetAddress& to)
{
  if (socket < 0 || size < 0 || (gSettings.loopbackOnly && !IsLoopback(to.ip)))
    return -1;
  sockaddr_in in = ToSockaddr(to);
  ssize_t sent;
  do
    sent = sendto(socket, data, size_t(size), 0, reinterpret_cast<const sockaddr*>(&in), sizeof in);
  while (sent < 0 && errno == EINTR);
  return sent < 0 ? -1 : int(sent);
}

bool NetWaitReadable(int socket, int microseconds)
{
  // FD_SET on a descriptor of FD_SETSIZE or more would write outside the set.
  if (socket < 0 || socket >= FD_SETSIZE)
    return false;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  // The whole wait goes into the microseconds field, so it should stay below 1000000.
  timeval wait{0, microseconds};
  return select(socket + 1, &readable, nullptr, nullptr, &wait) > 0;
}

int NetReceiveFrom(int socket, void* buffer, int size, NetAddress& from)
{
  if (socket < 0 || size < 0)
    return -1;
  sockaddr_in in{};
  socklen_t length = sizeof in;
  // MSG_TRUNC makes the call return the datagram's real length: 1500 bytes into a buffer of 512
  // fill 512 and return 1500. Callers must compare the result with `size` before using it as a
  // length.
  ssize_t got;
  do
    got = recvfrom(socket, buffer, size_t(size), MSG_TRUNC, reinterpret_cast<sockaddr*>(&in), &length);
  while (got < 0 && errno == EINTR);
  if (got < 0)
    return -1;
  from.ip = in.sin_family == AF_INET ? ntohl(in.sin_addr.s_addr) : 0;
  from.port = in.sin_family == AF_INET ? ntohs(in.sin_port) : 0;
  return int(got);
}

bool NetParseDotted(const char* text, uint32_t& ip)
{
  uint32_t value = 0;
  for (int part = 0; part < 4; part++) {
    if (part > 0 && *text++ != '.')
      return false;
    int digits = 0;
    uint32_t number = 0;
    // Up to four digits are taken so that "1234" is seen as too long; this also keeps `number`
    // from overflowing.
    while (*text >= '0' && *text <= '9' && digits < 4) {
      number = number * 10 + uint32_t(*text++ - '0');
      digits++;
    }
    if (digits == 0 || digits > 3 || number > 255)
      return false;
    value = value << 8 | number;
  }
  if (*text)
    return false;
  // Written only after the whole text has passed, so a refused text leaves `ip` unchanged.
  ip = value;
  return true;
}

bool NetLookupHost(const char* name, uint32_t& ip)
{
  if (!name || !*name)
    return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
    return false;
  bool ok = false;
  for (addrinfo* entry = found; entry && !ok; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
      ip = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr);
      ok = true;
    }
  }
  freeaddrinfo(found);
  return ok;
}

void NetAddressText(uint32_t ip, char* text, int size)
{
  // The longest text has 15 characters, so 16 always suffice; a smaller buffer gets a cut but
  // terminated text.
  if (size > 0)
    std::snprintf(text, size_t(size), "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255);
}

}  // namespace platform
