// The network game session: its records, the game messages the host
// applies (and the ones it must refuse), readiness, votes and rounds, the
// senders, and a host with clients over the loopback address.
#include "main/app/net_game_session.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/sys/net_browser.hpp"
#include "main/app/league_system.hpp"
#include "tests/base/sys/net_fixture.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Wire(const sNetData& data)
{
  std::vector<uint8_t> bytes(size_t(data.NetSize()));
  sWordWriter out(bytes.data(), bytes.size());
  data.NetWrite(out);
  return bytes;
}

std::u16string Text(const sNetBlob& blob, int first = 0)
{
  std::u16string text;
  for (int i = first; i < blob.GetLength() / 2 && blob.Unit(i); i++)
    text += blob.Unit(i);
  return text;
}

// A request of a type whose payload is the wire form of a blob of `bytes`
// bytes with the given words.
sNetMessage* NewRequest(int32_t type, int bytes, std::vector<int32_t> words = {})
{
  sNetMessage* request = NewMessage(type, 0, 0, 1, 1);
  request->SetPayloadWord(1, bytes);
  for (size_t i = 0; i < words.size(); i++)
    request->SetPayloadWord(2 + int(i), words[i]);
  return request;
}

// A text request: UTF-16 units from unit `first` of the blob's data.
sNetMessage* NewText(int32_t type, int bytes, const std::u16string& text, int first = 0)
{
  sNetMessage* request = NewRequest(type, bytes);
  std::memcpy(request->payload + 8 + 2 * first, text.data(), 2 * text.size());
  return request;
}

int gOutcomes = 0;
int gLastOutcome = -1;

class NetSession : public NetTest {
protected:
  void SetUp() override
  {
    NetTest::SetUp();
    gOutcomes = 0;
    gLastOutcome = -1;
    NetGameSession::SetVoteOutcome([](NetGameSession&, int vote) {
      gOutcomes++;
      gLastOutcome = vote;
    });
    session_ = sNEW(NetGameSession);
  }
  void TearDown() override
  {
    NetGameSession::SetVoteOutcome(nullptr);
    NetGameSession::SetTextWidth(nullptr);
    sRelease(session_);
    NetTest::TearDown();
  }
  void Apply(sNetMessage* request, int sender)
  {
    session_->ApplyRequest(*request, sender);
    request->Release();
  }
  void SetState(int player, int32_t state) { session_->PlayerRecord(player).SetWord(1, state); }
  NetSessionRecord& Record() { return session_->Record(); }
  int32_t Field(NetSessionRecord::Field field) { return Record().Word(field); }

  NetGameSession* session_ = nullptr;
};

TEST_F(NetSession, HoldsEveryRecordInReplicationOrder)
{
  struct Group {
    int first, count, bytes;
  } groups[] = {{0, 13, 160}, {13, 1, 56}, {14, 10, 36}, {24, 48, 56}, {72, 48, 16}, {120, 12, 20}, {132, 12, 32}, {144, 12, 32}};
  ASSERT_EQ(session_->GetCount(), 156);
  for (const Group& group : groups)
    for (int i = 0; i < group.count; i++) {
      EXPECT_EQ(session_->At(group.first + i)->GetLength(), group.bytes) << group.first + i;
      EXPECT_TRUE(session_->At(group.first + i)->IsFixed());
    }
  EXPECT_EQ(&session_->ResultRecord(0), session_->At(NetGameSession::ResultIndex(0)));
  EXPECT_EQ(Field(NetSessionRecord::PlayerLimit), 12);
  EXPECT_EQ(Field(NetSessionRecord::AgreedVote), -1);
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Lobby);

  auto* copy = static_cast<NetGameSession*>(session_->New());
  Record().SetWord(NetSessionRecord::Rounds, 3);
  copy->Copy(session_);
  EXPECT_EQ(Wire(*copy), Wire(*session_));
  EXPECT_EQ(copy->Record().GetClass(), session_->Record().GetClass());
  copy->Release();
}

// What the race's results read: present players, those whose vote shows
// the pass finished, and the session's name, whole and terminated even
// when it fills its record.
TEST_F(NetSession, ResultsReadFinishedPlayersAndTheTitle)
{
  EXPECT_EQ(session_->PresentCount(), 0);
  SetState(0, kPlayerRacing);
  SetState(3, kPlayerRacing);
  session_->PlayerRecord(0).SetWord(2, 2);
  session_->PlayerRecord(3).SetWord(2, 1);
  session_->PlayerRecord(5).SetWord(2, 2);  // absent: not counted
  EXPECT_EQ(session_->PresentCount(), 2);
  EXPECT_EQ(session_->FinishedCount(2), 1);
  EXPECT_EQ(session_->FinishedCount(1), 2);
  for (int word = 0; word < NetSessionRecord::kNameUnits / 2; word++)
    Record().SetWord(NetSessionRecord::Name + word, 0x00410041);
  char16_t title[64];
  session_->Title(title, 64);
  EXPECT_EQ(std::u16string(title), std::u16string(NetSessionRecord::kNameUnits, u'A'));
  session_->Title(title, 4);
  EXPECT_EQ(std::u16string(title), u"AAA");
}

TEST_F(NetSession, HostAppliesGameMessages)
{
  Advance(500);
  // Chat: the oldest line takes it, stamped with the host's time, with the
  // sender's id in its first unit whatever the peer put there.
  session_->ChatLine(0).SetId(5000);
  Apply(NewText(kNetChat, 160, u"\x0007<Ann B.> hi"), 2);
  const sNetBlob& line = session_->ChatLine(1);
  EXPECT_EQ(line.GetId(), int32_t(Clock()));
  EXPECT_EQ(line.Unit(0), 2);
  EXPECT_EQ(Text(line, 1), u"<Ann B.> hi");

  Apply(NewText(kNetFirstName, 32, u"Ann"), 2);
  Apply(NewText(kNetLastName, 32, u"Berg"), 2);
  EXPECT_EQ(Text(session_->FirstName(2)), u"Ann");
  EXPECT_EQ(Text(session_->LastName(2)), u"Berg");
  // A name that fills its record is cut to keep its terminator.
  Apply(NewText(kNetLastName, 32, u"ABCDEFGHIJKLMNOPQ"), 3);
  EXPECT_EQ(Text(session_->LastName(3)), u"ABCDEFGHIJKLMNO");

  session_->PlayerRecord(2).SetWord(3, 1);
  Apply(NewRequest(kNetPlayerState, 20, {0, kPlayerRacing}), 2);
  EXPECT_EQ(session_->PlayerRecord(2).Word(1), kPlayerRacing);
  EXPECT_EQ(session_->PlayerRecord(2).Word(3), 0);

  // The value is the sender's own driver choice.
  Record().SetWord(NetSessionRecord::Value, 6);
  Apply(NewRequest(kNetValue, 20, {9}), 2);
  EXPECT_EQ(session_->PlayerRecord(2).Word(0), 9);

  Record().SetWord(NetSessionRecord::Rounds, 1);
  Apply(NewRequest(kNetVote, 20, {0, 0, 1}), 2);
  EXPECT_EQ(session_->PlayerRecord(2).Word(2), 1);

  // A result record always carries the sender's own driver id.
  Apply(NewRequest(kNetResultRecord, 56, {417, 61000, 1, 88, 1}), 2);
  const sNetBlob& result = session_->ResultRecord(2);
  EXPECT_EQ(result.Word(0), kNetDriverIdBase + 2);
  EXPECT_EQ(result.Word(1), 61000);
  EXPECT_EQ(result.Word(4), 1);
}

// Requests from a sender outside the players, or with payloads that are not
// the wire form of the target's blob, or with values out of range, change
// nothing.
TEST_F(NetSession, BadRequestsChangeNothing)
{
  Record().SetWord(NetSessionRecord::Rounds, 2);
  SetState(1, kPlayerJoined);
  struct Case {
    const char* what;
    sNetMessage* request;
    int sender;
  } cases[] = {
      {"sender 12", NewText(kNetFirstName, 32, u"X"), 12},
      {"sender -1", NewText(kNetFirstName, 32, u"X"), -1},
      {"huge sender", NewRequest(kNetPlayerState, 20, {0, 2}), 0x7FFFFFFF},
      {"chat of another length", NewText(kNetChat, 164, u"hi"), 1},
      {"chat length past the payload", NewText(kNetChat, 400, u"hi"), 1},
      {"name of another length", NewText(kNetFirstName, 36, u"X"), 1},
      {"name with a negative length", NewText(kNetLastName, -32, u"X"), 1},
      {"state of another length", NewRequest(kNetPlayerState, 24, {0, 2}), 1},
      {"state 4", NewRequest(kNetPlayerState, 20, {0, 4}), 1},
      {"state -1", NewRequest(kNetPlayerState, 20, {0, -1}), 1},
      {"value of another length", NewRequest(kNetValue, 16, {1}), 1},
      {"driver choice 10", NewRequest(kNetValue, 20, {10}), 1},
      {"driver choice -1", NewRequest(kNetValue, 20, {-1}), 1},
      {"vote of another length", NewRequest(kNetVote, 0), 1},
      {"vote -2", NewRequest(kNetVote, 20, {0, 0, -2}), 1},
      {"vote past the limit", NewRequest(kNetVote, 20, {0, 0, 3}), 1},
      {"result of another length", NewRequest(kNetResultRecord, 52, {1, 2}), 1},
      {"transport type", NewRequest(kNetKeepAlive, 20), 1},
      {"unknown type", NewRequest(19, 20, {1, 1, 1}), 1},
  };
  for (Case& c : cases) {
    std::vector<uint8_t> before = Wire(*session_);
    Apply(c.request, c.sender);
    EXPECT_EQ(Wire(*session_), before) << c.what;
  }
  EXPECT_EQ(gOutcomes, 0);
}

TEST_F(NetSession, RaceStartsWhenEveryPresentPlayerIsReady)
{
  session_->CheckAllReady();
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Lobby);  // nobody there
  SetState(0, kPlayerReady);
  SetState(4, kPlayerJoined);
  session_->ResultRecord(7).SetWord(1, 123);
  session_->CheckAllReady();
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Lobby);
  Apply(NewRequest(kNetPlayerState, 20, {0, kPlayerReady}), 4);
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Running);
  EXPECT_EQ(session_->ResultRecord(7).Word(1), 0);
  for (int player : {0, 4}) {
    EXPECT_EQ(session_->PlayerRecord(player).Word(2), -1);
    EXPECT_EQ(session_->PlayerRecord(player).Word(3), 1);
  }
  EXPECT_EQ(session_->PlayerRecord(5).Word(3), 0);  // absent players stay as they are

  // Not while a race runs; again between rounds.
  Record().SetWord(NetSessionRecord::AgreedVote, 2);
  session_->CheckAllReady();
  EXPECT_EQ(Field(NetSessionRecord::AgreedVote), 2);
  Record().SetWord(NetSessionRecord::State, NetSessionRecord::NextRoundDue);
  session_->CheckAllReady();
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Running);
  EXPECT_EQ(Field(NetSessionRecord::AgreedVote), -1);
}

TEST_F(NetSession, AgreedVotesChooseOutcomesAndAdvanceRounds)
{
  Record().SetWord(NetSessionRecord::Rounds, 2);
  session_->RoundRecord(0).SetWord(1, 1);  // super-G: two passes
  session_->RoundRecord(1).SetWord(1, 3);  // slalom: three
  EXPECT_EQ(session_->VoteLimit(), 2);
  for (int player : {0, 1}) {
    SetState(player, kPlayerRacing);
    session_->PlayerRecord(player).SetWord(2, -1);  // as the race start leaves them
  }
  auto vote = [&](int player, int32_t value) { Apply(NewRequest(kNetVote, 20, {0, 0, value}), player); };

  vote(0, 0);
  EXPECT_EQ(gOutcomes, 0);  // not unanimous yet
  vote(1, 0);
  EXPECT_EQ(gOutcomes, 1);
  EXPECT_EQ(gLastOutcome, 0);
  EXPECT_EQ(Field(NetSessionRecord::AgreedVote), 0);
  vote(1, 0);
  EXPECT_EQ(gOutcomes, 1);  // already agreed
  vote(0, 1);
  vote(1, 1);
  EXPECT_EQ(gLastOutcome, 1);
  vote(0, 2);
  vote(1, 2);
  EXPECT_EQ(gOutcomes, 2);
  EXPECT_EQ(Field(NetSessionRecord::Round), 1);
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::NextRoundDue);
  EXPECT_EQ(session_->VoteLimit(), 3);

  Record().SetWord(NetSessionRecord::State, NetSessionRecord::Running);
  Record().SetWord(NetSessionRecord::AgreedVote, -1);
  vote(0, 3);
  vote(1, 3);
  EXPECT_EQ(gOutcomes, 2);
  EXPECT_EQ(Field(NetSessionRecord::Round), 2);
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Running);
  // Past the last round there is no round to vote in.
  EXPECT_EQ(session_->VoteLimit(), -1);
  Record().SetWord(NetSessionRecord::AgreedVote, -1);
  session_->PlayerRecord(0).SetWord(2, 0);
  session_->PlayerRecord(1).SetWord(2, 0);
  session_->CheckVotes();
  EXPECT_EQ(gOutcomes, 2);
}

TEST_F(NetSession, RoundsNeverRunPastTheLast)
{
  struct Case {
    int32_t rounds, round, state, nextRound;
  } cases[] = {
      {3, 0, NetSessionRecord::NextRoundDue, 1},
      {3, 1, NetSessionRecord::NextRoundDue, 2},
      {3, 2, NetSessionRecord::Running, 3},
      {3, 3, NetSessionRecord::Lobby, 3},
      {1, 0, NetSessionRecord::Running, 1},
      {40, 9, NetSessionRecord::Running, 10},  // at most ten rounds
      {40, 10, NetSessionRecord::Lobby, 10},
      {2, -5, NetSessionRecord::Lobby, -5},
  };
  for (const Case& c : cases) {
    Record().SetWord(NetSessionRecord::Rounds, c.rounds);
    Record().SetWord(NetSessionRecord::Round, c.round);
    Record().SetWord(NetSessionRecord::State, NetSessionRecord::Lobby);
    Record().NextRound();
    EXPECT_EQ(Field(NetSessionRecord::State), c.state) << c.rounds << " " << c.round;
    EXPECT_EQ(Field(NetSessionRecord::Round), c.nextRound) << c.rounds << " " << c.round;
  }
  Record().End();
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Ended);
}

TEST_F(NetSession, LeavingPlayerIsClearedAndTheOthersGoOn)
{
  // In a race: the runs are reset (the id and the last word stay), the
  // names emptied, and the votes of those left count.
  Record().SetWord(NetSessionRecord::Rounds, 1);
  Record().SetWord(NetSessionRecord::State, NetSessionRecord::Running);
  SetState(0, kPlayerRacing);
  SetState(1, kPlayerRacing);
  session_->PlayerRecord(0).SetWord(2, 1);
  Apply(NewText(kNetFirstName, 32, u"Ann"), 1);
  Apply(NewRequest(kNetResultRecord, 56, {0, 50000, 2, 90, 1, 60000}), 1);
  session_->ResultRecord(1).SetWord(13, 7);
  session_->RemovePlayer(1);
  EXPECT_EQ(session_->PlayerRecord(1).Word(1), kPlayerAbsent);
  EXPECT_EQ(Text(session_->FirstName(1)), u"");
  EXPECT_EQ(session_->ResultRecord(1).Word(0), kNetDriverIdBase + 1);
  for (int word = 1; word <= 12; word++)
    EXPECT_EQ(session_->ResultRecord(1).Word(word), 0);
  EXPECT_EQ(session_->ResultRecord(1).Word(13), 7);
  EXPECT_EQ(gLastOutcome, 1);

  // In the lobby: the one left was ready, so the race starts.
  Record().SetWord(NetSessionRecord::State, NetSessionRecord::Lobby);
  SetState(0, kPlayerReady);
  SetState(2, kPlayerJoined);
  session_->RemovePlayer(2);
  EXPECT_EQ(Field(NetSessionRecord::State), NetSessionRecord::Running);
  session_->RemovePlayer(12);
  session_->RemovePlayer(-1);
}

// A client that can be given an id, as a welcome would.
struct ProbeClient : NetGameClient {
  using NetGameClient::NetGameClient;
  void SetId(int id) { clientId_ = id; }
};

// Senders queue their message on the session's client; the test reads the
// queue through the client's current message.
class NetSessionSend : public NetSession {
protected:
  void SetUp() override
  {
    NetSession::SetUp();
    client_ = sNEW(ProbeClient, session_);
  }
  void TearDown() override
  {
    sRelease(client_);
    NetSession::TearDown();
  }
  const sNetMessage& Next()
  {
    client_->TakeNext();
    return client_->GetCurrent();
  }
  ProbeClient* client_ = nullptr;
};

TEST_F(NetSessionSend, MessagesCarryOneBlobEach)
{
  EXPECT_EQ(session_->GetConnection(), client_);
  session_->SendPlayerState(kPlayerReady);
  session_->SendValue(4);
  session_->SendVote(1);
  session_->SendVote(1);
  session_->SendNames(u"Ann", u"Berg");
  ResultEntry entry{};
  entry.id = 401;
  entry.runs[2].time = 70000;
  entry.runs[2].valid = 1;
  session_->SendPlayerRecord(entry);
  EXPECT_EQ(client_->GetQueuedCount(), 7);  // duplicates are allowed
  struct Expect {
    int32_t type, length, word, value;
  } expected[] = {
      {kNetPlayerState, 20, 1, kPlayerReady}, {kNetValue, 20, 0, 4},  {kNetVote, 20, 2, 1},
      {kNetVote, 20, 2, 1},                   {kNetFirstName, 32, 0, 'A' | 'n' << 16},
      {kNetLastName, 32, 0, 'B' | 'e' << 16}, {kNetResultRecord, 56, 9, 70000},
  };
  for (const Expect& e : expected) {
    const sNetMessage& message = Next();
    EXPECT_EQ(message.type, e.type);
    EXPECT_EQ(message.request, 1);
    EXPECT_EQ(message.argument, 0);
    EXPECT_EQ(message.PayloadWord(1), e.length) << e.type;
    EXPECT_EQ(message.PayloadWord(2 + e.word), e.value) << e.type;
  }
  sRelease(client_);
  EXPECT_EQ(session_->GetConnection(), nullptr);
  session_->SendVote(0);  // without a client: nothing, no fault
}

// The tag comes from the session's name records of the sender's id.
TEST_F(NetSessionSend, ChatTagShortensWhenTooWide)
{
  sNetBlob* decoded = sNEW(sNetBlob, 0, 160, true);
  auto line = [&](const char16_t* text) {
    session_->SendChat(text);
    sWordReader in(Next().payload, kNetPayloadBytes);
    EXPECT_TRUE(decoded->NetRead(in));
    return Text(*decoded, 1);
  };
  EXPECT_EQ(line(u"hello"), u"< > hello");  // no id yet: no names
  client_->SetId(3);
  const std::u16string first = u"Annabel", last = u"Berg";
  for (size_t i = 0; i < first.size(); i++)
    session_->FirstName(3).SetUnit(int(i), first[i]);
  for (size_t i = 0; i < last.size(); i++)
    session_->LastName(3).SetUnit(int(i), last[i]);
  EXPECT_EQ(line(u"hi"), u"<Annabel Berg> hi");
  EXPECT_EQ(decoded->Unit(0), 3);
  NetGameSession::SetTextWidth([](const char16_t* text) { return 11 * sGetWStringLen(text); });
  EXPECT_EQ(line(u"hi"), u"<Annabel B.> hi");
  NetGameSession::SetTextWidth([](const char16_t* text) { return 20 * sGetWStringLen(text); });
  EXPECT_EQ(line(u"hi"), u"<A. B.> hi");
  // A long text is cut to fit the line with its terminator.
  std::u16string longText(200, u'x');
  EXPECT_EQ(line(longText.c_str()).size(), 78u);
  decoded->Release();
}

// What a host replicates is read only when its fields are in range and its
// texts terminated; a refused update leaves the blob's bytes as they were.
TEST_F(NetSession, ReplicatedDataOutsideItsRangesIsRefusedWhole)
{
  constexpr int kRecord = 13, kRound = 14, kRun = 72, kPlayer = 120, kFirst = 132, kChat = 0;
  const int32_t nan = 0x7FC00000;
  struct Case {
    const char* what;
    int index;  // in the session's list
    int word;   // set in a copy of the blob's data
    int32_t value;
    int text = -1;  // the first unit of a text filled without a terminator
  } cases[] = {
      {"max players 200", kRecord, NetSessionRecord::PlayerLimit, 200},
      {"max players 1", kRecord, NetSessionRecord::PlayerLimit, 1},
      {"race count 99", kRecord, NetSessionRecord::Rounds, 99},
      {"round -5", kRecord, NetSessionRecord::Round, -5},
      {"round 11", kRecord, NetSessionRecord::Round, 11},
      {"state 4", kRecord, NetSessionRecord::State, 4},
      {"agreed vote 9", kRecord, NetSessionRecord::AgreedVote, 9},
      {"host's driver 10", kRecord, NetSessionRecord::Value, 10},
      {"game name unterminated", kRecord, 13, 0x00410041, 2 * NetSessionRecord::Name},
      {"league 3", kRound, 0, 3},
      {"discipline -1", kRound, 1, -1},
      {"venue 99", kRound, 2, 99},
      {"condition not a number", kRound, 5, nan},
      {"computer run time -1", kRun, 1, -1},
      {"computer run past the no-time mark", kRun, 1, kNetMaxRunMs + 1},
      {"computer run with 100 misses", kRun, 2, 100},
      {"driver choice 1000", kPlayer, 0, 1000},
      {"player state 9", kPlayer, 1, 9},
      {"vote -2", kPlayer, 2, -2},
      {"in-race flag 2", kPlayer, 3, 2},
      {"computer flag -1", kPlayer, 4, -1},
      {"first name unterminated", kFirst, 7, 0x00410041, 0},
      {"chat line unterminated", kChat, 39, 0x00410041, 1},
  };
  auto update = [&](int index, int word, int32_t value, int text = -1) {
    sNetBlob* blob = static_cast<sNetBlob*>(session_->At(index)->New());
    blob->Copy(session_->At(index));
    blob->SetId(index == kRun ? 1 : 77);  // a computer run's id is its pass + 1
    for (int unit = text; text >= 0 && unit < blob->GetLength() / 2; unit++)
      blob->SetUnit(unit, u'A');
    blob->SetWord(word, value);
    std::vector<uint8_t> bytes = Wire(*blob);
    blob->Release();
    sWordReader in(bytes.data(), bytes.size());
    return session_->At(index)->NetRead(in);
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> before = Wire(*session_);
    EXPECT_FALSE(update(c.index, c.word, c.value, c.text)) << c.what;
    EXPECT_EQ(Wire(*session_), before) << c.what;
  }
  // In range, they are read.
  EXPECT_TRUE(update(kRecord, NetSessionRecord::PlayerLimit, 2));
  EXPECT_EQ(Field(NetSessionRecord::PlayerLimit), 2);
  EXPECT_EQ(Record().GetId(), 77);
  EXPECT_TRUE(update(kRound, 2, 17));
  EXPECT_TRUE(update(kPlayer, 0, 9));
  EXPECT_TRUE(update(kRun, 1, 61000));
  // A computer run of a pass past the third is refused.
  sNetBlob* run = static_cast<sNetBlob*>(session_->ComputerRun(0).New());
  run->Copy(&session_->ComputerRun(0));
  run->SetId(4);
  std::vector<uint8_t> bytes = Wire(*run);
  run->Release();
  sWordReader in(bytes.data(), bytes.size());
  EXPECT_FALSE(session_->ComputerRun(0).NetRead(in));

  // A server entry is decoded only from exactly a 56-byte record.
  sNetMessage* info = NewMessage(kNetServerInfo, 0, 0, 0, 1);
  info->SetPayload(Record());
  NetSessionRecord* decoded = sNEW(NetSessionRecord);
  EXPECT_TRUE(decoded->Decode(*info));
  EXPECT_EQ(decoded->Word(NetSessionRecord::PlayerLimit), 2);
  for (int length : {52, 60, 0}) {
    info->SetPayloadWord(1, length);
    EXPECT_FALSE(decoded->Decode(*info)) << length;
  }
  info->SetPayloadWord(1, 56);
  info->SetPayloadWord(2 + NetSessionRecord::PlayerLimit, 200);
  EXPECT_FALSE(decoded->Decode(*info));
  EXPECT_EQ(decoded->Word(NetSessionRecord::PlayerLimit), 2);
  decoded->Release();
  info->Release();
}

TEST_F(NetSession, ResultsGoIntoTheSeriesEventOfTheRound)
{
  auto series = std::make_unique<EventSeries>();
  for (RaceEvent& event : series->events)
    for (ResultEntry& entry : event.entries)
      entry.id = -1;
  series->events[1].entries[40].id = 402;
  Record().SetWord(NetSessionRecord::Round, 1);
  Apply(NewRequest(kNetResultRecord, 56, {0, 1, 2, 3, 1, 65000, 0, 71, 1}), 2);
  session_->EnterResult(2);  // nothing without a series
  session_->SetSeries(series.get());
  session_->EnterResult(2);
  const ResultEntry& entry = series->events[1].entries[40];
  EXPECT_EQ(entry.id, 402);
  EXPECT_EQ(entry.runs[0].time, 1);
  EXPECT_EQ(entry.runs[1].time, 65000);
  EXPECT_EQ(entry.runs[1].topSpeed, 71);
  EXPECT_EQ(entry.runs[1].valid, 1);
  EXPECT_EQ(series->events[0].entries[40].id, -1);
  Record().SetWord(NetSessionRecord::Round, 15);
  session_->EnterResult(2);
  session_->EnterResult(48);
}

}  // namespace

namespace {

// A host and two players over the loopback address.
class NetSessionLoopback : public NetSession {
protected:
  void SetUp() override
  {
    NetSession::SetUp();
    Record().SetWord(NetSessionRecord::Rounds, 2);
    Record().SetWord(NetSessionRecord::Value, 5);
    session_->RoundRecord(0).SetWord(1, 1);  // two passes
    host_ = sNEW(NetGameHost, session_);
    host_->CreateSlots(12);
    for (int i = 0; i < 2; i++)
      Join();
  }
  void TearDown() override
  {
    for (NetGameClient*& client : clients_)
      sRelease(client);
    for (NetGameSession*& session : sessions_)
      sRelease(session);
    sRelease(host_);
    NetSession::TearDown();
  }
  NetGameClient* Join()
  {
    sessions_.push_back(sNEW(NetGameSession));
    clients_.push_back(sNEW(NetGameClient, sessions_.back()));
    clients_.back()->SetServer("127.0.0.1");
    return clients_.back();
  }
  void Step()
  {
    host_->Update();
    for (NetGameClient* client : clients_)
      if (client)
        client->Update();
  }
  bool Until(const std::function<bool()>& done) { return RunUntil(2000, 50, [&] { Step(); }, done); }
  NetGameSession& Player(int i) { return *sessions_[size_t(i)]; }
  int Id(int i) { return clients_[size_t(i)]->GetClientId(); }
  // The host's session and every connected player's show the same thing.
  bool InSync()
  {
    for (size_t i = 0; i < sessions_.size(); i++)
      if (clients_[i] && clients_[i]->GetState() == sNetConnection::Connected && Wire(*sessions_[i]) != Wire(*session_))
        return false;
    return true;
  }

  NetGameHost* host_ = nullptr;
  std::vector<NetGameSession*> sessions_;
  std::vector<NetGameClient*> clients_;
};

TEST_F(NetSessionLoopback, PlayersJoinChatGetReadyVoteAndLeave)
{
  // Welcomed players report themselves joined.
  auto joined = [&](int i) { return Id(i) >= 0 && session_->PlayerRecord(Id(i)).Word(1) == kPlayerJoined; };
  ASSERT_TRUE(Until([&] { return host_->GetActiveCount() == 2 && joined(0) && joined(1) && InSync(); }));
  EXPECT_EQ(Player(1).Record().Word(NetSessionRecord::Rounds), 2);
  EXPECT_EQ(Player(0).Record().Word(NetSessionRecord::AgreedVote), -1);

  Player(0).SendNames(u"Ann", u"Berg");
  Player(1).SendNames(u"Bob", u"Cole");
  ASSERT_TRUE(Until([&] { return Text(Player(0).LastName(Id(1))) == u"Cole" && InSync(); }));
  Player(0).SendChat(u"hi");
  ASSERT_TRUE(Until([&] { return Text(Player(1).ChatLine(0), 1) == u"<Ann Berg> hi"; }));
  EXPECT_EQ(Player(1).ChatLine(0).Unit(0), Id(0));

  Player(0).SendPlayerState(kPlayerReady);
  Player(1).SendValue(4);
  Player(1).SendPlayerState(kPlayerReady);
  ASSERT_TRUE(Until([&] { return Player(1).Record().Word(NetSessionRecord::State) == NetSessionRecord::Running; }));
  EXPECT_EQ(session_->PlayerRecord(Id(1)).Word(0), 4);
  EXPECT_EQ(session_->PlayerRecord(Id(0)).Word(3), 1);

  // Nobody joins a race that has started.
  NetGameClient* late = Join();
  ASSERT_TRUE(Until([&] { return late->GetState() != sNetConnection::Connected; }));
  EXPECT_EQ(late->GetState(), sNetConnection::Disconnected);

  // A result goes to every player's series, under the sender's own id.
  auto series = std::make_unique<EventSeries>();
  for (ResultEntry& entry : series->events[0].entries)
    entry.id = -1;
  series->events[0].entries[3].id = kNetDriverIdBase + Id(0);
  Player(1).SetSeries(series.get());
  ResultEntry result{};
  result.id = 7;  // someone else's: the host puts the sender's own
  result.runs[1].time = 64321;
  result.runs[1].valid = 1;
  Player(0).SendPlayerRecord(result);
  ASSERT_TRUE(Until([&] { return series->events[0].entries[3].runs[1].time == 64321; }));

  // Votes: one outcome per pass, then the next round.
  for (int vote = 0; vote <= 2; vote++) {
    for (int i = 0; i < 2; i++)
      Player(i).SendVote(vote);
    ASSERT_TRUE(Until([&] { return Field(NetSessionRecord::AgreedVote) == vote; }));
  }
  ASSERT_TRUE(Until([&] { return Player(0).Record().Word(NetSessionRecord::Round) == 1; }));
  EXPECT_EQ(gOutcomes, 2);
  EXPECT_EQ(Player(0).Record().Word(NetSessionRecord::State), NetSessionRecord::NextRoundDue);

  // A player who leaves is cleared everywhere.
  int left = Id(1);
  sRelease(clients_[1]);
  ASSERT_TRUE(Until([&] { return host_->GetActiveCount() == 1 && InSync(); }));
  EXPECT_EQ(Text(Player(0).LastName(left)), u"");
  EXPECT_EQ(Player(0).PlayerRecord(left).Word(1), kPlayerAbsent);
  EXPECT_EQ(host_->GetActiveCount(), 1);
}

TEST_F(NetSessionLoopback, SearchFindsTheSessionRecord)
{
  sNetBrowser* browser = sNEW(sNetBrowser);
  browser->Refresh();
  ASSERT_TRUE(Until([&] {
    browser->Update();
    return browser->GetCount() == 1;
  }));
  sNetBlob* decoded = sNEW(NetSessionRecord);
  sWordReader in(browser->GetEntry(0)->payload, kNetPayloadBytes);
  EXPECT_TRUE(decoded->NetRead(in));
  EXPECT_EQ(decoded->Word(NetSessionRecord::Rounds), 2);
  EXPECT_EQ(decoded->Word(NetSessionRecord::PlayerLimit), 12);
  decoded->Release();
  browser->Release();
}

// The network fuzz target's lobby seed: a welcome of the client, then the
// host's updates of the session (in range, then out of range), and server
// entries of the LAN search and the master server's list, long and short.
// Remake it with KANDRELL_REMAKE_FUZZ_SEEDS=1 after a change of the wire
// forms.
class NetFuzzSeed : public NetSession {
protected:
  // One record of the target's input: handler, sender, clock step, length
  // (0: a whole message) and the message's bytes.
  void Add(int handler, int sender, const sNetMessage& message)
  {
    const uint8_t header[] = {uint8_t(handler), uint8_t(sender), 1, 0};
    seed_.insert(seed_.end(), header, header + 4);
    std::vector<uint8_t> bytes = Bytes(message);
    seed_.insert(seed_.end(), bytes.begin(), bytes.end());
  }
  // A data update of the session's blob at `index` as the host sends it.
  void Update(int index, int32_t time)
  {
    sNetMessage* job = NewMessage(kNetDataUpdate, index, 1, 0, time);
    job->SetPayload(*session_->At(index));
    Add(1, 0, *job);
    job->Release();
  }
  std::vector<uint8_t> seed_;
};

TEST_F(NetFuzzSeed, LobbySeedIsMadeByTheSessionsWriters)
{
  constexpr int kRecord = 13, kRound = 14, kPlayer = 120, kLast = 144;
  sNetMessage* welcome = NewMessage(kNetWelcome, 0, 1, 0, 10);
  welcome->SetPayloadWord(0, 1);
  Add(1, 0, *welcome);
  welcome->Release();
  Record().SetWord(NetSessionRecord::PlayerLimit, 4);
  Record().SetWord(NetSessionRecord::Rounds, 2);
  session_->RoundRecord(0).SetWord(2, 5);
  session_->PlayerRecord(1).SetWord(1, kPlayerReady);
  int32_t time = 20;
  for (int index : {kRecord, kRound, kPlayer + 1})
    Update(index, time++);
  // Out of range: refused on receipt.
  Record().SetWord(NetSessionRecord::PlayerLimit, 200);
  Record().SetWord(NetSessionRecord::Round, -5);
  session_->RoundRecord(0).SetWord(2, 99);
  session_->PlayerRecord(1).SetWord(0, 1000);
  for (int unit = 0; unit < 16; unit++)
    session_->LastName(1).SetUnit(unit, u'X');
  for (int index : {kRecord, kRound, kPlayer + 1, kLast + 1})
    Update(index, time++);

  Record().SetWord(NetSessionRecord::PlayerLimit, 4);
  Record().SetWord(NetSessionRecord::Round, 0);
  sNetMessage* info = NewMessage(kNetServerInfo, 0, kNetNoId, 0, time++);
  info->SetPayload(Record());
  Add(2, 3, *info);
  sNetMessage* entry = sNEW(sNetMessage);
  ASSERT_TRUE(sNetMakeServerListEntry(*info, "127.0.0.1", 1, *entry));
  Add(3, 0, *entry);
  info->SetPayloadWord(1, 52);  // a short record
  Add(2, 4, *info);
  entry->Release();
  info->Release();

  std::string path = std::string(FUZZ_CORPUS_DIR) + "/net_message_fuzz/lobby_updates";
  std::string bytes(seed_.begin(), seed_.end());
  if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
    std::ofstream(path, std::ios::binary) << bytes;
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), bytes) << path;
}

}  // namespace
