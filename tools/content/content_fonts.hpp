#pragma once
// The fonts the content tool draws text with: the DejaVu files the build
// pins (tools/CMakeLists.txt), never the host's choice of fonts.

// The pinned files (made by the build).
extern const char* const kContentFontFiles[];
extern const int kContentFontFileCount;

// Makes the pinned files the only fonts the glyph layer knows, once; a file
// that cannot be used is fatal.
void PinContentFonts();
