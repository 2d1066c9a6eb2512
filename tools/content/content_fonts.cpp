/*
 * Hands the pinned font list to the glyph layer on the first call; later calls return at once.
 */
#include "tools/content/content_fonts.hpp"

#include "base/core/debug.hpp"
#include "platform/glyphs.hpp"

void PinContentFonts()
{
  static bool pinned = false;
  if (pinned)
    return;
  if (!platform::PinGlyphFiles(kContentFontFiles, kContentFontFileCount))
    sFatal("mkcontent: the font files %s and the others cannot be used", kContentFontFiles[0]);
  pinned = true;
}
