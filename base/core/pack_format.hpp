#pragma once
// Layout of a PACK archive, shared by its reader and its writer. All words
// are 32-bit little-endian; offsets count from the start of the file.
//
//   header     magic "PACK", version 2, entry count (signed; 0 or less is
//              none), directory size (header, entries and names)
//   entries    24 bytes each: stored size, unpacked size, data offset, name
//              offset, an unused word, the storage type byte and three
//              unused bytes
//   names      zero-terminated, inside the directory
//   data       anywhere in the file; entries may share it

#include "base/core/types.hpp"

namespace sPackFormat {
constexpr uint32_t kMagic = sMakeCode("PACK");
constexpr uint32_t kVersion = 2;
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kEntrySize = 24;
constexpr uint32_t kTypeOffset = 20;  // of the storage type within an entry

// Storage types.
constexpr uint8_t kStored = '0';  // the file itself, unpacked-size bytes
constexpr uint8_t kLZ = 'b';      // read with sUnpackLZ
constexpr uint8_t kRange = 'k';   // read with sUnpackRange
}  // namespace sPackFormat
