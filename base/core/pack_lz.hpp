#pragma once
// The packer of the 'b' storage type: greedy LZ77 over a window of earlier
// bytes, with flag bits and variable-length codes in one byte stream, the
// exact inverse of sDepackLZ.

#include <cstdint>
#include <vector>

// The usual window: every match found within it has an offset code below
// the format's limit of 0x4000.
constexpr int kPackLZWindow = 0x4000;

// Packs `size` bytes into `out` (replacing its contents); matches look back
// at most `window` bytes. A stream that is not shorter than its input must
// not be stored as packed: sUnpackLZ takes a stream as long as its output
// for the bytes themselves.
void sPackLZ(const uint8_t* data, int size, int window, std::vector<uint8_t>& out);
