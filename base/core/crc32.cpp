/*
 * Computes a table-driven CRC-32, one byte per step. Both functions return the running value, so
 * passing it as the start of the next call continues the checksum across consecutive blocks.
 */
#include "base/core/crc32.hpp"

#include <array>

namespace {

// The 256-entry table, built by the compiler and stored with the program.
constexpr std::array<uint32_t, 256> MakeTable()
{
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    // Entry n is what remains after shifting byte n out, lowest bit first, so one lookup replaces
    // eight single-bit steps.
    uint32_t c = n;
    for (int bit = 0; bit < 8; bit++)
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

}  // namespace

uint32_t Crc32Update(const void* data, size_t bytes, uint32_t crc)
{
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < bytes; i++)
    crc = kTable[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t Crc32Transform(void* data, size_t bytes, uint32_t crc)
{
  uint8_t* p = static_cast<uint8_t*>(data);
  for (size_t i = 0; i < bytes; i++) {
    uint8_t byte = p[i];
    p[i] = byte;
    crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}
