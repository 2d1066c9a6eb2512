/*
 * Gathers open games from two sources into one list: hosts answering a LAN broadcast, and entries
 * the master server hands out one at a time. Refresh empties the list and sends both requests;
 * Update must then be called repeatedly, because it drains the sockets and a usable master answer
 * can trigger the request for the next entry. Both paths end in Add. The free function builds the
 * entry that HandleMasterDatagram unpacks, so the two layouts must change together.
 */
#include "base/sys/net_browser.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"

#include <cstring>

namespace {

constexpr uint32_t kBrowserClass = sMakeCode("NBRW");
// Address text and next index in front of the server information.
constexpr int kEntryHeadBytes = kNetAddressTextBytes + 4;

}  // namespace

bool sNetMakeServerListEntry(const sNetMessage& info, const char* address, int32_t next, sNetMessage& entry)
{
  if (info.type != kNetServerInfo && info.type != kNetHeartbeat)
    return false;
  int32_t infoLength = info.PayloadWord(1);
  // Payload word 1 is the length of the data behind the first two words. The limit leaves room for
  // those 8 bytes and the 20-byte head: a length of 100 gives 108 information bytes and a blob
  // length of 128.
  if (infoLength < 0 || (infoLength & 3) != 0 || infoLength > kNetMaxBlobBytes - 8 - kEntryHeadBytes) {
    sDPrintF("NETWORK: can't create sNBJ_SETSERVERLIST, data is too big for a job\n");
    return false;
  }
  if (!address || sGetStringLen(address) >= kNetAddressTextBytes)
    return false;
  int infoBytes = 8 + infoLength;
  entry.time = info.time;
  entry.type = sNBJ_SETSERVERLIST;
  entry.argument = 0;
  entry.clientId = kNetBrowserId;
  entry.request = 0;
  std::memset(entry.payload, 0, sizeof entry.payload);
  sWordWriter out(entry.payload, sizeof entry.payload);
  out.Int(0);
  out.Int(kEntryHeadBytes + infoBytes);
  char text[kNetAddressTextBytes] = {};
  sCopyString(text, address, sizeof text);
  out.Bytes(text, sizeof text);
  out.Int(next);
  out.Bytes(info.payload, size_t(infoBytes));
  return out.Ok();
}

sNetBrowser::sNetBrowser() : lan_(sNEW(sNetSocket)), master_(sNEW(sNetSocket)), servers_(sNEW(sList))
{
  sVERIFY(lan_ && master_ && servers_);
  const platform::NetSettings& settings = platform::NetConfig();
  if (lan_->Create())
    lan_->SetPeer(settings.broadcast, settings.gamePort);
  if (master_->Create() && settings.masterHost[0])
    master_->SetPeer(settings.masterHost, settings.masterPort);
}

sNetBrowser::~sNetBrowser()
{
  sRelease(servers_);
  sRelease(master_);
  sRelease(lan_);
}

uint32_t sNetBrowser::GetClass() const
{
  return kBrowserClass;
}

sNetMessage* sNetBrowser::GetEntry(int index) const
{
  if (index < 0 || index >= servers_->GetCount())
    return nullptr;
  sSimpleObject* item = servers_->Get(index);
  // Gives back the reference taken by Get. Callers must not release the result, nor use it after
  // Refresh has cleared the list unless they hold a reference of their own.
  item->Release();
  return static_cast<sNetMessage*>(item);
}

void sNetBrowser::Refresh()
{
  servers_->Clear();
  requested_ = 0;
  sNetMessage* search = sNEW(sNetMessage);
  sVERIFY(search);
  search->type = kNetSearch;
  search->argument = -1;
  search->clientId = kNetBrowserId;
  search->request = 1;
  uint8_t bytes[kNetMessageBytes];
  search->ToBytes(bytes);
  lan_->Send(bytes, sizeof bytes);
  search->Release();
  RequestList(0);
}

void sNetBrowser::Update()
{
  lan_->ReceiveAll();
  while (const sNetDatagram* datagram = lan_->TakeFirst())
    HandleLanDatagram(datagram->data, datagram->length, datagram->from);
  master_->ReceiveAll();
  while (const sNetDatagram* datagram = master_->TakeFirst())
    HandleMasterDatagram(datagram->data, datagram->length, datagram->from);
}

void sNetBrowser::HandleLanDatagram(const uint8_t* data, int length, const platform::NetAddress& from)
{
  sNetMessage* info = sNEW(sNetMessage);
  sVERIFY(info);
  if (info->FromBytes(data, length) && info->type == kNetServerInfo)
    Add(*info, from);
  info->Release();
}

// Only the master server is heard. The entry's address must be a dotted
// address terminated within its 16 bytes (no name is looked up for it), and
// the list is followed only while its next index grows.
void sNetBrowser::HandleMasterDatagram(const uint8_t* data, int length, const platform::NetAddress& from)
{
  if (!master_->HasPeer() || from != master_->GetPeer())
    return;
  sNetMessage* answer = sNEW(sNetMessage);
  sVERIFY(answer);
  if (!answer->FromBytes(data, length) || answer->type != sNBJ_SETSERVERLIST) {
    answer->Release();
    return;
  }
  sWordReader in(answer->payload, sizeof answer->payload);
  in.Int();
  int32_t blobLength = in.Int();
  char text[kNetAddressTextBytes];
  in.Bytes(text, sizeof text);
  int32_t next = in.Int();
  uint32_t ip = 0;
  if (blobLength > kNetMaxBlobBytes) {
    sDPrintF("NETWORK: sNBJ_SETSERVERLIST data is too big for a job\n");
  } else if (blobLength >= kEntryHeadBytes && (blobLength & 3) == 0 &&
             std::memchr(text, 0, sizeof text) && platform::NetParseDotted(text, ip)) {
    sNetMessage* info = sNEW(sNetMessage);
    sVERIFY(info);
    info->type = kNetServerInfo;
    info->time = answer->time;
    info->clientId = kNetBrowserId;
    // The length check above keeps this difference from going negative and turning into a huge
    // size_t. A blob length of 128 leaves 108 bytes of information.
    in.Bytes(info->payload, size_t(blobLength - kEntryHeadBytes));
    Add(*info, platform::NetAddress{ip, platform::NetConfig().gamePort});
    info->Release();
    // After index 0, a next of 1 is followed; a next of 0 or 1 in that answer ends the chain, so a
    // list pointing back at itself cannot cause endless requests. A host that was already listed
    // does not stop it.
    if (next > requested_ && GetCount() < kNetMaxServers)
      RequestList(next);
  }
  answer->Release();
}

// Compares the address without the port, so one address gets at most one entry however often it
// answers.
bool sNetBrowser::Listed(uint32_t ip) const
{
  for (int i = 0; i < GetCount(); i++)
    if (GetEntry(i)->sender.ip == ip)
      return true;
  return false;
}

// The first information for a host wins; later answers are dropped until Refresh. The message is
// copied because both callers release theirs.
void sNetBrowser::Add(const sNetMessage& info, const platform::NetAddress& host)
{
  if (Listed(host.ip) || GetCount() >= kNetMaxServers)
    return;
  sNetMessage* entry = sNEW(sNetMessage);
  sVERIFY(entry);
  entry->Copy(&info);
  entry->sender = host;
  servers_->Add(entry);
  entry->Release();
}

void sNetBrowser::RequestList(int32_t index)
{
  requested_ = index;
  sNetMessage* request = sNEW(sNetMessage);
  sVERIFY(request);
  request->type = kNetListRequest;
  request->argument = -1;
  request->clientId = kNetBrowserId;
  request->request = 1;
  request->SetPayloadWord(0, index);
  uint8_t bytes[kNetMessageBytes];
  request->ToBytes(bytes);
  master_->Send(bytes, sizeof bytes);
  request->Release();
}
