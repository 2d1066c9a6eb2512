#pragma once
// The save game "memcard.raw": an 8-byte header (the file's length, then a
// CRC-32 of the bytes behind the header) and the `GameData` word stream of
// version 11 between the markers 0xAABBCCDD and 0xDDCCBBAA. The file holds
// exactly its length: 333,720 bytes with the fixed record sizes.

#include <cstdint>

struct GameData;

// The working buffer, and the largest length the reader accepts.
constexpr int kSaveBufferBytes = 409600;
constexpr int kSaveHeaderBytes = 8;
constexpr int kSaveGameBytes = 333720;
// The CRC-32 start value that writer and reader share.
constexpr uint32_t kSaveCrcStart = 0x4B414E44;
constexpr uint32_t kSaveStartMarker = 0xAABBCCDD;
constexpr uint32_t kSaveEndMarker = 0xDDCCBBAA;
constexpr int kSaveVersion = 11;

// Why a save game could not be read; each names the suffix under which the
// file is kept aside.
enum class SaveFault {
  None,
  Unreadable,  // the platform could not read the file
  Length,      // shorter than its header, or a length below 8, above the
               // limit or other than the file's size
  Checksum,    // the CRC-32 does not match
  Version,     // a stream version this game does not know
  Damaged,     // the stream could not be read whole
};
const char* SaveFaultSuffix(SaveFault fault);

// Writes header and stream into a buffer of kSaveBufferBytes (first filled
// with 0xAA); returns the length.
int WriteSaveImage(const GameData& data, uint8_t* buffer);
// Checks a file's bytes and parses the stream into `data`. On a fault the
// state of `data` is what the parse left; the caller restores it.
SaveFault ReadSaveImage(GameData& data, const uint8_t* bytes, int size);

// Renames "memcard.raw" in the user's data folder to "memcard.raw.<suffix>";
// nothing when there is no such file. True when a file was kept aside.
bool KeepSaveAside(SaveFault fault);
