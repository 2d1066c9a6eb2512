/*
 * Pins the random sequences bit for bit and checks the bounds of the range draws. The free
 * functions share one global state, so a test that expects exact values sets the seed first, and
 * the order of its calls decides which draw each one gets. sRandomGen keeps its own state and
 * takes other bits from the same steps.
 */
#include "base/core/random.hpp"

#include <gtest/gtest.h>

// The first states from the start seed and their draws.
constexpr uint32_t firstStates[] = {0xB3E97B5B, 0x5B3F58B2, 0xCC0DDCAD};

TEST(Random, FirstStatesFromTheStartSeed)
{
  uint32_t state = sRANDOM_START_SEED;
  for (uint32_t expected : firstStates) {
    state = sRandomStep(state);
    EXPECT_EQ(state, expected);
  }
  sSetRandomSeed(sRANDOM_START_SEED);
  // A draw is the upper half of the state: 0xB3E97B5B gives 0xB3E9.
  for (uint32_t expected : firstStates)
    EXPECT_EQ(sRandomBits(), int(expected >> 16));
}

TEST(Random, RangeDraws)
{
  sSetRandomSeed(sRANDOM_START_SEED);
  EXPECT_EQ(sRandom(100), 0xB3E9 * 100 >> 16);
  // The result can only be 0, yet the call uses up a draw, which is why the next line sees the
  // third state.
  EXPECT_EQ(sRandom(1), 0);
  EXPECT_EQ(sRandom(0x10000), 0xCC0D);  // the draw itself

  // From 0x8000 on the product is worked in 64 bits.
  sSetRandomSeed(sRANDOM_START_SEED);
  EXPECT_EQ(sRandom(0x8000), 0xB3E9 >> 1);
  EXPECT_EQ(sRandom(1000000), int(int64_t(0x5B3F) * 1000000 >> 16));
  EXPECT_EQ(sRandom(0x7FFFFFFF), int(int64_t(0xCC0D) * 0x7FFFFFFF >> 16));

  for (int i = 0; i < 1000; i++) {
    int n = sRandom(7);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 7);
    ASSERT_LE(sRandom(-7), 0);
    // The lower bound includes -7, because shifting a negative product right rounds down: 65535 *
    // -7 >> 16 is -7.
    ASSERT_GE(sRandom(-7), -7);
  }
}

TEST(Random, WideAndFloatDraws)
{
  sSetRandomSeed(sRANDOM_START_SEED);
  EXPECT_EQ(sRandom32(), 0xB3E95B3Fu);

  sSetRandomSeed(sRANDOM_START_SEED);
  EXPECT_EQ(sFRandom(10.0f), float(0xB3E9) * 10.0f / 65536.0f);

  sSetRandomSeed(sRANDOM_START_SEED);
  uint32_t state = sRANDOM_START_SEED;
  int sum = 0;
  for (int i = 0; i < 4; i++) {
    state = sRandomStep(state);
    sum += int(state >> 16);
  }
  // Four draws add up to less than 4 * 65536, so half the spread times their sum covers 5 - 2 up
  // to just below 5 + 2.
  EXPECT_EQ(sFRandomSpread(5.0f, 2.0f), 5.0f - 2.0f + 1.0f * float(sum) / 65536.0f);

  for (int i = 0; i < 1000; i++) {
    float spread = sFRandomSpread(5.0f, 2.0f);
    ASSERT_GE(spread, 3.0f);
    ASSERT_LT(spread, 7.0f);
  }
}

TEST(Random, OwnGeneratorDrawsBits10To25)
{
  sRandomGen gen{sRANDOM_START_SEED};
  // 0xB3E97B5B >> 10, cut to 16 bits, is 0xFA5E, or 64094.
  EXPECT_EQ(gen.Bits(), 64094);
  EXPECT_EQ(gen.Bits(), 53206);
  EXPECT_EQ(gen.Bits(), 887);
  EXPECT_EQ(gen.State, firstStates[2]);

  gen.State = sRANDOM_START_SEED;
  EXPECT_EQ(gen.Int(0x10000), 64094);
  EXPECT_EQ(gen.Int(0x7FFFFFFF), int(int64_t(53206) * 0x7FFFFFFF >> 16));
  gen.State = sRANDOM_START_SEED;
  EXPECT_EQ(gen.Float(2.0f), float(64094) * 2.0f / 65536.0f);
  gen.State = sRANDOM_START_SEED;
  EXPECT_EQ(gen.Bits32(), uint32_t(64094) << 16 | 53206u);
}
