#pragma once
// sNetBrowser: the list of open games, found by a LAN search and through the
// master server. Every entry is a server-information message (type 6) whose
// sender address is the game's host at the game port.
//
// A master server's list entry (sNBJ_SETSERVERLIST) carries one blob: the
// host's dotted address in 16 bytes (terminated), the index of the next
// entry, then the host's server information: the wire form of the data
// object at the start of its type-6 payload.

#include "base/core/object_list.hpp"
#include "base/core/simple_object.hpp"
#include "base/sys/net_message.hpp"
#include "base/sys/net_socket.hpp"

// The browser lists at most this many games.
constexpr int kNetMaxServers = 64;
constexpr int kNetAddressTextBytes = 16;

// Builds the master server's list entry for a host's server information
// (type 6 or 9). False when the information does not fit in an entry
// ("NETWORK: can't create sNBJ_SETSERVERLIST, data is too big for a job\n")
// or the address does not fit in its 16 bytes.
bool sNetMakeServerListEntry(const sNetMessage& info, const char* address, int32_t next, sNetMessage& entry);

class sNetBrowser : public sSimpleObject {
public:
  // A socket for the LAN search to the broadcast address at the game port,
  // and one to the master server, when a master server is set.
  sNetBrowser();
  ~sNetBrowser() override;

  uint32_t GetClass() const override;

  // Empties the list, broadcasts a search and asks the master server for
  // its entry 0.
  void Refresh();
  // Collects the answers.
  void Update();

  int GetCount() const { return servers_->GetCount(); }
  // Entry i; the list keeps its reference. Null outside the list.
  sNetMessage* GetEntry(int index) const;

  // One datagram as if the LAN or the master socket had received it (tests,
  // fuzzing).
  void HandleLanDatagram(const uint8_t* data, int length, const platform::NetAddress& from);
  void HandleMasterDatagram(const uint8_t* data, int length, const platform::NetAddress& from);

private:
  bool Listed(uint32_t ip) const;
  void Add(const sNetMessage& info, const platform::NetAddress& host);
  void RequestList(int32_t index);

  sNetSocket* lan_;
  sNetSocket* master_;
  sList* servers_;
  int32_t requested_ = 0;  // the highest list index asked for
};
