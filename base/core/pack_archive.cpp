#include "base/core/pack_archive.hpp"

#include "base/core/debug.hpp"
#include "base/core/depack.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_format.hpp"
#include "base/core/strings.hpp"
#include "base/core/word_cursor.hpp"

#include <climits>
#include <cstring>

using namespace sPackFormat;

namespace {

constexpr int kMaxArchives = 16;
// Largest unpacked size: the loaders report sizes as int and add up to
// three zero bytes behind text.
constexpr uint32_t kMaxUnpacked = INT_MAX - 3;

// One open archive: its file, the first directory-size bytes of the file
// (header, entries and names, addressed by their file offsets) and the file
// size that every data range is checked against.
struct Slot {
  sFile* file;
  uint8_t* directory;
  uint8_t inUse;
  uint32_t directorySize;
  uint64_t fileSize;
};

Slot gSlots[kMaxArchives];

struct Entry {
  uint32_t storedSize;
  uint32_t unpackedSize;
  uint32_t dataOffset;
  uint32_t nameOffset;
  uint8_t type;
};

int EntryCount(const Slot& slot)
{
  int32_t count = sWordReader(slot.directory + 8, 4).Int();
  return count > 0 ? count : 0;
}

// The entry count was checked against the directory size at opening.
Entry ReadEntry(const Slot& slot, int index)
{
  sWordReader reader(slot.directory + kHeaderSize + kEntrySize * uint32_t(index), kEntrySize);
  Entry entry;
  entry.storedSize = reader.Word();
  entry.unpackedSize = reader.Word();
  entry.dataOffset = reader.Word();
  entry.nameOffset = reader.Word();
  entry.type = slot.directory[kHeaderSize + kEntrySize * uint32_t(index) + kTypeOffset];
  return entry;
}

// The entry's name, or null when it does not end inside the directory.
const char* EntryName(const Slot& slot, const Entry& entry)
{
  if (entry.nameOffset >= slot.directorySize)
    return nullptr;
  const char* name = reinterpret_cast<const char*>(slot.directory + entry.nameOffset);
  return std::memchr(name, 0, slot.directorySize - entry.nameOffset) ? name : nullptr;
}

// Closes a half-opened archive before the fatal error, so that nothing is
// left behind when the error is caught (tests, fuzzing). The message names
// the archive.
[[noreturn]] void FailOpen(sFile* file, void* directory, const char* message, const char* path)
{
  if (directory)
    sFreeMem(directory);
  FileClose(file);
  sFatal("%s (%s)", message, path);
}

// Reads one entry into `dest`, which holds its unpacked size. Every range is
// checked against the file first; a packed entry must unpack to exactly its
// unpacked size.
bool ReadPackEntry(const Slot& slot, const Entry& entry, void* dest)
{
  uint32_t length = entry.type == kStored ? entry.unpackedSize : entry.storedSize;
  if (uint64_t(entry.dataOffset) + length > slot.fileSize || !FileSeek(slot.file, entry.dataOffset))
    return false;
  switch (entry.type) {
  case kStored:
    return FileRead(slot.file, dest, entry.unpackedSize);
  case kLZ:
  case kRange: {
    if (entry.storedSize > uint32_t(INT_MAX))
      return false;
    void* packed = sALLOC(entry.storedSize);
    if (!packed)
      return false;
    bool ok = FileRead(slot.file, packed, entry.storedSize);
    int stored = int(entry.storedSize);
    int unpacked = int(entry.unpackedSize);
    if (ok && entry.type == kLZ)
      ok = sUnpackLZ(packed, dest, stored, unpacked);
    else if (ok)
      ok = sUnpackRange(packed, dest, stored, unpacked) && unpacked == int(entry.unpackedSize);
    sFreeMem(packed);
    return ok;
  }
  default:
    sDPrintF("unknown pack format\n");
    return false;
  }
}

// Loads a found entry into the caller's buffer or a new block with `tail`
// zero bytes behind the data; null (and the message) when it fails.
void* LoadEntry(const char* name, int* size, void* buffer, int capacity, uint32_t tail)
{
  int slotIndex, entryIndex;
  if (!FindPackEntry(name, &slotIndex, &entryIndex))
    return nullptr;
  const Slot& slot = gSlots[slotIndex];
  Entry entry = ReadEntry(slot, entryIndex);
  bool fits = entry.unpackedSize <= kMaxUnpacked &&
              (!buffer || entry.unpackedSize <= uint32_t(capacity < 0 ? 0 : capacity));
  uint32_t blockSize = entry.unpackedSize + (tail && (entry.unpackedSize & 1) ? tail + 1 : tail);
  void* block = !fits ? nullptr : buffer ? buffer : sALLOC(blockSize);
  if (!block || !ReadPackEntry(slot, entry, block)) {
    if (block && !buffer)
      sFreeMem(block);
    sDPrintF("error reading <%s>\n", name);
    return nullptr;
  }
  if (!buffer)
    std::memset(static_cast<uint8_t*>(block) + entry.unpackedSize, 0, blockSize - entry.unpackedSize);
  if (size)
    *size = int(entry.unpackedSize);
  return block;
}

}  // namespace

void OpenPackFile(const char* path)
{
  int index = 0;
  while (index < kMaxArchives && gSlots[index].inUse)
    index++;
  if (index == kMaxArchives)
    sFatal("to many pakfiles");
  sFile* file = FileOpenRead(path);
  if (!file)
    FailOpen(nullptr, nullptr, "could not read packfile", path);

  uint8_t header[kHeaderSize];
  uint64_t fileSize = 0;
  if (!platform::GetFileSize(file, fileSize) || !FileRead(file, header, sizeof header))
    FailOpen(file, nullptr, "not a packfile", path);
  sWordReader reader(header, sizeof header);
  uint32_t magic = reader.Word();
  uint32_t version = reader.Word();
  int32_t count = reader.Int();
  uint32_t directorySize = reader.Word();
  if (magic != kMagic)
    FailOpen(file, nullptr, "not a packfile", path);
  if (version != kVersion)
    FailOpen(file, nullptr, "wrong packfile version", path);
  // The directory lies inside the file and holds the header and every entry.
  uint64_t entries = count > 0 ? uint64_t(count) : 0;
  if (directorySize < kHeaderSize || directorySize > fileSize ||
      kHeaderSize + entries * kEntrySize > directorySize)
    FailOpen(file, nullptr, "could not read packfile directory", path);

  void* directory = sALLOC(directorySize);
  if (!directory || !FileSeek(file, 0) || !FileRead(file, directory, directorySize))
    FailOpen(file, directory, "could not read packfile directory", path);
  gSlots[index] = {file, static_cast<uint8_t*>(directory), 1, directorySize, fileSize};
}

void ClosePackFiles()
{
  for (Slot& slot : gSlots) {
    if (!slot.inUse)
      continue;
    sFreeMem(slot.directory);
    FileClose(slot.file);
    slot = {};
  }
}

namespace {

bool LookUpEntry(const char* name, int* slot, int* entry)
{
  for (int s = 0; s < kMaxArchives; s++) {
    if (!gSlots[s].inUse)
      continue;
    int count = EntryCount(gSlots[s]);
    for (int e = 0; e < count; e++) {
      const char* entryName = EntryName(gSlots[s], ReadEntry(gSlots[s], e));
      if (entryName && sCmpStringI(entryName, name) == 0) {
        if (slot)
          *slot = s;
        if (entry)
          *entry = e;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool FindPackEntry(const char* name, int* slot, int* entry)
{
  if (LookUpEntry(name, slot, entry))
    return true;
  sDPrintF("file <%s> not found!\n", name);
  return false;
}

bool PackFileHolds(const char* name)
{
  return LookUpEntry(name, nullptr, nullptr);
}

bool PackFileExists(const char* name)
{
  return FindPackEntry(name);
}

void* LoadPackFile(const char* name, int* size, void* buffer, int capacity)
{
  return LoadEntry(name, size, buffer, capacity, 0);
}

char* LoadPackText(const char* name)
{
  return static_cast<char*>(LoadEntry(name, nullptr, nullptr, 0, 2));
}

char16_t* LoadPackUnicodeText(const char* name)
{
  int size = 0;
  auto* text = static_cast<char16_t*>(LoadEntry(name, &size, nullptr, 0, 2));
  if (!text)
    return nullptr;
  // Drops the byte-order mark: every unit moves down by one, up to and
  // including the first zero unit, which the block always holds.
  int units = (size + 3) / 2;
  for (int i = 1; i < units; i++) {
    text[i - 1] = text[i];
    if (!text[i])
      break;
  }
  return text;
}

int PackEntryCount(int slot)
{
  return slot >= 0 && slot < kMaxArchives && gSlots[slot].inUse ? EntryCount(gSlots[slot]) : 0;
}

bool GetPackEntryInfo(int slot, int index, PackEntryInfo& info)
{
  if (index < 0 || index >= PackEntryCount(slot))
    return false;
  Entry entry = ReadEntry(gSlots[slot], index);
  info = {EntryName(gSlots[slot], entry), entry.storedSize, entry.unpackedSize, entry.dataOffset, char(entry.type)};
  return true;
}
