/*
 * Checks the word stream format in which a chunk is a begin marker, tag, version, size in words,
 * data and an end marker. MakeChunk writes a sample chunk, and the tests read it back whole, with
 * single words changed, or cut short. The remaining tests cover padded strings and reads and
 * writes past the end. Readers and writers keep a failed state, so a caller can do several steps
 * and ask once; a chunk that merely does not match leaves the reader usable.
 */
#include "base/core/stream_chunk.hpp"

#include "base/core/memory.hpp"
#include "base/core/types.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t tag = sMakeCode("TEST");

// A chunk of `version` holding three data words and a padded string.
std::vector<uint32_t> MakeChunk(int version)
{
  std::vector<uint32_t> words(32);
  sWordWriter out(words.data(), words.size() * 4);
  // The size is not known yet, so sBeginChunk returns the place of the size word and sEndChunk
  // fills it in once the data is written.
  uint8_t* size = sBeginChunk(out, tag, version);
  out.Word(11);
  out.Word(22);
  out.Word(33);
  // Five characters and the terminator take 6 bytes, padded to 8, which makes two words.
  sWriteString(out, "abcde");
  sEndChunk(out, size);
  EXPECT_TRUE(out.Ok());
  // The buffer is cut to what was written, so the tests can rely on the number of words.
  words.resize(out.Written() / 4);
  return words;
}

}  // namespace

TEST(StreamChunk, WriterLaysOutTheChunk)
{
  std::vector<uint32_t> words = MakeChunk(2);
  ASSERT_EQ(words.size(), 4u + 5u + 1u);
  EXPECT_EQ(words[0], sCHUNK_BEGIN);
  EXPECT_EQ(words[1], tag);
  EXPECT_EQ(words[2], 2u);
  EXPECT_EQ(words[3], 5u);  // three words and the string's two
  EXPECT_EQ(words[9], sCHUNK_END);
}

TEST(StreamChunk, CheckAcceptsVersionsUpToTheHighest)
{
  std::vector<uint32_t> words = MakeChunk(2);
  struct Case {
    uint32_t tag;
    // The result is the version found in the stream, or 0 when the tag differs or that version is
    // above the highest one accepted.
    int highest, expected;
  } cases[] = {{tag, 2, 2}, {tag, 3, 2}, {tag, 1, 0}, {tag, 0, 0}, {sMakeCode("TESU"), 2, 0}};
  for (const Case& c : cases) {
    // The check moves the cursor, so each case starts with a new reader.
    sWordReader in(words.data(), words.size() * 4);
    EXPECT_EQ(sCheckChunk(in, c.tag, c.highest), c.expected) << c.highest;
    EXPECT_TRUE(in.Ok());  // a mismatch is not a damaged stream
  }

  // Round trip: the cursor stands at the data.
  sWordReader in(words.data(), words.size() * 4);
  ASSERT_EQ(sCheckChunk(in, tag, 2), 2);
  EXPECT_EQ(sReadWord(in), 11u);
  EXPECT_EQ(sReadWord(in), 22u);
  EXPECT_EQ(sReadWord(in), 33u);
  char text[16];
  // The result is the number of bytes used in the stream with padding, not the length of the text.
  EXPECT_EQ(sReadString(in, text, 16), 8);
  EXPECT_STREQ(text, "abcde");
  EXPECT_TRUE(sCheckChunkEnd(in));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_FALSE(sCheckChunkEnd(in));  // past the end
}

TEST(StreamChunk, DamagedChunksFailCleanly)
{
  struct Case {
    const char* what;
    int word;        // word to change, -1 for none
    uint32_t value;
    size_t keep;     // words kept of the ten
    // True when the check has to read beyond the kept words. A size of 4 puts the expected end
    // marker on word 8, which is string data, so that is a mismatch. A size of 6 puts it on word
    // 10, past the end, so the reader fails.
    bool readerFails;
  } cases[] = {
      {"begin marker", 0, 0x3C3C3C3D, 10, false},
      {"version 0", 2, 0, 10, false},
      {"end marker", 9, 0x3E3E3E3F, 10, false},
      {"size one word short", 3, 4, 10, false},
      {"size beyond the end", 3, 6, 10, true},
      {"size far beyond the end", 3, 0xFFFFFFFF, 10, true},
      {"end marker cut off", -1, 0, 9, true},
      {"header cut off", -1, 0, 3, true},
      {"empty stream", -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words = MakeChunk(1);
    if (c.word >= 0)
      words[size_t(c.word)] = c.value;
    sWordReader in(words.data(), c.keep * 4);
    EXPECT_EQ(sCheckChunk(in, tag, 1), 0) << c.what;
    EXPECT_EQ(in.Failed(), c.readerFails) << c.what;
  }
}

TEST(StreamChunk, PaddedStringLengths)
{
  struct Case {
    const char* text;
    // The length plus terminator, rounded up to a multiple of 4: "abcd" needs 5 bytes and takes 8.
    size_t bytes;
  } narrow[] = {{"", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 12}};
  for (const Case& c : narrow) {
    uint8_t buffer[16];
    // The fill shows whether the terminator and padding are really written as zeros, since
    // untouched bytes would stay 0xAA.
    std::memset(buffer, 0xAA, sizeof buffer);
    sWordWriter out(buffer, sizeof buffer);
    sWriteString(out, c.text);
    EXPECT_EQ(out.Written(), c.bytes) << c.text;
    for (size_t i = std::strlen(c.text); i < c.bytes; i++)
      EXPECT_EQ(buffer[i], 0) << c.text << " byte " << i;

    sWordReader in(buffer, c.bytes);
    char back[16];
    EXPECT_EQ(sReadString(in, back, 16), int(c.bytes)) << c.text;
    EXPECT_STREQ(back, c.text);
    EXPECT_EQ(in.Remaining(), 0u);
  }

  struct WideCase {
    const char16_t* text;
    // The code units are two bytes wide: u"ab" with its terminator needs 6 bytes and takes 8.
    size_t bytes;
  } wide[] = {{u"", 4}, {u"a", 4}, {u"ab", 8}, {u"abc", 8}, {u"abcd", 12}};
  for (const WideCase& c : wide) {
    uint8_t buffer[16];
    sWordWriter out(buffer, sizeof buffer);
    sWriteWString(out, c.text);
    EXPECT_EQ(out.Written(), c.bytes);
    sWordReader in(buffer, c.bytes);
    char16_t back[16];
    EXPECT_EQ(sReadWString(in, back, 16), int(c.bytes));
    EXPECT_EQ(std::u16string(back), c.text);
  }
}

TEST(StreamChunk, ReadStringCutsButAdvancesTheWholeString)
{
  uint32_t words[4] = {};
  sWordWriter out(words, sizeof words);
  sWriteString(out, "abcdefgh");
  out.Word(77);
  sWordReader in(words, out.Written());
  char back[4];
  // The text is cut to three characters for the buffer, but all 12 bytes are passed over. If the
  // cursor stopped at the cut, the next read would give string data instead of 77.
  EXPECT_EQ(sReadString(in, back, 4), 12);
  EXPECT_STREQ(back, "abc");
  EXPECT_EQ(sReadWord(in), 77u);

  char16_t wide[8];
  sWordWriter wout(words, sizeof words);
  sWriteWString(wout, u"abcdef");
  sWordReader win(words, wout.Written());
  // The size counts code units, not bytes, so 3 leaves room for two and the terminator. The stream
  // holds 14 bytes, padded to 16.
  EXPECT_EQ(sReadWString(win, wide, 3), 16);
  EXPECT_EQ(std::u16string(wide), u"ab");
}

TEST(StreamChunk, StringsRunningPastTheEndFail)
{
  // No terminator at all, and a terminator whose padding is cut off.
  const char noEnd[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  // The terminator is there, but the padding should reach byte 8, so the string counts as cut off.
  const char cutPadding[5] = {'a', 'b', 'c', 'd', 0};
  for (size_t bytes : {size_t(8), size_t(5)}) {
    sWordReader in(bytes == 8 ? noEnd : cutPadding, bytes);
    // The old text must be replaced by an empty one, so that a caller who ignores the result does
    // not go on with stale content.
    char back[16] = "untouched";
    EXPECT_EQ(sReadString(in, back, 16), 0);
    EXPECT_STREQ(back, "");
    EXPECT_TRUE(in.Failed());
  }
  const char16_t wideNoEnd[2] = {u'a', u'b'};
  sWordReader win(wideNoEnd, sizeof wideNoEnd);
  char16_t wide[4] = u"xyz";
  EXPECT_EQ(sReadWString(win, wide, 4), 0);
  EXPECT_EQ(wide[0], 0);
  EXPECT_TRUE(win.Failed());

  // An odd byte count cannot hold a whole code unit terminator.
  const uint8_t odd[3] = {'a', 0, 0};
  // Three bytes hold the unit 'a' and half of the next; a reader that took the single zero as an
  // end would go wrong here.
  sWordReader oddIn(odd, 3);
  EXPECT_EQ(sReadWString(oddIn, wide, 4), 0);
  EXPECT_TRUE(oddIn.Failed());
}

TEST(StreamChunk, ReadStringAllocMakesATrackedCopy)
{
  uint32_t words[4] = {};
  sWordWriter out(words, sizeof words);
  sWriteString(out, "hello");
  sWordReader in(words, out.Written());
  char* copy = sReadStringAlloc(in);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "hello");
  // The block holds the text and its terminator, 6 bytes, without the stream's padding. The caller
  // owns it and frees it with sFreeMem.
  EXPECT_EQ(sGetMemSize(copy), 6u);
  EXPECT_EQ(in.Remaining(), 0u);
  sFreeMem(copy);

  // Past the end: the empty text in a block of its own, and a failed reader.
  copy = sReadStringAlloc(in);
  // A failed read still returns a block instead of null, so the caller can use and free it in the
  // same way.
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "");
  EXPECT_TRUE(in.Failed());
  sFreeMem(copy);
}

TEST(StreamChunk, WritesPastTheEndFailTheWriter)
{
  uint32_t words[3] = {};
  sWordWriter out(words, sizeof words);
  // The header takes four words and the buffer has three, so there is no size word to point to.
  // sEndChunk has to accept that null, which lets callers leave the check to the end.
  uint8_t* size = sBeginChunk(out, tag, 1);
  EXPECT_EQ(size, nullptr);
  sEndChunk(out, size);
  EXPECT_TRUE(out.Failed());

  sWordWriter small(words, 4);
  // With its terminator and padding this text takes 8 bytes, twice the room given.
  sWriteString(small, "abcd");
  EXPECT_TRUE(small.Failed());

  double value = 2.5;
  sWordReader in(&value, sizeof value);
  EXPECT_EQ(sReadDouble(in), 2.5);
  // Nothing is left after the first value, so the read gives 0 and marks the reader as failed.
  EXPECT_EQ(sReadDouble(in), 0.0);
  EXPECT_TRUE(in.Failed());
}
