/*
 * Serves many clients over one socket, with a slot for each. Update sorts the datagrams into the
 * slots' received_ lists, lets each slot in use handle at most one message, moves slots between
 * free, reserved and active, and then queues changed objects for the active ones. A slot sends
 * only in answer to its client: a new request gets the next queued job, or its own echo when there
 * is none, and a job stays current until the client echoes it. To find changes, each slot compares
 * data_ with copy_, the state it has sent so far.
 */
#include "base/sys/net_server.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <initializer_list>

namespace {

constexpr uint32_t kServerClass = sMakeCode("NSRV");
constexpr uint32_t kSlotClass = sMakeCode("NSLT");
constexpr int kHeartbeatMs = 5000;

sList* NewList()
{
  sList* list = sNEW(sList);
  sVERIFY(list);
  return list;
}

// The oldest message (lowest time stamp, the first of equals) with or
// without the request flag; null when none.
sNetMessage* Oldest(sList& messages, bool request)
{
  sNetMessage* oldest = nullptr;
  for (int i = 0; i < messages.GetCount(); i++) {
    sSimpleObject* item = messages.Get(i);
    auto* message = static_cast<sNetMessage*>(item);
    // The list still holds the message, so the returned pointer is borrowed and must not be used
    // after a Clear without a reference of its own.
    item->Release();
    if ((message->request != 0) == request && (!oldest || message->time < oldest->time))
      oldest = message;
  }
  return oldest;
}

}  // namespace

sNetServerSlot::sNetServerSlot(sNetServer* server, int id)
    : sNetConnection(server->GetData(), &server->GetListener()), server_(server), received_(NewList())
{
  clientId_ = id;
  Reset();
}

sNetServerSlot::~sNetServerSlot()
{
  sRelease(received_);
  sRelease(copy_);
}

uint32_t sNetServerSlot::GetClass() const
{
  return kSlotClass;
}

// The copy starts blank, as a new client's list does, so that every object
// the client lacks is sent to it.
void sNetServerSlot::Reset()
{
  ClearQueue();
  received_->Clear();
  sRelease(copy_);
  copy_ = sNEW(sNetDataList);
  sVERIFY(copy_);
  // Copying before blanking gives the copy the same number of blobs and the same lengths as data_,
  // which later updates must fit.
  copy_->Copy(data_);
  copy_->Blank();
  sRelease(current_);
  current_ = sNEW(sNetMessage);
  sVERIFY(current_);
  state_ = Connected;
  // A first request stamped 0 must still count as newer.
  lastAccepted_ = -1;
  welcomed_ = false;
}

// A leave counts first, then with a job pending the echo, else the oldest
// request; everything else received in this update is dropped.
void sNetServerSlot::HandleQueue()
{
  sNetMessage* picked = nullptr;
  for (int i = 0; i < received_->GetCount() && !picked; i++) {
    sSimpleObject* item = received_->Get(i);
    auto* message = static_cast<sNetMessage*>(item);
    item->Release();
    if (message->request && message->type == kNetDisconnect)
      picked = message;
  }
  if (!picked && current_->type != 0)
    picked = Oldest(*received_, false);
  // With a job pending, a request picked here means that no echo came, and HandleMessage then
  // sends the job again.
  if (!picked)
    picked = Oldest(*received_, true);
  // Clear drops the list's reference, so the picked message needs one of its own until it is
  // handled.
  if (picked)
    picked->AddRef();
  received_->Clear();
  if (!picked)
    return;
  HandleMessage(*picked);
  picked->Release();
}

void sNetServerSlot::HandleMessage(const sNetMessage& message)
{
  int32_t now = Now();
  // A reserved slot's silence counts from its reservation: a peer that
  // never takes its welcome cannot hold the slot by sending.
  if (where_ == Active)
    lastReceipt_ = now;
  // A client that leaves is let go even while jobs are pending.
  if (message.request && message.type == kNetDisconnect) {
    state_ = LeaveHandled;
    return;
  }
  if (current_->type != 0) {
    if (message.Equals(*current_)) {
      // The type must be read before the next line sets it to 0, which marks the job as done and
      // lets the next request fetch another.
      welcomed_ = welcomed_ || current_->type == kNetWelcome;
      current_->type = 0;
    } else if (message.request) {
      // The client is still asking, so it may have missed the job. The new stamp also retires
      // older echoes: a job sent at 1000 and again at 1100 is completed only by the echo stamped
      // 1100.
      current_->time = now;
      SendCurrent();
    }
    return;
  }
  // After a request stamped 500, another 500 or a 499 is dropped and 501 is accepted. Stray echoes
  // end here too.
  if (!message.request || message.time <= lastAccepted_)
    return;
  lastAccepted_ = message.time;
  TakeNext();
  // A job goes out in place of the echo. The request is not reported to the listener, so the
  // client has to send it again once it has echoed the job.
  if (current_->type != 0) {
    SendCurrent();
    // The copy is updated on sending, since the job is repeated until echoed. A disconnect instead
    // sets the slot's state to Disconnected, and DropSlots frees an active slot in the same
    // update. A welcome changes nothing here.
    ApplyJob(*current_, *copy_);
    return;
  }
  listener_->Request(message, *this);
  Send(message);
}

void sNetServerSlot::Replicate()
{
  for (int i = data_->GetCount() - 1; i >= 0; i--) {
    // One queued update per object is enough. If the object changes again meanwhile, the
    // difference from copy_ shows up after that update has been sent.
    if (HasQueued(kNetDataUpdate, i))
      continue;
    sNetBlob* blob = data_->At(i);
    sVERIFYMSG(blob->NetSize() <= kNetPayloadBytes, "data object too big for a job");
    uint8_t wire[kNetPayloadBytes];
    sWordWriter out(wire, sizeof wire);
    blob->NetWrite(out);
    sNetBlob* sent = copy_->At(i);
    bool equal = sent != nullptr;
    if (sent) {
      sWordReader in(wire, out.Written());
      // Given equal, NetRead only compares, so the copy keeps what was last sent.
      sent->NetRead(in, &equal);
    }
    if (equal)
      continue;
    sNetMessage* job = MakeMessage(kNetDataUpdate, 0);
    job->argument = i;
    job->SetPayload(*blob);
    Queue(job);
  }
}

void sNetServerSlot::SendCurrent()
{
  Send(*current_);
}

void sNetServerSlot::Send(const sNetMessage& message)
{
  server_->SendMessage(message, peer_);
}

sNetServer::sNetServer(sNetDataList* data, sNetListener* listener, int maxSlots)
    : sNetConnection(data, listener), socket_(sNEW(sNetSocket)),
      maxSlots_(maxSlots < 0 ? 0 : maxSlots > kNetMaxSlots ? kNetMaxSlots : maxSlots), all_(NewList()),
      active_(NewList()), reserved_(NewList()), free_(NewList())
{
  sVERIFY(socket_);
  if (socket_->Create())
    socket_->Bind(platform::NetConfig().gamePort);
  // Starts the clock, so that the server's time stamps count from its construction.
  Now();
}

sNetServer::~sNetServer()
{
  sRelease(free_);
  sRelease(reserved_);
  sRelease(active_);
  sRelease(all_);
  sRelease(master_);
  sRelease(socket_);
}

uint32_t sNetServer::GetClass() const
{
  return kServerClass;
}

sNetServerSlot* sNetServer::CreateSlot(int id)
{
  sNetServerSlot* slot = sNEW(sNetServerSlot, this, id);
  sVERIFY(slot);
  return slot;
}

void sNetServer::CreateSlots(int n)
{
  // The old slots go without a call to the listener or a message to their clients.
  free_->Clear();
  reserved_->Clear();
  active_->Clear();
  all_->Clear();
  if (n > maxSlots_)
    n = maxSlots_;
  for (int id = 0; id < n; id++) {
    sNetServerSlot* slot = CreateSlot(id);
    // Ids are handed out in list order, so a slot's id is its index in all_; GetSlot depends on
    // this.
    all_->Add(slot);
    free_->Add(slot);
    slot->Release();
  }
}

void sNetServer::DisconnectAll()
{
  for (int i = 0; i < active_->GetCount(); i++) {
    sSimpleObject* item = active_->Get(i);
    auto* slot = static_cast<sNetServerSlot*>(item);
    // This only queues the job. It leaves when the client's next request is handled, so Update
    // must keep running for the clients to hear of it.
    slot->Queue(slot->MakeMessage(kNetDisconnect, 0));
    item->Release();
  }
}

sNetServerSlot* sNetServer::GetSlot(int id) const
{
  if (id < 0 || id >= all_->GetCount())
    return nullptr;
  sSimpleObject* item = all_->Get(id);
  item->Release();
  return static_cast<sNetServerSlot*>(item);
}

void sNetServer::Update()
{
  if (heartbeat_)
    RunHeartbeat();
  socket_->ReceiveAll();
  while (const sNetDatagram* datagram = socket_->TakeFirst())
    HandleDatagram(datagram->data, datagram->length, datagram->from);
  for (sNetServerSlot::Where where : {sNetServerSlot::Active, sNetServerSlot::Reserved})
    for (int id = 0; id < GetSlotCount(); id++)
      if (GetSlot(id)->where_ == where)
        GetSlot(id)->HandleQueue();
  // Dropping comes before replicating: a freed slot gets no updates, and one that has just become
  // active has its objects queued in this same update.
  DropSlots();
  for (int id = 0; id < GetSlotCount(); id++)
    if (GetSlot(id)->where_ == sNetServerSlot::Active)
      GetSlot(id)->Replicate();
}

void sNetServer::HandleDatagram(const uint8_t* data, int length, const platform::NetAddress& from)
{
  sNetMessage* message = sNEW(sNetMessage);
  sVERIFY(message);
  if (!message->FromBytes(data, length)) {
    message->Release();
    return;
  }
  message->sender = from;
  if (message->type == kNetSearch) {
    if (sNetMessage* info = listener_->ServerInfo(*this)) {
      SendMessage(*info, from);
      info->Release();
    }
    message->Release();
    return;
  }
  // The sender's slot: by id, and only from the address it was admitted
  // from; a new client's (id -2) is the slot reserved for its address.
  sNetServerSlot* slot = nullptr;
  // Set when the id belongs to a slot in use by another address. If slot 3 serves one address, a
  // request with id 3 from a different one is dropped without an answer; were slot 3 free, it
  // would be refused.
  bool spoofed = false;
  for (int id = 0; id < GetSlotCount() && !slot; id++) {
    sNetServerSlot* candidate = GetSlot(id);
    if (candidate->where_ == sNetServerSlot::Free)
      continue;
    if (message->clientId == kNetNoId) {
      if (candidate->where_ == sNetServerSlot::Reserved && candidate->peer_ == from)
        slot = candidate;
    } else if (message->clientId == id) {
      if (candidate->peer_ == from)
        slot = candidate;
      else
        spoofed = true;
    }
  }
  if (slot) {
    // Only stored here; HandleQueue later picks one message from all that arrived in this update.
    slot->received_->Add(message);
  } else if (message->clientId == kNetNoId && message->request && message->type != kNetDisconnect &&
             GetFreeCount() > 0) {
    // The free slot with the lowest id.
    sNetServerSlot* lowest = nullptr;
    for (int id = 0; id < GetSlotCount() && !lowest; id++)
      if (GetSlot(id)->where_ == sNetServerSlot::Free)
        lowest = GetSlot(id);
    Reserve(lowest, *message);
  } else if (!spoofed && message->request && message->type != kNetDisconnect) {
    // Only requests are refused: a refusal is a job, so two servers never
    // answer each other's.
    sNetMessage* refusal = MakeMessage(kNetDisconnect, 0);
    SendMessage(*refusal, from);
    refusal->Release();
  }
  message->Release();
}

void sNetServer::Reserve(sNetServerSlot* slot, const sNetMessage& first)
{
  MoveSlot(slot, free_, reserved_);
  slot->where_ = sNetServerSlot::Reserved;
  slot->peer_ = first.sender;
  // Taken from the slot's own clock, which DropSlots measures against; the server's clock has a
  // different start.
  slot->lastReceipt_ = slot->Now();
  sDPrintF("**** NEU %d reserviert (%d)\n", slot->GetClientId(), first.type);
  sNetMessage* welcome = slot->MakeMessage(kNetWelcome, 0);
  welcome->SetPayloadWord(0, slot->GetClientId());
  slot->Queue(welcome);
  sNetMessage* copy = static_cast<sNetMessage*>(first.New());
  sVERIFY(copy);
  copy->Copy(&first);
  // The first request is handled in the same update. It finds the welcome at the head of the
  // queue, so the welcome is its answer.
  slot->received_->Add(copy);
  copy->Release();
}

void sNetServer::MoveSlot(sNetServerSlot* slot, sList* from, sList* to)
{
  // Adding before removing keeps the slot referenced by one of the two lists throughout.
  to->Add(slot);
  from->Remove(slot);
}

void sNetServer::DropSlots()
{
  for (int id = 0; id < GetSlotCount(); id++) {
    sNetServerSlot* slot = GetSlot(id);
    // With the last receipt at 1000, a slot is still kept at 61000 and counts as silent at 61001.
    bool silent = slot->Now() - slot->lastReceipt_ > kNetTimeoutMs;
    if (slot->where_ == sNetServerSlot::Active && (slot->state_ != Connected || silent)) {
      // Called before Reset, while the slot still shows the listener its final state and queue.
      listener_->Removed(*slot);
      slot->Reset();
      slot->peer_ = platform::NetAddress{};
      slot->where_ = sNetServerSlot::Free;
      MoveSlot(slot, active_, free_);
      sDPrintF("%d wieder im freien Pool (aus active)\n", id);
    } else if (slot->where_ == sNetServerSlot::Reserved && slot->welcomed_) {
      // Clears the welcome exchange and blanks the copy again, so that Replicate sends every
      // object that is not blank.
      slot->Reset();
      slot->lastReceipt_ = slot->Now();
      slot->where_ = sNetServerSlot::Active;
      MoveSlot(slot, reserved_, active_);
      // The slot is already reset and in the active list, so jobs the listener queues here are
      // kept.
      listener_->Active(*slot);
      sDPrintF("%d aktiv.\n", id);
    } else if (slot->where_ == sNetServerSlot::Reserved && (slot->state_ != Connected || silent)) {
      // The listener is not told, because it never heard of this slot becoming active.
      slot->Reset();
      slot->peer_ = platform::NetAddress{};
      slot->where_ = sNetServerSlot::Free;
      MoveSlot(slot, reserved_, free_);
      sDPrintF("%d wieder im freien Pool (aus reserved)\n", id);
    }
  }
}

void sNetServer::RunHeartbeat()
{
  int32_t now = Now();
  if (!master_) {
    master_ = sNEW(sNetSocket);
    sVERIFY(master_);
    const platform::NetSettings& settings = platform::NetConfig();
    if (master_->Create() && settings.masterHost[0])
      master_->SetPeer(settings.masterHost, settings.masterPort);
    // The first heartbeat thus waits a full interval after the socket is made.
    lastHeartbeat_ = now;
  }
  master_->ReceiveAll();
  // Answers from the master server are taken out and discarded.
  while (master_->TakeFirst()) {
  }
  if (now - lastHeartbeat_ <= kHeartbeatMs)
    return;
  // Set before the information is asked for, so a null answer also waits for the next interval.
  lastHeartbeat_ = now;
  sNetMessage* info = listener_->ServerInfo(*this);
  if (!info)
    return;
  if (info->type == kNetServerInfo && master_->HasPeer()) {
    // ServerInfo hands over a new message, so its type can be changed here before sending.
    info->type = kNetHeartbeat;
    uint8_t bytes[kNetMessageBytes];
    info->ToBytes(bytes);
    master_->Send(bytes, sizeof bytes);
  }
  info->Release();
}

void sNetServer::SendMessage(const sNetMessage& message, const platform::NetAddress& to)
{
  uint8_t bytes[kNetMessageBytes];
  message.ToBytes(bytes);
  socket_->SendTo(bytes, sizeof bytes, to);
}
