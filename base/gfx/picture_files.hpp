#pragma once
// Picture files, chosen by the file name's extension: Windows BMP (read 1-,
// 4-, 8- and 24-bit, written 24- and 8-bit), Softimage PIC (read run-length
// or uncompressed, written uncompressed with alpha), the engine's own
// 'BMAP' record or object stream (".scl") and raw pixel dumps (written
// only). Loading reads through the PACK archives, so a picture may lie in
// an archive or on disk; saving writes a disk file.
//
// The readers and writers also work on memory, for the content tool and
// for fuzzing: every offset, count and size a file gives is checked against
// the file's bytes.

#include "base/gfx/bitmap.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

// Loads by extension (".bmp", ".pic", ".scl", compared without regard to
// case); false when it could not. A missing ".scl" file is fatal.
bool sLoadBitmp(sBitmap* bitmap, const char* name);

// BMP: false for a missing or damaged file; a header that is not a plain
// BMP is an assertion and an unknown depth fatal. 1-, 4- and 8-bit files
// give INDEX8, 24-bit files ARGB8888. A negative height means rows stored
// top-down.
bool sLoadBMP(const char* name, sBitmap* bitmap);
bool sReadBMP(const uint8_t* data, size_t size, sBitmap* bitmap, const char* name);
// Writes ARGB8888, ABGR8888 and RGB888 as 24-bit files, INDEX8 as an 8-bit
// file with its palette, A8 and I8 with a grey palette; any other kind is
// fatal. False when the file could not be written.
bool sSaveBitmap(const sBitmap* bitmap, const char* name);
void sEncodeBMP(const sBitmap* bitmap, std::vector<uint8_t>& out);

// PIC: false for a missing file ("could not load .PIC bitmap %s"); damaged
// data is fatal. Gives ARGB8888.
bool sLoadPIC(const char* name, sBitmap* bitmap);
bool sReadPIC(const uint8_t* data, size_t size, sBitmap* bitmap, const char* name);
// Writes the top level as uncompressed colour and alpha lines; a bitmap of
// another kind than ARGB8888 is expanded first.
bool sSavePIC(const sBitmap* bitmap, const char* name);
void sEncodePIC(const sBitmap* bitmap, std::vector<uint8_t>& out);

// The single-bitmap form of ".scl" files: 'BMAP', a version-3 record,
// 'bmap'. False when the record cannot be written.
bool sEncodeFramedBitmap(sBitmap* bitmap, std::vector<uint8_t>& out);
// Reads a ".scl" file's bytes: the single-bitmap form of any record
// version, or an object stream whose root is this bitmap.
bool sReadSclBitmap(const uint8_t* data, size_t size, sBitmap* bitmap);
