#pragma once
// CRC-32 over the standard reflected table (polynomial 0xEDB88320). The
// caller chooses the start value and there is no final inversion: the
// common CRC-32 of a text is ~Crc32Update(text, length, 0xFFFFFFFF).

#include <cstddef>
#include <cstdint>

// For each byte: crc = T[(crc ^ byte) & 0xFF] ^ (crc >> 8). A byte count of
// 0 returns the start value.
uint32_t Crc32Update(const void* data, size_t bytes, uint32_t crc);

// The same over a buffer whose every byte is written back unchanged as it
// is read.
uint32_t Crc32Transform(void* data, size_t bytes, uint32_t crc);
