// The data-table tokenizer: token kinds and values, records, the end of the
// text, and reads that must stay inside the buffer.
#include "main/app/text_tokenizer.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_content.hpp"

#include <climits>
#include <cstring>

namespace {

// Feeds short UTF-16 texts to TextTokenizer and checks the kind and value of each token. A test
// opens a text, calls Next to move to a token and then asks GetInt, GetDecimal or GetString for
// the current one; a getter of the wrong kind returns false. SkipRecord and NextRecord move by
// whole records, which end at a string that starts with a semicolon. Text that breaks the string
// rules stops the program, which EXPECT_FATAL catches.
void Open(TextTokenizer& t, const std::string& text, bool mark = true)
{
  std::string bytes = Utf16(text, mark);
  // The bytes die when this function returns while the tests read on, so the tokenizer has to keep
  // its own copy.
  t.OpenBytes(bytes.data(), bytes.size());
}

std::string StringToken(const TextTokenizer& t)
{
  char16_t buffer[600];
  EXPECT_TRUE(t.GetString(buffer, 600));
  return std::string(buffer, buffer + std::char_traits<char16_t>::length(buffer));
}

TEST(TextTokenizer, NumbersByKind)
{
  // The decimal comma alone decides the kind, so "3,0" is a decimal although its value is whole.
  // In "-0,25" the sign must survive an integer part of 0. Too many digits do no harm: a large
  // integer stops at INT_MAX, and a long fraction still gives 1.0.
  const struct {
    const char* text;
    int kind;
    int integer;
    float decimal;
  } cases[] = {
      {"12,5 ", TextTokenizer::kDecimal, 12, 12.5f},
      {"-0,25 ", TextTokenizer::kDecimal, 0, -0.25f},
      {"-7 ", TextTokenizer::kInteger, -7, 0},
      {"3,0 ", TextTokenizer::kDecimal, 3, 3.0f},
      {"0 ", TextTokenizer::kInteger, 0, 0},
      {"45\t", TextTokenizer::kInteger, 45, 0},
      {"99999999999999 ", TextTokenizer::kInteger, INT_MAX, 0},
      {"1,0000000000009 ", TextTokenizer::kDecimal, 1, 1.0f},
  };
  for (const auto& c : cases) {
    TextTokenizer t;
    Open(t, c.text);
    EXPECT_EQ(t.Next(), c.kind) << c.text;
    // No case has the value -99, so a getter that reports success without writing is noticed.
    int i = -99;
    float f = -99;
    if (c.kind == TextTokenizer::kInteger) {
      EXPECT_TRUE(t.GetInt(i));
      EXPECT_EQ(i, c.integer) << c.text;
      EXPECT_FALSE(t.GetDecimal(f)) << c.text;
    } else {
      EXPECT_FALSE(t.GetInt(i)) << "a decimal is not an integer: " << c.text;
      EXPECT_TRUE(t.GetDecimal(f));
      EXPECT_FLOAT_EQ(f, c.decimal) << c.text;
    }
  }
}

TEST(TextTokenizer, StringsSeparatorsAndEnd)
{
  TextTokenizer t;
  // The string ";ignored text" counts as a separator up to its closing quote. The stray x gives
  // kNone, and reading goes on with 7.
  Open(t, "\"head\" 1 \";\"\r\n\"abc\" \"\" \";ignored text\" x 7 ");
  const int expected[] = {TextTokenizer::kString, TextTokenizer::kInteger, TextTokenizer::kRecordEnd,
                          TextTokenizer::kString, TextTokenizer::kString,  TextTokenizer::kRecordEnd,
                          TextTokenizer::kNone,   TextTokenizer::kInteger, TextTokenizer::kEndOfText,
                          TextTokenizer::kEndOfText};
  std::vector<std::string> strings;
  for (int kind : expected) {
    ASSERT_EQ(t.Next(), kind);
    if (kind == TextTokenizer::kString)
      strings.push_back(StringToken(t));
  }
  EXPECT_EQ(strings, (std::vector<std::string>{"head", "abc", ""}));
}

TEST(TextTokenizer, RecordsAreSkippedUpToTheSeparator)
{
  TextTokenizer t;
  Open(t, "\"h1\" \"h2\" \";\"\n1 2 \";\"\n3 ");
  t.SkipRecord();
  int kind = TextTokenizer::kNone;
  // The argument goes in as the kind read last and comes back as the new one. With kNone the rest
  // of the record is skipped first; with kRecordEnd, as below, there is nothing left to skip.
  t.NextRecord(kind);  // skips "1 2 ;" and reads 3
  int value = 0;
  EXPECT_EQ(kind, TextTokenizer::kInteger);
  EXPECT_TRUE(t.GetInt(value));
  EXPECT_EQ(value, 3);
  kind = TextTokenizer::kRecordEnd;
  t.NextRecord(kind);  // right behind a separator: just the next token
  EXPECT_EQ(kind, TextTokenizer::kEndOfText);
  t.SkipRecord();  // stops at the end of the text
  EXPECT_EQ(t.Kind(), TextTokenizer::kEndOfText);
}

TEST(TextTokenizer, ByteOrderMarkIsOptional)
{
  for (bool mark : {true, false}) {
    TextTokenizer t;
    Open(t, "5 ", mark);
    int value = 0;
    EXPECT_EQ(t.Next(), TextTokenizer::kInteger);
    EXPECT_TRUE(t.GetInt(value));
    EXPECT_EQ(value, 5);
  }
}

TEST(TextTokenizer, ReadsNeverPassTheEndOfTheText)
{
  // A number, a separator and a string that end the text without what
  // should follow them.
  const struct {
    const char* text;
    int kind;
  } cases[] = {{"17", TextTokenizer::kInteger}, {"2,", TextTokenizer::kDecimal}, {"-", TextTokenizer::kInteger},
               {"\";", TextTokenizer::kRecordEnd}, {"\"", -1}, {"\"abc", -1}};
  for (const auto& c : cases) {
    TextTokenizer t;
    Open(t, c.text);
    // A negative kind marks a text on which Next must stop the program, so there is no token to
    // compare.
    if (c.kind < 0) {
      EXPECT_FATAL(t.Next(), "Missing \"");
      continue;
    }
    EXPECT_EQ(t.Next(), c.kind) << c.text;
    EXPECT_EQ(t.Next(), TextTokenizer::kEndOfText) << c.text;
    EXPECT_EQ(t.Next(), TextTokenizer::kEndOfText) << c.text;
  }
}

TEST(TextTokenizer, LineBreakInsideAStringIsFatal)
{
  TextTokenizer t;
  Open(t, "\"ab\ncd\"");
  EXPECT_FATAL(t.Next(), "Missing \" !!!");
}

TEST(TextTokenizer, LongStringIsCutAndReadingGoesOn)
{
  TextTokenizer t;
  // The surplus characters must be consumed up to the closing quote, or the 4 would not be the
  // next token.
  Open(t, "\"" + std::string(600, 'x') + "\" 4 ");
  EXPECT_EQ(t.Next(), TextTokenizer::kString);
  EXPECT_EQ(StringToken(t), std::string(TextTokenizer::kStringLength, 'x'));
  char16_t small[4];
  // A size of 4 holds three characters and the terminating zero. The call succeeds although the
  // text is cut, and the token can be read again.
  EXPECT_TRUE(t.GetString(small, 4));
  EXPECT_EQ(std::u16string(small), u"xxx");
  EXPECT_EQ(t.Next(), TextTokenizer::kInteger);
}

TEST(TextTokenizer, ReadsWhatTheTableWriterWrites)
{
  DataTableWriter w;
  w.String(u"venue");
  w.String(u"time");
  w.EndRecord();
  const struct {
    int venue;
    double time;
  } rows[] = {{3, 12.5}, {-7, -0.25}, {17, 3.0}};
  for (const auto& row : rows) {
    w.Integer(row.venue);
    // Even 3.0 has to be written with a fraction, since GetDecimal refuses an integer token.
    w.Decimal(row.time, 2);
    w.String(u"note");
    w.EndRecord();
  }
  TextTokenizer t;
  t.OpenBytes(w.Bytes().data(), w.Bytes().size());
  t.SkipRecord();
  for (const auto& row : rows) {
    int venue = 0;
    float time = 0;
    t.Next();
    EXPECT_TRUE(t.GetInt(venue));
    t.Next();
    EXPECT_TRUE(t.GetDecimal(time));
    EXPECT_EQ(t.Next(), TextTokenizer::kString);
    EXPECT_EQ(t.Next(), TextTokenizer::kRecordEnd);
    EXPECT_EQ(venue, row.venue);
    EXPECT_FLOAT_EQ(time, float(row.time));
  }
  EXPECT_EQ(t.Next(), TextTokenizer::kEndOfText);
}

TEST(TextTokenizer, NoTextGivesNoneAndMissingTableIsFatal)
{
  TextTokenizer t;
  EXPECT_EQ(t.Next(), TextTokenizer::kNone);
  // Must return although, without a text, Next reports kNone and not kEndOfText.
  t.SkipRecord();
  int value;
  EXPECT_FALSE(t.GetInt(value));
  EXPECT_FATAL(t.Open("gamedata/none_u.txt"), "konnte nicht gefunden werden");
}

}  // namespace
