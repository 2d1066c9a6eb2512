// Glyphs through FreeType, faces found through fontconfig.
#include "platform/glyphs.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <new>
#include <string>

namespace platform {

struct GlyphFace {
  FT_Face face = nullptr;
  bool embolden = false;  // bold asked for, the file is not
  bool slant = false;     // italic asked for, the file is not
  FT_Pos strength = 0;    // of the thickening, 26.6 pixels
};

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

// One library for the process, made on first use.
FT_Library Library()
{
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0)
      made = nullptr;
    return made;
  }();
  return library;
}

// True when one of the matched font's family names is the asked one.
bool HasFamily(FcPattern* match, const char* family)
{
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; i++)
    if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0)
      return true;
  return false;
}

// The file and face index of the family in the style. With `exact`, empty
// when the host has no font of that family (the configuration's nearest
// other font is not taken, so the fallback is always the same face).
std::string MatchFile(const char* family, bool bold, bool italic, bool exact, int* index)
{
  FcPattern* pattern = FcPatternCreate();
  if (!pattern)
    return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match && (!exact || HasFamily(match, family))) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
      *index = 0;
  }
  if (match)
    FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return file;
}

FT_Face OpenFace(const char* family, bool bold, bool italic, bool exact)
{
  int index = 0;
  std::string file = MatchFile(family, bold, italic, exact, &index);
  FT_Face face = nullptr;
  if (!file.empty() && FT_New_Face(Library(), file.c_str(), index, &face) == 0 && FT_IS_SCALABLE(face))
    return face;
  if (face)
    FT_Done_Face(face);
  return nullptr;
}

// Loads a character's outline, thickened or slanted as the face asks.
bool LoadGlyph(GlyphFace* face, uint32_t character)
{
  if (FT_Load_Char(face->face, character, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
    return false;
  FT_GlyphSlot slot = face->face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
    return true;
  if (face->slant) {
    FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (face->embolden) {
    FT_Outline_Embolden(&slot->outline, face->strength);
    slot->advance.x += face->strength;
    slot->metrics.width += face->strength;
    slot->metrics.horiAdvance += face->strength;
  }
  if (face->slant || face->embolden) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    slot->metrics.horiBearingX = box.xMin;
    slot->metrics.width = box.xMax - box.xMin;
  }
  return true;
}

int Pixels(FT_Pos value)
{
  return int((value + 32) >> 6);
}

}  // namespace

bool PinGlyphFiles(const char* const* files, int count)
{
  FcConfig* config = FcConfigCreate();
  if (!config)
    return false;
  for (int i = 0; i < count; i++)
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(files[i]))) {
      FcConfigDestroy(config);
      return false;
    }
  // The current configuration holds a reference of its own.
  bool made = FcConfigSetCurrent(config) == FcTrue;
  FcConfigDestroy(config);
  return made;
}

GlyphFace* OpenGlyphFace(const GlyphFaceSpec& spec)
{
  if (!Library() || !FcInit())
    return nullptr;
  // The asked family, else DejaVu Sans, else whatever the host has.
  FT_Face face = OpenFace(spec.family && spec.family[0] ? spec.family : kFallbackFamily, spec.bold, spec.italic, true);
  if (!face)
    face = OpenFace(kFallbackFamily, spec.bold, spec.italic, true);
  if (!face)
    face = OpenFace("sans-serif", spec.bold, spec.italic, false);
  if (!face)
    return nullptr;
  int height = spec.height > 0 ? spec.height : 1;
  // An average character is about half the em wide.
  int width = spec.width > 0 ? 2 * spec.width : 0;
  if (FT_Set_Pixel_Sizes(face, FT_UInt(width), FT_UInt(height)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto* glyphs = new (std::nothrow) GlyphFace;
  if (!glyphs) {
    FT_Done_Face(face);
    return nullptr;
  }
  glyphs->face = face;
  glyphs->embolden = spec.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
  glyphs->slant = spec.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  glyphs->strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
  return glyphs;
}

void CloseGlyphFace(GlyphFace* face)
{
  if (!face)
    return;
  FT_Done_Face(face->face);
  delete face;
}

GlyphFaceMetrics GetGlyphFaceMetrics(GlyphFace* face)
{
  const FT_Size_Metrics& m = face->face->size->metrics;
  GlyphFaceMetrics out;
  out.ascent = int((m.ascender + 63) >> 6);
  out.descent = int((-m.descender + 63) >> 6);
  out.height = out.ascent + out.descent;
  return out;
}

bool HasGlyph(GlyphFace* face, uint32_t character)
{
  return FT_Get_Char_Index(face->face, character) != 0;
}

bool GetGlyphWidths(GlyphFace* face, uint32_t character, GlyphWidths* widths)
{
  if (!LoadGlyph(face, character) || face->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return false;
  const FT_Glyph_Metrics& m = face->face->glyph->metrics;
  int advance = Pixels(face->face->glyph->advance.x);
  widths->a = int(m.horiBearingX >> 6);
  widths->b = Pixels(m.horiBearingX + m.width) - widths->a;
  widths->c = advance - widths->a - widths->b;
  return true;
}

int GetGlyphAdvance(GlyphFace* face, uint32_t character)
{
  if (!LoadGlyph(face, character))
    return 0;
  return Pixels(face->face->glyph->advance.x);
}

bool RenderGlyph(GlyphFace* face, uint32_t character, GlyphImage* image)
{
  if (!LoadGlyph(face, character))
    return false;
  FT_GlyphSlot slot = face->face->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  image->left = slot->bitmap_left;
  image->top = slot->bitmap_top;
  image->width = int(slot->bitmap.width);
  image->height = int(slot->bitmap.rows);
  image->pitch = slot->bitmap.pitch;
  image->coverage = slot->bitmap.buffer;
  image->advance = Pixels(slot->advance.x);
  return true;
}

}  // namespace platform
