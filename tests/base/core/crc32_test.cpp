/*
 * The checksum is compared with known values, with zlib over random data, and with itself when the
 * data comes in pieces. The functions work on the raw running value, so the caller passes
 * 0xFFFFFFFF as the start and inverts the result to get the usual CRC-32.
 */
#include "base/core/crc32.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

TEST(Crc32, KnownTexts)
{
  struct Case {
    const char* text;
    uint32_t raw;  // without the final inversion
  };
  // Each raw value is the complement of the usual one: 0x340BC6D9 inverted is 0xCBF43926. Empty
  // input returns the start value.
  const Case cases[] = {
      {"123456789", 0x340BC6D9},
      {"abc", 0xCADBBE3D},
      {"", 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    uint32_t raw = Crc32Update(c.text, std::strlen(c.text), 0xFFFFFFFF);
    EXPECT_EQ(raw, c.raw) << c.text;
  }
  EXPECT_EQ(~Crc32Update("123456789", 9, 0xFFFFFFFF), 0xCBF43926u);
  EXPECT_EQ(~Crc32Update("abc", 3, 0xFFFFFFFF), 0x352441C2u);
  for (uint32_t start : {0u, 1u, 0x12345678u, 0xFFFFFFFFu})
    EXPECT_EQ(Crc32Update("x", 0, start), start);
}

// zlib's crc32 inverts before and after; ours leaves both to the caller.
TEST(Crc32, AgreesWithAnIndependentImplementation)
{
  std::mt19937 random(23);
  std::vector<uint8_t> data(100000);
  for (uint8_t& b : data)
    b = uint8_t(random());
  for (size_t length : {size_t(1), size_t(7), size_t(4096), data.size()}) {
    uint32_t ours = ~Crc32Update(data.data(), length, 0xFFFFFFFF);
    uint32_t reference = uint32_t(crc32(0, data.data(), uInt(length)));
    EXPECT_EQ(ours, reference) << length;
  }
  uint32_t whole = Crc32Update(data.data(), data.size(), 0x11111111);
  // The inner call covers the first 333 bytes and its result starts the rest. This chains only
  // because no inversion happens inside.
  uint32_t split = Crc32Update(data.data() + 333, data.size() - 333, Crc32Update(data.data(), 333, 0x11111111));
  EXPECT_EQ(split, whole);
}

TEST(Crc32, TransformLeavesTheBufferUnchanged)
{
  std::vector<uint8_t> data(1000);
  for (size_t i = 0; i < data.size(); i++)
    data[i] = uint8_t(i * 7);
  std::vector<uint8_t> before = data;
  EXPECT_EQ(Crc32Transform(data.data(), data.size(), 0xFFFFFFFF), Crc32Update(before.data(), before.size(), 0xFFFFFFFF));
  EXPECT_EQ(data, before);
}

}  // namespace
