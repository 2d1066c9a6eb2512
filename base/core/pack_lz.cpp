#include "base/core/pack_lz.hpp"

#include "base/core/debug.hpp"

#include <cstring>

namespace {

// Offset codes of a match are its distance minus its length; a length of 2
// pays only for offset codes up to 511, and no code may reach 0x4000.
constexpr uint32_t kMaxOffsetCode = 0x3FFF;
constexpr uint32_t kMaxShortOffsetCode = 511;
// Candidates looked at per position, so that very repetitive data packs in
// bounded time; the nearest ones come first.
constexpr int kMaxCandidates = 512;

// Writes flag and code bits into flag bytes that are reserved in the output
// at the moment the first of their bits is written: exactly where the
// decoder reads them.
struct FlagWriter {
  std::vector<uint8_t>& out;
  size_t flagByte = 0;
  int used = 8;

  void Bit(uint32_t bit)
  {
    if (used == 8) {
      flagByte = out.size();
      out.push_back(0);
      used = 0;
    }
    out[flagByte] = uint8_t(out[flagByte] | (bit & 1) << used);
    used++;
  }
  void Bits(uint32_t value, int count)
  {
    for (int i = 0; i < count; i++)
      Bit(value >> i);
  }
  // Groups of two value bits, lowest first, each followed by a continuation.
  void LengthCode(uint32_t value)
  {
    do {
      Bits(value, 2);
      value >>= 2;
      Bit(value != 0);
    } while (value);
  }
  // Two value bits and a continuation; three value bits; then groups of a
  // continuation and four value bits.
  void OffsetCode(uint32_t value)
  {
    Bits(value, 2);
    value >>= 2;
    Bit(value != 0);
    if (!value)
      return;
    Bits(value, 3);
    value >>= 3;
    for (;;) {
      Bit(value != 0);
      if (!value)
        return;
      Bits(value, 4);
      value >>= 4;
    }
  }
};

uint32_t PairOf(const uint8_t* at)
{
  return uint32_t(at[0]) | uint32_t(at[1]) << 8;
}

}  // namespace

void sPackLZ(const uint8_t* data, int size, int window, std::vector<uint8_t>& out)
{
  out.clear();
  if (size <= 0)
    return;
  out.reserve(size_t(size) + size_t(size) / 8 + 2);
  // Chains of earlier positions with the same next two bytes, nearest first.
  int ring = 1;
  while (ring < window)
    ring <<= 1;
  std::vector<int> head(65536, -1);
  std::vector<int> previous(size_t(ring), -1);
  auto insert = [&](int at) {
    if (at + 1 >= size)
      return;
    uint32_t pair = PairOf(data + at);
    previous[size_t(at & (ring - 1))] = head[pair];
    head[pair] = at;
  };

  FlagWriter bits{out};
  int at = 0;
  while (at < size) {
    int remaining = size - at;
    int bestLength = 0;
    int bestDistance = 0;
    if (remaining >= 2) {
      int candidate = head[PairOf(data + at)];
      for (int looked = 0; candidate >= 0 && looked < kMaxCandidates; looked++) {
        int distance = at - candidate;
        if (distance > window)
          break;
        // Copies never overlap their output: the length stays within the
        // distance.
        int limit = distance < remaining ? distance : remaining;
        if (limit >= 2 && limit > bestLength && data[candidate + bestLength] == data[at + bestLength]) {
          int length = 2;
          while (length < limit && data[candidate + length] == data[at + length])
            length++;
          if (length > bestLength) {
            bestLength = length;
            bestDistance = distance;
          }
        }
        candidate = previous[size_t(candidate & (ring - 1))];
      }
    }
    uint32_t offsetCode = uint32_t(bestDistance - bestLength);
    if (bestLength < 2 || offsetCode > kMaxOffsetCode || (bestLength == 2 && offsetCode > kMaxShortOffsetCode)) {
      bits.Bit(0);
      out.push_back(data[at]);
      insert(at);
      at++;
      continue;
    }
    sVERIFY(bestLength <= remaining);
    bits.Bit(1);
    bits.LengthCode(uint32_t(bestLength - 2));
    bits.OffsetCode(offsetCode);
    for (int i = 0; i < bestLength; i++)
      insert(at + i);
    at += bestLength;
  }
}
