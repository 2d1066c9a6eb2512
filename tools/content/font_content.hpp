#pragma once
// The game's fonts, rasterised from the pinned DejaVu files: the bitmap
// fonts of the application and the debug panel (keeping their bitmaps, so
// that they can be written), and one unicode font for every character of
// both text tables and the controller buttons.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BitmapFontFile {
  const char* name;
  const char* face;
  int size;  // the em in pixels
  int width, height;  // of the glyph texture
  int glyphWidth;     // the average character width; 0 keeps the face's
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

// The unicode font's file and its characters: those of both text tables,
// '?' and the button codes, in code order, as a character list.
extern const char* const kUnicodeFontName;
std::u16string UnicodeFontCharacters();
// The font's stream; it draws its buttons from `buttonPicture` (a PIC
// file), which it reads through an archive of its own while it is made.
// No archive may be open. A broker must exist.
std::vector<uint8_t> MakeUnicodeFont(const std::vector<uint8_t>& buttonPicture);
// True when the stream reads back as a unicode font with every character
// of the list. Makes a broker when none runs.
bool CheckUnicodeFont(const uint8_t* data, size_t size);
