#pragma once
// sNetConnection: what a server, its client slots and a client share: the
// queue of outgoing messages, the current one, the shared data list, the
// client id and state, the clock of the connection and the resend timing;
// and sNetListener, the six operations its owner installs.

#include "base/core/object_list.hpp"
#include "base/core/simple_object.hpp"
#include "base/sys/net_data.hpp"
#include "base/sys/net_message.hpp"

#include <cstdint>

class sNetConnection;

// Client ids run from 0 to kNetMaxSlots - 1: a server has at most this many
// slots, and a client takes no other id from a welcome.
constexpr int kNetMaxSlots = 64;
// A peer that stays silent this long is lost.
constexpr int kNetTimeoutMs = 60000;

// The table of operations the owner of a connection installs. The default
// prints "Job" and "Request" and does nothing else.
class sNetListener {
public:
  virtual ~sNetListener() = default;
  // Every accepted message, after types 2 to 4 were applied.
  virtual void Job(const sNetMessage& message, sNetConnection& connection);
  // The server accepted a client request; `slot` is that client's slot.
  virtual void Request(const sNetMessage& message, sNetConnection& slot);
  // A reserved slot became active.
  virtual void Active(sNetConnection& slot);
  // The client was welcomed.
  virtual void Connected(sNetConnection& client);
  // A slot was dropped or its client left.
  virtual void Removed(sNetConnection& slot);
  // The server information a LAN search or a heartbeat sends: a new message
  // (the caller releases it) or null for none.
  virtual sNetMessage* ServerInfo(sNetConnection& server);
};

// The listener of connections that were given none.
sNetListener& sNetDefaultListener();

class sNetConnection : public sSimpleObject {
public:
  enum State {
    Connected = 0,     // connected or still trying
    Failed = 1,        // never welcomed
    Lost = 2,          // silent after the welcome
    Disconnected = 3,  // disconnected by the peer
    LeaveHandled = 4,  // the client's disconnect request was handled
    Refused = 5,
  };

  // Over a shared data list (one reference is taken) with a listener that
  // outlives the connection (null: the default listener).
  sNetConnection(sNetDataList* data, sNetListener* listener);
  ~sNetConnection() override;

  uint32_t GetClass() const override;

  // Operations added after the twelve of sSimpleObject, in slot order.
  // Takes the head of the queue as the current message (no type when the
  // queue is empty), with the connection's client id, stamped now.
  virtual void TakeNext();
  virtual void Update() {}
  // Takes over the caller's reference. A message without allowDuplicates is
  // dropped when one of the same type and argument is queued already.
  virtual void Queue(sNetMessage* message);
  // A message of that type and argument is queued.
  bool HasQueued(int32_t type, int32_t argument) const;
  virtual int GetSentCount() const { return 0; }
  virtual int GetReceivedCount() const { return 0; }

  // A new message of a type with the connection's client id, stamped now:
  // a job (request flag 0) or a request (1).
  sNetMessage* MakeMessage(int32_t type, int32_t request);

  sNetDataList* GetData() const { return data_; }
  sNetListener& GetListener() const { return *listener_; }
  int GetClientId() const { return clientId_; }
  State GetState() const { return state_; }
  const sNetMessage& GetCurrent() const { return *current_; }
  int GetQueuedCount() const { return queue_->GetCount(); }
  int GetRemoteWait() const { return remoteWait_; }
  int GetLastLag() const { return lastLag_; }
  int GetFloor() const { return floor_; }
  const char* GetAddressText() const { return addressText_; }
  // Milliseconds since the connection's first use of its clock.
  int32_t Now();

protected:
  // Applies an accepted disconnect (3) or data update (4) to the state and
  // to a data list; false when its fields do not fit (an index outside the
  // list, a payload that is not the object's wire form), and nothing
  // changed.
  bool ApplyJob(const sNetMessage& message, sNetDataList& target);
  void ClearQueue() { queue_->Clear(); }
  void SetAddressText(const char* text);

  sNetListener* listener_;
  sNetDataList* data_;
  int32_t clientId_ = kNetNoId;
  State state_ = Connected;
  int32_t lastAccepted_ = -1;  // the time stamp of the last accepted message
  int32_t lastReceipt_ = 0;
  sNetMessage* current_;
  int lastLag_ = 100;
  int remoteWait_ = 100;  // the resend interval
  int floor_ = 200;       // the interval's lower limit
  int countdown_ = 100;

private:
  sList* queue_;
  uint32_t timeBase_ = 0;
  bool clockStarted_ = false;
  char addressText_[128] = "127.0.0.1";
};
