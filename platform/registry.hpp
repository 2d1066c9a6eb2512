#pragma once
// The install folder value that the game reads at start, in place of a
// system registry: the environment variable VARNO2006_PFAD, else the first
// line of the file "registry.txt" beside the executable. Neither means the
// value is absent.

namespace platform {

// Copies the install folder into `dest` of `size` characters. False when the
// value is absent or empty, or does not fit.
bool ReadInstallFolder(char* dest, int size);

}  // namespace platform
