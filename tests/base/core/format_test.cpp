#include "base/core/format.hpp"

#include "tests/support/harness.hpp"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One formatting case. Strings in `args` are 8-bit; the UTF-16 run widens
// them (and the format) first.
struct Case {
  const char* format;
  std::vector<sFormatArg> args;
  const char* expected;
  int size = 64;
  bool result = true;
};

const double kNaN = std::nan("");

// Every conversion, the flags and the size rule; each row holds in both
// the 8-bit and the UTF-16 variant.
const std::vector<Case> kCases = {
    // Rounding, widths and zero padding.
    {"%f", {2.5}, "2.5000"},
    {"%.1f", {0.25}, "0.3"},
    {"%.0f", {2.5}, "3"},
    {"%.2f", {0.05}, "0.05"},
    {"%8.3f", {-1.5}, "  -1.500"},
    {"%05d", {-42}, "-0042"},
    {"%5d", {-42}, "  -42"},
    {"%08x", {26}, "0000001a"},
    // Plain text and conversions of their own.
    {"", {}, ""},
    {"plain text", {}, "plain text"},
    {"%%", {}, "%"},
    {"%u", {}, "u"},
    {"%3%", {}, "  %"},
    {"%-5d%d", {7}, "-5d7"},  // '-' is the conversion; "5d" is text, 7 goes to the second %d
    {"%ld%d", {7}, "ld7"},    // 'l' likewise
    {"%+d", {7}, "+d"},
    // c, d, i, x.
    {"%c", {'A'}, "A"},
    {"%3c", {'A'}, "  A"},
    {"%d", {0}, "0"},
    {"%i", {123}, "123"},
    {"%d", {INT_MAX}, "2147483647"},
    {"%d", {INT_MIN}, "-2147483648"},
    {"%012d", {INT_MIN}, "-02147483648"},
    {"%3d", {12345}, "12345"},
    {"%x", {255}, "ff"},
    {"%x", {0}, "0"},
    {"%x", {-1}, "ffffffff"},
    {"%4x", {0xab}, "  ab"},
    // s.
    {"%s", {"abc"}, "abc"},
    {"%6s|", {"abc"}, "   abc|"},
    {"%06s", {"abc"}, "000abc"},
    {"%2s", {"abcdef"}, "abcdef"},
    {"%4s", {nullptr}, "    "},
    {"[%s]", {""}, "[]"},
    {"%s=%d (%x)", {"n", 10, 10}, "n=10 (a)"},
    // f.
    {"%6f", {kNaN}, "  #NAN"},
    {"%06f", {kNaN}, "00#NAN"},
    {"%f", {-kNaN}, "#NAN"},
    {"%.3f", {-0.0001}, "-0.000"},
    {"%.3f", {-0.0}, "0.000"},
    {"%.f", {2.5}, "3"},
    {"%.3f", {12.25}, "12.250"},
    {"%08.2f", {-3.14159}, "-0003.14"},
    {"%.4f", {0.0}, "0.0000"},
    // Single-precision arithmetic rounding to nearest: in double the first
    // two give 1.00 and 0.28; rounding down would give 0.1 and 12.34.
    {"%.2f", {1.005}, "1.01"},
    {"%.2f", {0.285}, "0.29"},
    {"%.1f", {0.15}, "0.2"},
    {"%.2f", {12.345}, "12.35"},
    // Size rule: at most size - 1 characters, then the rest is dropped.
    {"abcdefghijklmnopqrst", {}, "abcdefghi", 10, false},
    {"abcdefghijklmnopqrst", {}, "", 1, false},
    {"abc", {}, "abc", 4, false},  // an exact fit also reports false
    {"abc", {}, "abc", 5, true},
    {"%d", {123456}, "123", 4, false},
    {"%5d|", {1}, "  ", 3, false},
    {"ab%dcd", {12345}, "ab123", 6, false},
    // A format that ends inside a conversion ends the output.
    {"ab%", {}, "ab"},
    {"ab%0", {1}, "ab"},
    {"ab%5", {1}, "ab"},
    {"ab%5.", {1}, "ab"},
    {"ab%05.2", {1}, "ab"},
};

std::u16string Widen(const std::string& text)
{
  std::u16string wide;
  for (char c : text)
    wide += char16_t(uint8_t(c));
  return wide;
}

std::string Narrow(const std::u16string& wide)
{
  std::string text;
  for (char16_t c : wide)
    text += char(c);
  return text;
}

std::string Show(const Case& c) { return std::string("format \"") + c.format + "\" size " + std::to_string(c.size); }

std::string Format(const char* format, const std::vector<sFormatArg>& args, int size = 64)
{
  std::vector<char> dest(size_t(size) + 1, '?');
  sFormatText(dest.data(), size, format, {args.data(), int(args.size())});
  return dest.data();
}

TEST(Format, EveryCaseOfTheTable)
{
  for (const Case& c : kCases) {
    // One spare unit behind the destination shows any write past the size.
    std::vector<char> dest(size_t(c.size) + 1, '?');
    bool result = sFormatText(dest.data(), c.size, c.format, {c.args.data(), int(c.args.size())});
    EXPECT_EQ(std::string(dest.data()), c.expected) << Show(c);
    EXPECT_EQ(result, c.result) << Show(c);
    EXPECT_EQ(dest[size_t(c.size)], '?') << Show(c);
  }
}

TEST(Format, EveryCaseOfTheTableInUtf16)
{
  for (const Case& c : kCases) {
    // Widen the strings among the arguments, keeping them alive.
    std::vector<std::u16string> strings;
    strings.reserve(c.args.size());
    std::vector<sFormatArg> args;
    for (const sFormatArg& arg : c.args) {
      if (arg.kind == sFormatArg::String && arg.s) {
        strings.push_back(Widen(arg.s));
        args.emplace_back(strings.back().c_str());
      } else {
        args.push_back(arg);
      }
    }
    std::u16string format = Widen(c.format);
    std::vector<char16_t> dest(size_t(c.size) + 1, u'?');
    bool result = sFormatTextW(dest.data(), c.size, format.c_str(), {args.data(), int(args.size())});
    EXPECT_EQ(Narrow(dest.data()), c.expected) << Show(c);
    EXPECT_EQ(result, c.result) << Show(c);
    EXPECT_EQ(dest[size_t(c.size)], u'?') << Show(c);
  }
}

TEST(Format, SizeZeroOrLessWritesNothing)
{
  for (int size : {0, -1, INT_MIN}) {
    char dest[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(sSPrintF(dest, size, "abc"));
    EXPECT_EQ(std::string(dest, 4), "xxxx");
    char16_t wide[2] = {u'x', u'x'};
    EXPECT_FALSE(sSPrintFW(wide, size, u"abc"));
    EXPECT_EQ(wide[0], u'x');
  }
}

// A format text from a data file may name arguments that were not passed,
// or of another kind: such a conversion prints nothing, not even padding,
// and a wrong kind still uses up its argument.
TEST(Format, MissingOrWrongArgumentsPrintNothing)
{
  struct Row {
    const char* format;
    std::vector<sFormatArg> args;
    const char* expected;
  };
  const Row rows[] = {
      {"a%db", {}, "ab"},
      {"a%5db", {}, "ab"},
      {"%s %d", {"x"}, "x "},
      {"%d|%s", {"x", 5}, "|"},
      {"%x%c%f", {"x", "y", "z"}, ""},
      {"%s%d", {1, 2}, "2"},
      {"%d%%%d", {1}, "1%"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Format(row.format, row.args), row.expected) << row.format;
}

TEST(Format, NumbersConvertBetweenKinds)
{
  struct Row {
    const char* format;
    sFormatArg arg;
    const char* expected;
  };
  const Row rows[] = {
      {"%d", 3.9, "3"},
      {"%d", -3.9, "-3"},
      {"%d", 1e20, "2147483647"},
      {"%d", -1e20, "-2147483648"},
      {"%d", kNaN, "0"},
      {"%d", 4294967295u, "-1"},                 // the 32-bit word
      {"%x", 0x123456789abcdefull, "89abcdef"},  // its low 32 bits
      {"%x", -1.0, "ffffffff"},
      {"%c", 65.0, "A"},
      {"%c", 0x141, "A"},  // the low byte
      {"%f", 2, "2.0000"},
      {"%.1f", 2.5f, "2.5"},
      {"%d", true, "1"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Format(row.format, {row.arg}), row.expected) << row.format;
}

TEST(Format, StringsOfEitherWidthInEitherVariant)
{
  char narrow[16];
  sSPrintF(narrow, sizeof narrow, "%s|%3s", u"h\u0141", nullptr);
  EXPECT_EQ(std::string(narrow), "hA|   ");  // narrowing keeps the low byte

  char16_t wide[16];
  sSPrintFW(wide, 16, u"%s|%s|%c", "\xe9", u"\u0141", 0x10141);
  EXPECT_EQ(std::u16string(wide), u"\u00e9|\u0141|\u0141");  // widening is unsigned; 'c' keeps 16 bits
}

// Extreme requests (a huge precision, a value beyond the 32-bit range, an
// infinity, a huge width) still stay inside the 32-unit scratch area and
// the destination; the sanitizer build checks the memory.
TEST(Format, HugeNumbersStayInBounds)
{
  // The precision is limited to what fits: "0." and 30 digits.
  EXPECT_EQ(Format("%.40f", {0.0}, 256), "0." + std::string(30, '0'));
  EXPECT_EQ(Format("%.99999999999f", {0.0}, 256), "0." + std::string(30, '0'));
  const double values[] = {1.0, 3e9, -3e9, 1e300, -1e300, double(INFINITY), -double(INFINITY), 3.4e38};
  for (const char* format : {"%f", "%.9f", "%.12f", "%.40f", "%.0f"})
    for (double value : values) {
      std::string text = Format(format, {value}, 256);
      EXPECT_FALSE(text.empty()) << format << " " << value;
      EXPECT_LE(text.size(), 33u) << format << " " << value;  // sign and scratch
    }
  // A width beyond the destination pads up to its end and stops.
  EXPECT_EQ(Format("%99999999999d", {1}, 64), std::string(63, ' '));
  EXPECT_EQ(Format("%099999999999d", {-1}, 8), "-000000");
}
}  // namespace
