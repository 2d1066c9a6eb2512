// The server browser: the LAN search, the master server's list, and what a
// bad answer must not do. The test runs a small master server of its own.
#include "base/sys/net_browser.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/sys/net_server.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Stores the heartbeats it hears and answers list requests one entry at a
// time; extra entries can be added by hand.
class TestMaster {
public:
  explicit TestMaster(uint16_t port) : peer_(port) {}
  ~TestMaster()
  {
    for (Entry& entry : entries_)
      entry.info->Release();
  }
  // Keeps a copy of its own, because Update releases the received messages when it is done. The
  // destructor releases the copies.
  void Add(const std::string& address, const sNetMessage& info)
  {
    sNetMessage* copy = sNEW(sNetMessage);
    copy->Copy(&info);
    entries_.push_back(Entry{address, copy});
  }
  void Update()
  {
    std::vector<sNetMessage*> got = peer_.Receive();
    for (sNetMessage* message : got) {
      if (message->type == kNetHeartbeat) {
        char text[16];
        sNetAddrToText(message->sender, text, sizeof text);
        Add(text, *message);
      } else if (message->type == kNetListRequest) {
        // Noted before the index is checked, so a request past the end of the list shows up in the
        // record as well.
        requests.push_back(message->PayloadWord(0));
        int index = message->PayloadWord(0);
        sNetMessage* entry = sNEW(sNetMessage);
        // The entry carries index + 1 as the next index to ask for. A request outside the list
        // gets no answer, and that is what ends the browser's walk.
        if (index >= 0 && index < int(entries_.size()) &&
            sNetMakeServerListEntry(*entries_[size_t(index)].info, entries_[size_t(index)].address.c_str(), index + 1,
                                    *entry))
          peer_.Send(*entry, message->sender);
        entry->Release();
      }
    }
    Peer::Release(got);
  }
  int Count() const { return int(entries_.size()); }
  platform::NetAddress Address() const { return peer_.Address(); }

  std::vector<int32_t> requests;

private:
  struct Entry {
    std::string address;
    sNetMessage* info;
  };
  Peer peer_;
  std::deque<Entry> entries_;
};

// Server information whose payload is a blob of `words` words.
sNetMessage* NewInfo(int32_t tag, int words = 2)
{
  sNetMessage* info = NewMessage(kNetServerInfo, 0, kNetNoId, 1, 0);
  sNetBlob* blob = sNEW(sNetBlob, 0, 4 * words, true);
  // The blob's own id and length come first in the payload, so its word 0 ends up as payload word
  // 2, where Tag reads it.
  blob->SetWord(0, tag);
  info->SetPayload(*blob);
  // The message holds the blob's data in its payload by now. The message itself is the caller's to
  // release.
  blob->Release();
  return info;
}

class NetBrowser : public NetTest {
protected:
  void TearDown() override
  {
    // The browser and server go first, since the server was given the list and, through the
    // listener, the information message.
    sRelease(browser_);
    sRelease(server_);
    sRelease(list_);
    sRelease(info_);
    NetTest::TearDown();
  }
  void StartServer(bool heartbeat)
  {
    list_ = sNEW(sNetDataList);
    info_ = NewInfo(42);
    listener_.info = info_;
    server_ = sNEW(sNetServer, list_, &listener_, kNetMaxSlots);
    server_->SetHeartbeat(heartbeat);
  }
  // Call this before Refresh; a test that leaves it out runs without a master server.
  void SetMaster() { sCopyString(platform::NetConfig().masterHost, "127.0.0.1", 128); }
  int32_t Tag(int entry) const { return browser_->GetEntry(entry)->PayloadWord(2); }

  RecordingListener listener_;
  sNetDataList* list_ = nullptr;
  sNetMessage* info_ = nullptr;
  sNetServer* server_ = nullptr;
  sNetBrowser* browser_ = nullptr;
};

TEST_F(NetBrowser, LanSearchFindsTheServer)
{
  StartServer(false);
  browser_ = sNEW(sNetBrowser);
  browser_->Refresh();
  // The order matters: the search must be waiting at the server before its update, and the answer
  // at the browser before its own.
  server_->Update();
  browser_->Update();
  ASSERT_EQ(browser_->GetCount(), 1);
  EXPECT_EQ(browser_->GetEntry(0)->sender, Loopback(settings_.gamePort));
  EXPECT_EQ(browser_->GetEntry(0)->type, kNetServerInfo);
  EXPECT_EQ(Tag(0), 42);
  // A second answer from the same address is not listed twice; a refresh
  // starts over.
  browser_->Refresh();
  // Two searches in a row bring two answers from one address, and the second must not add an
  // entry.
  browser_->Refresh();
  server_->Update();
  browser_->Update();
  EXPECT_EQ(browser_->GetCount(), 1);
  EXPECT_EQ(browser_->GetEntry(1), nullptr);
}

// The host announces itself every 5 s; the browser walks the master's list
// and skips a host it found on the LAN already.
TEST_F(NetBrowser, MasterServerListsAnnouncedGames)
{
  SetMaster();
  TestMaster master(settings_.masterPort);
  StartServer(true);
  // Three passes 2600 ms apart go past the 5 s mark once but not twice, so the master hears a
  // single heartbeat.
  Run(3, 2600, [&] {
    server_->Update();
    master.Update();
  });
  ASSERT_EQ(master.Count(), 1);
  sNetMessage* other = NewInfo(7);
  master.Add("127.0.0.5", *other);
  other->Release();

  browser_ = sNEW(sNetBrowser);
  browser_->Refresh();
  // The walk takes a round trip for each index, so one pass would not be enough to reach the end
  // of the list.
  Run(4, 10, [&] {
    server_->Update();
    master.Update();
    browser_->Update();
  });
  // Indexes 0 and 1 are answered; 2 is past the end, gets no answer and is not followed by another
  // request.
  EXPECT_EQ(master.requests, (std::vector<int32_t>{0, 1, 2}));
  ASSERT_EQ(browser_->GetCount(), 2);
  // The sum checks that both games are there without relying on their order.
  EXPECT_EQ(Tag(0) + Tag(1), 42 + 7);
  const sNetMessage* listed = browser_->GetEntry(Tag(0) == 7 ? 0 : 1);
  // 0x7F000005 is 127.0.0.5. The entry carries only an address, so the port comes from the
  // settings.
  EXPECT_EQ(listed->sender, (platform::NetAddress{0x7F000005, settings_.gamePort}));
  EXPECT_EQ(listed->clientId, kNetBrowserId);
}

TEST_F(NetBrowser, WithoutAMasterServerNothingIsAsked)
{
  TestMaster master(settings_.masterPort);
  browser_ = sNEW(sNetBrowser);
  browser_->Refresh();
  master.Update();
  EXPECT_TRUE(master.requests.empty());
}

// A master answer is taken only from the master server, with a dotted,
// terminated address (never looked up as a name), and the list is followed
// only while its index grows.
TEST_F(NetBrowser, BadMasterAnswersAreDropped)
{
  SetMaster();
  TestMaster master(settings_.masterPort);
  browser_ = sNEW(sNetBrowser);
  master.Update();
  // Empties the record so that the first case sees just the requests it causes itself.
  master.requests.clear();
  sNetMessage* info = NewInfo(3);
  // The cases share one browser and build on each other, so their order matters. The listed count
  // adds up from case to case, while the requests and printed text are those of one case alone.
  // The third case, for example, is listed but not followed, because its next index 4 is no higher
  // than the 4 already asked for.
  struct Case {
    const char* what;
    const char* address;
    int32_t next;
    int32_t blobLength;  // 0: as built
    bool fromMaster;
    int listed;
    std::vector<int32_t> requests;
    const char* printed;
  } cases[] = {
      {"good entry", "127.0.0.9", 4, 0, true, 1, {4}, ""},
      {"not from the master", "127.0.0.10", 5, 0, false, 1, {}, ""},
      {"index not growing", "127.0.0.11", 4, 0, true, 2, {}, ""},
      {"host name", "localhost", 6, 0, true, 2, {}, ""},
      {"address without terminator", "", 7, 0, true, 2, {}, ""},
      {"blob past the payload", "127.0.0.12", 8, 252, true, 2, {}, "NETWORK: sNBJ_SETSERVERLIST data is too big for a job\n"},
      {"blob shorter than its head", "127.0.0.13", 9, 16, true, 2, {}, ""},
      {"same address again", "127.0.0.9", 10, 0, true, 2, {10}, ""},
  };
  Peer stranger;
  for (const Case& c : cases) {
    sNetMessage* entry = sNEW(sNetMessage);
    ASSERT_TRUE(sNetMakeServerListEntry(*info, *c.address ? c.address : "x", c.next, *entry)) << c.what;
    if (!*c.address)
      std::memset(entry->payload + 8, '1', kNetAddressTextBytes);
    // Overwrites the length word of a well-formed entry. A length of 16 covers the address text
    // but not the index behind it; 252 reaches past the payload.
    if (c.blobLength)
      entry->SetPayloadWord(1, c.blobLength);
    app.printed.clear();
    std::vector<uint8_t> bytes = Bytes(*entry);
    if (c.fromMaster)
      browser_->HandleMasterDatagram(bytes.data(), int(bytes.size()), master.Address());
    else
      browser_->HandleMasterDatagram(bytes.data(), int(bytes.size()), stranger.Address());
    // Lets the master collect the follow-up request, if the answer caused one.
    master.Update();
    EXPECT_EQ(browser_->GetCount(), c.listed) << c.what;
    EXPECT_EQ(master.requests, c.requests) << c.what;
    EXPECT_EQ(app.printed, c.printed) << c.what;
    master.requests.clear();
    entry->Release();
  }
  EXPECT_EQ(browser_->GetEntry(0)->sender.ip, 0x7F000009u);
  EXPECT_EQ(browser_->GetEntry(1)->sender.ip, 0x7F00000Bu);
  info->Release();
}

TEST_F(NetBrowser, ListHoldsAtMost64Games)
{
  browser_ = sNEW(sNetBrowser);
  sNetMessage* info = NewInfo(1);
  std::vector<uint8_t> bytes = Bytes(*info);
  // Each host number gives a different address, so the limit stops the last six, not the check for
  // duplicates.
  for (uint32_t host = 1; host <= kNetMaxServers + 6; host++)
    browser_->HandleLanDatagram(bytes.data(), int(bytes.size()), platform::NetAddress{0x7F000000 + host, 1});
  EXPECT_EQ(browser_->GetCount(), kNetMaxServers);
  info->type = kNetHeartbeat;
  bytes = Bytes(*info);
  // Empties the full list first; otherwise a count of 0 could not show that the heartbeat was
  // ignored.
  browser_->Refresh();
  browser_->HandleLanDatagram(bytes.data(), int(bytes.size()), platform::NetAddress{0x7F000001, 1});
  EXPECT_EQ(browser_->GetCount(), 0);  // only server information is listed
  info->Release();
}

TEST_F(NetBrowser, ListEntriesFitInTheirPayload)
{
  sNetMessage* entry = sNEW(sNetMessage);
  // The largest information that fits: the limit less the inner blob's 8-byte head, the address
  // text and the 4-byte index. The entry's length then comes to exactly kNetMaxBlobBytes.
  sNetMessage* fits = NewInfo(1, (kNetMaxBlobBytes - 8 - kNetAddressTextBytes - 4) / 4);
  ASSERT_TRUE(sNetMakeServerListEntry(*fits, "10.0.0.1", 3, *entry));
  EXPECT_EQ(entry->type, sNBJ_SETSERVERLIST);
  EXPECT_EQ(entry->clientId, kNetBrowserId);
  EXPECT_EQ(entry->PayloadWord(1), kNetMaxBlobBytes);
  EXPECT_STREQ(reinterpret_cast<const char*>(entry->payload + 8), "10.0.0.1");
  // The head takes words 0 and 1 and the address words 2 to 5, so the index is word 6. The inner
  // blob's head follows in 7 and 8, and its first data word is 9.
  EXPECT_EQ(entry->PayloadWord(6), 3);
  EXPECT_EQ(entry->PayloadWord(9), 1);

  // Leaves out the 4 bytes for the index, which makes the information one word too long.
  sNetMessage* tooBig = NewInfo(1, (kNetMaxBlobBytes - 8 - kNetAddressTextBytes) / 4);
  app.printed.clear();
  EXPECT_FALSE(sNetMakeServerListEntry(*tooBig, "10.0.0.1", 3, *entry));
  EXPECT_EQ(app.printed, "NETWORK: can't create sNBJ_SETSERVERLIST, data is too big for a job\n");
  // This text has 16 characters, so the 16-byte address field has no room for its terminator.
  EXPECT_FALSE(sNetMakeServerListEntry(*fits, "100.100.100.1000", 3, *entry));
  // The size and address are fine now, so only the type can cause the refusal. Server information
  // and heartbeats are accepted elsewhere in these tests.
  fits->type = kNetDataUpdate;
  EXPECT_FALSE(sNetMakeServerListEntry(*fits, "10.0.0.1", 3, *entry));
  entry->Release();
  fits->Release();
  tooBig->Release();
}

}  // namespace
