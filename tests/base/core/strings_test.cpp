/*
 * Pins the exact results of the memory and string helpers: the sign of a compare, the place where
 * a bounded copy cuts, the index a find returns. Several tests run a table of cases through one
 * function and stream the inputs into the failure message, so a failing row names itself. Narrow
 * and UTF-16 variants are held to matching rules, except where the tests show them to differ, as
 * in comparing characters above 0x7F. The tests share no state, since each fills its own local
 * buffers.
 */
#include "base/core/strings.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(Strings, MemoryHelpers)
{
  uint8_t a[] = {1, 2, 0x80};
  uint8_t b[] = {1, 2, 0x01};
  EXPECT_EQ(sCmpMem(a, b, 3), 1);  // bytes compare as unsigned
  EXPECT_EQ(sCmpMem(b, a, 3), -1);
  EXPECT_EQ(sCmpMem(a, b, 2), 0);
  EXPECT_EQ(sCmpMemI("abc", "ABC", 3), 0);
  EXPECT_EQ(sCmpMemI("abc", "ABD", 3), -1);
  EXPECT_EQ(sCmpMemI("_", "a", 1), 1);

  // The count is in words, not bytes: 3 fills words[0] to words[2], and words[3] shows that the
  // fill stops there.
  uint32_t words[4] = {};
  sSetMem32(words, 0xDEADBEEF, 3);
  EXPECT_EQ(words[2], 0xDEADBEEFu);
  EXPECT_EQ(words[3], 0u);

  // Only the first fill changes anything. A count of 0 copies nothing and a negative count fills
  // nothing, so "xxxx" ends as "yyxx".
  char bytes[4] = {'x', 'x', 'x', 'x'};
  sSetMem(bytes, 'y', 2);
  sCopyMem(bytes + 2, "zz", 0);
  sSetMem(bytes + 3, 'q', -1);
  EXPECT_EQ(std::string(bytes, 4), "yyxx");
}

TEST(Strings, BoundedCopiesCutAtSize)
{
  // The size includes the terminator: 4 leaves room for "abc" and its zero, 1 for the zero alone.
  // At 0 or below not even a terminator is written, so the old text stays.
  struct Case {
    int size;
    const char* expected;
  } cases[] = {{4, "abc"}, {7, "abcdef"}, {6, "abcde"}, {1, ""}, {0, "untouched"}, {-1, "untouched"}};
  for (const Case& c : cases) {
    char dst[16] = "untouched";
    sCopyString(dst, "abcdef", c.size);
    EXPECT_STREQ(dst, c.expected) << c.size;

    char16_t wide[16] = u"untouched";
    sCopyWString(wide, u"abcdef", c.size);
    // Narrowing the wide result lets both widths share one expected text; this loses nothing, as
    // the text is plain ASCII.
    char narrow[16];
    sWStringToString(narrow, wide, 16);
    EXPECT_STREQ(narrow, c.expected) << c.size;
  }
}

TEST(Strings, AppendCutsWithinTheWholeBuffer)
{
  // The size is that of the whole buffer, not the room left: "abc" with size 5 takes one more
  // character and the zero, giving "abcd".
  struct Case {
    const char* start;
    int size;
    const char* expected;
  } cases[] = {
      {"abc", 16, "abcdef"},
      {"abc", 5, "abcd"},
      {"abc", 4, "abc"},
      {"abcdefgh", 4, "abc"},  // no terminator within size: cut and terminated
      {"", 3, "de"},
  };
  for (const Case& c : cases) {
    char dst[16];
    // The start text is copied with the full 16, so that the row's size limits the append alone.
    sCopyString(dst, c.start, 16);
    sAppendString(dst, "def", c.size);
    EXPECT_STREQ(dst, c.expected) << c.start << " " << c.size;
  }
  char16_t wide[8] = u"ab";
  sAppendWString(wide, u"cdefghij", 8);
  EXPECT_EQ(std::u16string(wide), u"abcdefg");
}

TEST(Strings, WidthConversions)
{
  char narrow[8];
  // U+0142 is cut to 0x42, so the middle character becomes 'B'.
  sWStringToString(narrow, u"A\u0142z", 8);  // keeps the low byte
  EXPECT_STREQ(narrow, "A\x42z");
  char16_t wide[8];
  // Where char is signed, plain widening would turn 0xE9 into 0xFFE9.
  sStringToWString(wide, "a\xE9", 8);  // widened as unsigned
  EXPECT_EQ(wide[1], char16_t(0xE9));
  EXPECT_EQ(wide[2], 0);
}

TEST(Strings, Compares)
{
  struct Case {
    const char* a;
    const char* b;
    // The first result respects case, the second ignores it. "abc" against "ABC" gives 1 exactly,
    // since 'a' (0x61) is above 'A' (0x41), and 0 folded.
    int exact, folded;
  } cases[] = {
      {"abc", "abc", 0, 0},
      {"abc", "abd", -1, -1},
      {"abd", "abc", 1, 1},
      {"ab", "abc", -1, -1},
      {"abc", "ABC", 1, 0},
      {"\x80", "a", -1, -1},  // 8-bit text compares as signed chars
      {"_", "a", -1, 1},      // '_' sorts after 'a' once a-z is folded to A-Z
  };
  // Equality is tested, not just the sign, so a compare that returned a raw character difference
  // would fail here.
  for (const Case& c : cases) {
    EXPECT_EQ(sCmpString(c.a, c.b), c.exact) << c.a << " " << c.b;
    EXPECT_EQ(sCmpStringI(c.a, c.b), c.folded) << c.a << " " << c.b;
  }
  EXPECT_EQ(sCmpWString(u"\u0080", u"a"), 1);  // UTF-16 compares unsigned
  EXPECT_EQ(sCmpWString(u"ab", u"ab"), 0);
  // Path compares ignore case and take '\\' and '/' as the same character.
  EXPECT_EQ(sCmpPathW(u"Dir\\File.txt", u"dir/FILE.TXT"), 0);
  EXPECT_EQ(sCmpPathW(u"dir/a", u"dir/b"), -1);
}

TEST(Strings, Finds)
{
  EXPECT_EQ(sFindString("abcabc", "ca"), 2);
  // An empty search text is found at once, at index 0.
  EXPECT_EQ(sFindString("abc", ""), 0);
  EXPECT_EQ(sFindString("ab", "abc"), -1);
  EXPECT_EQ(sFindWString(u"abc", u"bc"), 1);
  EXPECT_EQ(sFindWString(u"abc", u"bd"), -1);

  EXPECT_EQ(sFindChar("abca", 'a'), 0);
  EXPECT_EQ(sFindLastChar("abca", 'a'), 3);
  EXPECT_EQ(sFindChar("abca", 'z'), -1);
  EXPECT_EQ(sFindChar("abca", 0), -1);  // the terminator is never found
  EXPECT_EQ(sFindLastChar("abca", 0), -1);
  // The argument is 233, but a signed char holds the same byte as -23, so the search must bring
  // both to one form before comparing.
  EXPECT_EQ(sFindChar("x\xE9", 0xE9), 1);
  EXPECT_EQ(sFindWChar(u"a|b|c", '|'), 1);
  EXPECT_EQ(sFindLastWChar(u"a|b|c", '|'), 3);
}

TEST(Strings, MatchPattern)
{
  // A pattern must cover the whole text, ignoring case. In "a.b.txt" the '*' takes "a", the dots
  // match, and then 'b' fails against 't'.
  struct Case {
    const char* text;
    const char* pattern;
    bool expected;
  } cases[] = {
      {"readme.txt", "*.TXT", true},
      {"a", "*", true},
      {"", "*", false},
      {"ab", "a?", true},
      {"a.b.txt", "*.txt", false},  // the '*' stops at the first '.'; no backtracking
      {"README", "readme", true},
      {"abc", "?b?", true},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"", "", true},
      {"a", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sMatchPattern(c.text, c.pattern), c.expected) << c.text << " " << c.pattern;

  EXPECT_TRUE(sMatchWPattern(u"Dir\\a.txt", u"DIR/?.TXT"));
  EXPECT_TRUE(sMatchWPattern(u"ab", u"a?"));
  EXPECT_FALSE(sMatchWPattern(u"ab", u"a"));
  EXPECT_FALSE(sMatchWPattern(u"a", u"a?"));
}

TEST(Strings, PathHelpers)
{
  // Only the last extension goes, dot included; a name without a dot stays as it is.
  char text[32] = "file.tar.gz";
  sCutExtension(text);
  EXPECT_STREQ(text, "file.tar");
  sCopyString(text, "noext", 32);
  sCutExtension(text);
  EXPECT_STREQ(text, "noext");
  char16_t wide[16] = u"a.b";
  sCutWExtension(wide);
  EXPECT_EQ(std::u16string(wide), u"a");

  // The cut falls at the last separator of either kind and removes it too. Without a separator the
  // text is left whole.
  sCopyString(text, "a/b\\c.txt", 32);
  sCutFileName(text);
  EXPECT_STREQ(text, "a/b");
  sCopyString(text, "name", 32);
  sCutFileName(text);
  EXPECT_STREQ(text, "name");

  // Exactly one separator joins the parts, and one already ending the path is kept, even a
  // backslash. An empty path gets none, and the name loses its leading one. Size 6 holds "dir/f"
  // and the zero.
  struct Case {
    const char* path;
    const char* name;
    int size;
    const char* expected;
  } cases[] = {
      {"dir", "file", 32, "dir/file"},
      {"dir/", "/file", 32, "dir/file"},
      {"dir\\", "\\file", 32, "dir\\file"},
      {"", "/file", 32, "file"},
      {"dir", "file", 6, "dir/f"},
      {"dir", "file", 4, "dir"},
  };
  for (const Case& c : cases) {
    sCopyString(text, c.path, 32);
    sAppendPath(text, c.name, c.size);
    EXPECT_STREQ(text, c.expected) << c.path << " " << c.name << " " << c.size;
  }
}

TEST(Strings, Fields)
{
  const char16_t* text = u"one|two||four";
  // Fields number one more than the separators, so the empty field in "||" counts, and an empty
  // text has one field.
  EXPECT_EQ(sCountWFields(text), 4);
  EXPECT_EQ(sCountWFields(u""), 1);

  struct Case {
    // The returned position is the separator or terminator that ends the field: "two" fills
    // offsets 4 to 6, giving 7. An index past the last field gives an empty field and the end of
    // the text, 13.
    int index, size;
    const char16_t* expected;
    int end;  // position returned, from the start of the text
  } cases[] = {
      {0, 16, u"one", 3},
      {1, 16, u"two", 7},
      {2, 16, u"", 8},
      {3, 16, u"four", 13},
      {9, 16, u"", 13},
      {1, 2, u"t", 7},  // cut, but the position is behind the whole field
  };
  for (const Case& c : cases) {
    char16_t field[16];
    const char16_t* end = sGetWField(c.index, text, field, c.size);
    EXPECT_EQ(std::u16string(field), c.expected) << c.index;
    EXPECT_EQ(end - text, c.end) << c.index;
  }
}
