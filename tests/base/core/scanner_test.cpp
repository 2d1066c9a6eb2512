/*
 * Runs the text scanner over short inputs and compares the tokens, values, line numbers and error
 * flag it reports. A scanner is set up with Init and its keywords, given a text with Start, and
 * then moved on by Scan or by the typed readers. Prepare does the setup, and Describe turns a
 * whole scan into one line of text, so the large table can state inputs and results as strings.
 */
#include "base/core/scanner.hpp"

#include "base/core/format.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Keyword {
  const char* text;
  int token;
};

const std::vector<Keyword> words = {{"on", 100}, {";", 101}, {"file", 102}};
const std::vector<Keyword> minus = {{"-", 103}};
// The empty keyword comes first on purpose: it would match at any position, without moving on, if
// the scanner did not pass over it.
const std::vector<Keyword> empty = {{"", 104}, {"x", 105}};

void Prepare(sScanner& scanner, int flags, const std::vector<Keyword>& keywords)
{
  // The capacity is exactly the number of keywords, and Init has to come before AddToken. Calling
  // this again on a used scanner replaces its flags and keywords.
  scanner.Init(int(keywords.size()), flags);
  for (const Keyword& k : keywords)
    scanner.AddToken(k.text, k.token);
}

// Scans to the end and describes each token; a scan that never ends fails.
std::string Describe(sScanner& scanner, const char* text)
{
  scanner.Start(text);
  std::ostringstream out;
  // The limit turns a scanner that stops moving forward into a test failure instead of an endless
  // loop.
  for (int count = 0; count < 10000; count++) {
    int token = scanner.Scan();
    switch (token) {
    case sTOK_END: out << "END"; return out.str();
    case sTOK_ERROR: out << "ERROR"; break;
    case sTOK_INT: out << "INT:" << scanner.ValI; break;
    case sTOK_FLOAT: out << "FLOAT:" << scanner.ValF; break;
    case sTOK_NAME: out << "NAME:" << scanner.Text; break;
    case sTOK_STRING: out << "STRING:" << scanner.Text; break;
    case sTOK_NEWLINE: out << "NL"; break;
    default: out << "KW" << token << ":" << scanner.Text; break;
    }
    out << " ";
  }
  ADD_FAILURE() << "no end: " << out.str();
  return out.str();
}

}  // namespace

TEST(Scanner, TokenTable)
{
  // 511 characters is the longest name or string that the scanner accepts; the variants with one
  // more must give an error.
  const std::string longName(511, 'n');
  const std::string tooLongName = longName + "n";
  const std::string longString = "\"" + std::string(511, 's') + "\"";
  const std::string tooLongString = "\"" + std::string(512, 's') + "\"";
  struct Case {
    // Bit 0x1 makes '#' start a comment, 0x2 does so for ';', 0x4 reports line ends as tokens, and
    // 0x8 allows '.' and '-' inside names.
    int flags;
    const std::vector<Keyword>& keywords;
    std::string text;
    // Errors also show where scanning resumes. The string of 512 characters fails after 511, so
    // the last 's' is read as a name and its closing quote as another unterminated string. A
    // keyword made of letters matches before a digit but not before a letter or '_': "on2" gives
    // the keyword and 2, while "on_x" is a name.
    std::string expected;
  } cases[] = {
      {0x5, words, "a # x\nb", "NAME:a NL NAME:b END"},
      {0x0, words, "12ab", "ERROR NAME:ab END"},  // digits running into letters
      {0x0, words, "-3.25 0x1F +7 0X10", "FLOAT:-3.25 INT:31 INT:7 INT:16 END"},
      {0x0, words, "- 3", "INT:0 INT:3 END"},  // a sign without digits is 0
      {0x0, words, "7. 1.5", "FLOAT:7 FLOAT:1.5 END"},
      {0x0, words, "0x1F.5", "INT:31 ERROR INT:5 END"},  // hexadecimal stays an integer
      {0x0, words, "4294967297 0xFFFFFFFF", "INT:1 INT:-1 END"},  // wraps
      {0x0, words, "one on2 on on_x", "NAME:one KW100:on INT:2 KW100:on NAME:on_x END"},
      {0x0, words, "file;files", "KW102:file KW101:; NAME:files END"},
      {0x0, minus, "-5", "KW103:- INT:5 END"},  // keywords before numbers
      {0x0, empty, "ab x", "NAME:ab KW105:x END"},  // an empty keyword never matches
      {0x0, words, "\"abc", "ERROR END"},  // unterminated string
      {0x0, words, "\"abc\ndef\"", "ERROR NAME:def ERROR END"},
      {0x0, words, "\"a b\" \"\"", "STRING:a b STRING: END"},
      // a stray character is an error that moves on
      {0x0, words, "@a", "ERROR NAME:a END"},
      {0x0, words, "a@@b", "NAME:a ERROR ERROR NAME:b END"},
      {0x0, words, "\x80\xff", "ERROR ERROR END"},
      // ';' is a comment only with its flag (else here the keyword)
      {0x2, words, "a ; x\nb", "NAME:a NAME:b END"},
      {0x0, words, "a ; x", "NAME:a KW101:; NAME:x END"},
      {0x0, words, "a # x", "NAME:a ERROR NAME:x END"},
      {0x1, words, "a # x", "NAME:a END"},
      // '.' and '-' inside names only with their flag
      {0x8, words, "a.b-c", "NAME:a.b-c END"},
      {0x0, words, "a.b-c", "NAME:a ERROR NAME:b ERROR NAME:c END"},
      {0x4, words, "a\r\nb\n", "NAME:a NL NAME:b NL END"},
      {0x0, words, longName, "NAME:" + longName + " END"},
      {0x0, words, tooLongName + " x", "ERROR NAME:x END"},  // moved past the whole name
      {0x0, words, longString, "STRING:" + std::string(511, 's') + " END"},
      {0x0, words, tooLongString, "ERROR NAME:s ERROR END"},
      {0x0, words, "", "END"},
  };
  for (const Case& c : cases) {
    // A new scanner for each case keeps keywords and errors from carrying over.
    sScanner scanner;
    Prepare(scanner, c.flags, c.keywords);
    EXPECT_EQ(Describe(scanner, c.text.c_str()), c.expected) << "flags " << c.flags << " text " << c.text;
  }
}

TEST(Scanner, LinesAndTheErrorFlag)
{
  sScanner scanner;
  Prepare(scanner, 0x5, words);
  EXPECT_EQ(Describe(scanner, "a # x\nb"), "NAME:a NL NAME:b END");
  // The line count starts at 1 and goes up at the line end, even though a comment came before it.
  EXPECT_EQ(scanner.Line, 2);

  Prepare(scanner, 0x0, words);
  // Without flag 0x4 line ends give no token, but they are still counted.
  scanner.Start("a\n\n  b");
  scanner.Scan();
  EXPECT_EQ(scanner.TokenLine, 1);
  scanner.Scan();
  EXPECT_EQ(scanner.TokenLine, 3);  // the line of the token, not of the blank lines
  EXPECT_EQ(scanner.Error, 0);

  scanner.Start("12ab");
  EXPECT_EQ(scanner.Scan(), sTOK_ERROR);
  // The flag stays set until the next Start, so a caller can read a whole text and check for
  // errors once at the end.
  EXPECT_EQ(scanner.Error, 1);
  scanner.Start("x");
  EXPECT_EQ(scanner.Error, 0);  // Start clears it
  EXPECT_EQ(scanner.Token, -1);

  sScanner fresh;
  EXPECT_EQ(fresh.Scan(), sTOK_ERROR);  // no text
}

TEST(Scanner, TypedReaders)
{
  sScanner scanner;
  Prepare(scanner, 0x0, words);
  scanner.Start("12 3.5 name \"long string\" ;");
  // The typed readers work on the current token and then move on, so one Scan is needed first to
  // load the 12.
  scanner.Scan();
  EXPECT_EQ(scanner.ScanInt(), 12);
  EXPECT_EQ(scanner.ScanFloat(), 3.5f);
  char buffer[8];
  scanner.ScanName(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "name");
  scanner.ScanString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "long st");  // cut to size - 1
  scanner.Match(101);
  EXPECT_EQ(scanner.Token, sTOK_END);
  EXPECT_EQ(scanner.Error, 0);

  // A mismatch sets the error flag and stays on the token.
  scanner.Start("name 5");
  scanner.Scan();
  EXPECT_EQ(scanner.ScanInt(), 0);
  EXPECT_EQ(scanner.ScanFloat(), 0.0f);
  // The known content shows that a mismatch leaves the caller's buffer alone.
  std::strcpy(buffer, "kept");
  scanner.ScanString(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "kept");
  scanner.Match(101);
  EXPECT_EQ(scanner.Error, 1);
  EXPECT_EQ(scanner.Token, sTOK_NAME);
  // The name is still current after the failed calls, so this reads it and moves to the 5.
  // ScanFloat then refuses the integer without using it up, which leaves it for ScanInt.
  scanner.ScanName(buffer, sizeof buffer);
  EXPECT_EQ(scanner.ScanFloat(), 0.0f);  // an integer is not a decimal
  EXPECT_EQ(scanner.ScanInt(), 5);
}

TEST(Scanner, KeywordTables)
{
  sScanner scanner;
  scanner.Init(1, 0);
  scanner.AddToken("on", 100);
  EXPECT_FATAL(scanner.AddToken("off", 101), "");  // beyond the capacity
  scanner.Exit();
  // Exit drops the table and puts the flags back to '#' comments, so a further AddToken is fatal
  // until Init is called again.
  EXPECT_EQ(scanner.KeywordCapacity, 0);
  EXPECT_EQ(scanner.Flags, sSCAN_HASH_COMMENTS);
  EXPECT_FATAL(scanner.AddToken("on", 100), "");
  // A negative count is taken as 0.
  scanner.Init(-3, 0);
  EXPECT_EQ(scanner.KeywordCapacity, 0);
}

TEST(Scanner, TokenNamesAndTexts)
{
  sScanner scanner;
  Prepare(scanner, 0x4, words);
  char text[sScanner::PRINT_SIZE];
  // The index is the token number, so this list also fixes the built-in tokens as 0 to 6 in this
  // order.
  const char* names[] = {"END", "ERROR", "INT", "FLOAT", "NAME", "STRING", "NEWLINE"};
  for (int token = 0; token < 7; token++) {
    scanner.GetTokenName(text, sizeof text, token);
    EXPECT_STREQ(text, names[token]);
  }
  scanner.GetTokenName(text, sizeof text, 102);
  EXPECT_STREQ(text, "file");
  // 99 is neither a built-in token nor one of the keywords.
  scanner.GetTokenName(text, sizeof text, 99);
  EXPECT_STREQ(text, "???");

  scanner.Start("file\n@");
  scanner.GetTokenText(text);
  EXPECT_STREQ(text, "???");  // nothing scanned yet
  const char* expected[] = {"file", "NEWLINE", "ERROR", "END"};
  for (const char* e : expected) {
    scanner.Scan();
    scanner.GetTokenText(text);
    EXPECT_STREQ(text, e);
  }

  // A name of 511 characters prints within the buffer.
  const std::string longName(511, 'n');
  scanner.Start(longName.c_str());
  scanner.Scan();
  // The fill removes zeros left by earlier texts, so the terminator that strlen finds must come
  // from this call.
  std::memset(text, 'x', sizeof text);
  scanner.GetTokenText(text, sizeof text);
  EXPECT_LT(std::strlen(text), sizeof text);
}

TEST(Scanner, FormattedTokenTexts)
{
  // These texts come from the engine formatter.
  sScanner scanner;
  Prepare(scanner, 0x0, words);
  scanner.Start("-12 2.5 abc \"q r\"");
  // The form tells the kinds apart: numbers in parentheses, with four decimals for floats, names
  // in angle brackets and strings in quotes.
  const char* expected[] = {"(-12)", "(2.5000)", "<abc>", "\"q r\""};
  char text[sScanner::PRINT_SIZE];
  for (const char* e : expected) {
    scanner.Scan();
    scanner.GetTokenText(text);
    EXPECT_STREQ(text, e);
  }
}
