#pragma once
// Least form of the CRC-32 until the math unit lands: the standard reflected
// table (polynomial 0xEDB88320), the caller's start value, no final
// inversion.

#include <cstddef>
#include <cstdint>

uint32_t Crc32Update(const void* data, size_t count, uint32_t start);
