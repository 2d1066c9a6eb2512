#pragma once
// PACK archives: every game file is read by name from the archives opened at
// start. The first archive that holds a name wins, so the order of opening
// is part of the data's meaning. Archives are outside data: a damaged entry
// fails that entry's load, while an archive that cannot be opened or whose
// header or directory is damaged ends the program. Main thread only.

#include <cstdint>

// Opens an archive into the next free slot of 16; a missing or damaged
// archive is fatal.
void OpenPackFile(const char* path);
// Closes every open archive and frees the slots.
void ClosePackFiles();

// Finds a name in the open archives, in the order of opening and within an
// archive in directory order; the letters a-z match A-Z, every other byte
// must be equal. Prints "file <name> not found!" when no archive holds it.
bool FindPackEntry(const char* name, int* slot = nullptr, int* entry = nullptr);
// True when an open archive holds the name (else "file <name> not found!").
bool PackFileExists(const char* name);
// PackFileExists without the message, for probes that expect misses.
bool PackFileHolds(const char* name);
// Loads a file from the archives: a new block of its unpacked size (freed by
// the caller with sFreeMem) or the caller's `buffer` of `capacity` bytes.
// Null when no archive holds it, or when the entry is damaged or larger than
// the buffer ("error reading <name>"). `size` receives the unpacked size.
void* LoadPackFile(const char* name, int* size = nullptr, void* buffer = nullptr, int capacity = 0);
// Loads a file and ends it with zero bytes, as 8-bit or UTF-16 text (an odd
// size still gets a whole zero UTF-16 unit). Null when absent or damaged.
char* LoadPackText(const char* name);
// LoadPackText without the leading UTF-16 byte-order mark.
char16_t* LoadPackUnicodeText(const char* name);

// One directory entry of an open archive, as the tools list it.
struct PackEntryInfo {
  const char* name;  // null when the entry's name lies outside the directory
  uint32_t storedSize;
  uint32_t unpackedSize;
  uint32_t dataOffset;
  char type;
};
// Entries of an open slot (0 for a free one).
int PackEntryCount(int slot);
bool GetPackEntryInfo(int slot, int index, PackEntryInfo& info);
