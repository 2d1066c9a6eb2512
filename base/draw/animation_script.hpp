#pragma once
// Animation scripts: named stretches ("sequences") of a model's key-frame
// animation with their speed, picking weight and follow-up, read from a
// small text table or a binary word form, and the player that picks
// sequences at random by weight, queues follow-ups and turns elapsed
// milliseconds into an animation time (key frame x 40 plus fortieths, the
// bone painter's time).
//
// Text form: one sequence per line, "#" comments; name id and start frame,
// then optionally stop frame, parameter, probability, flags, ms per frame
// and data, each only when the one before it is there. A ninth integer on
// a line begins the next sequence.
//
// Binary form (32-bit words): version 1, sequence count, then per sequence
// name id, start, stop, parameter, probability, flags, ms per frame, data.

#include <cstddef>
#include <cstdint>

// Flags of a sequence.
enum : int32_t {
  sANIM_PLAY_ONCE = 0x1,        // a player picks it once until its candidates are set again
  sANIM_QUEUE_DATA = 0x10,      // picking it queues the sequence named in data
  sANIM_IGNORE_PARAMETER = 0x100,
};

struct sAnimationSequence {
  int32_t nameId = 0;  // bits 8 to 15 are its group
  int32_t startFrame = 0;
  int32_t stopFrame = 0;
  int32_t msPerFrame = 40;
  int32_t parameter = 50;
  int32_t probability = 0;
  int32_t flags = 0;
  int32_t data = 0;
};

class sAnimationPlayer;

// Durations ((stop - start) x ms per frame) and start times (start x ms per
// frame) are milliseconds at a sequence's own speed.

class sAnimationScript {
public:
  static constexpr uint32_t kVersion = 1;
  static constexpr int kSequenceWords = 8;
  // More sequences than this in a binary form is a damaged record.
  static constexpr int kMaxSequences = 0x10000;

  sAnimationScript() = default;
  ~sAnimationScript() { Free(); }
  sAnimationScript(const sAnimationScript&) = delete;
  sAnimationScript& operator=(const sAnimationScript&) = delete;

  // Frees every sequence and the array.
  void Free();
  // Reads and parses a text from the archives; false (with a message) for
  // a short name, a missing file or a failed parse, keeping what was read.
  bool Load(const char* name);
  // Parses a zero-terminated text into an empty script.
  bool ParseText(const char* text);
  // Writes the text form, every value of every sequence; the result of
  // SaveFile.
  bool SaveText(const char* name) const;
  // The text SaveText writes, into a buffer of `size` bytes; the length,
  // or -1 when it does not fit.
  int FormatText(char* buffer, int size) const;
  // The number of words the binary form takes.
  size_t WrittenWords() const { return 2 + size_t(kSequenceWords) * size_t(count_); }
  // Fills the binary form into `words` of room for WrittenWords(); true.
  bool Write(uint32_t* words) const;
  // Appends the sequences of a binary form of `bytes` bytes; false for
  // another version or a count that the data do not hold.
  bool Read(const void* data, size_t bytes);
  // Appends a copy of the sequence.
  void AddSequence(const sAnimationSequence& sequence);

  int Count() const { return count_; }
  const sAnimationSequence* Sequence(int index) const { return sequences_[index]; }

  // The first sequence with the name id; null when none.
  const sAnimationSequence* Find(int32_t nameId) const;
  // 0 when absent.
  int32_t GetFlags(int32_t nameId) const;
  // Duration in ms; 0 when absent.
  int32_t GetDuration(int32_t nameId) const;
  // Start time in ms; -1 when absent.
  int32_t GetStartTime(int32_t nameId) const;
  // Start time + (t mod duration); the start time when the duration is not
  // positive; 0 when absent. t >= 0.
  int32_t GetLoopedTime(int32_t nameId, int32_t t) const;
  // Start time + trunc(duration x fraction of x); 0 when absent. x >= 0.
  int32_t GetTimeAtFraction(int32_t nameId, float x) const;
  // The first sequence whose frames span t (in ms of its own speed).
  const sAnimationSequence* FindAtTime(int32_t t) const;
  // (t - start time) / duration of that sequence; 0 when none or when its
  // duration is 0.
  float GetFractionAt(int32_t t) const;
  // The player's place as a time of its current sequence: start time +
  // player time x 40 / ms per frame; 0 when absent, the start time when its
  // ms per frame is 0.
  int32_t GetFrameTime(const sAnimationPlayer& player) const;
  // Player time / ((stop - start) x 40); 0 when absent or of no length.
  float GetProgress(const sAnimationPlayer& player) const;
  // The player's time at a fraction of its current sequence's duration.
  void SetProgress(sAnimationPlayer& player, float fraction) const;

private:
  // Room for `more` further sequences; false when it cannot be had.
  bool Reserve(int more);
  // One pass of ParseText; with `fill` the sequences are appended, else
  // only counted. False on a tokenizer error.
  bool ParsePass(const char* text, bool fill, int& counted);

  sAnimationSequence** sequences_ = nullptr;
  int count_ = 0;
  int capacity_ = 0;
};

// Appends a sequence of 20 ms frames whose start time and duration are the
// given milliseconds (multiples of 20): a script by its times.
void sAddTimedSequence(sAnimationScript& script, int32_t nameId, int32_t startMs, int32_t durationMs);

class sAnimationPlayer {
public:
  sAnimationPlayer() = default;
  ~sAnimationPlayer() { Clear(); }
  sAnimationPlayer(const sAnimationPlayer&) = delete;
  sAnimationPlayer& operator=(const sAnimationPlayer&) = delete;

  // current = queued = id, forced = 0, time = 0.
  void Start(int32_t nameId);
  void Force(int32_t forcedId, int32_t queuedId);
  void SetQueued(int32_t nameId) { queued_ = nameId; }
  int32_t GetQueued() const { return queued_; }
  int32_t GetCurrent() const { return current_; }
  int32_t GetTime() const { return time_; }
  void SetTime(int32_t ms) { time_ = ms; }
  // Time passes without switching; the next Advance applies it.
  void AddTime(int32_t ms) { time_ += ms; }
  // A forced id, or a queued one other than the current.
  bool HasPending() const;
  // Frees the candidates; parameter -1, scale 1; starts the id unless 0.
  void Reset(int32_t nameId);
  // Takes the candidate array (allocated with sAllocMem) as its own.
  void SetSequences(int32_t startId, int count, const sAnimationSequence** candidates, int parameter,
                    float scale);
  // Candidates: every sequence of the group (name id AND 0xff00).
  void SetGroup(const sAnimationScript& script, int32_t group, int parameter, float scale);
  // Candidates: the first sequence of each listed id; an id the script does
  // not hold is an assertion.
  void SetList(const sAnimationScript& script, const int32_t* ids, int count, int parameter, float scale);
  // Chooses the next sequence at random by weight; the new current id.
  int32_t PickNext();
  void RemoveCandidate(int index);
  // Advances by elapsed ms >= 0, switches sequences and returns the
  // animation time.
  int32_t Advance(const sAnimationScript& script, int32_t elapsed);
  // Frees the candidates.
  void Clear();

  int CandidateCount() const { return count_; }
  const sAnimationSequence* Candidate(int index) const { return candidates_[index]; }
  // The weight PickNext gives a candidate, never below 0.
  int32_t Weight(const sAnimationSequence& candidate) const;

private:
  // Installs a new candidate array and the parameters; picks a first
  // sequence when none plays.
  void TakeCandidates(const sAnimationSequence** candidates, int count, int parameter, float scale);

  int32_t current_ = -1;
  int32_t queued_ = -1;
  int32_t forced_ = -1;
  int32_t time_ = -1;
  int count_ = 0;
  const sAnimationSequence** candidates_ = nullptr;
  int parameter_ = 0;
  float scale_ = 1.0f;
};
