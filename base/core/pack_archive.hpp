#pragma once
// PACK archives: every game file is read by name from the archives opened at
// start; the first archive that holds a name wins.

// Opens an archive into the next free slot; a missing or damaged archive is
// fatal.
void OpenPackFile(const char* path);
// Closes every open archive.
void ClosePackFiles();

// True when an open archive holds the name (else "file <name> not found!").
bool PackFileExists(const char* name);
// Loads a file from the archives: a new block of its unpacked size (freed by
// the caller with sFreeMem) or the caller's buffer; null when no archive
// holds it. `size` receives the unpacked size.
void* LoadPackFile(const char* name, int* size = nullptr, void* buffer = nullptr);
// Loads a file and ends it with two zero bytes, as 8-bit or UTF-16 text.
char* LoadPackText(const char* name);
// LoadPackText without the leading byte-order mark.
char16_t* LoadPackUnicodeText(const char* name);
