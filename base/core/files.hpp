#pragma once
// Whole files on disk, outside the archives.

// Writes `bytes` bytes as the whole file, replacing an old one; a file that
// could not be written whole is deleted. Returns success.
bool SaveFile(const char* path, const void* data, int bytes);
