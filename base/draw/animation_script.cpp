/*
 * Keeps a table of key-frame stretches and turns playing milliseconds into animation times of 40
 * units a frame. Text and binary input both end in AddSequence, which stores a separately
 * allocated copy, and the queries by name id go through Find. The player holds ids, a time and an
 * array of pointers into the script, so the script has to outlive its candidates. Advance drives
 * playback: at a sequence's end it moves on to a forced, queued or randomly drawn one and carries
 * the surplus time along.
 */
#include "base/draw/animation_script.hpp"

#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/random.hpp"
#include "base/core/scanner.hpp"
#include "base/core/word_cursor.hpp"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Script values are 32-bit words from a file: their products and sums wrap
// as 32-bit words do instead of overflowing.
int32_t Mul32(int32_t a, int32_t b)
{
  return int32_t(uint32_t(a) * uint32_t(b));
}
int32_t Add32(int32_t a, int32_t b)
{
  return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t Sub32(int32_t a, int32_t b)
{
  return int32_t(uint32_t(a) - uint32_t(b));
}

// Frames 10 to 30 at 40 ms give 800. The stop frame may lie at or before the start, so callers
// must expect zero and negative results before dividing.
int32_t Duration(const sAnimationSequence& s)
{
  return Mul32(Sub32(s.stopFrame, s.startFrame), s.msPerFrame);
}
int32_t StartTime(const sAnimationSequence& s)
{
  return Mul32(s.startFrame, s.msPerFrame);
}

// The animation time `ms` into a sequence: start x 40 + ms x 40 / ms per
// frame (a 64-bit product, truncating).
int32_t TimeInto(const sAnimationSequence& s, int32_t ms)
{
  // A speed of 0 ms per frame would divide by zero, so the place stays at the start frame. With
  // start 10, 20 ms per frame and ms 100 the sum is 400 + 200 = 600, which is frame 15.
  int64_t into = s.msPerFrame ? int64_t(ms) * 40 / s.msPerFrame : 0;
  return Add32(Mul32(s.startFrame, 40), int32_t(uint32_t(uint64_t(into))));
}

const char kTextHeader[] = "#nameid\tstart\tstop\t[scale]\t[prob][minp.]\t[maxp.]\t[ms] [flags][data] #comments\n\n";
constexpr int kLineSize = 128;

// The eight values of a sequence in the order of the text and binary forms.
template <class S>
auto Fields(S& s)
{
  // This order is the file layout and differs from the struct's, where msPerFrame comes fourth;
  // reordering it changes both the text and the binary form. The pointers aim into s and last only
  // as long as it does.
  return std::array{&s.nameId, &s.startFrame, &s.stopFrame, &s.parameter,
                    &s.probability, &s.flags, &s.msPerFrame, &s.data};
}
// The values after name, start and stop: each only when the one before it
// is there.
constexpr int kFirstOptional = 3;

}  // namespace

// ---- the script

void sAnimationScript::Free()
{
  // Sequences are separate allocations, so they go before the array that lists them. Pointers from
  // Find and in players' candidate arrays end here.
  for (int i = 0; i < count_; i++)
    sFreeMem(sequences_[i]);
  if (sequences_)
    sFreeMem(sequences_);
  sequences_ = nullptr;
  count_ = capacity_ = 0;
}

// Only the pointers move when the array grows. The sequences stay where they are, so results of
// Find and candidate arrays survive, and a failed allocation changes nothing.
bool sAnimationScript::Reserve(int more)
{
  if (more < 0 || more > kMaxSequences - count_)
    return false;
  if (count_ + more <= capacity_)
    return true;
  int capacity = count_ + more;
  auto** grown = static_cast<sAnimationSequence**>(sALLOC(sizeof(sAnimationSequence*) * size_t(capacity)));
  if (!grown)
    return false;
  if (count_)
    std::memcpy(grown, sequences_, sizeof(sAnimationSequence*) * size_t(count_));
  if (sequences_)
    sFreeMem(sequences_);
  sequences_ = grown;
  capacity_ = capacity;
  return true;
}

void sAnimationScript::AddSequence(const sAnimationSequence& sequence)
{
  // Here count_ equals capacity_, so asking for capacity_ more doubles the array: 8, 16, 32.
  if (count_ == capacity_)
    sVERIFY(Reserve(capacity_ ? capacity_ : 8));
  sequences_[count_++] = sNEW(sAnimationSequence, sequence);
}

bool sAnimationScript::Load(const char* name)
{
  if (!name || std::strlen(name) <= 3) {
    sDPrintF("[sAnimationScript::Load] WARNING: Invalid file name %s\n", name);
    return false;
  }
  char* text = LoadPackText(name);
  if (!text) {
    sDPrintF("[sAnimationScript::Load] WARNING: Unable to load text from file %s\n", name);
    return false;
  }
  bool parsed = ParseText(text);
  sFreeMem(text);
  if (!parsed)
    sDPrintF("[sAnimationScript::Load] WARNING: Unable to parse animation script in file %s\n", name);
  return parsed;
}

bool sAnimationScript::ParsePass(const char* text, bool fill, int& counted)
{
  sScanner scanner;
  scanner.Init(0, sSCAN_HASH_COMMENTS | sSCAN_NEWLINES);
  scanner.Start(text);
  scanner.Scan();
  counted = 0;
  while (!scanner.Error) {
    while (scanner.Token == sTOK_NEWLINE)
      scanner.Scan();
    if (scanner.Token == sTOK_END)
      break;
    if (scanner.Token != sTOK_INT) {
      sDPrintF("[sAnimationScript::ParseText] Expected integer token, got %d instead\n", scanner.Token);
      break;
    }
    sAnimationSequence s;
    s.nameId = scanner.ScanInt();
    s.startFrame = scanner.ScanInt();
    s.stopFrame = scanner.Token == sTOK_INT ? scanner.ScanInt() : s.startFrame;
    if (fill) {
      for (int32_t frame : {s.startFrame, s.stopFrame})
        if (frame & 1)
          sDPrintF("[ERROR] Odd frame number %d not ps2 compatible!\n", frame);
    }
    auto fields = Fields(s);
    for (size_t i = kFirstOptional; i < fields.size() && scanner.Token == sTOK_INT; i++)
      *fields[i] = scanner.ScanInt();
    if (fill)
      AddSequence(s);
    counted++;
  }
  return !scanner.Error;
}

// Counts first so that the pointer array is allocated once at its full size. A failed first pass
// only prints a message; when it counted something, the second pass still appends the sequences in
// front of the error before it returns false.
bool sAnimationScript::ParseText(const char* text)
{
  sVERIFY(text);
  int counted = 0;
  if (!ParsePass(text, false, counted))
    sDPrintF("[sAnimationScript::ParseText] %sscan failed\n", "pre");
  if (counted == 0) {
    sDPrintF("[sAnimationScript::ParseText] WARNING: No sequences found in prescan!\n");
    return false;
  }
  if (!Reserve(counted))
    return false;
  int filled = 0;
  if (!ParsePass(text, true, filled)) {
    sDPrintF("[sAnimationScript::ParseText] %sscan failed\n", "");
    return false;
  }
  return true;
}

// The size tests use >= because length leaves out the closing zero, which needs its own byte. On
// -1 the buffer has no closing zero.
int sAnimationScript::FormatText(char* buffer, int size) const
{
  int length = int(sizeof kTextHeader) - 1;
  if (length >= size)
    return -1;
  std::memcpy(buffer, kTextHeader, size_t(length));
  for (int i = 0; i < count_; i++) {
    auto v = Fields(*sequences_[i]);
    char line[kLineSize];
    sSPrintF(line, kLineSize, "0x%04x\t%d\t%d\t%d\t%d\t0x%04x\t%d\t%d\n", *v[0], *v[1], *v[2], *v[3], *v[4], *v[5],
             *v[6], *v[7]);
    int n = int(std::strlen(line));
    if (length + n >= size)
      return -1;
    std::memcpy(buffer + length, line, size_t(n));
    length += n;
  }
  buffer[length] = 0;
  return length;
}

bool sAnimationScript::SaveText(const char* name) const
{
  int size = int(sizeof kTextHeader) + count_ * kLineSize;
  char* text = static_cast<char*>(sALLOC(size_t(size)));
  if (!text)
    return false;
  int length = FormatText(text, size);
  bool saved = length >= 0 && ::SaveFile(name, text, size_t(length));
  sFreeMem(text);
  return saved;
}

bool sAnimationScript::Write(uint32_t* words) const
{
  words[0] = kVersion;
  words[1] = uint32_t(count_);
  uint32_t* at = words + 2;
  for (int i = 0; i < count_; i++) {
    for (const int32_t* value : Fields(*sequences_[i]))
      *at++ = uint32_t(*value);
  }
  return true;
}

bool sAnimationScript::Read(const void* data, size_t bytes)
{
  sWordReader in(data, bytes);
  uint32_t version = in.Word();
  if (in.Failed() || version != kVersion) {
    sDPrintF("[sAnimationScript::Read] WARNING: Wrong script version %d (!= 1)\n", version);
    return false;
  }
  int count = in.Int();
  // Dividing the remaining bytes by 32 a sequence avoids a product that could overflow: 100 bytes
  // allow a count of 3. After this test the loop cannot run out of data.
  if (in.Failed() || count < 0 || size_t(count) > in.Remaining() / (4 * kSequenceWords) || !Reserve(count)) {
    sDPrintF("[sAnimationScript::Read] WARNING: Damaged script: %d sequences\n", count);
    return false;
  }
  for (int i = 0; i < count; i++) {
    sAnimationSequence s;
    for (int32_t* value : Fields(s))
      *value = in.Int();
    AddSequence(s);
  }
  return true;
}

// Searches in insertion order, so of several sequences with one id only the earliest is found.
const sAnimationSequence* sAnimationScript::Find(int32_t nameId) const
{
  for (int i = 0; i < count_; i++)
    if (sequences_[i]->nameId == nameId)
      return sequences_[i];
  return nullptr;
}

int32_t sAnimationScript::GetFlags(int32_t nameId) const
{
  const sAnimationSequence* s = Find(nameId);
  return s ? s->flags : 0;
}

int32_t sAnimationScript::GetDuration(int32_t nameId) const
{
  const sAnimationSequence* s = Find(nameId);
  return s ? Duration(*s) : 0;
}

int32_t sAnimationScript::GetStartTime(int32_t nameId) const
{
  const sAnimationSequence* s = Find(nameId);
  return s ? StartTime(*s) : -1;
}

int32_t sAnimationScript::GetLoopedTime(int32_t nameId, int32_t t) const
{
  sVERIFY(t >= 0);
  const sAnimationSequence* s = Find(nameId);
  if (!s)
    return 0;
  int32_t d = Duration(*s);
  return d > 0 ? Add32(StartTime(*s), t % d) : StartTime(*s);
}

int32_t sAnimationScript::GetTimeAtFraction(int32_t nameId, float x) const
{
  sVERIFY(x >= 0.0f);
  const sAnimationSequence* s = Find(nameId);
  if (!s)
    return 0;
  // Only the part of x behind the point counts: 2.25 over 800 ms gives 200, and 1 gives the start
  // again, not the end.
  double into = double(Duration(*s)) * double(x - std::trunc(x));
  return Add32(StartTime(*s), int32_t(into));
}

const sAnimationSequence* sAnimationScript::FindAtTime(int32_t t) const
{
  for (int i = 0; i < count_; i++) {
    const sAnimationSequence& s = *sequences_[i];
    if (StartTime(s) <= t && t <= Mul32(s.stopFrame, s.msPerFrame))
      return &s;
  }
  return nullptr;
}

float sAnimationScript::GetFractionAt(int32_t t) const
{
  const sAnimationSequence* s = FindAtTime(t);
  if (!s || Duration(*s) == 0)
    return 0.0f;
  return float(double(Sub32(t, StartTime(*s))) / double(Duration(*s)));
}

int32_t sAnimationScript::GetFrameTime(const sAnimationPlayer& player) const
{
  const sAnimationSequence* s = Find(player.GetCurrent());
  if (!s)
    return 0;
  if (s->msPerFrame == 0)
    return StartTime(*s);
  int64_t into = int64_t(player.GetTime()) * 40 / s->msPerFrame;
  return Add32(StartTime(*s), int32_t(uint32_t(uint64_t(into))));
}

float sAnimationScript::GetProgress(const sAnimationPlayer& player) const
{
  const sAnimationSequence* s = Find(player.GetCurrent());
  if (!s)
    return 0.0f;
  int32_t length = Mul32(Sub32(s->stopFrame, s->startFrame), 40);
  return length ? float(double(player.GetTime()) / double(length)) : 0.0f;
}

void sAnimationScript::SetProgress(sAnimationPlayer& player, float fraction) const
{
  const sAnimationSequence* s = Find(player.GetCurrent());
  int32_t d = s ? Duration(*s) : 0;
  double into = double(d) * double(fraction);
  // Converting a value outside the range of int32_t is undefined, so NaN, infinity and products
  // too large become 0.
  int32_t time = std::isfinite(into) && std::fabs(into) < 2147483520.0 ? int32_t(into) : 0;
  // A time equal to the duration counts as finished in Advance, so fraction 1 of 800 ms becomes
  // 799.
  if (d != 0 && time == d)
    time = d - 1 < 0 ? 0 : d - 1;
  player.SetTime(time);
}

void sAddTimedSequence(sAnimationScript& script, int32_t nameId, int32_t startMs, int32_t durationMs)
{
  constexpr int32_t kFrameMs = 20;
  sVERIFY(startMs % kFrameMs == 0 && durationMs % kFrameMs == 0);
  sAnimationSequence s;
  s.nameId = nameId;
  s.msPerFrame = kFrameMs;
  s.startFrame = startMs / kFrameMs;
  s.stopFrame = (startMs + durationMs) / kFrameMs;
  script.AddSequence(s);
}

// ---- the player

void sAnimationPlayer::Start(int32_t nameId)
{
  // Queuing the id behind itself is what makes Advance loop it when there are no candidates.
  current_ = queued_ = nameId;
  forced_ = 0;
  time_ = 0;
}

void sAnimationPlayer::Force(int32_t forcedId, int32_t queuedId)
{
  forced_ = forcedId;
  queued_ = queuedId;
}

bool sAnimationPlayer::HasPending() const
{
  return forced_ != 0 || (queued_ != 0 && queued_ != current_);
}

void sAnimationPlayer::Clear()
{
  if (candidates_)
    sFreeMem(candidates_);
  candidates_ = nullptr;
  count_ = 0;
}

void sAnimationPlayer::Reset(int32_t nameId)
{
  Clear();
  parameter_ = -1;
  scale_ = 1.0f;
  if (nameId != 0)
    Start(nameId);
}

void sAnimationPlayer::TakeCandidates(const sAnimationSequence** candidates, int count, int parameter, float scale)
{
  // The old array is freed first, so the caller must not pass in the one the player already holds.
  Clear();
  candidates_ = candidates;
  count_ = count;
  parameter_ = parameter;
  scale_ = scale;
}

void sAnimationPlayer::SetSequences(int32_t startId, int count, const sAnimationSequence** candidates, int parameter,
                                    float scale)
{
  TakeCandidates(candidates, count, parameter, scale);
  // A start id wins. Otherwise a draw happens only while current_ is negative, as in a new player,
  // so new candidates do not interrupt what plays.
  if (startId != 0)
    Start(startId);
  else if (count_ > 0 && current_ < 0)
    Start(PickNext());
}

void sAnimationPlayer::SetGroup(const sAnimationScript& script, int32_t group, int parameter, float scale)
{
  int count = 0;
  // The group is compared in place, not shifted down: 0x0200 takes 0x0203 and leaves 0x0300.
  for (int i = 0; i < script.Count(); i++)
    if ((script.Sequence(i)->nameId & 0xff00) == group)
      count++;
  const sAnimationSequence** list = nullptr;
  if (count > 0) {
    list = static_cast<const sAnimationSequence**>(sALLOC(sizeof(sAnimationSequence*) * size_t(count)));
    sVERIFY(list);
    int n = 0;
    for (int i = 0; i < script.Count(); i++)
      if ((script.Sequence(i)->nameId & 0xff00) == group)
        list[n++] = script.Sequence(i);
  }
  TakeCandidates(list, count, parameter, scale);
  if (count_ > 0 && current_ < 0)
    Start(PickNext());
}

void sAnimationPlayer::SetList(const sAnimationScript& script, const int32_t* ids, int count, int parameter,
                               float scale)
{
  const sAnimationSequence** list = nullptr;
  if (count > 0) {
    list = static_cast<const sAnimationSequence**>(sALLOC(sizeof(sAnimationSequence*) * size_t(count)));
    sVERIFY(list);
    for (int i = 0; i < count; i++) {
      list[i] = script.Find(ids[i]);
      sVERIFYMSG(list[i], "sAnimationPlayer::SetList: the script holds no such sequence");
    }
  }
  TakeCandidates(list, count, parameter, scale);
  if (count_ > 0 && current_ < 0)
    Start(PickNext());
}

// Probability less the parameter's distance divided by scale_: probability 100, parameter 50,
// player parameter 70 and scale 0.5 give 100 - 20 / 0.5 = 60. Scale 0 accepts an exact match only,
// and a negative player parameter switches the distance off.
int32_t sAnimationPlayer::Weight(const sAnimationSequence& c) const
{
  float weight;
  if (parameter_ < 0 || (c.flags & sANIM_IGNORE_PARAMETER))
    weight = float(c.probability);
  else if (scale_ != 0.0f)
    weight = std::trunc(float(c.probability) - std::fabs(float(c.parameter) - float(parameter_)) / scale_);
  else
    weight = c.parameter == parameter_ ? float(c.probability) : 0.0f;
  // A negative weight from the file counts as none.
  if (!(weight > 0.0f))
    return 0;
  return weight >= 2147483520.0f ? 2147483520 : int32_t(weight);
}

// Takes the first candidate whose running total of weights reaches the drawn number: weights 30, 0
// and 70 with 31 drawn give totals 30, 30, 100 and pick the third. The totals are 64-bit because a
// single weight can come close to 2^31. time_ is left to the caller.
int32_t sAnimationPlayer::PickNext()
{
  if (count_ == 0)
    return current_;
  int64_t sum = 0;
  for (int i = 0; i < count_; i++)
    sum += Weight(*candidates_[i]);
  int64_t r = sRandom(int(sum > INT32_MAX ? INT32_MAX : sum));
  int chosen = 0;
  int64_t running = 0;
  for (int i = 0; i < count_; i++) {
    running += Weight(*candidates_[i]);
    if (running >= r) {
      chosen = i;
      break;
    }
  }
  const sAnimationSequence& s = *candidates_[chosen];
  current_ = s.nameId;
  if (s.flags & sANIM_QUEUE_DATA)
    queued_ = s.data;
  // Removal comes last, since it shifts the array that chosen indexes; s refers to the script's
  // sequence and stays valid.
  if (s.flags & sANIM_PLAY_ONCE)
    RemoveCandidate(chosen);
  return current_;
}

void sAnimationPlayer::RemoveCandidate(int index)
{
  sVERIFY(index >= 0 && index < count_);
  for (int i = index; i + 1 < count_; i++)
    candidates_[i] = candidates_[i + 1];
  count_--;
}

// Each round looks up the current sequence and either returns or moves on with less time left, so
// a long elapsed time can pass several sequences in one call. A draw may remove the last
// candidate, and the next round then follows the queue rules.
int32_t sAnimationPlayer::Advance(const sAnimationScript& script, int32_t elapsed)
{
  sVERIFY(elapsed >= 0);
  time_ = Add32(time_, elapsed);
  for (;;) {
    const sAnimationSequence* s = script.Find(current_);
    if (!s)
      return 0;
    int32_t d = Duration(*s);
    // Without a length there is nothing to take a remainder by: the start frame is held, and
    // passing time does not move the player on.
    if (d <= 0) {
      time_ = 0;
      return Mul32(s->startFrame, 40);
    }
    if (count_ > 0) {
      if (time_ < d)
        return TimeInto(*s, time_);
      int32_t next;
      if (forced_ != 0) {
        next = forced_;
        forced_ = 0;
      } else if (queued_ != 0) {
        next = queued_;
        queued_ = 0;
      } else {
        next = PickNext();
      }
      current_ = next;
      // 1000 ms into a sequence of 800 begins the next at 200. That may exceed the next one's
      // length, hence another round.
      time_ %= d;
      continue;
    }
    if (time_ < d || queued_ == current_) {
      time_ %= d;
      return TimeInto(*s, time_);
    }
    time_ -= d;
    if (forced_ != 0) {
      current_ = forced_;
      forced_ = 0;
    } else if (queued_ == 0) {
      // Nothing follows, so the last frame is held. With time_ at d the next Advance comes here
      // again, or moves to an id queued meanwhile with the new surplus only.
      time_ = d;
      return Mul32(s->stopFrame, 40);
    } else {
      current_ = queued_;
    }
  }
}
