#include "base/core/parse.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

TEST(Parse, ScanInt)
{
  struct Case {
    const char* text;
    int value;
    int read;  // chars the cursor moved
  } cases[] = {
      {"-0x1F", -31, 5},
      {"12ab", 12, 2},  // the cursor stops on the 'a'
      {"0XfF", 255, 4},
      {"007", 7, 3},
      {"-", 0, 1},  // no digit: 0 with the cursor behind the '-'
      {"abc", 0, 0},
      {"0x", 0, 1},   // the prefix counts only with a digit behind it
      {"0xg", 0, 1},
      {"4294967297", 1, 10},  // wraps at 2^32
      {"-2147483648", INT_MIN, 11},
      {"0x80000000", INT_MIN, 10},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text;
    EXPECT_EQ(sScanInt(cursor), c.value) << c.text;
    EXPECT_EQ(cursor - c.text, c.read) << c.text;
  }

  const char16_t* wide = u"-42x";
  EXPECT_EQ(sScanWInt(wide), -42);
  EXPECT_EQ(*wide, u'x');
  wide = u"0x10";
  EXPECT_EQ(sScanWInt(wide), 0);  // decimal only
  EXPECT_EQ(*wide, u'x');
}

TEST(Parse, ScanHexCountsTheCharsRead)
{
  struct Case {
    const char* text;
    int value, count;
  } cases[] = {{"-1F", -31, 3}, {"ffz", 255, 2}, {"0x1F", 0, 1}, {"", 0, 0}, {"FFFFFFFF", -1, 8}, {"100000000", 0, 9}};
  for (const Case& c : cases) {
    int count = -1;
    EXPECT_EQ(sScanHex(c.text, &count), c.value) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
  EXPECT_EQ(sScanHex("7f"), 127);
}

TEST(Parse, ScanFloatWorksInFloat)
{
  struct Case {
    const char* text;
    float value;
    int read;
  } cases[] = {
      {"-2.50", -2.5f, 5},
      {"7.", 7.0f, 2},  // the '.' is read even with no digit behind it
      {"7", 7.0f, 1},
      {".5", 0.5f, 2},
      {"1e5", 1.0f, 1},  // no exponent
      {"0.1", 0.1f, 3},
      // whole + fraction digits / 10^count, each step in float
      {"3.14159", 3.0f + 14159.0f / 100000.0f, 7},
      {"123.456x", 123.0f + 456.0f / 1000.0f, 7},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text;
    EXPECT_EQ(sScanFloat(cursor), c.value) << c.text;
    EXPECT_EQ(cursor - c.text, c.read) << c.text;
  }

  const char* minus = "-";
  float zero = sScanFloat(minus);
  EXPECT_EQ(zero, 0.0f);
  EXPECT_TRUE(std::signbit(zero));

  // A very long fraction neither overflows the scale nor gives NaN.
  std::string longFraction = "0." + std::string(60, '3');
  const char* cursor = longFraction.c_str();
  float third = sScanFloat(cursor);
  EXPECT_NEAR(third, 1.0f / 3.0f, 1e-6f);
  EXPECT_EQ(*cursor, 0);

  const char16_t* wide = u"-3.25;";
  EXPECT_EQ(sScanWFloat(wide), -3.25f);
  EXPECT_EQ(*wide, u';');
}
