#include "base/core/pack_range.hpp"

#include "base/core/debug.hpp"

#include <bit>
#include <cstring>

using namespace sRangeModel;

namespace {

constexpr int kWindow = 1 << 20;     // farthest match looked for
constexpr int kHashBits = 16;        // of the three-byte chains
constexpr int kMaxCandidates = 64;   // looked at per position
constexpr int kNiceLength = 273;     // a match this long ends the search
constexpr int kLiteralBits = 8;      // what a literal is taken to cost

// Bits that the number code of `value` takes, before adaptation.
int NumberBits(uint64_t value)
{
  return 2 * (63 - std::countl_zero(value));
}

int OffsetBits(uint32_t offset)
{
  return NumberBits(((offset - 1) >> 4) + 2) + 4;
}

struct Match {
  int length = 0;
  uint32_t offset = 0;
  int gain = 0;  // bits saved against literals
};

int Gain(int length, uint32_t offset)
{
  return length * kLiteralBits - 2 - OffsetBits(offset) - NumberBits(uint64_t(length) - LengthExtra(offset));
}

int RepeatGain(int length)
{
  return length < 2 ? 0 : length * kLiteralBits - 2 - NumberBits(uint64_t(length));
}

// Number of equal bytes at `a` and `b`, at most `limit`.
int MatchLength(const uint8_t* a, const uint8_t* b, int limit)
{
  int length = 0;
  while (length + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + length, 8);
    std::memcpy(&y, b + length, 8);
    if (x != y)
      return length + std::countr_zero(x ^ y) / 8;
    length += 8;
  }
  while (length < limit && a[length] == b[length])
    length++;
  return length;
}

// Earlier positions by their next three bytes (chains, nearest first) and
// by their next two bytes (the nearest one only).
class MatchFinder {
public:
  MatchFinder(const uint8_t* data, int size)
      : data_(data), size_(size), mask_(RingSize(size) - 1), head_(size_t(1) << kHashBits, -1), pairs_(65536, -1),
        previous_(size_t(mask_) + 1, -1)
  {
  }

  // The match at `at` that saves the most bits; nearer ones win ties.
  Match Find(int at)
  {
    InsertUpTo(at);
    Match best;
    int remaining = size_ - at;
    if (remaining < 2)
      return best;
    int near = pairs_[Pair(at)];
    if (near >= 0 && at - near < 96)
      Consider(best, at, near, remaining);
    if (remaining < 3)
      return best;
    int candidate = head_[Hash(at)];
    for (int looked = 0; candidate >= 0 && looked < kMaxCandidates && best.length < kNiceLength; looked++) {
      if (at - candidate > mask_)
        break;
      Consider(best, at, candidate, remaining);
      candidate = previous_[size_t(candidate & mask_)];
    }
    return best;
  }

  // Length of the match at `at` with `offset`, 0 when there is none.
  int LengthAt(int at, uint32_t offset) const
  {
    if (offset == 0 || offset > uint32_t(at))
      return 0;
    return MatchLength(data_ + at - offset, data_ + at, size_ - at);
  }

private:
  // The chains' ring: the window, or less for a smaller input.
  static int RingSize(int size)
  {
    int ring = 1;
    while (ring < kWindow && ring < size)
      ring <<= 1;
    return ring;
  }

  // Enters every position before `end`.
  void InsertUpTo(int end)
  {
    for (; inserted_ < end; inserted_++) {
      int at = inserted_;
      if (at + 1 < size_)
        pairs_[Pair(at)] = at;
      if (at + 2 < size_) {
        uint32_t hash = Hash(at);
        previous_[size_t(at & mask_)] = head_[hash];
        head_[hash] = at;
      }
    }
  }

  void Consider(Match& best, int at, int candidate, int remaining) const
  {
    if (best.length > 0 && (best.length >= remaining || data_[candidate + best.length] != data_[at + best.length]))
      return;
    uint32_t offset = uint32_t(at - candidate);
    int length = MatchLength(data_ + candidate, data_ + at, remaining);
    if (length < 2 + int(LengthExtra(offset)))
      return;
    int gain = Gain(length, offset);
    if (gain > best.gain)
      best = {length, offset, gain};
  }

  uint32_t Pair(int at) const { return uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8; }
  uint32_t Hash(int at) const
  {
    uint32_t word = uint32_t(data_[at]) | uint32_t(data_[at + 1]) << 8 | uint32_t(data_[at + 2]) << 16;
    return (word * 2654435761u) >> (32 - kHashBits);
  }

  const uint8_t* data_;
  int size_;
  int mask_;
  int inserted_ = 0;
  std::vector<int> head_;
  std::vector<int> pairs_;
  std::vector<int> previous_;
};

}  // namespace

// The range coder that inverts the decoder's: a 33-bit low end with a carry
// into the bytes already made, held back as one cached byte and a run of
// 0xFF bytes. Its first byte is always 0 and is left out, because the
// decoder takes its code from the first four bytes of the stream.
sRangeWriter::sRangeWriter(std::vector<uint8_t>& out) : out_(out)
{
  for (uint32_t& p : probability_)
    p = kStartProbability;
}

void sRangeWriter::ShiftLow()
{
  if (uint32_t(low_) < 0xFF000000u || (low_ >> 32) != 0) {
    uint8_t carry = uint8_t(low_ >> 32);
    uint8_t byte = cache_;
    do {
      if (!dropByte_)
        out_.push_back(uint8_t(byte + carry));
      dropByte_ = false;
      byte = 0xFF;
    } while (--pending_ != 0);
    cache_ = uint8_t(low_ >> 24);
  }
  pending_++;
  low_ = (low_ & 0x00FFFFFF) << 8;
}

void sRangeWriter::Bit(int index, int shift, unsigned bit)
{
  uint32_t& p = probability_[index];
  uint32_t bound = (range_ >> 11) * p;
  if (!bit) {
    range_ = bound;
    p += (2047 - p) >> shift;
  } else {
    low_ += bound;
    range_ -= bound;
    p -= p >> shift;
  }
  while (range_ < kTop) {
    range_ <<= 8;
    ShiftLow();
  }
}

void sRangeWriter::Tree(int base, int levels, int shift, uint32_t value)
{
  unsigned node = 1;
  for (int i = levels - 1; i >= 0; i--) {
    unsigned bit = (value >> i) & 1;
    Bit(base + int(node), shift, bit);
    node = node * 2 + bit;
  }
}

// The bits below the highest one of a value of 2 or more, each as a
// continuation bit and a data bit in one eight-bit context; 2^32 gives the
// end code.
void sRangeWriter::Number(int base, uint64_t value)
{
  int pairs = 63 - std::countl_zero(value);
  unsigned context = 1;
  for (int i = pairs - 1; i >= 0; i--) {
    unsigned more = i > 0;
    unsigned data = unsigned(value >> i) & 1;
    Bit(base + int(context), kShift, more);
    context = (context * 2 + more) & 255;
    Bit(base + int(context), kShift, data);
    context = (context * 2 + data) & 255;
  }
}

// The kind bit in front of every symbol but the first.
void sRangeWriter::Kind(unsigned match)
{
  sVERIFY(started_);
  Bit(lastWasMatch_ ? kKindAfterMatch : kKindAfterLiteral, kShift, match);
}

void sRangeWriter::Literal(uint8_t byte)
{
  if (started_)
    Kind(0);
  started_ = true;
  Tree(kLiteral, 8, kLiteralShift, byte);
  lastWasMatch_ = false;
}

void sRangeWriter::Match(uint32_t offset, uint32_t length)
{
  sVERIFY(offset >= 1 && length >= 2 + LengthExtra(offset));
  Kind(1);
  if (!lastWasMatch_)
    Bit(kRepeat, kShift, 0);
  uint32_t high = (offset - 1) >> 4;
  Number(kHighOffset, uint64_t(high) + 2);
  Tree(high == 0 ? kLowOffsetNear : kLowOffsetFar, 4, kShift, (offset - 1) & 15);
  Number(kLength, uint64_t(length) - LengthExtra(offset));
  lastWasMatch_ = true;
}

void sRangeWriter::Repeat(uint32_t length)
{
  sVERIFY(!lastWasMatch_ && length >= 2);
  Kind(1);
  Bit(kRepeat, kShift, 1);
  Number(kLength, length);
  lastWasMatch_ = true;
}

void sRangeWriter::End()
{
  Kind(1);
  if (!lastWasMatch_)
    Bit(kRepeat, kShift, 0);
  Number(kHighOffset, uint64_t(1) << 32);
  for (int i = 0; i < 5; i++)
    ShiftLow();
}

bool sPackRange(const uint8_t* data, int size, std::vector<uint8_t>& out)
{
  out.clear();
  if (size <= 0)
    return false;
  sRangeWriter writer(out);
  MatchFinder finder(data, size);
  writer.Literal(data[0]);
  bool lastWasMatch = false;
  uint32_t lastOffset = 0;
  int at = 1;
  while (at < size) {
    int repeatLength = lastWasMatch ? 0 : finder.LengthAt(at, lastOffset);
    Match match = finder.Find(at);
    int repeatGain = RepeatGain(repeatLength);
    if (repeatGain > 0 && repeatGain >= match.gain) {
      writer.Repeat(uint32_t(repeatLength));
      at += repeatLength;
      lastWasMatch = true;
      continue;
    }
    // One step of lazy matching: a much better match one byte on is worth a
    // literal now.
    if (match.gain > 0 && at + 1 < size && finder.Find(at + 1).gain > match.gain + kLiteralBits)
      match.gain = 0;
    if (match.gain <= 0) {
      writer.Literal(data[at]);
      at++;
      lastWasMatch = false;
      continue;
    }
    writer.Match(match.offset, uint32_t(match.length));
    at += match.length;
    lastOffset = match.offset;
    lastWasMatch = true;
  }
  writer.End();
  return true;
}
