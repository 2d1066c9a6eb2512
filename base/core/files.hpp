#pragma once
// Disk files outside the archives: whole files loaded and saved in one call,
// files opened by handle, folder listings, the install folder and the
// developers' project folder. Main thread only.

#include "platform/files.hpp"

#include <cstddef>
#include <cstdint>

using sFile = platform::File;

// One element of a folder listing (268 bytes). A listing ends with an entry
// whose name is empty, the whole entry zeroed.
struct DirEntry {
  char name[256];  // zero-terminated
  uint32_t size;   // bytes; 0xFFFFFFFF for 4 GB or more
  uint32_t dir;    // 1 for a folder, else 0
  char ext[4];     // lower-cased extension of at most three letters, else empty
};
static_assert(sizeof(DirEntry) == 268);

// Loads a whole disk file into a new block (freed with sFreeMem) or into the
// caller's `buffer` of `capacity` bytes; a file larger than the buffer is not
// read. Null on failure, and `size` is then left as it was.
void* LoadSaveFile(const char* path, int* size = nullptr, void* buffer = nullptr, int capacity = 0);
// Writes a whole disk file: the data goes to a temporary file in the same
// folder that replaces the old file only when every byte reached the disk,
// so a failed save never loses the old file.
bool SaveFile(const char* path, const void* data, size_t bytes);

// Handles. Every open operation prints what it opens and returns null on
// failure ("File <path> open Failed").
sFile* FileOpenRead(const char* path);
// Creates the file anew (no temporary file: use SaveFile for files that must
// survive a failed write).
sFile* FileOpenWrite(const char* path);
// Opens at the end, creating a missing file.
sFile* FileOpenAppend(const char* path);
// Closes; null is ignored.
void FileClose(sFile* file);
// True only when every byte was read / written.
bool FileRead(sFile* file, void* dest, size_t bytes);
bool FileWrite(sFile* file, const void* data, size_t bytes);
// Sets the position from the start; the handle must not be null.
bool FileSeek(sFile* file, uint64_t position);

// Lists a folder (one trailing '/' or '\' is ignored) into one block freed
// with sFreeMem, ended by an empty entry; null when the folder cannot be
// listed. At most 65536 entries: a longer listing is cut there.
DirEntry* ListDir(const char* path);
// Sorts a listing by name (case-sensitive), ascending or descending.
void SortDirList(DirEntry* list, bool descending);

// A value of the install registry: only "pfad" of "Software\Varno2006" (the
// install folder) exists. Null when absent; valid until the next call.
const char* ReadRegistryString(const char* subKey, const char* valueName);
// Makes the install folder current when it is set.
void SetDirFromRegistry();
// Developer mode: makes the project's checkout folder current, searched in
// the "projects" folder of the user's data folder, one subfolder per drive
// letter c to f.
void FindProjectDir(const char* project);

// Thin wrappers over the host.
bool RenameFile(const char* newName, const char* oldName);
bool DeleteDiskFile(const char* path);
bool FileCopy(const char* newName, const char* oldName);
bool IsFileReadOnly(const char* path);
// False for an empty path or one that ends in '/' or '\'.
bool MakeDir(const char* path);
bool SetDir(const char* path);
// Copies the current folder into `buffer` of `size` characters.
bool GetDir(char* buffer, int size);
