/*
 * Rasterises the pinned faces into the game's font objects and returns them as streams, with
 * checks that read such streams back. Both makers pin the fonts before they create a glyph, and
 * end the program when the glyphs do not fit. The unicode font's character list is derived from
 * the text source, and its maker and its check both call UnicodeFontCharacters, so they agree on
 * what the font must hold.
 */
#include "tools/content/font_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/character_list.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/gfx/bitmap.hpp"
#include "tools/content/content_fonts.hpp"
#include "tools/content/level_content.hpp"
#include "tools/content/text_tables.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include <unistd.h>

// The faces stand in for those the file names tell of. DejaVu Sans is
// wider than Arial: the Arial stand-ins are narrowed to Arial's advances
// (its digits are 0.556 em, DejaVu Sans's 0.636 and in bold 0.696), so
// that text laid out for Arial, such as a table's times, fits its place.
const BitmapFontFile kBitmapFonts[] = {
    {"gfx/font/fontarial36.scl", "DejaVu Sans", 36, 512, 512, 16},
    {"gfx/font/fontarial36_bold.scl", "DejaVu Sans Bold", 36, 512, 512, 14},
    {"gfx/font/fonthecubus16.scl", "DejaVu Sans Mono", 16, 256, 256, 0},
    {"gfx/font/fonteuro28.scl", "DejaVu Serif", 28, 512, 256, 0},
    {"gfx/font/fontdebug13_pch.scl", "DejaVu Sans Mono", 13, 256, 256, 0},
    {"gfx/font/fontdebug20_pch.scl", "DejaVu Sans Mono", 20, 256, 256, 0},
};
const int kBitmapFontCount = sCountOf(kBitmapFonts);

std::vector<uint8_t> MakeBitmapFont(const BitmapFontFile& file)
{
  PinContentFonts();
  sFont* font = sNEW(sFont);
  font->keepBitmap = true;
  font->glyphWidth = file.glyphWidth;
  if (!font->CreateFromSystemFont(file.face, file.size, nullptr, file.width, file.height, BK_ARGB8888, 1, false))
    sFatal("mkcontent: the glyphs of %s do not fit its texture", file.name);
  font->SetBlendMode(FB_ALPHA, 0);
  // The size is the texture at 4 bytes a pixel plus 16384 for the rest: a 256 by 256 font asks for
  // 262144 + 16384 = 278528 bytes.
  return StreamOfRoot(font, size_t(file.width) * size_t(file.height) * 4 + 16384);
}

const BitmapFontFile* FindBitmapFont(const char* name)
{
  for (const BitmapFontFile& font : kBitmapFonts)
    if (std::strcmp(font.name, name) == 0)
      return &font;
  return nullptr;
}

bool CheckBitmapFont(const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [](const sSimpleObject& root) {
    if (root.GetClass() != sClassCode::Font)
      return false;
    // Codes 32 to 126. The space is among them, so it too must have an advance above zero.
    for (int c = 32; c < 127; c++)
      if (static_cast<const sFont&>(root).Glyph(c).advance <= 0)
        return false;
    return true;
  });
}

const char* const kUnicodeFontName = "gfx/font/fontunicode24_pch.scl";

std::u16string UnicodeFontCharacters()
{
  std::vector<TextSourceEntry> entries;
  std::string error;
  if (!ParseTextSource(kTextSource, entries, error))
    sFatal("mkcontent: texts.tsv: %s", error.c_str());
  // The set drops duplicates and sorts by code; '?' is in it even when no text uses it.
  std::set<char16_t> codes = {u'?'};
  for (const TextSourceEntry& entry : entries)
    for (const std::u16string* text : {&entry.english, &entry.german})
      codes.insert(text->begin(), text->end());
  for (char16_t button = kFirstButton; button <= kLastButton; button++)
    codes.insert(button);
  std::u16string list;
  // A literal '-' is written twice in a character list, so the codes '+', '-' and '.' become
  // "+--.".
  for (char16_t code : codes)
    list += code == u'-' ? std::u16string(u"--") : std::u16string(1, code);
  return list;
}

std::vector<uint8_t> MakeUnicodeFont(const std::vector<uint8_t>& buttonPicture)
{
  PinContentFonts();
  // ClosePackFiles below names no archive, so the temporary one has to be the only one open.
  sVERIFY(PackEntryCount(0) == 0);  // no archive is open
  // The process id keeps two runs at the same time from sharing one file.
  std::filesystem::path pack =
      std::filesystem::temp_directory_path() / ("kandrell_buttons_" + std::to_string(getpid()) + ".pak");
  sPackWriter writer;
  writer.Add(kButtonPicture, buttonPicture.data(), buttonPicture.size(), sPackStorage::Stored);
  sVERIFY(writer.Save(pack.string().c_str()));
  OpenPackFile(pack.string().c_str());
  sUniFont* font = sNEW(sUniFont);
  std::u16string characters = UnicodeFontCharacters();
  bool made = font->CreateFont("DejaVu Sans", 24, characters.c_str(), 512, 128, 2, 1, 0);
  // The archive is closed and its file removed before the result is tested, so a fatal end leaves
  // no temporary file behind.
  ClosePackFiles();
  std::filesystem::remove(pack);
  if (!made)
    sFatal("mkcontent: the glyphs of %s do not fit its bitmap", kUnicodeFontName);
  return StreamOfRoot(font, 512 * 128 * 4 + size_t(font->GlyphCount()) * 16 + 16384);
}

bool CheckUnicodeFont(const uint8_t* data, size_t size)
{
  return CheckStreamRoot(data, size, [](const sSimpleObject& root) {
    if (root.GetClass() != sClassCode::UniFont)
      return false;
    std::vector<char16_t> codes;
    // Built from the present text source, so a font made before a text gained a new character
    // fails here.
    std::u16string characters = UnicodeFontCharacters();
    // Expands the list back into single codes, undoing the doubled '-'.
    sCharacterList(characters.c_str(), codes);
    for (char16_t code : codes)
      if (!static_cast<const sUniFont&>(root).HasGlyph(code))
        return false;
    return true;
  });
}
