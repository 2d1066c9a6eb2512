#include "base/core/depack.hpp"

#include <cstring>

namespace {

// Copies `length` bytes from `distance` bytes back, byte by byte in effect,
// so that a copy that overlaps its own output repeats the last bytes.
inline void CopyMatch(uint8_t* out, uint64_t distance, uint64_t length)
{
  const uint8_t* from = out - distance;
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

// Binary range decoder of the 'k' format with its adaptive probabilities.
struct RangeDecoder {
  const uint8_t* in;
  const uint8_t* end;
  uint32_t code = 0;
  uint32_t range = 0xFFFFFFFF;
  bool failed = false;
  uint32_t probability[sRangeModel::kProbabilities];

  RangeDecoder(const uint8_t* source, const uint8_t* sourceEnd) : in(source), end(sourceEnd)
  {
    for (uint32_t& p : probability)
      p = sRangeModel::kStartProbability;
    if (end - in < 4) {
      failed = true;
      return;
    }
    code = uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | in[3];
    in += 4;
  }

  // One bit with the probability at `index`. Reading past the input sets
  // the failed flag; the bits after that are meaningless.
  inline unsigned Bit(int index, int shift)
  {
    if (range < sRangeModel::kTop) {
      if (in == end) {
        failed = true;
      } else {
        code = (code << 8) | *in++;
      }
      range <<= 8;
    }
    uint32_t& p = probability[index];
    uint32_t bound = (range >> 11) * p;
    if (code < bound) {
      range = bound;
      p += (2047 - p) >> shift;
      return 0;
    }
    code -= bound;
    range -= bound;
    p -= p >> shift;
    return 1;
  }

  // A binary tree of `levels` bits, highest first; the node past the tree.
  inline unsigned Tree(int base, int levels, int shift)
  {
    unsigned node = 1;
    for (int i = 0; i < levels; i++)
      node = node * 2 + Bit(base + int(node), shift);
    return node;
  }

  // The number code: pairs of a continuation bit and a data bit, in one
  // eight-bit context; the value starts at 1 and wraps in 32 bits, so the
  // end code of 32 zero data bits gives 0. Longer codes are damaged data.
  uint32_t Number(int base)
  {
    uint32_t value = 1;
    unsigned context = 1;
    for (int pairs = 0; pairs < sRangeModel::kMaxNumberPairs; pairs++) {
      unsigned more = Bit(base + int(context), sRangeModel::kShift);
      context = (context * 2 + more) & 255;
      unsigned data = Bit(base + int(context), sRangeModel::kShift);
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
    CopyMatch(out, distance, length);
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
  using namespace sRangeModel;
  RangeDecoder coder(source, sourceEnd);
  uint8_t* out = dest;
  if (coder.failed || out == destEnd)
    return -1;
  *out++ = uint8_t(coder.Tree(kLiteral, 8, kLiteralShift) - 256);
  bool lastWasMatch = false;
  uint64_t lastOffset = 0;
  while (!coder.failed) {
    if (!coder.Bit(lastWasMatch ? kKindAfterMatch : kKindAfterLiteral, kShift)) {
      uint8_t literal = uint8_t(coder.Tree(kLiteral, 8, kLiteralShift) - 256);
      if (coder.failed || out == destEnd)
        return -1;
      *out++ = literal;
      lastWasMatch = false;
      continue;
    }
    uint64_t offset;
    uint32_t extra;
    if (!lastWasMatch && coder.Bit(kRepeat, kShift)) {
      offset = lastOffset;
      extra = 0;
    } else {
      // The high part of the offset, coded as high + 2; 0 is the end code.
      uint32_t number = coder.Number(kHighOffset);
      if (coder.failed)
        return -1;
      if (number == 0)
        return int(out - dest);
      if (number == 1)  // only a wrapped, damaged code gives 1
        return -1;
      uint64_t high = number - 2;
      uint32_t low = coder.Tree(high == 0 ? kLowOffsetNear : kLowOffsetFar, 4, kShift) - 16;
      offset = high * 16 + low + 1;
      extra = LengthExtra(offset);
    }
    lastOffset = offset;
    uint64_t length = uint64_t(coder.Number(kLength)) + extra;
    if (coder.failed || offset == 0 || offset > uint64_t(out - dest) || length > uint64_t(destEnd - out))
      return -1;
    CopyMatch(out, offset, length);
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
