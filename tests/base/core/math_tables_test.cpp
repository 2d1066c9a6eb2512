/*
 * Compares the integer and float lookup tables with pinned values and with the standard math
 * functions. The suite builds the tables once before its first test, and the tests then read the
 * same global arrays, so their order does not matter. The last test runs the builder again and
 * asks for bit-equal sine and decay tables.
 */
#include "base/core/math_tables.hpp"

#include "base/core/types.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

class MathTables : public testing::Test {
protected:
  // Runs once for the whole suite, not once per test.
  static void SetUpTestSuite() { sInitMathTables(); }
};

TEST_F(MathTables, Sizes)
{
  EXPECT_EQ(sCountOf(sIntSineTable), 4097);
  // 641 is 512 + 128 + 1: a full turn and a further quarter, so index + 128 gives the cosine for
  // indices 0 to 512.
  EXPECT_EQ(sCountOf(sFloatSineTable), 641);
  EXPECT_EQ(sCountOf(sExpDecayTable), 513);
  EXPECT_EQ(sCountOf(sInvSqrtTable), 257);
  EXPECT_EQ(sCountOf(sSqrtTable), 257);
  EXPECT_EQ(sCountOf(sLog2Table), 33);
  EXPECT_EQ(sCountOf(sAtanTable), 65);
}

// Exact entries of each recipe: the first, the last, middle ones.
TEST_F(MathTables, PinnedEntries)
{
  struct Entry {
    const char* table;
    int index;
    // 64 bits hold 0xFFFFFFFF as a positive number next to signed entries.
    int64_t actual, expected;
  };
  // The sine entries are cut, not rounded: entry 2048 is 46340.95 and is stored as 46340.
  const Entry entries[] = {
      {"sine", 0, sIntSineTable[0], 0},
      {"sine", 1, sIntSineTable[1], 25},
      {"sine", 2, sIntSineTable[2], 50},
      {"sine", 2048, sIntSineTable[2048], 46340},
      {"sine", 4095, sIntSineTable[4095], 65535},
      {"sine", 4096, sIntSineTable[4096], 0x10000},
      {"decay", 0, sExpDecayTable[0], 65535},
      {"decay", 1, sExpDecayTable[1], 64518},
      {"decay", 64, sExpDecayTable[64], 24108},
      {"decay", 256, sExpDecayTable[256], 1199},
      {"decay", 511, sExpDecayTable[511], 21},
      {"decay", 512, sExpDecayTable[512], 20},
      {"sqrt", 0, sSqrtTable[0], 0},
      {"sqrt", 1, sSqrtTable[1], 8192},
      {"sqrt", 2, sSqrtTable[2], 11585},
      {"sqrt", 64, sSqrtTable[64], 0x10000},
      {"sqrt", 256, sSqrtTable[256], 0x20000},
      {"invsqrt", 0, sInvSqrtTable[0], 0xFFFFFFFF},
      {"invsqrt", 1, sInvSqrtTable[1], 524287},
      {"invsqrt", 64, sInvSqrtTable[64], 65535},
      {"invsqrt", 256, sInvSqrtTable[256], 32767},
      {"atan", 0, sAtanTable[0], 0},
      {"atan", 32, sAtanTable[32], 1209},
      {"atan", 64, sAtanTable[64], 2048},
  };
  for (const Entry& e : entries)
    EXPECT_EQ(e.actual, e.expected) << e.table << "[" << e.index << "]";
}

TEST_F(MathTables, IntSineFollowsTheSineWithinOneUnit)
{
  for (int k = 0; k <= 4096; k++) {
    double exact = 65536.0 * std::sin(k * 2.0 * std::numbers::pi / 16384.0);
    EXPECT_NEAR(sIntSineTable[k], exact, 1.01) << k;
    if (k > 0) {
      // Near the top neighbours are equal after the cut, so the check is "not less" rather than
      // "greater".
      EXPECT_GE(sIntSineTable[k], sIntSineTable[k - 1]) << k;
    }
  }
}

TEST_F(MathTables, FloatSine)
{
  EXPECT_EQ(sFloatSineTable[0], 0.0f);
  EXPECT_EQ(sFloatSineTable[128], 1.0f);
  EXPECT_EQ(sFloatSineTable[384], -1.0f);
  EXPECT_EQ(sFloatSineTable[640], 1.0f);
  // The sine of pi in floating point is a tiny number, not exactly zero.
  EXPECT_NEAR(sFloatSineTable[256], 0.0f, 1e-15f);
  for (int i = 0; i < 641; i++)
    EXPECT_NEAR(sFloatSineTable[i], std::sin(i * 2.0 * std::numbers::pi / 512.0), 6e-8) << i;
}

TEST_F(MathTables, StaticTablesFollowTheirFunctions)
{
  for (int i = 0; i <= 32; i++)
    EXPECT_FLOAT_EQ(sLog2Table[i], float(std::log2(1.0 + i / 32.0))) << i;
  // 45 degrees maps to 2048, so entry 32 is atan(0.5) = 1209.02, stored as 1209.
  for (int i = 0; i <= 64; i++)
    EXPECT_NEAR(sAtanTable[i], std::atan(i / 64.0) * 2048.0 / (std::numbers::pi / 4), 0.5) << i;
}

TEST_F(MathTables, RebuildingGivesTheSameTables)
{
  // The copies must match the element types and lengths of the tables, because their sizeof drives
  // both memcpy and memcmp.
  int32_t sine[4097];
  float floatSine[641];
  uint16_t decay[513];
  std::memcpy(sine, sIntSineTable, sizeof sine);
  std::memcpy(floatSine, sFloatSineTable, sizeof floatSine);
  std::memcpy(decay, sExpDecayTable, sizeof decay);
  sInitMathTables();
  EXPECT_EQ(std::memcmp(sine, sIntSineTable, sizeof sine), 0);
  EXPECT_EQ(std::memcmp(floatSine, sFloatSineTable, sizeof floatSine), 0);
  EXPECT_EQ(std::memcmp(decay, sExpDecayTable, sizeof decay), 0);
}

}  // namespace
