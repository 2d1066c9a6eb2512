#pragma once
// Files and folders of the host. Every path is taken as the engine spells it:
// '\' counts as a folder separator, and a name that does not exist as
// spelt is looked up without regard to case (the data was made on a system
// that does not tell case apart).

#include <cstddef>
#include <cstdint>

namespace platform {

// An open file; operations that open one return null on failure.
struct File;

// Opens an existing file for reading; others may read it at the same time.
File* OpenFileRead(const char* path);
// Creates the file anew for writing, replacing an old one.
File* OpenFileWrite(const char* path);
// Opens a file for writing at its end, creating it when missing.
File* OpenFileAppend(const char* path);
// Closes a file; null is ignored.
void CloseFile(File* file);

// Reads up to `bytes`; the count read (short only at the end), -1 on error.
int64_t ReadFile(File* file, void* dest, size_t bytes);
// Writes all `bytes`; the count written (short only on error), -1 on error.
int64_t WriteFile(File* file, const void* data, size_t bytes);
// Sets the position from the start of the file.
bool SeekFile(File* file, uint64_t position);
// The size of the open file in bytes.
bool GetFileSize(File* file, uint64_t& size);
// Forces the written data to the disk.
bool SyncFile(File* file);
// The system's error code of the last failed operation.
int LastFileError();

// Renames or moves a file or folder over an existing target, and forces the
// change of the folder to the disk: the step that makes a new file current.
bool ReplacePath(const char* from, const char* to);
// Moves or renames without replacing an existing target.
bool MovePath(const char* from, const char* to);
// Deletes a file.
bool DeletePath(const char* path);
// Copies a file, replacing an existing target.
bool CopyPath(const char* from, const char* to);
// Creates one folder.
bool MakeFolder(const char* path);
// True when the file exists and may not be written.
bool IsReadOnly(const char* path);
// True when a file or folder of that name exists.
bool PathExists(const char* path);

// The current folder, used by relative paths.
bool SetCurrentFolder(const char* path);
// Copies the current folder into `dest` of `size` characters.
bool GetCurrentFolder(char* dest, int size);

// One element of a folder listing: the name without the folder, the size in
// bytes and whether it is a folder. "." and ".." are never listed.
struct FolderEntry {
  const char* name;
  uint64_t size;
  bool folder;
};
// Calls `visit` for every element of the folder, in the system's order, until
// it returns false. False when the folder cannot be listed.
bool ListFolder(const char* path, bool (*visit)(const FolderEntry& entry, void* user), void* user);

// The path of `name` in the user's data folder ($XDG_DATA_HOME/kandrell2006/,
// else ~/.local/share/kandrell2006/), where every file the game writes lives.
// Creates the data folder and the folders that `name` names. False when no
// data folder can be made or the path does not fit `size` characters.
bool UserDataPath(const char* name, char* dest, int size);

}  // namespace platform
