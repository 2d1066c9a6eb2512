/*
 * Puts whole-file transfers, handle access, folder listings and folder changes on top of the
 * platform layer, which does the disk work. Saves go through FileWrite, so one short write fails
 * the whole save. ListDir hands AddEntry to the host as a callback and gathers the entries in a
 * Listing, whose block then passes to the caller. The searches for the project and install folders
 * end in SetDir. Their results sit in two static buffers that the next call overwrites.
 */
#include "base/core/files.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "platform/registry.hpp"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// Pieces of a whole-file write.
constexpr size_t kWritePiece = 0x1000000;
// Longest listing; a folder with more entries is listed up to here.
constexpr int kMaxDirEntries = 65536;
// Folder of the developers' asset tool on every drive, searched by
// FindProjectDir.
constexpr char kToolsFolder[] = "depot";
// Paths built here (the host's longest path).
constexpr int kPathSize = 4096;

// After a search without a hit this still holds the last path built, or is empty when there is no
// user data folder.
char gProjectDir[kPathSize];
char gRegistryValue[256];

// A growing listing; its block is the result once terminated.
struct Listing {
  DirEntry* entries;
  int count;
  // Includes the slot kept for the terminating entry, so count stays below it.
  int capacity;
  bool cut;
};

// The extension: what follows the last '.', when that is at most three
// characters, lower-cased.
void SetExtension(DirEntry& entry)
{
  // The entry must be zeroed beforehand: a three-letter extension then has ext[3] as its
  // terminator, and a rejected one leaves ext empty. "a.tar.GZ" gives "gz", "a.jpeg" gives
  // nothing.
  const char* dot = std::strrchr(entry.name, '.');
  if (!dot || std::strlen(dot + 1) > 3)
    return;
  for (int i = 0; dot[1 + i]; i++) {
    char c = dot[1 + i];
    entry.ext[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
}

bool AddEntry(const platform::FolderEntry& item, void* user)
{
  Listing& list = *static_cast<Listing*>(user);
  if (list.count == kMaxDirEntries) {
    list.cut = true;
    return false;
  }
  // Grows one entry early: with 64 slots the block doubles at 63 entries, which leaves room for
  // the new entry and for the terminator that ListDir writes.
  if (list.count + 1 >= list.capacity) {
    int capacity = list.capacity * 2;
    auto* grown = static_cast<DirEntry*>(sALLOC(sizeof(DirEntry) * size_t(capacity)));
    if (!grown)
      return false;
    std::memcpy(grown, list.entries, sizeof(DirEntry) * size_t(list.count));
    sFreeMem(list.entries);
    list.entries = grown;
    list.capacity = capacity;
  }
  DirEntry& entry = list.entries[list.count++];
  // strncpy adds no zero to a name of 255 characters or more; this fill supplies it.
  std::memset(&entry, 0, sizeof entry);
  std::strncpy(entry.name, item.name, sizeof entry.name - 1);
  entry.size = item.size > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(item.size);
  entry.dir = item.folder ? 1 : 0;
  SetExtension(entry);
  return true;
}

}  // namespace

void* LoadSaveFile(const char* path, int* size, void* buffer, int capacity)
{
  sDPrintF("*** LoadSaveFile %s\n", path);
  sFile* file = platform::OpenFileRead(path);
  uint64_t fileSize = 0;
  // Sizes above INT_MAX are refused because the size is handed back as an int. A negative capacity
  // counts as 0 and admits only an empty file.
  if (!file || !platform::GetFileSize(file, fileSize) || fileSize > uint64_t(INT_MAX) ||
      (buffer && fileSize > uint64_t(capacity < 0 ? 0 : capacity))) {
    platform::CloseFile(file);
    sDPrintF("Load %s Failed\n", path);
    return nullptr;
  }
  // The block has exactly the file's size, so loaded text carries no terminating zero.
  void* block = buffer ? buffer : sALLOC(size_t(fileSize));
  if (!block || platform::ReadFile(file, block, size_t(fileSize)) != int64_t(fileSize)) {
    // Fetched before the block is freed and the file closed, since either may replace the error
    // code.
    int error = platform::LastFileError();
    sDPrintF("Read Failed with %d (%x)\n", error, error);
    if (block && !buffer)
      sFreeMem(block);
    platform::CloseFile(file);
    return nullptr;
  }
  platform::CloseFile(file);
  if (size)
    *size = int(fileSize);
  return block;
}

bool SaveFile(const char* path, const void* data, size_t bytes)
{
  char temp[kPathSize];
  size_t length = std::strlen(path);
  // sizeof ".tmp" is 5 with its zero, so the longest path accepted has 4091 characters.
  if (length + sizeof ".tmp" > sizeof temp)
    return false;
  std::memcpy(temp, path, length);
  std::memcpy(temp + length, ".tmp", sizeof ".tmp");
  sFile* file = platform::OpenFileWrite(temp);
  if (!file)
    return false;
  const char* next = static_cast<const char*>(data);
  bool ok = true;
  // Leaves the last piece for the write after the loop: 0x2800000 bytes go out as two full pieces
  // here and 0x800000 bytes there. Exactly 0x1000000 bytes skip the loop.
  while (ok && bytes > kWritePiece) {
    ok = FileWrite(file, next, kWritePiece);
    next += kWritePiece;
    bytes -= kWritePiece;
  }
  // The data is synced before the temporary file takes over the name; otherwise the new name could
  // reach the disk ahead of its contents.
  ok = ok && FileWrite(file, next, bytes) && platform::SyncFile(file);
  platform::CloseFile(file);
  ok = ok && platform::ReplacePath(temp, path);
  if (!ok)
    platform::DeletePath(temp);
  sDPrintF("saved file %s, result %d\n", path, ok ? 1 : 0);
  return ok;
}

sFile* FileOpenRead(const char* path)
{
  sDPrintF("*** opening file for read %s\n", path);
  sFile* file = platform::OpenFileRead(path);
  if (!file)
    sDPrintF("File %s open Failed\n", path);
  return file;
}

sFile* FileOpenWrite(const char* path)
{
  sDPrintF("*** opening file for write %s\n", path);
  sFile* file = platform::OpenFileWrite(path);
  if (!file)
    sDPrintF("File %s open Failed\n", path);
  return file;
}

sFile* FileOpenAppend(const char* path)
{
  sDPrintF("*** opening file for write %s\n", path);
  sFile* file = platform::OpenFileAppend(path);
  if (!file)
    sDPrintF("File %s open Failed\n", path);
  return file;
}

void FileClose(sFile* file)
{
  platform::CloseFile(file);
}

bool FileRead(sFile* file, void* dest, size_t bytes)
{
  return file && platform::ReadFile(file, dest, bytes) == int64_t(bytes);
}

bool FileWrite(sFile* file, const void* data, size_t bytes)
{
  return file && platform::WriteFile(file, data, bytes) == int64_t(bytes);
}

bool FileSeek(sFile* file, uint64_t position)
{
  sVERIFY(file);
  return platform::SeekFile(file, position);
}

DirEntry* ListDir(const char* path)
{
  char folder[kPathSize];
  size_t length = std::strlen(path);
  if (length >= sizeof folder)
    return nullptr;
  std::memcpy(folder, path, length + 1);
  // "data/" becomes "data", while a lone "/" keeps its separator and still names the root.
  if (length > 1 && (folder[length - 1] == '/' || folder[length - 1] == '\\'))
    folder[length - 1] = 0;

  Listing list{static_cast<DirEntry*>(sALLOC(sizeof(DirEntry) * 64)), 0, 64, false};
  if (!list.entries)
    return nullptr;
  if (!platform::ListFolder(folder, AddEntry, &list)) {
    sFreeMem(list.entries);
    return nullptr;
  }
  if (list.cut)
    sDPrintF("ListDir: %s holds more than %d entries, the listing stops there\n", folder, kMaxDirEntries);
  std::memset(&list.entries[list.count], 0, sizeof(DirEntry));
  return list.entries;
}

// An exchange sort that finds the end by the empty name, so the list must be terminated; the
// terminator itself is never moved. The work grows with the square of the count: 65536 entries
// take about two billion comparisons.
void SortDirList(DirEntry* list, bool descending)
{
  for (DirEntry* a = list; a->name[0]; a++) {
    for (DirEntry* b = a + 1; b->name[0]; b++) {
      int order = std::strcmp(a->name, b->name);
      if (descending ? order < 0 : order > 0) {
        DirEntry swap = *a;
        *a = *b;
        *b = swap;
      }
    }
  }
}

const char* ReadRegistryString(const char* subKey, const char* valueName)
{
  if (sCmpStringI(subKey, "Software\\Varno2006") != 0 || sCmpStringI(valueName, "pfad") != 0)
    return nullptr;
  return platform::ReadInstallFolder(gRegistryValue, sizeof gRegistryValue) ? gRegistryValue : nullptr;
}

void SetDirFromRegistry()
{
  if (const char* folder = ReadRegistryString("Software\\Varno2006", "pfad"))
    SetDir(folder);
}

void FindProjectDir(const char* project)
{
  char projects[kPathSize];
  bool found = false;
  gProjectDir[0] = 0;
  if (platform::UserDataPath("projects", projects, sizeof projects)) {
    for (const char* drive = "cdef"; *drive && !found; drive++) {
      for (const char* form : {"/CheckOut", ""}) {
        // For each drive the checkout subfolder is tried before the project folder itself:
        // c/depot/name/CheckOut, c/depot/name, then the same pair under d.
        int length = std::snprintf(gProjectDir, sizeof gProjectDir, "%s/%c/%s/%s%s", projects, *drive, kToolsFolder,
                                   project, form);
        // snprintf returns the length the full path would need, so a path cut to fit is never
        // tried. SetDir is both the test and the effect: the first folder it accepts is already
        // current.
        found = length < int(sizeof gProjectDir) && SetDir(gProjectDir);
        if (found)
          break;
      }
    }
  }
  if (!found)
    sDPrintF("can't find project <%s>", project);
  sDPrintF("Changing to directory <%s>\n", gProjectDir);
}

// The new name comes first here but last in the platform call; FileCopy swaps its arguments in the
// same way.
bool RenameFile(const char* newName, const char* oldName)
{
  return platform::MovePath(oldName, newName);
}

bool DeleteDiskFile(const char* path)
{
  return platform::DeletePath(path);
}

bool FileCopy(const char* newName, const char* oldName)
{
  return platform::CopyPath(oldName, newName);
}

bool IsFileReadOnly(const char* path)
{
  return platform::IsReadOnly(path);
}

bool MakeDir(const char* path)
{
  size_t length = std::strlen(path);
  // The length is tested first because an empty path has no last character to look at.
  if (length == 0 || path[length - 1] == '/' || path[length - 1] == '\\')
    return false;
  return platform::MakeFolder(path);
}

bool SetDir(const char* path)
{
  return platform::SetCurrentFolder(path);
}

bool GetDir(char* buffer, int size)
{
  return platform::GetCurrentFolder(buffer, size);
}
