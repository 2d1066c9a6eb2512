/*
 * Holds the bookkeeping that both ends of a connection share. Messages are made with MakeMessage,
 * handed over to Queue and moved one at a time from the queue's head into current_ by TakeNext;
 * accepted ones change the state or a data list through ApplyJob. TakeNext never leaves current_
 * null: an empty queue gives a blank message of type 0.
 */
#include "base/sys/net_connection.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "platform/clock.hpp"

namespace {

constexpr uint32_t kConnectionClass = sMakeCode("NCON");

}  // namespace

void sNetListener::Job(const sNetMessage&, sNetConnection&)
{
  sDPrintF("Job");
}

void sNetListener::Request(const sNetMessage&, sNetConnection&)
{
  sDPrintF("Request");
}

void sNetListener::Active(sNetConnection&) {}
void sNetListener::Connected(sNetConnection&) {}
void sNetListener::Removed(sNetConnection&) {}

sNetMessage* sNetListener::ServerInfo(sNetConnection&)
{
  return nullptr;
}

sNetListener& sNetDefaultListener()
{
  static sNetListener listener;
  return listener;
}

sNetConnection::sNetConnection(sNetDataList* data, sNetListener* listener)
    : listener_(listener ? listener : &sNetDefaultListener()), data_(data), current_(sNEW(sNetMessage)),
      queue_(sNEW(sList))
{
  sVERIFY(data_ && current_ && queue_);
  data_->AddRef();
}

sNetConnection::~sNetConnection()
{
  sRelease(queue_);
  sRelease(current_);
  sRelease(data_);
}

uint32_t sNetConnection::GetClass() const
{
  return kConnectionClass;
}

int32_t sNetConnection::Now()
{
  uint32_t now = platform::NowMs();
  if (!clockStarted_) {
    timeBase_ = now;
    clockStarted_ = true;
  }
  // The unsigned difference survives a wrap of the platform counter: a base of 0xFFFFFFF0 and a
  // reading of 0x10 give 32. The first call returns 0.
  return int32_t(now - timeBase_);
}

void sNetConnection::TakeNext()
{
  sRelease(current_);
  if (queue_->GetCount() > 0) {
    // Get adds a reference, which current_ keeps, so removing the message from the queue does not
    // free it.
    current_ = static_cast<sNetMessage*>(queue_->Get(0));
    queue_->Remove(current_);
  } else {
    current_ = sNEW(sNetMessage);
    sVERIFY(current_);
  }
  current_->clientId = clientId_;
  current_->time = Now();
}

void sNetConnection::Queue(sNetMessage* message)
{
  sVERIFY(message);
  if (message->allowDuplicates || !HasQueued(message->type, message->argument))
    queue_->Add(message);
  // The queue holds its own reference, so a message dropped as a duplicate is let go here and a
  // queued one lives on.
  message->Release();
}

bool sNetConnection::HasQueued(int32_t type, int32_t argument) const
{
  for (int i = 0; i < queue_->GetCount(); i++) {
    sSimpleObject* item = queue_->Get(i);
    auto* queued = static_cast<sNetMessage*>(item);
    bool same = queued->type == type && queued->argument == argument;
    item->Release();
    if (same)
      return true;
  }
  return false;
}

sNetMessage* sNetConnection::MakeMessage(int32_t type, int32_t request)
{
  sNetMessage* message = sNEW(sNetMessage);
  sVERIFY(message);
  message->type = type;
  message->clientId = clientId_;
  message->request = request;
  message->time = Now();
  return message;
}

bool sNetConnection::ApplyJob(const sNetMessage& message, sNetDataList& target)
{
  if (message.type == kNetDisconnect) {
    state_ = message.clientId < 0 && message.clientId != kNetNoId ? Refused : Disconnected;
    return true;
  }
  if (message.type != kNetDataUpdate)
    return false;
  // The index comes from the message, and At answers null for one outside the list.
  sNetBlob* blob = target.At(message.argument);
  if (!blob)
    return false;
  sWordReader in(message.payload, sizeof message.payload);
  return blob->NetRead(in);
}

void sNetConnection::SetAddressText(const char* text)
{
  sCopyString(addressText_, text, sizeof addressText_);
}
