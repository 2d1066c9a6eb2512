#include "base/core/depack.hpp"

#include <cstring>

namespace {

template <int kBytes>
inline void CopyChunk(uint8_t* to, const uint8_t* from)
{
  uint8_t chunk[kBytes];
  std::memcpy(chunk, from, kBytes);
  std::memcpy(to, chunk, kBytes);
}

// Copies `length` bytes from `distance` bytes back, byte by byte in effect,
// so that a copy that overlaps its own output repeats the last bytes. Where
// the output has room, it copies in chunks of 16 bytes and may write up to
// 15 bytes past the copy, which later symbols overwrite. The copy must fit
// before `outEnd`.
inline void CopyMatch(uint8_t* out, uint8_t* outEnd, uint64_t distance, uint64_t length)
{
  const uint8_t* from = out - distance;
  if (uint64_t(outEnd - out) - length >= 15) {
    if (distance >= 16) {
      for (uint64_t i = 0; i < length; i += 16)
        CopyChunk<16>(out + i, from + i);
      return;
    }
    // A short period: its first 16 bytes (or fewer) from the bytes before
    // the match, then that pattern every whole number of periods.
    uint64_t head = length < 16 ? length : 16;
    for (uint64_t i = 0, k = 0; i < head; i++) {
      out[i] = from[k];
      k = k + 1 == distance ? 0 : k + 1;
    }
    if (length > 16) {
      uint8_t pattern[16];
      std::memcpy(pattern, out, 16);
      uint64_t step = 16 - 16 % distance;
      for (uint64_t i = step; i < length; i += step)
        std::memcpy(out + i, pattern, 16);
    }
    return;
  }
  if (distance >= length) {
    std::memcpy(out, from, size_t(length));
  } else if (distance == 1) {
    std::memset(out, *from, size_t(length));
  } else {
    for (uint64_t i = 0; i < length; i++)
      out[i] = from[i];
  }
}

// Bit reader of the 'b' format: one byte gives eight bits, lowest first; the
// bit above the last one left marks when the byte is used up.
struct FlagBits {
  const uint8_t* in;
  const uint8_t* end;
  unsigned buffer = 0;

  // False when the input is used up.
  bool Read(unsigned& bit)
  {
    if (buffer >= 2) {
      bit = buffer & 1;
      buffer >>= 1;
      return true;
    }
    if (in == end)
      return false;
    unsigned byte = *in++;
    bit = byte & 1;
    buffer = (byte >> 1) | 0x80;
    return true;
  }
};

// Reads `count` value bits, lowest first, into `value` at `weight`. False
// when the input is used up or the number outgrows 32 bits (damaged data).
inline bool ReadValueBits(FlagBits& bits, int count, uint64_t& value, uint64_t& weight)
{
  for (int i = 0; i < count; i++) {
    unsigned bit;
    if (weight > 0xFFFFFFFFu || !bits.Read(bit))
      return false;
    value += bit * weight;
    weight <<= 1;
  }
  return true;
}

// Length code: groups of two value bits, each followed by a continuation bit.
bool ReadLengthCode(FlagBits& bits, uint64_t& value)
{
  value = 0;
  uint64_t weight = 1;
  unsigned more = 1;
  while (more) {
    if (!ReadValueBits(bits, 2, value, weight) || !bits.Read(more))
      return false;
  }
  return true;
}

// Offset code: two value bits and a continuation bit; then three value bits;
// then groups of a continuation bit and four value bits.
bool ReadOffsetCode(FlagBits& bits, uint64_t& value)
{
  value = 0;
  uint64_t weight = 1;
  unsigned more;
  if (!ReadValueBits(bits, 2, value, weight) || !bits.Read(more))
    return false;
  if (!more)
    return true;
  if (!ReadValueBits(bits, 3, value, weight))
    return false;
  for (;;) {
    if (!bits.Read(more))
      return false;
    if (!more)
      return true;
    if (!ReadValueBits(bits, 4, value, weight))
      return false;
  }
}

using namespace sRangeModel;

// The range coder of the 'k' format. It stays inside its input: reading
// past it sets the failed flag, and the bits after that are meaningless.
// (The check costs next to nothing: it is taken only for a new byte, and
// is always predicted.)
struct RangeCoder {
  const uint8_t* in;
  const uint8_t* end;
  uint32_t code = 0;
  uint32_t range = 0xFFFFFFFF;
  bool failed = false;

  RangeCoder(const uint8_t* source, const uint8_t* sourceEnd) : in(source), end(sourceEnd)
  {
    if (end - in < 4) {
      failed = true;
      return;
    }
    code = uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3];
    in += 4;
  }

  [[gnu::always_inline]] inline void Normalize()
  {
    if (range < kTop) {
      if (in == end)
        failed = true;
      else
        code = (code << 8) | *in++;
      range <<= 8;
    }
  }

  // One bit of data with the probability `p`, kept at `slot` and adapted
  // there. Computed without a branch: such bits are hard to predict, and a
  // missed guess costs more than the arithmetic.
  [[gnu::always_inline]] inline unsigned Bit(uint32_t* slot, uint32_t p, int shift)
  {
    Normalize();
    uint32_t bound = (range >> 11) * p;
    uint32_t zero = uint32_t((int64_t(code) - int64_t(bound)) >> 63);  // all ones for a 0
    uint32_t grown = p + ((2047 - p) >> shift);
    uint32_t shrunk = p - (p >> shift);
    code = code - bound + (bound & zero);
    range = range - bound + ((2 * bound - range) & zero);
    *slot = shrunk + ((grown - shrunk) & zero);
    return 1 + zero;
  }

  [[gnu::always_inline]] inline unsigned Bit(uint32_t& p, int shift)
  {
    return Bit(&p, p, shift);
  }

  // One bit that steers the decoder: the kind of a symbol, the repeat
  // choice, the continuation of a number. It takes a branch, as the decoder
  // must branch on it anyway and it is mostly predictable.
  [[gnu::always_inline]] inline unsigned Decision(uint32_t* slot, uint32_t p)
  {
    Normalize();
    uint32_t bound = (range >> 11) * p;
    if (code < bound) {
      range = bound;
      *slot = p + ((2047 - p) >> kShift);
      return 0;
    }
    code -= bound;
    range -= bound;
    *slot = p - (p >> kShift);
    return 1;
  }

  [[gnu::always_inline]] inline unsigned Decision(uint32_t& p)
  {
    return Decision(&p, p);
  }

  // The probability that follows a bit: pair[bit]. Both are loaded, before
  // the bit is known, so that the next bit need not wait for a load.
  [[gnu::always_inline]] static uint32_t Pick(const uint32_t* pair, unsigned bit)
  {
    uint32_t zero = pair[0], one = pair[1];
    return bit ? one : zero;
  }

  // A binary tree of kLevels bits, highest first, with node n at probs[n];
  // the node past the tree. (The last level picks from the probabilities
  // after the tree, which all lie inside the model, and drops the pick.)
  template <int kLevels>
  [[gnu::always_inline]] inline unsigned Tree(uint32_t* probs, int shift)
  {
    unsigned node = 1;
    uint32_t p = probs[1];
    for (int i = 0; i < kLevels; i++) {
      unsigned bit = Bit(probs + node, p, shift);
      p = Pick(probs + 2 * node, bit);
      node = node * 2 + bit;
    }
    return node;
  }

  // The number code: pairs of a continuation bit and a data bit, in one
  // eight-bit context; the value starts at 1 and wraps in 32 bits, so the
  // end code of 32 zero data bits gives 0. Longer codes are damaged data.
  [[gnu::always_inline]] inline uint32_t Number(uint32_t* probs)
  {
    uint32_t value = 1;
    unsigned context = 1;
    uint32_t p = probs[1];
    for (int pairs = 0; pairs < kMaxNumberPairs; pairs++) {
      unsigned more = Decision(probs + context, p);
      context = (context * 2 + more) & 255;
      unsigned data = Bit(probs[context], kShift);
      p = Pick(probs + ((context * 2) & 255), data);
      context = (context * 2 + data) & 255;
      value = value * 2 + data;
      if (!more)
        return value;
    }
    failed = true;
    return 0;
  }
};

}  // namespace

int sDepackLZ(const uint8_t* source, const uint8_t* sourceEnd, uint8_t* dest, uint8_t* destEnd)
{
  FlagBits bits{source, sourceEnd};
  uint8_t* out = dest;
  while (out < destEnd) {
    unsigned match;
    if (!bits.Read(match))
      break;
    if (!match) {
      if (bits.in == bits.end)
        break;
      *out++ = *bits.in++;
      continue;
    }
    uint64_t length, offset;
    if (!ReadLengthCode(bits, length) || !ReadOffsetCode(bits, offset))
      break;
    length += 2;
    uint64_t distance = length + offset;
    if (distance > uint64_t(out - dest) || length > uint64_t(destEnd - out))
      return -1;
    CopyMatch(out, destEnd, distance, length);
    out += length;
  }
  return int(out - dest);
}

bool sUnpackLZ(const void* source, void* dest, int storedSize, int unpackedSize)
{
  if (storedSize < 0 || unpackedSize < 0)
    return false;
  if (storedSize == unpackedSize) {
    if (unpackedSize)
      std::memmove(dest, source, size_t(unpackedSize));
    return true;
  }
  auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(dest);
  return sDepackLZ(in, in + storedSize, out, out + unpackedSize) == unpackedSize;
}

int sDepackRange(const uint8_t* source, const uint8_t* sourceEnd, uint8_t* dest, uint8_t* destEnd)
{
  RangeCoder coder(source, sourceEnd);
  uint8_t* out = dest;
  if (coder.failed || out == destEnd)
    return -1;
  uint32_t probability[kProbabilities];
  for (uint32_t& p : probability)
    p = kStartProbability;
  *out++ = uint8_t(coder.Tree<8>(probability + kLiteral, kLiteralShift) - 256);
  bool lastWasMatch = false;
  uint64_t lastOffset = 0;
  while (!coder.failed) {
    if (!coder.Decision(probability[lastWasMatch ? kKindAfterMatch : kKindAfterLiteral])) {
      uint8_t literal = uint8_t(coder.Tree<8>(probability + kLiteral, kLiteralShift) - 256);
      if (coder.failed || out == destEnd)
        return -1;
      *out++ = literal;
      lastWasMatch = false;
      continue;
    }
    uint64_t offset;
    uint32_t extra;
    if (!lastWasMatch && coder.Decision(probability[kRepeat])) {
      offset = lastOffset;
      extra = 0;
    } else {
      // The high part of the offset, coded as high + 2; 0 is the end code.
      uint32_t number = coder.Number(probability + kHighOffset);
      if (coder.failed)
        return -1;
      if (number == 0)
        return int(out - dest);
      if (number == 1)  // only a wrapped, damaged code gives 1
        return -1;
      uint64_t high = number - 2;
      uint32_t low = coder.Tree<4>(probability + (high == 0 ? kLowOffsetNear : kLowOffsetFar), kShift) - 16;
      offset = high * 16 + low + 1;
      extra = LengthExtra(offset);
    }
    lastOffset = offset;
    uint64_t length = uint64_t(coder.Number(probability + kLength)) + extra;
    if (coder.failed || offset == 0 || offset > uint64_t(out - dest) || length > uint64_t(destEnd - out))
      return -1;
    CopyMatch(out, destEnd, offset, length);
    out += length;
    lastWasMatch = true;
  }
  return -1;
}

bool sUnpackRange(const void* source, void* dest, int storedSize, int& unpackedSize)
{
  if (storedSize < 0 || unpackedSize < 0)
    return false;
  auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(dest);
  int written = sDepackRange(in, in + storedSize, out, out + unpackedSize);
  if (written < 0)
    return false;
  unpackedSize = written;
  return true;
}
