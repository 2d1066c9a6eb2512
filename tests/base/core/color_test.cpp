/*
 * Packed 32-bit colours are checked channel by channel against hand-worked results, and the float
 * colour is checked for conversion to and from the packed form, for its grey value and for its
 * place in a word stream. The packed operations treat alpha like the other channels, except the
 * clamp that leaves it alone.
 */
#include "base/core/color.hpp"

#include <gtest/gtest.h>

#include <cmath>

TEST(Color, ChannelOperations)
{
  // Products are cut down by 256, not 255, so 255 * 255 = 65025 gives 254 and white times white is
  // slightly darker. The doubled product of 0xC0 and 0xC0 is 288 and saturates at 255. The
  // three-way average works out as (0 + 4 + 2 * 4) / 4 = 3.
  struct Case {
    const char* what;
    uint32_t result, expected;
  } cases[] = {
      {"mul 255*255 gives 254", sColorMul(0xFFFFFFFF, 0xFFFFFFFF), 0xFEFEFEFE},
      {"mul by 0x80 halves", sColorMul(0x80FF4020, 0x80808080), 0x407F2010},
      {"mul2 limited", sColorMul2(0xFF808040, 0x80808080), 0xFF808040},
      {"mul2 saturates", sColorMul2(0xC0C0C0C0, 0xC0C0C0C0), 0xFFFFFFFF},
      {"add limited", sColorAdd(0x80C01020, 0x80500102), 0xFFFF1122},
      {"sub floored at 0", sColorSub(0x10203040, 0x20202020), 0x00001020},
      {"average rounds up", sColorAverage(0x01020304, 0x00000001), 0x01010203},
      {"average3 weighs the third double", sColorAverage3(0x00000000, 0x00000004, 0x00000004), 0x00000003},
      {"average3 middle", sColorAverage3(0x10101010, 0x30303030, 0x20202020), 0x20202020},
      {"scale by 128", sColorScale(0xFF804020, 128), 0x7F402010},
      {"scale by 256 keeps", sColorScale(0x12345678, 256), 0x12345678},
      {"scale beyond 256 limited", sColorScale(0x80808080, 1024), 0xFFFFFFFF},
      {"scale negative floored", sColorScale(0x80808080, -5), 0x00000000},
      {"blend t=256 gives the first", sColorBlend(0x11223344, 0xAABBCCDD, 256), 0x11223344},
      {"blend t=0 gives the second", sColorBlend(0x11223344, 0xAABBCCDD, 0), 0xAABBCCDD},
      {"blend t=128", sColorBlend(0xFF000080, 0x00FF0000, 128), 0x7F7F0040},
      {"blend t beyond 256 limited", sColorBlend(0xFFFFFFFF, 0x00000000, 300), 0xFFFFFFFF},
      {"clamp rgb keeps alpha", sColorClampRGB(0xFFFF7F10, 0x80), 0xFF807F10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, c.expected) << c.what << ": " << std::hex << c.result;
}

TEST(Color, FloatColourRoundTrip)
{
  sFColor colour;
  colour.SetARGB(0x80FF0033);
  EXPECT_FLOAT_EQ(colour.a, 128.0f / 255.0f);
  EXPECT_EQ(colour.r, 1.0f);
  EXPECT_EQ(colour.g, 0.0f);
  EXPECT_FLOAT_EQ(colour.b, 0.2f);
  EXPECT_EQ(colour.GetARGB(), 0x80FF0033u);
  // Every byte value must survive the way to float and back in all four channels.
  for (uint32_t byte = 0; byte < 256; byte++) {
    colour.SetARGB(byte * 0x01010101u);
    ASSERT_EQ(colour.GetARGB(), byte * 0x01010101u) << byte;
  }
}

TEST(Color, GetARGBRoundsToNearestAndLimits)
{
  // 0.5 / 255 rounds up to 1; 0.49 / 255 down to 0; out of range limited;
  // NaN gives 0.
  sFColor colour{0.5f / 255.0f, 0.49f / 255.0f, 2.0f, -1.0f};
  EXPECT_EQ(colour.GetARGB(), 0x00010000u | 0xFFu);
  colour = {std::nanf(""), 1.0f, 1.0f, 1.0f};
  EXPECT_EQ(colour.GetARGB(), 0xFF00FFFFu);
}

TEST(Color, GreyAndWords)
{
  sFColor colour{0.25f, 0.5f, 0.75f, 1.0f};
  // Compared exactly, so the order of the operations counts; the result is 0.499995, not 0.5.
  EXPECT_EQ(colour.GetGrey(), (0.25f + 0.5f + 0.75f) * 0.33333f);

  // One word more than needed, so that Written() shows the colour takes just four.
  uint32_t words[5] = {};
  sWordWriter out(words, sizeof words);
  colour.Write(out);
  EXPECT_EQ(out.Written(), 16u);
  EXPECT_EQ(words[0], 0x3E800000u);  // r first
  EXPECT_EQ(words[3], 0x3F800000u);  // a last

  sFColor back{};
  sWordReader in(words, 16);
  back.Read(in);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(back.r, 0.25f);
  EXPECT_EQ(back.a, 1.0f);
  back.Read(in);  // past the end: zeros and a failed reader
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(back.r, 0.0f);
}
