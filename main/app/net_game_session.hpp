#pragma once
// NetGameSession: the shared state of one network race, the data list the
// host replicates to every client; the game's messages 12 to 18 that
// clients send as requests and the host applies; and the two connections
// over it, NetGameHost and NetGameClient.
//
// The host trusts nothing in a request but the slot it came through: the
// sender is the slot's id (0 to 11), every payload must be the wire form of
// a blob of the target's own length, texts are terminated, states and votes
// must be in range, and a result record always carries the sender's own
// driver id.
//
// A client trusts nothing its host replicates: every blob of the session
// reads only a wire form whose fields are in their ranges and whose texts
// are terminated; an update that fails is refused whole (with a debug line)
// and the blob keeps its bytes. The screens read the session as it is.

#include "base/sys/net_client.hpp"
#include "base/sys/net_data.hpp"
#include "base/sys/net_server.hpp"

#include <cstdint>

struct EventSeries;
struct ResultEntry;

// Game message types, sent as requests.
enum : int32_t {
  kNetChat = 12,
  kNetFirstName = 13,
  kNetLastName = 14,
  kNetPlayerState = 15,
  kNetValue = 16,
  kNetVote = 17,
  kNetResultRecord = 18,
};

constexpr int kNetPlayers = 12;
constexpr int kNetChatLines = 13;
constexpr int kNetRounds = 10;
constexpr int kNetResults = 48;
constexpr int kNetLobbyRecords = 48;
// The lobby races the player of client id i as driver 400 + i.
constexpr int32_t kNetDriverIdBase = 400;
// A player races with one of the standard drivers (his driver choice).
constexpr int kNetDriverChoices = 10;
// The ranges of a round record's race.
constexpr int kNetLeagues = 3, kNetDisciplines = 4, kNetVenues = 18;
// The longest run a computer starter's record may carry (ms).
constexpr int32_t kNetMaxRunMs = 6000000;
// A round record: league, discipline, venue, then the race's six condition
// values (floats) from this word on.
constexpr int kNetRaceConditionWord = 3;

// Player states (word 1 of a player record).
enum : int32_t { kPlayerAbsent = 0, kPlayerJoined = 1, kPlayerReady = 2, kPlayerRacing = 3 };

// The session record: 14 words, the session name (16 UTF-16 units) in the
// last eight.
class NetSessionRecord : public sNetBlob {
public:
  enum Field { PlayerLimit = 0, Rounds = 1, State = 2, Round = 3, AgreedVote = 4, Value = 5, Name = 6 };
  enum SessionState { Lobby = 0, Running = 1, NextRoundDue = 2, Ended = 3 };
  static constexpr int kBytes = 56;
  static constexpr int kNameUnits = 16;

  NetSessionRecord();
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Reads only a record whose player limit is 2 to 12, rounds and round 0
  // to 10, state 0 to 3, agreed vote -1 to 3, host's driver a choice and
  // name terminated.
  bool NetRead(sWordReader& in, bool* equal = nullptr) override;
  // A server entry of the browser (its payload the wire form of a session
  // record) into this record; false, the record unchanged, unless it holds
  // exactly a 56-byte record that reads.
  bool Decode(const sNetMessage& info);

  // The round advances; the state becomes "another round follows" while
  // rounds remain, else "race running". Past the last round (at most 10)
  // nothing changes.
  void NextRound();
  void End();
  // The rounds, limited to 0 to 10.
  int RoundCount() const;
  // The game name: terminated within `size`; set cut to 15 units.
  void CopyName(char16_t* text, int size) const;
  void SetName(const char16_t* text);
};

class NetGameSession : public sNetDataList {
public:
  // Record sizes in bytes.
  static constexpr int kChatBytes = 160;
  static constexpr int kRoundBytes = 36;
  static constexpr int kResultBytes = 56;
  static constexpr int kLobbyBytes = 16;
  static constexpr int kPlayerBytes = 20;
  static constexpr int kNameBytes = 32;

  // Every blob of the session, in replication order: 13 chat lines, the
  // session record, 10 round records, 48 result records, 48 lobby records,
  // 12 player records, 12 first and 12 last names. The player limit is 12,
  // the agreed vote -1, the session name text 795.
  NetGameSession();
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;

  NetSessionRecord& Record() const;
  sNetBlob& ChatLine(int line) const;
  sNetBlob& RoundRecord(int round) const;
  sNetBlob& ResultRecord(int entry) const;
  // The computer starters' runs of the current pass (see the race's vote
  // outcome): blob id the pass + 1; words 0 id, 1 time (ms), 2 missed
  // gates, 3 top speed.
  sNetBlob& ComputerRun(int starter) const;
  // Words: 0 value, 1 state, 2 vote, 3 flag.
  sNetBlob& PlayerRecord(int player) const;
  sNetBlob& FirstName(int player) const;
  sNetBlob& LastName(int player) const;
  // A player's names, terminated within `size` (empty outside 0 to 11).
  void Names(int player, char16_t* first, char16_t* last, int size) const;
  // The list index of each group's first blob.
  static int ResultIndex(int entry);

  // The sender tag of a chat line: "<First Last>"; wider than 140 pixels
  // in the menu font "<First L.>", wider still "<F. L.>".
  static void ChatTag(const char16_t* first, const char16_t* last, char16_t* tag, int size);
  // The width of a text in the menu font (0 without one installed).
  static int TextWidth(const char16_t* text);

  // Senders: each queues a request on the session's client connection
  // (nothing without one), allowing duplicates.
  // The line "tag text" with the tag of the sender's names.
  void SendChat(const char16_t* text);
  void SendNames(const char16_t* first, const char16_t* last);
  // Five words with the value at its place: state word 1, value word 0
  // (the player's driver choice), vote word 2.
  void SendPlayerState(int32_t state);
  void SendValue(int32_t value);
  void SendVote(int32_t vote);
  void SendPlayerRecord(const ResultEntry& entry);

  void ClearResultRecords();
  // What the race's results read: the present players, those of them whose
  // vote shows that they finished the pass, and the session's name
  // (bounded by its record, always terminated).
  int PresentCount() const;
  int FinishedCount(int pass) const;
  void Title(char16_t* text, int size) const;
  // Starts the race when every present player is ready (and one is), in
  // the lobby or between rounds: results and computer runs cleared.
  void CheckAllReady();
  // Adopts a vote all present players agree on: below the round's limit it
  // chooses an outcome (the vote outcome), at the limit the round advances.
  void CheckVotes();
  // The vote limit of the current round: 3 when its word 1 is neither 0
  // nor 1, else 2; -1 without a current round.
  int VoteLimit() const;

  // Host side: applies a game message from the player of that client id.
  void ApplyRequest(const sNetMessage& request, int sender);
  // A player left: its runs reset, its names emptied, its state absent.
  void RemovePlayer(int player);

  // The series the network races' results go to (the lobby's); not owned.
  void SetSeries(EventSeries* series) { series_ = series; }
  // Copies a replicated result record into the series' event of the
  // current round, into the entry of the same driver id.
  void EnterResult(int entry);
  sNetConnection* GetConnection() const { return connection_; }

  // What a vote below the limit chooses: the host's race fills the
  // computer starters' runs of the pass into the ComputerRun records.
  // Installed by the race; none does nothing.
  using VoteOutcome = void (*)(NetGameSession& session, int vote);
  static void SetVoteOutcome(VoteOutcome outcome);
  // The width in pixels of a text in the menu font, for the chat tag;
  // installed by the menu. None measures 0.
  using TextMeasure = int (*)(const char16_t* text);
  static void SetTextWidth(TextMeasure width);

private:
  friend class NetGameClient;

  // A request's payload as the wire form of a blob of `bytes` bytes: its
  // data, or null when it is not one.
  static const uint8_t* PayloadData(const sNetMessage& request, int bytes);
  // The payload blob read into a target of its length; false when it is
  // not such a wire form.
  static bool ReadPayload(const sNetMessage& request, sNetBlob& target);
  void Send(int32_t type, const sNetBlob& blob);
  void SendWords(int32_t type, int word, int32_t value);

  sNetConnection* connection_ = nullptr;  // the client over this session
  EventSeries* series_ = nullptr;
};

// The connection a game is configured on before it is hosted or joined:
// it holds the template session and the address a join goes to.
class NetSetup : public sNetConnection {
public:
  explicit NetSetup(NetGameSession* session) : sNetConnection(session, nullptr) {}
  void SetAddress(const char* text) { SetAddressText(text); }
};

// The host's connection: a server of at most 12 slots over the session,
// each slot with the session's listener.
class NetGameHost : public sNetServer {
public:
  explicit NetGameHost(NetGameSession* session);
  uint32_t GetClass() const override;
};

// A player's connection to a host over a session.
class NetGameClient : public sNetClient {
public:
  explicit NetGameClient(NetGameSession* session);
  ~NetGameClient() override;
  uint32_t GetClass() const override;
};
