/*
 * Keeps a network game's shared state as one list of fixed-size blobs and moves the game through
 * its rounds. A client sends requests through its connection; the host's listener passes them to
 * ApplyRequest, which checks them, writes the sender's blobs and then tests whether all are ready
 * or all votes agree. Updates that arrive by replication go through each blob's NetRead, which
 * refuses values outside the group's ranges. An updated result record ends in EnterResult, which
 * copies it into the series. The order of the blobs is the addressing scheme, so both sides must
 * build the same list.
 */
#include "main/app/net_game_session.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "platform/clock.hpp"

#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kSessionRecordClass = sMakeCode("NSRC");
constexpr uint32_t kSessionClass = sMakeCode("NGSS");
constexpr uint32_t kHostClass = sMakeCode("NGHT");
constexpr uint32_t kClientClass = sMakeCode("NGCL");
constexpr int kSessionNameText = 795;
constexpr int kTagWidthLimit = 140;  // pixels of the 800x600 screen

// Hooks shared by all sessions of the process. While they are null, an agreed vote below the limit
// is only recorded, and text widths count as 0, so chat tags are not shortened.
NetGameSession::VoteOutcome gVoteOutcome = nullptr;
NetGameSession::TextMeasure gTextWidth = nullptr;

bool IsPlayer(int id)
{
  return id >= 0 && id < kNetPlayers;
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
  return value >= low && value <= high;
}

// The text of units first to the blob's end holds its terminator.
bool Terminated(const sNetBlob& blob, int first)
{
  for (int i = first; i < blob.GetLength() / 2; i++)
    if (blob.Unit(i) == 0)
      return true;
  return false;
}

// What a received blob of each group must hold.
using BlobCheck = bool (*)(const sNetBlob& blob);

bool ValidChatLine(const sNetBlob& blob)
{
  // Unit 0 is the sender's id, not text. Starting there would let sender 0 pass for the terminator
  // of an unterminated line.
  return Terminated(blob, 1);
}

bool ValidName(const sNetBlob& blob)
{
  return Terminated(blob, 0);
}

bool ValidSessionRecord(const sNetBlob& blob)
{
  // The limits follow what the host writes: AgreedVote is -1 for none and at most 3, the highest
  // value VoteLimit returns. Name is a word index, and a word holds two text units, hence the
  // factor 2.
  return InRange(blob.Word(NetSessionRecord::PlayerLimit), 2, kNetPlayers) &&
         InRange(blob.Word(NetSessionRecord::Rounds), 0, kNetRounds) &&
         InRange(blob.Word(NetSessionRecord::State), NetSessionRecord::Lobby, NetSessionRecord::Ended) &&
         InRange(blob.Word(NetSessionRecord::Round), 0, kNetRounds) &&
         InRange(blob.Word(NetSessionRecord::AgreedVote), -1, 3) &&
         InRange(blob.Word(NetSessionRecord::Value), 0, kNetDriverChoices - 1) &&
         Terminated(blob, 2 * NetSessionRecord::Name);
}

// League, discipline, venue, then six finite condition values.
bool ValidRoundRecord(const sNetBlob& blob)
{
  if (!InRange(blob.Word(0), 0, kNetLeagues - 1) || !InRange(blob.Word(1), 0, kNetDisciplines - 1) ||
      !InRange(blob.Word(2), 0, kNetVenues - 1))
    return false;
  // These words carry the bit patterns of floats, so each is copied into a float before the test.
  // A NaN or infinity would spread through any arithmetic done with it.
  for (int word = 3; word < NetGameSession::kRoundBytes / 4; word++) {
    float value;
    int32_t bits = blob.Word(word);
    std::memcpy(&value, &bits, 4);
    if (!std::isfinite(value))
      return false;
  }
  return true;
}

// Driver choice, state, vote, in-race flag, computer-driver flag.
bool ValidPlayerRecord(const sNetBlob& blob)
{
  return InRange(blob.Word(0), 0, kNetDriverChoices - 1) && InRange(blob.Word(1), kPlayerAbsent, kPlayerRacing) &&
         InRange(blob.Word(2), -1, 3) && InRange(blob.Word(3), 0, 1) && InRange(blob.Word(4), 0, 1);
}

// A computer starter's run of pass 0 to 2 (blob id pass + 1), or none.
bool ValidComputerRun(const sNetBlob& blob)
{
  return InRange(blob.GetId(), 0, 3) && InRange(blob.Word(1), 0, kNetMaxRunMs) && InRange(blob.Word(2), 0, 99) &&
         blob.Word(3) >= 0;
}

// Serves groups that have no ranges of their own, and a CheckedBlob made by New until Copy hands
// it a check.
bool ValidAny(const sNetBlob&)
{
  return true;
}

// Reads a wire form into the blob and keeps it only when it passes the
// check; a comparison (`equal`) only compares.
bool ReadChecked(sNetBlob& blob, sWordReader& in, bool* equal, BlobCheck check)
{
  // The qualified call is needed: a virtual one would come back through the override into this
  // function without end.
  if (equal)
    return blob.sNetBlob::NetRead(in, equal);
  uint8_t saved[kNetMaxBlobBytes];
  int32_t id = blob.GetId();
  int length = blob.GetLength();
  // The backup lies in a buffer of fixed size on the stack, so a longer blob must stop here.
  sVERIFY(blob.IsFixed() && length <= kNetMaxBlobBytes);
  std::memcpy(saved, blob.Data(), size_t(length));
  if (!blob.sNetBlob::NetRead(in))
    return false;
  if (check(blob))
    return true;
  // The read has already replaced the contents. Putting back data and id makes a refused update
  // look as if it had not arrived.
  std::memcpy(blob.Data(), saved, size_t(length));
  blob.SetId(id);
  sDPrintF("NETWORK: refused a session update outside its ranges\n");
  return false;
}

// A blob of the session that reads only what its group's check accepts.
class CheckedBlob : public sNetBlob {
public:
  CheckedBlob() = default;
  CheckedBlob(int length, BlobCheck check) : sNetBlob(0, length, true), check_(check) {}
  sSimpleObject* New() const override { return sNEW(CheckedBlob); }
  void Copy(const sSimpleObject* other) override
  {
    sNetBlob::Copy(other);
    // The check travels with the contents; copying from a plain sNetBlob keeps the present check.
    if (auto* checked = dynamic_cast<const CheckedBlob*>(other))
      check_ = checked->check_;
  }
  bool NetRead(sWordReader& in, bool* equal = nullptr) override { return ReadChecked(*this, in, equal, check_); }

private:
  BlobCheck check_ = ValidAny;
};

// The groups of the session's list, in replication order.
struct Group {
  int count;
  int bytes;
  BlobCheck check;
};
constexpr Group kGroups[] = {
    {kNetChatLines, NetGameSession::kChatBytes, ValidChatLine},    // chat lines
    {1, NetSessionRecord::kBytes, ValidSessionRecord},             // the session record
    {kNetRounds, NetGameSession::kRoundBytes, ValidRoundRecord},   // round records
    {kNetResults, NetGameSession::kResultBytes, ValidAny},         // result records
    {kNetLobbyRecords, NetGameSession::kLobbyBytes, ValidComputerRun},  // computer starters' runs
    {kNetPlayers, NetGameSession::kPlayerBytes, ValidPlayerRecord},  // player records
    {kNetPlayers, NetGameSession::kNameBytes, ValidName},          // first names
    {kNetPlayers, NetGameSession::kNameBytes, ValidName},          // last names
};
// Indexes into kGroups, so the names must stand in the same order as its rows. A new group needs
// an entry in both.
enum GroupIndex { Chat, Session, Rounds, Results, Lobby, Players, FirstNames, LastNames };

// Position of a group's first blob in the list, the sum of the counts before it: First(Rounds) is
// kNetChatLines + 1, as the chat lines and the one session record come first.
constexpr int First(int group)
{
  int index = 0;
  for (int i = 0; i < group; i++)
    index += kGroups[i].count;
  return index;
}

// A text blob's last unit becomes its terminator.
void Terminate(sNetBlob& blob)
{
  blob.SetUnit(blob.GetLength() / 2 - 1, 0);
}

// The units of a text blob from `first` on, terminated, into `text`.
void CopyText(const sNetBlob& blob, int first, char16_t* text, int size)
{
  int units = blob.GetLength() / 2 - first;
  int i = 0;
  // `size` counts units with the terminator and must be at least 1: a size of 8 copies up to 7
  // units. The blob's own end also stops the copy, so the source need not be terminated.
  for (; i < size - 1 && i < units && blob.Unit(first + i); i++)
    text[i] = blob.Unit(first + i);
  text[i] = 0;
}

void PutText(sNetBlob& blob, int first, const char16_t* text)
{
  int units = blob.GetLength() / 2;
  int i = first;
  // Stops one unit short of the end, so the last unit becomes 0 in any case. A null text blanks
  // the field.
  for (; i < units - 1 && text && *text; i++)
    blob.SetUnit(i, *text++);
  // Clearing the whole remainder keeps the tail of a longer earlier text from staying behind the
  // new one.
  for (; i < units; i++)
    blob.SetUnit(i, 0);
}

// The record has 14 words: the id, three runs of four words each and the value. Run 1 starts at
// word 1 + 4 * 1 = 5. WriteEntry uses the same layout, so change both together.
ResultEntry ReadEntry(const sNetBlob& blob)
{
  ResultEntry entry;
  entry.id = blob.Word(0);
  for (int run = 0; run < 3; run++) {
    entry.runs[run].time = blob.Word(1 + 4 * run);
    entry.runs[run].missedGates = blob.Word(2 + 4 * run);
    entry.runs[run].topSpeed = blob.Word(3 + 4 * run);
    entry.runs[run].valid = uint8_t(blob.Word(4 + 4 * run));
  }
  entry.value = blob.Word(13);
  return entry;
}

void WriteEntry(sNetBlob& blob, const ResultEntry& entry)
{
  blob.SetWord(0, entry.id);
  for (int run = 0; run < 3; run++) {
    blob.SetWord(1 + 4 * run, entry.runs[run].time);
    blob.SetWord(2 + 4 * run, entry.runs[run].missedGates);
    blob.SetWord(3 + 4 * run, entry.runs[run].topSpeed);
    blob.SetWord(4 + 4 * run, entry.runs[run].valid);
  }
  blob.SetWord(13, entry.value);
}

// Null when the connection's data is not a game session; the listener tests for that before each
// use.
NetGameSession* SessionOf(sNetConnection& connection)
{
  return dynamic_cast<NetGameSession*>(connection.GetData());
}

// The session's six listener operations; the session is the connection's
// data list (for a slot, the host's).
class SessionListener : public sNetListener {
public:
  void Job(const sNetMessage& message, sNetConnection& connection) override
  {
    NetGameSession* session = SessionOf(connection);
    // The argument comes from the network: subtract without overflow.
    int64_t entry = int64_t(message.argument) - NetGameSession::ResultIndex(0);
    // The list index becomes a result entry by taking off the first result's index. Updates of
    // other blobs fall outside the range and need no action here.
    if (session && message.type == kNetDataUpdate && entry >= 0 && entry < kNetResults)
      session->EnterResult(int(entry));
  }
  void Request(const sNetMessage& message, sNetConnection& slot) override
  {
    if (NetGameSession* session = SessionOf(slot))
      session->ApplyRequest(message, slot.GetClientId());
  }
  // Nobody joins a race that has started.
  void Active(sNetConnection& slot) override
  {
    NetGameSession* session = SessionOf(slot);
    if (session && session->Record().Word(NetSessionRecord::State) != NetSessionRecord::Lobby)
      slot.Queue(slot.MakeMessage(kNetDisconnect, 0));
  }
  void Connected(sNetConnection& client) override
  {
    // The host starts with no knowledge of the player's state; this message makes him count as
    // present.
    if (NetGameSession* session = SessionOf(client))
      session->SendPlayerState(kPlayerJoined);
  }
  void Removed(sNetConnection& slot) override
  {
    if (NetGameSession* session = SessionOf(slot))
      session->RemovePlayer(slot.GetClientId());
  }
  sNetMessage* ServerInfo(sNetConnection& connection) override
  {
    NetGameSession* session = SessionOf(connection);
    if (!session)
      return nullptr;
    // The payload is the session record itself, which the receiver unpacks with
    // NetSessionRecord::Decode.
    sNetMessage* info = connection.MakeMessage(kNetServerInfo, 1);
    info->allowDuplicates = true;
    info->SetPayload(session->Record());
    return info;
  }
};

// One instance serves hosts and clients alike. It holds no state and finds the session anew from
// the connection at each call.
SessionListener gSessionListener;

}  // namespace

NetSessionRecord::NetSessionRecord() : sNetBlob(0, kBytes, true) {}

uint32_t NetSessionRecord::GetClass() const
{
  return kSessionRecordClass;
}

sSimpleObject* NetSessionRecord::New() const
{
  return sNEW(NetSessionRecord);
}

bool NetSessionRecord::NetRead(sWordReader& in, bool* equal)
{
  return ReadChecked(*this, in, equal, ValidSessionRecord);
}

bool NetSessionRecord::Decode(const sNetMessage& info)
{
  // Payload word 1 is the data length; any other size cannot be a session record. NetRead then
  // applies the range check as well.
  if (info.PayloadWord(1) != kBytes)
    return false;
  sWordReader in(info.payload, sizeof info.payload);
  return NetRead(in);
}

void NetSessionRecord::NextRound()
{
  int round = Word(Round);
  int rounds = RoundCount();
  // Once Round has reached the round count, further calls change nothing.
  if (round < 0 || round >= rounds)
    return;
  // With 3 rounds, the calls give round 1 and 2 with NextRoundDue, then round 3 with Running. So
  // after the last round the state does not wait for ready players, and Round equals the count.
  SetWord(State, round + 1 < rounds ? NextRoundDue : Running);
  SetWord(Round, round + 1);
}

void NetSessionRecord::End()
{
  SetWord(State, Ended);
}

int NetSessionRecord::RoundCount() const
{
  int rounds = Word(Rounds);
  // Clamped because callers use the result as a bound for round indexes.
  return rounds < 0 ? 0 : rounds > kNetRounds ? kNetRounds : rounds;
}

void NetSessionRecord::CopyName(char16_t* text, int size) const
{
  CopyText(*this, 2 * Name, text, size);
}

void NetSessionRecord::SetName(const char16_t* text)
{
  PutText(*this, 2 * Name, text);
}

// Builds the list group by group in the order of kGroups, which is what First and the accessors
// count on.
NetGameSession::NetGameSession()
{
  for (int group = 0; group < sCountOf(kGroups); group++) {
    for (int i = 0; i < kGroups[group].count; i++) {
      sNetBlob* blob = group == Session ? static_cast<sNetBlob*>(sNEW(NetSessionRecord))
                                        : sNEW(CheckedBlob, kGroups[group].bytes, kGroups[group].check);
      sVERIFY(blob);
      Add(blob);
      // The list holds its own reference after Add, so the one from creation is given up.
      blob->Release();
    }
  }
  NetSessionRecord& record = Record();
  // A player limit of at least 2 is part of what ValidSessionRecord demands of a received record;
  // -1 stands for no agreed vote.
  record.SetWord(NetSessionRecord::PlayerLimit, kNetPlayers);
  record.SetWord(NetSessionRecord::AgreedVote, -1);
  record.SetName(GetText(kSessionNameText));
}

uint32_t NetGameSession::GetClass() const
{
  return kSessionClass;
}

sSimpleObject* NetGameSession::New() const
{
  return sNEW(NetGameSession);
}

NetSessionRecord& NetGameSession::Record() const
{
  // The cast relies on the constructor having put a NetSessionRecord at this one position.
  return *static_cast<NetSessionRecord*>(At(First(Session)));
}

// Every accessor checks its index: callers pass ids from the network.
sNetBlob& NetGameSession::ChatLine(int line) const
{
  sVERIFY(line >= 0 && line < kNetChatLines);
  return *At(First(Chat) + line);
}

sNetBlob& NetGameSession::RoundRecord(int round) const
{
  sVERIFY(round >= 0 && round < kNetRounds);
  return *At(First(Rounds) + round);
}

sNetBlob& NetGameSession::ResultRecord(int entry) const
{
  sVERIFY(entry >= 0 && entry < kNetResults);
  return *At(First(Results) + entry);
}

sNetBlob& NetGameSession::ComputerRun(int starter) const
{
  sVERIFY(starter >= 0 && starter < kNetLobbyRecords);
  return *At(First(Lobby) + starter);
}

sNetBlob& NetGameSession::PlayerRecord(int player) const
{
  sVERIFY(IsPlayer(player));
  return *At(First(Players) + player);
}

sNetBlob& NetGameSession::FirstName(int player) const
{
  sVERIFY(IsPlayer(player));
  return *At(First(FirstNames) + player);
}

sNetBlob& NetGameSession::LastName(int player) const
{
  sVERIFY(IsPlayer(player));
  return *At(First(LastNames) + player);
}

void NetGameSession::Names(int player, char16_t* first, char16_t* last, int size) const
{
  // Emptied first, so an id that is no player yields two empty strings instead of stopping the
  // program as FirstName would.
  first[0] = last[0] = 0;
  if (!IsPlayer(player))
    return;
  CopyText(FirstName(player), 0, first, size);
  CopyText(LastName(player), 0, last, size);
}

int NetGameSession::ResultIndex(int entry)
{
  return First(Results) + entry;
}

void NetGameSession::SetVoteOutcome(VoteOutcome outcome)
{
  gVoteOutcome = outcome;
}

void NetGameSession::SetTextWidth(TextMeasure width)
{
  gTextWidth = width;
}

int NetGameSession::TextWidth(const char16_t* text)
{
  return gTextWidth ? gTextWidth(text) : 0;
}

void NetGameSession::ChatTag(const char16_t* first, const char16_t* last, char16_t* tag, int size)
{
  // Tries shorter forms until one fits: "<First Last>", then "<First L.>", then "<F. L.>". The
  // last form is used without being measured.
  const char16_t firstInitial[2] = {first[0], 0}, lastInitial[2] = {last[0], 0};
  sSPrintFW(tag, size, u"<%s %s>", first, last);
  if (TextWidth(tag) > kTagWidthLimit)
    sSPrintFW(tag, size, u"<%s %s.>", first, lastInitial);
  if (TextWidth(tag) > kTagWidthLimit)
    sSPrintFW(tag, size, u"<%s. %s.>", firstInitial, lastInitial);
}

void NetGameSession::Send(int32_t type, const sNetBlob& blob)
{
  // Without a NetGameClient on this session there is nobody to send to, and the request is dropped
  // silently.
  if (!connection_)
    return;
  sNetMessage* message = connection_->MakeMessage(type, 1);
  message->allowDuplicates = true;
  message->SetPayload(blob);
  // The message goes to the connection; the blob remains the caller's, who releases it after this
  // call.
  connection_->Queue(message);
}

void NetGameSession::SendWords(int32_t type, int word, int32_t value)
{
  sNetBlob* blob = sNEW(sNetBlob, 0, kPlayerBytes, true);
  sVERIFY(blob);
  // The word has the same place as in the player record: 0 the driver choice, 1 the state, 2 the
  // vote. ApplyRequest reads exactly that word, at byte offsets 0, 4 and 8, and ignores the
  // others.
  blob->SetWord(word, value);
  Send(type, *blob);
  blob->Release();
}

void NetGameSession::SendChat(const char16_t* text)
{
  if (!connection_)
    return;
  int self = connection_->GetClientId();
  char16_t first[NetSessionRecord::kNameUnits], last[NetSessionRecord::kNameUnits];
  Names(self, first, last, NetSessionRecord::kNameUnits);
  // The longest tag is two names, two brackets, a space and the terminator, which the 8 extra
  // units cover.
  char16_t tag[2 * NetSessionRecord::kNameUnits + 8];
  ChatTag(first, last, tag, sCountOf(tag));
  // The blob's units less the one for the sender's id, terminator included; a longer text is cut.
  char16_t line[kChatBytes / 2 - 1];
  sSPrintFW(line, sCountOf(line), u"%s %s", tag, text ? text : u"");
  sNetBlob* blob = sNEW(sNetBlob, 0, kChatBytes, true);
  sVERIFY(blob);
  // Only provisional: the host writes the sender's id here again from the connection the message
  // came by.
  blob->SetUnit(0, char16_t(self));
  PutText(*blob, 1, line);
  Send(kNetChat, *blob);
  blob->Release();
}

void NetGameSession::SendNames(const char16_t* first, const char16_t* last)
{
  const char16_t* names[] = {first, last};
  const int32_t types[] = {kNetFirstName, kNetLastName};
  for (int i = 0; i < 2; i++) {
    sNetBlob* blob = sNEW(sNetBlob, 0, kNameBytes, true);
    sVERIFY(blob);
    PutText(*blob, 0, names[i]);
    Send(types[i], *blob);
    blob->Release();
  }
}

void NetGameSession::SendPlayerState(int32_t state)
{
  SendWords(kNetPlayerState, 1, state);
}

void NetGameSession::SendValue(int32_t value)
{
  SendWords(kNetValue, 0, value);
}

void NetGameSession::SendVote(int32_t vote)
{
  SendWords(kNetVote, 2, vote);
}

// The host files the record under the sender's own entry and sets the id itself, so entry.id has
// no effect there.
void NetGameSession::SendPlayerRecord(const ResultEntry& entry)
{
  sNetBlob* blob = sNEW(sNetBlob, 0, kResultBytes, true);
  sVERIFY(blob);
  WriteEntry(*blob, entry);
  Send(kNetResultRecord, *blob);
  blob->Release();
}

int NetGameSession::PresentCount() const
{
  int present = 0;
  for (int player = 0; player < kNetPlayers; player++)
    present += PlayerRecord(player).Word(1) != kPlayerAbsent;
  return present;
}

int NetGameSession::FinishedCount(int pass) const
{
  int finished = 0;
  for (int player = 0; player < kNetPlayers; player++) {
    const sNetBlob& record = PlayerRecord(player);
    // The vote doubles as a progress mark: a player has finished a pass once his vote has reached
    // it. Votes of 0, 1 and -1 give a count of 1 for pass 1.
    finished += record.Word(1) != kPlayerAbsent && record.Word(2) >= pass;
  }
  return finished;
}

void NetGameSession::Title(char16_t* text, int size) const
{
  Record().CopyName(text, size);
}

void NetGameSession::ClearResultRecords()
{
  for (int entry = 0; entry < kNetResults; entry++) {
    sNetBlob& record = ResultRecord(entry);
    std::memset(record.Data(), 0, size_t(record.GetLength()));
  }
}

// Starts the race once each present player is ready. It runs after changes to a state or driver
// choice and after a player leaves, since the one who left may have been the last not ready.
void NetGameSession::CheckAllReady()
{
  int present = 0;
  bool allReady = true;
  for (int player = 0; player < kNetPlayers; player++) {
    int32_t state = PlayerRecord(player).Word(1);
    if (state != kPlayerAbsent) {
      present++;
      allReady = allReady && state == kPlayerReady;
    }
  }
  NetSessionRecord& record = Record();
  int32_t session = record.Word(NetSessionRecord::State);
  // An empty session does not start. The players' states stay kPlayerReady after a start, so the
  // test of the session state is what keeps a later call from starting again and wiping the
  // results.
  if (present == 0 || !allReady || (session != NetSessionRecord::Lobby && session != NetSessionRecord::NextRoundDue))
    return;
  record.SetWord(NetSessionRecord::State, NetSessionRecord::Running);
  // Results, computer runs and votes of the previous round must go before the new one; an old
  // agreed vote would make CheckVotes ignore the same vote now.
  ClearResultRecords();
  for (int starter = 0; starter < kNetLobbyRecords; starter++)
    ComputerRun(starter).Blank();
  record.SetWord(NetSessionRecord::AgreedVote, -1);
  for (int player = 0; player < kNetPlayers; player++) {
    sNetBlob& present = PlayerRecord(player);
    if (present.Word(1) != kPlayerAbsent) {
      // Word 2 loses the old vote. Word 3 is set here and falls back to 0 when the player reports
      // kPlayerRacing.
      present.SetWord(2, -1);
      present.SetWord(3, 1);
    }
  }
}

int NetGameSession::VoteLimit() const
{
  int round = Record().Word(NetSessionRecord::Round);
  if (round < 0 || round >= Record().RoundCount())
    return -1;
  int32_t word = RoundRecord(round).Word(1);
  // The highest vote allowed, which is the one that closes the round: 2 for disciplines 0 and 1,
  // otherwise 3. Without a current round it is -1.
  return word != 0 && word != 1 ? 3 : 2;
}

// Acts only on a unanimous vote of the players present: 1, 1 and an absent player agree on 1,
// while 1 and 0 do nothing.
void NetGameSession::CheckVotes()
{
  int limit = VoteLimit();
  if (limit < 0)
    return;
  int present = 0;
  int32_t vote = -1;
  for (int player = 0; player < kNetPlayers; player++) {
    const sNetBlob& record = PlayerRecord(player);
    if (record.Word(1) == kPlayerAbsent)
      continue;
    // The first present player supplies the vote that the others are compared with.
    if (present++ == 0)
      vote = record.Word(2);
    else if (record.Word(2) != vote)
      return;
  }
  NetSessionRecord& session = Record();
  // Skipping the vote already agreed makes each one take effect once, though this function runs
  // again whenever a vote arrives or a player leaves.
  if (present == 0 || vote == -1 || vote == session.Word(NetSessionRecord::AgreedVote))
    return;
  // Recorded before the outcome is called, so a check made from within the hook finds the vote
  // settled.
  session.SetWord(NetSessionRecord::AgreedVote, vote);
  // With a limit of 2, votes 0 and 1 go to the hook and vote 2 moves on to the next round.
  if (vote >= 0 && vote < limit) {
    if (gVoteOutcome)
      gVoteOutcome(*this, vote);
  } else if (vote == limit) {
    session.NextRound();
  }
}

const uint8_t* NetGameSession::PayloadData(const sNetMessage& request, int bytes)
{
  // The data follows two leading words, hence the 8 bytes. The pointer leads into the request and
  // lasts only as long as it does; a different length gives null.
  return request.PayloadWord(1) == bytes ? request.payload + 8 : nullptr;
}

// The host reads a request's text unchecked and terminates it itself.
bool NetGameSession::ReadPayload(const sNetMessage& request, sNetBlob& target)
{
  sWordReader in(request.payload, sizeof request.payload);
  // Goes past the blob's own NetRead on purpose: its check would refuse an unterminated text
  // before Terminate could close it.
  return target.sNetBlob::NetRead(in);
}

// The sender is the slot's client id, not a number from the message, so a request can change only
// the sender's own player, name and result records.
void NetGameSession::ApplyRequest(const sNetMessage& request, int sender)
{
  if (!IsPlayer(sender))
    return;
  sNetBlob& player = PlayerRecord(sender);
  switch (request.type) {
    case kNetChat: {
      // The line written longest ago (the lowest host time) takes the new one.
      int oldest = 0;
      // Compared as unsigned because the ids are millisecond times: from 2^31 ms, about 24.9 days,
      // they turn negative as signed numbers and would pass for the oldest. Equal times keep the
      // lower line.
      for (int line = 1; line < kNetChatLines; line++)
        if (uint32_t(ChatLine(line).GetId()) < uint32_t(ChatLine(oldest).GetId()))
          oldest = line;
      sNetBlob& line = ChatLine(oldest);
      if (!ReadPayload(request, line))
        return;
      // Set after the read, so that the host's time and sender id replace whatever came with the
      // message.
      line.SetId(int32_t(platform::NowMs()));
      line.SetUnit(0, char16_t(sender));
      Terminate(line);
      return;
    }
    case kNetFirstName:
    case kNetLastName: {
      sNetBlob& name = request.type == kNetFirstName ? FirstName(sender) : LastName(sender);
      if (ReadPayload(request, name)) {
        name.SetId(0);
        Terminate(name);
      }
      return;
    }
    case kNetPlayerState: {
      const uint8_t* words = PayloadData(request, kPlayerBytes);
      int32_t state;
      if (!words)
        return;
      // Copied bytewise, since the payload is a plain byte array. Offset 4 is word 1, where
      // SendPlayerState put the state.
      std::memcpy(&state, words + 4, 4);
      if (state < kPlayerAbsent || state > kPlayerRacing)
        return;
      player.SetWord(1, state);
      if (state == kPlayerRacing)
        player.SetWord(3, 0);
      CheckAllReady();
      return;
    }
    case kNetValue: {
      // The sender's driver choice.
      const uint8_t* words = PayloadData(request, kPlayerBytes);
      int32_t choice;
      if (!words)
        return;
      std::memcpy(&choice, words, 4);
      if (!InRange(choice, 0, kNetDriverChoices - 1))
        return;
      player.SetWord(0, choice);
      CheckAllReady();
      return;
    }
    case kNetVote: {
      const uint8_t* words = PayloadData(request, kPlayerBytes);
      int32_t vote;
      if (!words)
        return;
      std::memcpy(&vote, words + 8, 4);
      // A vote of -1 withdraws an earlier one. When no round is left the limit is -1 as well, so
      // nothing else is accepted.
      if (vote < -1 || vote > VoteLimit())
        return;
      player.SetWord(2, vote);
      CheckVotes();
      return;
    }
    case kNetResultRecord: {
      sNetBlob& record = ResultRecord(sender);
      if (ReadPayload(request, record)) {
        record.SetId(0);
        // The id is derived from the sender, so EnterResult files the result under his driver
        // whatever the message said.
        record.SetWord(0, kNetDriverIdBase + sender);
      }
      return;
    }
    default:
      return;  // not a game message
  }
}

void NetGameSession::RemovePlayer(int player)
{
  if (!IsPlayer(player))
    return;
  sNetBlob& result = ResultRecord(player);
  // Clears words 1 to 12, the three runs. The id in word 0 stays, so the emptied result still
  // finds the driver's row in EnterResult.
  for (int word = 1; word < 1 + 3 * 4; word++)
    result.SetWord(word, 0);
  FirstName(player).Blank();
  LastName(player).Blank();
  // Must precede the two checks, which skip absent players: his leaving can make the rest all
  // ready or unanimous.
  PlayerRecord(player).SetWord(1, kPlayerAbsent);
  CheckAllReady();
  // If CheckAllReady has just started a race, the votes are all -1 and this call does nothing.
  if (Record().Word(NetSessionRecord::State) == NetSessionRecord::Running)
    CheckVotes();
}

void NetGameSession::EnterResult(int entry)
{
  int round = Record().Word(NetSessionRecord::Round);
  // After the last round, Round is one past the final index, so it is tested against the event
  // array before use.
  if (!series_ || entry < 0 || entry >= kNetResults || round < 0 || round >= sCountOf(series_->events))
    return;
  ResultEntry result = ReadEntry(ResultRecord(entry));
  RaceEvent& event = series_->events[round];
  for (ResultEntry& slot : event.entries) {
    // The entry is found by driver id, not by position, because the entries may stand in another
    // order. A result whose id is not entered is dropped.
    if (slot.id == result.id) {
      slot = result;
      series_->ComputeStandings(0);
      return;
    }
  }
}

NetGameHost::NetGameHost(NetGameSession* session) : sNetServer(session, &gSessionListener, kNetPlayers) {}

uint32_t NetGameHost::GetClass() const
{
  return kHostClass;
}

NetGameClient::NetGameClient(NetGameSession* session) : sNetClient(session, &gSessionListener)
{
  // From here on the session's Send functions go out through this client.
  session->connection_ = this;
}

NetGameClient::~NetGameClient()
{
  auto* session = static_cast<NetGameSession*>(data_);
  // Cleared only if it is still this client, so that a newer one on the same session keeps its
  // link. This runs before the base class is destroyed, while data_ is still there to use.
  if (session->connection_ == this)
    session->connection_ = nullptr;
}

uint32_t NetGameClient::GetClass() const
{
  return kClientClass;
}
