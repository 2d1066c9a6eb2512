#pragma once
// sNetMessage: the one datagram of the network, exactly 276 bytes on the
// wire: time stamp, type, argument, client id and request flag (int32,
// little-endian), then a 256-byte payload.

#include "base/sys/net_data.hpp"
#include "platform/net.hpp"

#include <cstdint>

constexpr int kNetMessageBytes = 20 + kNetPayloadBytes;

// Message types.
enum : int32_t {
  kNetKeepAlive = 1,      // client to server, when it has nothing queued
  kNetWelcome = 2,        // server job; payload word 0 = the client's new id
  kNetDisconnect = 3,     // job: the server drops or refuses; request: the client leaves
  kNetDataUpdate = 4,     // server job; argument = list index, payload = the object's wire form
  kNetSearch = 5,         // LAN search, broadcast by the browser
  kNetServerInfo = 6,     // a server's answer to a search
  sNBJ_SETSERVERLIST = 8, // master server to browser: one server-list entry
  kNetHeartbeat = 9,      // host to master server: its server information
  kNetListRequest = 10,   // browser to master server; payload word 0 = next index
};

// Client ids of the header.
constexpr int32_t kNetNoId = -2;       // a client not welcomed yet; a server's own id
constexpr int32_t kNetBrowserId = -1;  // browser queries and server-list entries

class sNetMessage : public sNetData {
public:
  int32_t time = 0;  // sender's ms since its connection started
  int32_t type = 0;  // 0: no message
  int32_t argument = 0;
  int32_t clientId = 0;
  int32_t request = 0;  // 1 for a client request, 0 for a server job
  uint8_t payload[kNetPayloadBytes] = {};
  platform::NetAddress sender;  // filled on receipt
  bool allowDuplicates = false; // local only: queued even beside an equal one

  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Every field, the local ones included.
  void Copy(const sSimpleObject* other) override;

  int NetSize() const override { return kNetMessageBytes; }
  void NetWrite(sWordWriter& out) const override;
  bool NetRead(sWordReader& in, bool* equal = nullptr) override;

  // The five fields and the payload are equal: the test of an echo.
  bool Equals(const sNetMessage& other) const;
  // The wire form into exactly kNetMessageBytes bytes.
  void ToBytes(uint8_t* bytes) const;
  // Reads a datagram; false (the message unchanged) unless it is exactly
  // kNetMessageBytes long.
  bool FromBytes(const uint8_t* bytes, int length);

  // Payload words, bounded to the payload.
  int32_t PayloadWord(int index) const;
  void SetPayloadWord(int index, int32_t value);
  // Puts a data object's wire form at the start of the payload and zeroes
  // the rest; an object larger than the payload is an assertion.
  void SetPayload(const sNetData& data);
};
