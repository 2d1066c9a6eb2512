#pragma once
// Least form of the disk-file services until the files unit lands: the
// user's data folder, whole-file load and save, rename.

// The path of a file in the user's data folder: $XDG_DATA_HOME/kandrell2006/
// (else ~/.local/share/kandrell2006/) followed by `name`. The folders on the
// way are created. False when the path does not fit `size`.
bool UserDataPath(char* dest, int size, const char* name);

// Loads a whole disk file. With a caller's buffer at most `capacity` bytes
// are read into it; without one a block of the file's size is allocated
// (freed with sFreeMem). `size` receives the file's size. Null when the file
// cannot be opened or read.
void* LoadSaveFile(const char* path, int* size = nullptr, void* buffer = nullptr, int capacity = 0);

// Writes a whole file: first to a temporary file in the same folder, then
// renamed over the old one, so a crash or a full disk never loses the old
// file. True on success.
bool SaveFile(const char* path, const void* data, int bytes);

// Moves or renames a file; true on success.
bool RenameFile(const char* newName, const char* oldName);

// Developer mode: makes the project's checkout folder current. Tries, in
// this order, projects/<project>/CheckOut and projects/<project> in the
// user's data folder; prints "can't find project <...>" when neither can be
// made current, and always the last folder tried.
void FindProjectDir(const char* project);
