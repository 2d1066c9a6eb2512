#pragma once
// Decoders of the two packed storage types: 'b', an LZ77 whose flags and
// numbers are read bit by bit, and 'k', an LZ77 whose every decision is coded
// with an adaptive binary range coder. Packed data comes from files, so both
// decoders stay inside the input and the output they are given and report
// damaged data instead of reading or writing beyond them. Within the
// output, the bytes after those decoded may be overwritten.

#include <cstdint>

// Decodes a 'b' stream of `storedSize` bytes into exactly `unpackedSize`
// bytes at `dest`. A stream as long as its output holds the bytes as they
// are. False when the stream is damaged or ends before the output is full.
bool sUnpackLZ(const void* source, void* dest, int storedSize, int unpackedSize);
// Decodes a 'k' stream of `storedSize` bytes until its end code. On entry
// `unpackedSize` is the capacity of `dest`; it receives the number of bytes
// decoded. False when the stream is damaged, ends early or does not fit.
bool sUnpackRange(const void* source, void* dest, int storedSize, int& unpackedSize);

// The decoders proper. Each returns the number of bytes written, or -1 for
// damaged data. The 'b' decoder stops when the output is full or the input
// used up; the 'k' decoder stops at its end code and fails at either end.
int sDepackLZ(const uint8_t* source, const uint8_t* sourceEnd, uint8_t* dest, uint8_t* destEnd);
int sDepackRange(const uint8_t* source, const uint8_t* sourceEnd, uint8_t* dest, uint8_t* destEnd);

// The probability model of the 'k' format, shared with its encoder.
namespace sRangeModel {
constexpr int kProbabilities = 803;
constexpr uint32_t kStartProbability = 1024;  // of a 0 bit, in 1/2048
constexpr int kShift = 5;                     // adaptation speed
constexpr int kLiteralShift = 4;              // of the literal tree
constexpr int kKindAfterLiteral = 0;
constexpr int kKindAfterMatch = 1;
constexpr int kRepeat = 2;
constexpr int kLowOffsetNear = 3;   // four-bit tree when the high part is 0
constexpr int kLowOffsetFar = 19;   // four-bit tree otherwise
constexpr int kLiteral = 35;        // eight-bit tree
constexpr int kHighOffset = 291;    // number code
constexpr int kLength = 547;        // number code
constexpr int kMaxNumberPairs = 32; // the end code has exactly this many
constexpr uint32_t kTop = 0x1000000;

// The length that a match at `offset` adds to its coded length.
constexpr uint32_t LengthExtra(uint64_t offset)
{
  return offset >= 2048 ? 2 : offset >= 96 ? 1 : 0;
}
}  // namespace sRangeModel
