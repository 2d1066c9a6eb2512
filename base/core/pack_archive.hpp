#pragma once
// PACK archives: every game file is read by name from the archives opened at
// start; the first archive that holds a name wins.

// Opens an archive into the next free slot; a missing or damaged archive is
// fatal.
void OpenPackFile(const char* path);
// Closes every open archive.
void ClosePackFiles();
