#pragma once
// sNetServer: the host's connection. It owns one slot per client it can
// admit, answers LAN searches, replicates its data list to every active
// client and, with the heartbeat on, announces itself to the master server.
//
// A slot is bound to the address and port of the client it admitted:
// messages that name its id from anywhere else are dropped, so a peer can
// speak only for itself.

#include "base/core/object_list.hpp"
#include "base/sys/net_connection.hpp"
#include "base/sys/net_socket.hpp"

class sNetServer;

// sNetServerSlot: the server's side of one client. Its own copy of the
// data list holds what that client was sent.
class sNetServerSlot : public sNetConnection {
public:
  sNetServerSlot(sNetServer* server, int id);
  ~sNetServerSlot() override;

  uint32_t GetClass() const override;

  const platform::NetAddress& GetPeer() const { return peer_; }

private:
  friend class sNetServer;
  // Which of the server's lists holds the slot.
  enum Where { Free, Reserved, Active };

  // Queues cleared, a fresh blank copy of the list, a fresh current
  // message; the peer stays.
  void Reset();
  // Handles the one message picked from the receive queue.
  void HandleQueue();
  void HandleMessage(const sNetMessage& message);
  // Queues a data update for every object that differs from the copy.
  void Replicate();
  void SendCurrent();
  void Send(const sNetMessage& message);

  sNetServer* server_;
  sNetDataList* copy_ = nullptr;
  sList* received_;
  platform::NetAddress peer_;
  Where where_ = Free;
  bool welcomed_ = false;  // the welcome came back
};

class sNetServer : public sNetConnection {
public:
  // Binds the game port. At most `maxSlots` (up to kNetMaxSlots) slots are
  // ever created.
  sNetServer(sNetDataList* data, sNetListener* listener, int maxSlots);
  ~sNetServer() override;

  uint32_t GetClass() const override;

  void Update() override;
  int GetSentCount() const override { return socket_->GetSentCount(); }
  int GetReceivedCount() const override { return socket_->GetReceivedCount(); }
  // The slot factory.
  virtual sNetServerSlot* CreateSlot(int id);

  // Empties the lists and makes n slots (within the limit), all free; a
  // slot's id is its index.
  void CreateSlots(int n);
  // Queues a disconnect job on every active slot.
  void DisconnectAll();
  void SetHeartbeat(bool on) { heartbeat_ = on; }

  int GetSlotCount() const { return all_->GetCount(); }
  int GetActiveCount() const { return active_->GetCount(); }
  int GetReservedCount() const { return reserved_->GetCount(); }
  int GetFreeCount() const { return free_->GetCount(); }
  // The slot of an id; null outside the slots.
  sNetServerSlot* GetSlot(int id) const;
  sNetSocket& GetSocket() const { return *socket_; }

  // Handles one datagram as if it had just been received (tests, fuzzing).
  void HandleDatagram(const uint8_t* data, int length, const platform::NetAddress& from);

private:
  friend class sNetServerSlot;

  void RunHeartbeat();
  void Reserve(sNetServerSlot* slot, const sNetMessage& first);
  // Moves a slot from one list to another.
  static void MoveSlot(sNetServerSlot* slot, sList* from, sList* to);
  void DropSlots();
  void SendMessage(const sNetMessage& message, const platform::NetAddress& to);

  sNetSocket* socket_;
  sNetSocket* master_ = nullptr;  // made at the first heartbeat
  int32_t lastHeartbeat_ = 0;
  bool heartbeat_ = false;
  int maxSlots_;
  sList* all_;
  sList* active_;
  sList* reserved_;
  sList* free_;
};
