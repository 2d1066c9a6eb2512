#include "tools/content/font_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/gfx/bitmap.hpp"
#include "tools/content/content_fonts.hpp"
#include "tools/content/level_content.hpp"

#include <cstring>

// The faces stand in for those the file names tell of.
const BitmapFontFile kBitmapFonts[] = {
    {"gfx/font/fontarial36.scl", "DejaVu Sans", 36, 512, 512},
    {"gfx/font/fontarial36_bold.scl", "DejaVu Sans Bold", 36, 512, 512},
    {"gfx/font/fonthecubus16.scl", "DejaVu Sans Mono", 16, 256, 256},
    {"gfx/font/fonteuro28.scl", "DejaVu Serif", 28, 512, 256},
    {"gfx/font/fontdebug13_pch.scl", "DejaVu Sans Mono", 13, 256, 256},
    {"gfx/font/fontdebug20_pch.scl", "DejaVu Sans Mono", 20, 256, 256},
};
const int kBitmapFontCount = sCountOf(kBitmapFonts);

std::vector<uint8_t> MakeBitmapFont(const BitmapFontFile& file)
{
  PinContentFonts();
  sFont* font = sNEW(sFont);
  font->keepBitmap = true;
  if (!font->CreateFromSystemFont(file.face, file.size, nullptr, file.width, file.height, BK_ARGB8888, 1, false))
    sFatal("mkcontent: the glyphs of %s do not fit its texture", file.name);
  font->SetBlendMode(FB_ALPHA, 0);
  std::vector<uint8_t> bytes(size_t(file.width) * size_t(file.height) * 4 + 16384);
  sWordWriter out(bytes.data(), bytes.size());
  sVERIFY(sBrokerInstance->WriteStream(out, font));
  bytes.resize(out.Written());
  font->Release();
  return bytes;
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
  LevelBroker broker;
  sWordReader in(data, size);
  sSimpleObject* object = sBrokerInstance->ReadStream(in);
  if (!object)
    return false;
  bool ok = object->GetClass() == sClassCode::Font;
  for (int c = 32; ok && c < 127; c++)
    ok = static_cast<const sFont*>(object)->Glyph(c).advance > 0;
  object->Release();
  return ok;
}
