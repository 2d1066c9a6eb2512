#pragma once
// The game's fonts, rasterised from the pinned DejaVu files: the bitmap
// fonts of the application and the debug panel (keeping their bitmaps, so
// that they can be written).

#include <cstddef>
#include <cstdint>
#include <vector>

struct BitmapFontFile {
  const char* name;
  const char* face;
  int size;  // the em in pixels
  int width, height;  // of the glyph texture
};
extern const BitmapFontFile kBitmapFonts[];
extern const int kBitmapFontCount;

// The font's stream. A broker must exist.
std::vector<uint8_t> MakeBitmapFont(const BitmapFontFile& font);
// The entry of kBitmapFonts of that name; null for none.
const BitmapFontFile* FindBitmapFont(const char* name);
// True when the stream reads back as a font with every printable ASCII
// character. Makes a broker when none runs.
bool CheckBitmapFont(const uint8_t* data, size_t size);
