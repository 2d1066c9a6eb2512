#pragma once
// Loads every file of an install folder back through the game's own readers.

// Returns the number of files that fail; each is named on standard error.
int CheckContent(const char* folder);
