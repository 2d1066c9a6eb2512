// Both storage formats: round trips through our packers over the kinds of
// data the game stores, the decoders' edge cases, and damaged streams.
#include "base/core/depack.hpp"
#include "base/core/pack_lz.hpp"
#include "base/core/pack_range.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Kinds of input the property tests run over.
enum class Kind { Random, Zeros, Text, Runs, Samples16 };

// The same kind, size and seed give the same bytes, so a failing case can be repeated. The loop
// has no step of its own; each kind moves `i` itself and stops at `size`, even in the middle of a
// word or run.
Bytes Make(Kind kind, int size, uint32_t seed)
{
  std::mt19937 random(seed);
  Bytes data(size_t(size), 0);
  static const char* const kWords[] = {"the ", "skier ", "gate ", "slalom ", "snow ", "\n", "time ", "a ", "race "};
  int level = 0;
  for (int i = 0; i < size;) {
    switch (kind) {
    case Kind::Random:
      data[size_t(i++)] = uint8_t(random());
      break;
    case Kind::Zeros:
      // The buffer starts out zeroed, so only the index moves.
      i++;
      break;
    case Kind::Text:
      for (const char* w = kWords[random() % 9]; *w && i < size; w++)
        data[size_t(i++)] = uint8_t(*w);
      break;
    case Kind::Runs: {
      uint8_t value = uint8_t(random() % 4);
      // A run is 0 to 39 bytes long; an empty one writes nothing and the loop simply draws again.
      for (int n = int(random() % 40); n-- && i < size;)
        data[size_t(i++)] = value;
      break;
    }
    case Kind::Samples16:
      // A random walk in steps of -3 to 3, stored as 16-bit samples with the low byte first. An
      // odd size ends on a low byte.
      level += int(random() % 7) - 3;
      data[size_t(i++)] = uint8_t(level);
      if (i < size)
        data[size_t(i++)] = uint8_t(level >> 8);
      break;
    }
  }
  return data;
}

const Kind kKinds[] = {Kind::Random, Kind::Zeros, Kind::Text, Kind::Runs, Kind::Samples16};

Bytes PackB(const Bytes& data)
{
  Bytes packed;
  sPackLZ(data.data(), int(data.size()), kPackLZWindow, packed);
  return packed;
}

Bytes PackK(const Bytes& data)
{
  Bytes packed;
  EXPECT_TRUE(sPackRange(data.data(), int(data.size()), packed));
  return packed;
}

// Decodes a 'b' stream into exactly `size` bytes; the decoder's result.
int DepackB(const Bytes& packed, Bytes& out, size_t size)
{
  out.assign(size, 0xEE);
  return sDepackLZ(packed.data(), packed.data() + packed.size(), out.data(), out.data() + size);
}

// Unlike the 'b' decoder, which fills its output exactly, this one stops at the end code in the
// stream, so the capacity may exceed the data. The 0xEE filling keeps bytes that were never
// written from passing as decoded zeros.
int DepackK(const Bytes& packed, Bytes& out, size_t capacity)
{
  out.assign(capacity, 0xEE);
  return sDepackRange(packed.data(), packed.data() + packed.size(), out.data(), out.data() + capacity);
}

TEST(Depack, EveryShortLengthRoundTrips)
{
  for (Kind kind : kKinds) {
    for (int size = 0; size <= 300; size++) {
      Bytes data = Make(kind, size, uint32_t(size));
      Bytes out;
      Bytes b = PackB(data);
      ASSERT_EQ(DepackB(b, out, data.size()), size) << "b, kind " << int(kind) << ", size " << size;
      ASSERT_EQ(out, data);
      // Only the 'b' format is tried with empty input.
      if (size == 0)
        continue;
      Bytes k = PackK(data);
      ASSERT_EQ(DepackK(k, out, data.size()), size) << "k, kind " << int(kind) << ", size " << size;
      ASSERT_EQ(out, data);
    }
  }
}

TEST(Depack, LargeInputsRoundTripAndShrink)
{
  for (Kind kind : kKinds) {
    Bytes data = Make(kind, 1 << 20, 7);
    Bytes out;
    Bytes b = PackB(data);
    ASSERT_EQ(DepackB(b, out, data.size()), int(data.size())) << int(kind);
    ASSERT_EQ(out, data);
    Bytes k = PackK(data);
    ASSERT_EQ(DepackK(k, out, data.size()), int(data.size())) << int(kind);
    ASSERT_EQ(out, data);
    // Random bytes offer nothing to compress, so the size limits apply to the other kinds only:
    // 'b' below three quarters of the input, and 'k' below 'b'.
    if (kind != Kind::Random) {
      EXPECT_LT(b.size(), data.size() * 3 / 4) << int(kind);
      EXPECT_LT(k.size(), b.size()) << int(kind);
    }
  }
}

TEST(Depack, StoredLZIsCopiedEvenWhenItLooksPacked)
{
  const Bytes raw = {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x03, 0x07};
  Bytes out(raw.size());
  // Equal packed and unpacked sizes mark the data as stored. Read as a stream, the first flag
  // would call for a copy with no output to copy from.
  ASSERT_TRUE(sUnpackLZ(raw.data(), out.data(), int(raw.size()), int(raw.size())));
  EXPECT_EQ(out, raw);
}

TEST(Depack, LZStreamIsBitExact)
{
  // Flags 0, 0, 1 (two literals and a match), length code 0 (two bits and
  // no continuation), offset code 0, its continuation bit in a new flag byte:
  // "ab" then a copy of two bytes from two back.
  const Bytes stream = {0x04, 'a', 'b', 0x00};
  Bytes out;
  ASSERT_EQ(DepackB(stream, out, 4), 4);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abab");
  const Bytes data = {'a', 'b', 'a', 'b'};
  EXPECT_EQ(PackB(data), stream);
}

TEST(Depack, DamagedLZStreamsFail)
{
  struct Case {
    const char* what;
    Bytes stream;
    int size;
  };
  // No stream here is as long as its output, since equal sizes would be copied as stored data and
  // succeed. In the last case the first flag starts a copy and each two length bits are followed
  // by a set continuation flag: 17 groups make 34 bits and need 51 flags, which the 56 ones
  // supply.
  const Case cases[] = {
      {"a copy from before the output", {0x01}, 8},
      {"a copy past the output's end", {0x04, 'a', 'b', 0x00}, 3},
      {"the stream ends early", {0x00, 'a'}, 4},
      {"a length code longer than 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 8},
  };
  for (const Case& c : cases) {
    Bytes out(size_t(c.size));
    EXPECT_FALSE(sUnpackLZ(c.stream.data(), out.data(), int(c.stream.size()), c.size)) << c.what;
  }
}

TEST(Depack, RangeFirstBoundSplitsAtHalf)
{
  // With the probability at 1024 and the range at 0xFFFFFFFF the first bound
  // is 0x7FFFFC00: the first bit of the first literal is 0 below it.
  struct Case {
    Bytes code;
    bool highBit;
  };
  // The bound is (0xFFFFFFFF >> 11) * 1024 = 0x7FFFFC00. The two codes are the last value below it
  // and the bound itself, which already counts as a 1.
  const Case cases[] = {{{0x7F, 0xFF, 0xFB, 0xFF}, false}, {{0x7F, 0xFF, 0xFC, 0x00}, true}};
  for (const Case& c : cases) {
    Bytes stream = c.code;
    // The zeros give the decoder bytes to go on reading. What follows the first literal is
    // meaningless, so the result is ignored and only the top bit of the first byte is checked.
    stream.resize(64, 0);
    Bytes out;
    DepackK(stream, out, 64);
    EXPECT_EQ((out[0] & 0x80) != 0, c.highBit);
  }
}

// Builds a 'k' stream symbol by symbol.
template <class Build>
Bytes Stream(Build build)
{
  Bytes out;
  // The writer appends to `out`, and the build function has to call End() itself to finish the
  // stream.
  sRangeWriter writer(out);
  build(writer);
  return out;
}

TEST(Depack, RangeSymbols)
{
  struct Case {
    const char* what;
    Bytes stream;
    std::string expected;  // empty: the stream is damaged
    int capacity;
  };
  const std::string far(100, 'x');
  const Case cases[] = {
      {"one literal and the end code", Stream([](sRangeWriter& w) {
         w.Literal('q');
         w.End();
       }),
       "q", 16},
      {"a run: a copy that overlaps its output", Stream([](sRangeWriter& w) {
         w.Literal('a');
         w.Literal('b');
         // Six bytes from two back, with only two there: the copy reads bytes it has just written,
         // which repeats "ab" three more times.
         w.Match(2, 6);
         w.End();
       }),
       "abababab", 16},
      {"a repeat after a literal takes the last offset with no extra, even at 96 or more",
       Stream([&](sRangeWriter& w) {
         // Looping over a string literal also visits its terminator, which the test on `c` leaves
         // out.
         for (char c : "0123456789")
           if (c)
             w.Literal(uint8_t(c));
         // Ten digits and 90 dashes make 100 bytes, so offset 100 reaches back to the '0' and the
         // match copies "012". After the '!' there are 104 bytes, and the repeat starts at index
         // 4, giving "45".
         for (int i = 0; i < 90; i++)
           w.Literal('-');
         w.Match(100, 3);  // 3 = the least length at offset 100
         w.Literal('!');
         w.Repeat(2);       // copies "45" from 100 back
         w.End();
       }),
       "0123456789" + std::string(90, '-') + "012!45", 128},
      {"matches after matches", Stream([](sRangeWriter& w) {
         w.Literal('a');
         // The output grows from 1 to 4, 6 and 10 bytes, with no literal between the matches.
         w.Match(1, 3);
         w.Match(2, 2);
         w.Match(4, 4);
         w.End();
       }),
       "aaaaaaaaaa", 16},
      {"a repeat before any match", Stream([](sRangeWriter& w) {
         w.Literal('a');
         // No match has set an offset yet, so there is nothing to repeat.
         w.Repeat(2);
         w.End();
       }),
       "", 16},
      {"an offset before the output", Stream([](sRangeWriter& w) {
         w.Literal('a');
         w.Match(2, 2);
         w.End();
       }),
       "", 16},
      {"a copy past the output's end", Stream([](sRangeWriter& w) {
         w.Literal('a');
         w.Match(1, 20);
         w.End();
       }),
       "", 16},
      {"no room for the first literal", Stream([](sRangeWriter& w) {
         w.Literal('a');
         w.End();
       }),
       "", 0},
  };
  for (const Case& c : cases) {
    Bytes out;
    int written = DepackK(c.stream, out, size_t(c.capacity));
    if (c.expected.empty()) {
      EXPECT_EQ(written, -1) << c.what;
      continue;
    }
    ASSERT_EQ(written, int(c.expected.size())) << c.what;
    EXPECT_EQ(std::string(out.begin(), out.begin() + written), c.expected) << c.what;
  }
}

TEST(Depack, RangeMatchesOfEveryShortDistanceAndLength)
{
  // Distinct bytes, then one match, with and without a literal after it,
  // into an output of exactly its size and into one with room to spare.
  for (uint32_t distance = 1; distance <= 40; distance++) {
    for (uint32_t length = 2; length <= 70; length++) {
      for (bool literalAfter : {false, true}) {
        std::string expected;
        for (uint32_t i = 0; i < distance; i++)
          expected += char('A' + i);
        for (uint32_t i = 0; i < length; i++)
          expected += expected[expected.size() - distance];
        if (literalAfter)
          expected += '!';
        Bytes stream = Stream([&](sRangeWriter& w) {
          for (uint32_t i = 0; i < distance; i++)
            w.Literal(uint8_t('A' + i));
          w.Match(distance, length);
          if (literalAfter)
            w.Literal('!');
          w.End();
        });
        // Without spare room the match or the literal ends right at the end of the output, where a
        // decoder that writes ahead would go wrong; the spare 64 bytes cover the case away from
        // the end.
        for (size_t spare : {0, 64}) {
          Bytes out;
          ASSERT_EQ(DepackK(stream, out, expected.size() + spare), int(expected.size()))
              << "distance " << distance << ", length " << length;
          ASSERT_EQ(std::string(out.begin(), out.begin() + int(expected.size())), expected)
              << "distance " << distance << ", length " << length << ", spare " << spare;
        }
      }
    }
  }
}

TEST(Depack, UnpackRangeReportsTheCountAndKeepsItOnFailure)
{
  Bytes data = Make(Kind::Text, 1000, 3);
  Bytes packed = PackK(data);
  Bytes out(2000);
  // `size` goes in as the capacity and comes back as the number of bytes written; a failed call
  // leaves it as it was.
  int size = int(out.size());
  ASSERT_TRUE(sUnpackRange(packed.data(), out.data(), int(packed.size()), size));
  EXPECT_EQ(size, 1000);
  // One byte too few for the 1000 in the stream.
  size = 999;
  EXPECT_FALSE(sUnpackRange(packed.data(), out.data(), int(packed.size()), size));
  EXPECT_EQ(size, 999);
  size = 2000;
  EXPECT_FALSE(sUnpackRange(packed.data(), out.data(), int(packed.size()) - 1, size)) << "cut stream";
}

TEST(Depack, GarbageNeverEscapesTheBuffers)
{
  std::mt19937 random(11);
  for (int round = 0; round < 2000; round++) {
    Bytes stream(size_t(random() % 64));
    for (uint8_t& byte : stream)
      byte = uint8_t(random());
    Bytes out;
    size_t capacity = random() % 200;
    // Damaged input may decode to something or fail with -1; both pass, as long as the count does
    // not exceed the capacity. Empty streams and empty outputs occur among the rounds too.
    EXPECT_LE(DepackB(stream, out, capacity), int(capacity));
    EXPECT_LE(DepackK(stream, out, capacity), int(capacity));
  }
}

}  // namespace
