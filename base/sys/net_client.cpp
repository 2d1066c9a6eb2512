/*
 * Keeps one message outstanding to the server and repeats it at an adapting interval until the
 * same message comes back, then moves to the next. Update drains the socket, lets HandleJob judge
 * what FromServer admits, adjusts the interval and sends if due. Jobs accepted from the server are
 * echoed as their receipt. SetServer comes first; a welcome then fixes the peer and the client id.
 */
#include "base/sys/net_client.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <cstdint>

namespace {

constexpr uint32_t kClientClass = sMakeCode("NCLI");
constexpr int kMaxInterval = 2000;
// The limited broadcast address; a client given it sends to the broadcast
// address of the settings.
constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFF;

}  // namespace

sNetClient::sNetClient(sNetDataList* data, sNetListener* listener)
    : sNetConnection(data, listener), socket_(sNEW(sNetSocket))
{
  sVERIFY(socket_);
  socket_->Create();
  data_->Blank();
  lastReceipt_ = lastSend_ = Now();
}

sNetClient::~sNetClient()
{
  sNetMessage* leave = MakeMessage(kNetDisconnect, 1);
  uint8_t bytes[kNetMessageBytes];
  leave->ToBytes(bytes);
  socket_->Send(bytes, sizeof bytes);
  leave->Release();
  sRelease(socket_);
}

uint32_t sNetClient::GetClass() const
{
  return kClientClass;
}

void sNetClient::TakeNext()
{
  sNetConnection::TakeNext();
  // Type 0 marks an empty message; a keep-alive request takes its place so that there is something
  // to send.
  if (current_->type == 0) {
    current_->type = kNetKeepAlive;
    current_->request = 1;
  }
}

bool sNetClient::SetServer(const char* address)
{
  SetAddressText(address);
  locked_ = false;
  uint32_t ip;
  if (!sNetResolve(address, ip)) {
    sDPrintF("<NETWORK> could not resolve server <%s>\n", address ? address : "");
    state_ = Failed;
    return false;
  }
  const platform::NetSettings& settings = platform::NetConfig();
  uint32_t broadcast = 0;
  bool haveBroadcast = platform::NetParseDotted(settings.broadcast, broadcast);
  if (ip == kLimitedBroadcast && haveBroadcast)
    ip = broadcast;
  // Tested after the substitution above, so both forms of broadcast address count. FromServer then
  // takes a welcome from any host at the game port.
  broadcast_ = ip == kLimitedBroadcast || (haveBroadcast && ip == broadcast);
  socket_->SetPeer(platform::NetAddress{ip, settings.gamePort});
  return true;
}

void sNetClient::Update()
{
  acknowledged_ = handled_ = false;
  socket_->ReceiveAll();
  while (const sNetDatagram* datagram = socket_->TakeFirst())
    HandleDatagram(datagram->data, datagram->length, datagram->from);
  AdjustInterval();
  if (acknowledged_ || GetQueuedCount() == 0) {
    // The floor sinks by 1 per 100 such updates, so the 10 added by one BackOff takes 1000 of them
    // to wear off.
    if (--countdown_ <= 0) {
      countdown_ = 100;
      if (floor_ > 100)
        floor_--;
    }
  }
  int32_t now = Now();
  // Nothing more goes out in an update that echoed a job. Otherwise an acknowledged real message
  // lets the next one go at once, while an acknowledged keep-alive waits out the interval, which
  // keeps idle traffic low.
  if (!handled_ && (now - lastSend_ >= remoteWait_ || (acknowledged_ && !keepAlive_))) {
    if (current_->type != 0) {
      current_->time = now;
      current_->clientId = clientId_;  // a request made before the welcome takes the new id
    } else
      TakeNext();
    SendCurrent();
  }
  if (state_ == Connected && now - lastReceipt_ > kNetTimeoutMs)
    state_ = clientId_ == kNetNoId ? Failed : Lost;
}

void sNetClient::HandleDatagram(const uint8_t* data, int length, const platform::NetAddress& from)
{
  sNetMessage* job = sNEW(sNetMessage);
  sVERIFY(job);
  if (job->FromBytes(data, length)) {
    job->sender = from;
    if (FromServer(*job))
      HandleJob(*job);
  }
  job->Release();
}

bool sNetClient::FromServer(const sNetMessage& message) const
{
  if (!socket_->HasPeer())
    return false;
  const platform::NetAddress& server = socket_->GetPeer();
  if (locked_)
    return message.sender == server;
  if (message.type != kNetWelcome && message.type != kNetDisconnect)
    return false;
  return message.sender == server || (broadcast_ && message.sender.port == server.port);
}

void sNetClient::HandleJob(const sNetMessage& job)
{
  int32_t now = Now();
  // Lateness beyond the expected interval: with a wait of 200 ms and 350 ms since the last receipt
  // it is 150, enough for AdjustInterval to add 100 to the wait.
  int64_t gap = int64_t(now) - lastReceipt_ - remoteWait_;
  lastLag_ = gap < 1 ? 1 : gap > kNetTimeoutMs ? kNetTimeoutMs : int(gap);
  lastReceipt_ = now;
  // Must precede the request test: a keep-alive is itself a request, so its echo would otherwise
  // count as a stray.
  if (current_->type != 0 && job.Equals(*current_)) {
    acknowledged_ = true;
    TakeNext();
    return;
  }
  if (job.request || job.time <= lastAccepted_) {
    BackOff();
    return;
  }
  if (job.type == kNetWelcome) {
    int32_t id = job.PayloadWord(0);
    if (id < 0 || id >= kNetMaxSlots)
      return;
    clientId_ = id;
    char text[16];
    sNetAddrToText(job.sender, text, sizeof text);
    SetAddressText(text);
    socket_->SetPeer(job.sender);
    locked_ = true;
  } else if (!ApplyJob(job, *data_)) {
    return;
  }
  // A job refused above gets no echo and does not advance this time.
  lastAccepted_ = job.time;
  if (job.type == kNetWelcome)
    listener_->Connected(*this);
  listener_->Job(job, *this);
  uint8_t bytes[kNetMessageBytes];
  job.ToBytes(bytes);
  socket_->Send(bytes, sizeof bytes);
  handled_ = true;
}

// Stray messages slow the client down; the interval and its floor stay
// within the interval's upper limit however many arrive.
void sNetClient::BackOff()
{
  lastSend_ = Now();
  // Repeated strays take a wait of 100 to 400, 1600 and then 2000.
  remoteWait_ = remoteWait_ >= kMaxInterval / 4 ? kMaxInterval : remoteWait_ * 4;
  floor_ = floor_ + 10 > kMaxInterval ? kMaxInterval : floor_ + 10;
}

void sNetClient::AdjustInterval()
{
  if (remoteWait_ < 3 * lastLag_ && lastLag_ > 100)
    remoteWait_ += 100;
  else
    remoteWait_ -= 10;
  if (remoteWait_ > kMaxInterval)
    remoteWait_ = kMaxInterval;
  // Applied last so that the floor wins over the steps above.
  if (remoteWait_ < floor_)
    remoteWait_ = floor_;
}

void sNetClient::SendCurrent()
{
  uint8_t bytes[kNetMessageBytes];
  current_->ToBytes(bytes);
  socket_->Send(bytes, sizeof bytes);
  // Update needs this after an acknowledgement, when current_ already holds the next message.
  keepAlive_ = current_->type == kNetKeepAlive;
  lastSend_ = Now();
}
