/*
 * Paints fills and text on the CPU, straight into the pixels of a 32-bit bitmap. BeginBitmap takes
 * a reference to the target and sets the paint state; EndBitmap makes the pixels opaque and undoes
 * both. In between, fills go from FillRect through the brush cache to FillClipped, while text
 * becomes code points for DrawGlyphs, which needs a SetFont call made since BeginBitmap.
 * Descriptors carry the font handles, and the painter's registry of descriptor pointers decides
 * when a shared handle is closed. Init has to run first, since it makes the default font that Face
 * falls back on.
 */
#include "base/sys/gdi_painter.hpp"

#include "base/core/debug.hpp"
#include "base/core/strings.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/sys/platform_state.hpp"

#include <cstring>
#include <vector>

sGdiPainter* sGdi = nullptr;

namespace {

// The text as code points: 8-bit text as Latin-1, UTF-16 as its units.
std::vector<uint32_t> Characters(const char* text, int count)
{
  if (count < 0)
    count = sGetStringLen(text);
  std::vector<uint32_t> out(static_cast<size_t>(count));
  // The cast keeps bytes above 127 positive: 0xE4 becomes 228, where a signed char would widen to
  // a huge code point.
  for (int i = 0; i < count; i++)
    out[size_t(i)] = uint8_t(text[i]);
  return out;
}

std::vector<uint32_t> Characters(const char16_t* text, int count)
{
  if (count < 0)
    count = sGetWStringLen(text);
  std::vector<uint32_t> out(static_cast<size_t>(count));
  // Units are not combined, so a surrogate pair becomes two separate entries.
  for (int i = 0; i < count; i++)
    out[size_t(i)] = text[i];
  return out;
}

// The host's colour order: red in the low byte, blue in the third.
uint32_t HostColour(uint32_t colour)
{
  // For example, 0x00FF8000 becomes 0x000080FF. A second pass restores the three colour bytes; the
  // top byte is dropped.
  return (colour >> 16 & 0xFF) | (colour & 0xFF00) | (colour & 0xFF) << 16;
}

bool SameFace(const sGdiFont* a, const sGdiFont* b)
{
  return std::strncmp(a->face, b->face, sizeof a->face) == 0 && a->width == b->width && a->height == b->height &&
         a->angle == b->angle && a->flags == b->flags;
}

}  // namespace

sGdiFont::sGdiFont() : width(0), height(12), angle(0), flags(0), handle(nullptr), owner(nullptr)
{
  sCopyString(face, "arial", sizeof face);
}

// The registry knows descriptors by address, so ReleaseFont could not find a copy that carried the
// handle along. The copy needs its own CreateFont before use.
sGdiFont::sGdiFont(const sGdiFont& other)
    : width(other.width), height(other.height), angle(other.angle), flags(other.flags), handle(nullptr),
      owner(nullptr)
{
  std::memcpy(face, other.face, sizeof face);
}

sGdiFont& sGdiFont::operator=(const sGdiFont& other)
{
  if (this != &other) {
    // Released before the fields change: a registered descriptor with new fields and the old
    // handle would match in SameFace and pass on the wrong face. Afterwards this one has no handle
    // until CreateFont is called again.
    if (owner)
      owner->ReleaseFont(this);
    std::memcpy(face, other.face, sizeof face);
    width = other.width;
    height = other.height;
    angle = other.angle;
    flags = other.flags;
  }
  return *this;
}

// A descriptor that dies with a handle gives it back, so that the registry
// never keeps a descriptor that is gone.
sGdiFont::~sGdiFont()
{
  if (owner && handle)
    owner->ReleaseFont(this);
}

sGdiPainter::sGdiPainter()
{
  std::memset(brushes_, 0, sizeof brushes_);
  std::memset(fonts_, 0, sizeof fonts_);
}

sGdiPainter::~sGdiPainter()
{
  // Fonts the user still holds lose their painter.
  for (int i = 0; i < fontCount_; i++) {
    CloseGlyphFace(fonts_[i]->handle);
    // Later descriptors that share the handle just closed lose it here, so that it is not closed a
    // second time.
    for (int j = i + 1; j < fontCount_; j++)
      if (fonts_[j]->handle == fonts_[i]->handle)
        fonts_[j]->handle = nullptr;
    fonts_[i]->handle = nullptr;
    // Without owner and handle, a descriptor's destructor does not call back into the painter.
    // That matters for fonts that outlive it and for defaultFont_, a member destroyed after this
    // body.
    fonts_[i]->owner = nullptr;
  }
}

void sGdiPainter::Init()
{
  // Stamps start at 1, so that a brush in use is never taken for an empty
  // entry (stamp 0).
  std::memset(brushes_, 0, sizeof brushes_);
  useCounter_ = 1;
  fontCount_ = 0;
  bitmap_ = nullptr;
  current_ = nullptr;
  fontSelected_ = false;
  textColour_ = -1;
  // Comes last because it registers the default font in the table that was emptied above.
  CreateFont(&defaultFont_);
}

void sGdiPainter::Exit()
{
  // Released first so that the count reported below covers only fonts left by users.
  ReleaseFont(&defaultFont_);
  std::memset(brushes_, 0, sizeof brushes_);
  if (fontCount_ > 0)
    sDPrintF("%d forgotten Fonts!", fontCount_);
}

bool sGdiPainter::BeginPaint(sIRect* paintRect)
{
  sVERIFY(sPlatform.paintState == PS_IN_PAINT);
  (void)paintRect;
  return false;
}

bool sGdiPainter::BeginBitmap(sBitmap* bitmap)
{
  sVERIFY(bitmap && bitmap->kind == BK_ARGB8888);
  sVERIFY(sPlatform.paintState == PS_IDLE);
  // The reference keeps the target alive until EndBitmap releases it.
  bitmap->AddRef();
  bitmap_ = bitmap;
  textColour_ = 0;
  current_ = nullptr;
  fontSelected_ = false;
  // Replaces a clip set earlier with the whole bitmap, so SetClip has to follow BeginBitmap to
  // take effect.
  clip_ = {0, 0, bitmap->width, bitmap->height};
  clipping_ = true;
  sPlatform.paintState = PS_BITMAP_PAINTING;
  return true;
}

void sGdiPainter::ReadBackBitmap()
{
  sVERIFY(sPlatform.paintState == PS_BITMAP_PAINTING);
  for (int y = 0; y < bitmap_->height; y++) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap_->pixels + size_t(y) * size_t(bitmap_->lineBytes));
    // DrawGlyphs keeps whatever alpha a pixel had, so the whole bitmap is made opaque here,
    // including pixels that were never painted.
    for (int x = 0; x < bitmap_->width; x++)
      row[x] |= 0xFF000000u;
  }
}

void sGdiPainter::EndBitmap()
{
  sVERIFY(sPlatform.paintState == PS_BITMAP_PAINTING);
  // Has to run before the state goes idle, which it verifies against, and before the reference to
  // the bitmap is given up.
  ReadBackBitmap();
  sPlatform.paintState = PS_IDLE;
  sRelease(bitmap_);
  current_ = nullptr;
  fontSelected_ = false;
}

void sGdiPainter::SetClip(const sIRect* rect)
{
  clip_ = rect ? *rect : sIRect{0, 0, sPlatform.clientWidth, sPlatform.clientHeight};
  clipping_ = true;
}

void sGdiPainter::ResetClip()
{
  clip_ = {0, 0, sPlatform.clientWidth, sPlatform.clientHeight};
  clipping_ = false;
}

sGdiBrush sGdiPainter::GetBrush(uint32_t colour)
{
  uint32_t key = colour | 0xFF000000u;
  // Stamps run from 1 to 2047. At the reset the entries keep their brushes and can still be hit;
  // only the order of use is forgotten.
  if (useCounter_ > 2047) {
    for (BrushEntry& e : brushes_)
      e.stamp = 0;
    useCounter_ = 1;
  }
  for (BrushEntry& e : brushes_) {
    if (e.made && e.key == key) {
      e.stamp = useCounter_++;
      return e.brush;
    }
  }
  BrushEntry* pick = &brushes_[0];
  // Unused entries hold stamp 0 and so are taken before used ones. The strict comparison picks the
  // first among equals.
  for (BrushEntry& e : brushes_)
    if (e.stamp < pick->stamp)
      pick = &e;
  pick->key = key;
  pick->stamp = useCounter_++;
  // Each miss takes a new number, so a colour that was evicted and comes back is a different
  // brush.
  pick->brush = {HostColour(colour), ++brushesMade_};
  pick->made = true;
  return pick->brush;
}

// Every fill stays inside the bitmap, and inside the clip with clipping on.
void sGdiPainter::FillClipped(uint32_t colour, int left, int top, int right, int bottom)
{
  if (clipping_) {
    sIRect r = {left, top, right, bottom};
    r.Intersect(clip_);
    left = r.x0, top = r.y0, right = r.x1, bottom = r.y1;
  }
  // Applied with clipping off too, and after the clip, because SetClip accepts a rectangle larger
  // than the bitmap.
  left = left < 0 ? 0 : left;
  top = top < 0 ? 0 : top;
  right = right > bitmap_->width ? bitmap_->width : right;
  bottom = bottom > bitmap_->height ? bitmap_->height : bottom;
  for (int y = top; y < bottom; y++) {
    auto* row = reinterpret_cast<uint32_t*>(bitmap_->pixels + size_t(y) * size_t(bitmap_->lineBytes));
    for (int x = left; x < right; x++)
      row[x] = colour;
  }
}

void sGdiPainter::FillRect(uint32_t colour, int left, int top, int right, int bottom)
{
  sVERIFY(bitmap_);
  if (left >= right || top >= bottom)
    return;
  sGdiBrush brush = GetBrush(colour);
  // The brush holds the host order, so a second HostColour turns it back into the bitmap's order,
  // with alpha set to 255.
  FillClipped(0xFF000000u | HostColour(brush.colour), left, top, right, bottom);
}

void sGdiPainter::FillIRect(uint32_t colour, const sIRect& rect)
{
  FillRect(colour, rect.x0, rect.y0, rect.x1, rect.y1);
}

// With outer 0,0,10,10 and inner 2,2,8,8 the bands are 0,0,10,2 on top, 0,2,2,8 left, 8,2,10,8
// right and 0,8,10,10 below. The side bands span only the inner height, so no pixel is filled
// twice while inner lies within outer.
void sGdiPainter::FillFrame(uint32_t colour, const sIRect& outer, const sIRect& inner)
{
  FillRect(colour, outer.x0, outer.y0, outer.x1, inner.y0);
  FillRect(colour, outer.x0, inner.y0, inner.x0, inner.y1);
  FillRect(colour, inner.x1, inner.y0, outer.x1, inner.y1);
  FillRect(colour, outer.x0, inner.y1, outer.x1, outer.y1);
}

void sGdiPainter::CreateFont(sGdiFont* font)
{
  if (font->handle)
    return;
  sVERIFY(fontCount_ < kFonts);
  for (int i = 0; i < fontCount_; i++) {
    if (SameFace(fonts_[i], font)) {
      font->handle = fonts_[i]->handle;
      break;
    }
  }
  if (!font->handle) {
    char face[sizeof font->face];
    sCopyString(face, font->face, sizeof face);
    platform::GlyphFaceSpec spec = {face, font->height, font->width, (font->flags & sGdiFont::kBold) != 0,
                                    (font->flags & sGdiFont::kItalic) != 0};
    font->handle = platform::OpenGlyphFace(spec);
    // On failure the descriptor stays unregistered and without a handle, so a later CreateFont
    // tries again.
    if (!font->handle)
      return;
  }
  font->owner = this;
  fonts_[fontCount_++] = font;
}

void sGdiPainter::ReleaseFont(sGdiFont* font)
{
  if (!font->handle)
    return;
  int index = 0;
  while (index < fontCount_ && fonts_[index] != font)
    index++;
  sVERIFY(index < fontCount_);
  // The last entry fills the gap, so the registry keeps no order. Removal comes before the scan
  // below, or the descriptor would count as sharing its own handle.
  fonts_[index] = fonts_[--fontCount_];
  bool shared = false;
  for (int i = 0; i < fontCount_; i++)
    shared = shared || fonts_[i]->handle == font->handle;
  if (!shared)
    platform::CloseGlyphFace(font->handle);
  // The selection is a bare pointer to the user's descriptor. Once it is cleared, Face uses the
  // default font.
  if (current_ == font)
    current_ = nullptr;
  font->handle = nullptr;
  font->owner = nullptr;
}

void sGdiPainter::SetFont(uint32_t colour, const sGdiFont* font)
{
  if (!font)
    font = &defaultFont_;
  sVERIFY(font->handle);
  current_ = font;
  // Only the low 24 bits are kept. Without a bitmap the text colour stays as it was, though the
  // font is still selected.
  if (bitmap_ && textColour_ != int64_t(colour & 0xFFFFFF))
    textColour_ = colour & 0xFFFFFF;
  fontSelected_ = true;
}

platform::GlyphFace* sGdiPainter::Face()
{
  // Also covers a selected font whose handle has gone, so measuring and drawing agree on the same
  // face.
  const sGdiFont* font = current_ && current_->handle ? current_ : &defaultFont_;
  sVERIFY(font->handle);
  return font->handle;
}

int sGdiPainter::GetFontHeight()
{
  return platform::GetGlyphFaceMetrics(Face()).height;
}

// Each character's coverage blends the text colour over the pixels.
void sGdiPainter::DrawGlyphs(int x, int y, const uint32_t* characters, int count)
{
  sVERIFY(bitmap_);
  sVERIFY(fontSelected_);
  platform::GlyphFace* face = Face();
  sIRect bounds = {0, 0, bitmap_->width, bitmap_->height};
  bounds.Intersect(clip_);
  // The given y is the top of the line. With y 10 and an ascent of 12 the baseline is 22, and a
  // glyph whose top is 9 starts at row 13.
  int baseline = y + platform::GetGlyphFaceMetrics(face).ascent;
  uint32_t colour = uint32_t(textColour_ < 0 ? 0 : textColour_);
  for (int n = 0; n < count; n++) {
    platform::GlyphImage glyph;
    if (!platform::RenderGlyph(face, characters[n], &glyph))
      continue;
    for (int row = 0; row < glyph.height; row++) {
      int py = baseline - glyph.top + row;
      if (py < bounds.y0 || py >= bounds.y1)
        continue;
      auto* out = reinterpret_cast<uint32_t*>(bitmap_->pixels + size_t(py) * size_t(bitmap_->lineBytes));
      const uint8_t* coverage = glyph.coverage + ptrdiff_t(row) * glyph.pitch;
      for (int column = 0; column < glyph.width; column++) {
        int px = x + glyph.left + column;
        uint32_t a = coverage[column];
        if (a == 0 || px < bounds.x0 || px >= bounds.x1)
          continue;
        uint32_t d = out[px], mixed = d & 0xFF000000u;
        // Blends each colour byte by coverage; the 127 rounds to nearest. Coverage 255 gives
        // exactly the text colour, and coverage 128 of 255 over 0 gives (255 * 128 + 127) / 255 =
        // 128. The pixel's own alpha is kept.
        for (int s = 0; s < 24; s += 8)
          mixed |= (((d >> s & 0xFF) * (255 - a) + (colour >> s & 0xFF) * a + 127) / 255) << s;
        out[px] = mixed;
      }
    }
    x += glyph.advance;
  }
}

int sGdiPainter::Measure(const uint32_t* characters, int count)
{
  platform::GlyphFace* face = Face();
  int width = 0;
  for (int n = 0; n < count; n++)
    width += platform::GetGlyphAdvance(face, characters[n]);
  return width;
}

void sGdiPainter::DrawText(int x, int y, const char* text, int count)
{
  std::vector<uint32_t> characters = Characters(text, count);
  DrawGlyphs(x, y, characters.data(), int(characters.size()));
}

void sGdiPainter::DrawTextW(int x, int y, const char16_t* text, int count)
{
  std::vector<uint32_t> characters = Characters(text, count);
  DrawGlyphs(x, y, characters.data(), int(characters.size()));
}

int sGdiPainter::GetTextWidth(const char* text, int count)
{
  std::vector<uint32_t> characters = Characters(text, count);
  return Measure(characters.data(), int(characters.size()));
}

int sGdiPainter::GetTextWidthW(const char16_t* text, int count)
{
  std::vector<uint32_t> characters = Characters(text, count);
  return Measure(characters.data(), int(characters.size()));
}

void sGdiPainter::GetCharWidthsW(int character, int* a, int* b, int* c)
{
  platform::GlyphWidths widths;
  if (platform::GetGlyphWidths(Face(), uint32_t(character), &widths)) {
    *a = widths.a;
    *b = widths.b;
    *c = widths.c;
  } else {
    uint32_t one = uint32_t(character);
    *a = 0;
    *b = Measure(&one, 1);
    *c = 0;
  }
}

void sGdiPainter::GetCharWidths(int character, int* a, int* b, int* c)
{
  // The cast maps a negative char to its Latin-1 code: -28 becomes 228.
  GetCharWidthsW(uint8_t(character), a, b, c);
}

bool sGdiPainter::HasGlyph(int character)
{
  return platform::HasGlyph(Face(), uint32_t(character));
}

void sGdiPainter::DrawTextAligned(const sIRect& rect, int flags, const char* text, int count)
{
  int width = GetTextWidth(text, count);
  int height = GetFontHeight();
  // Left wins when both 1 and 2 are set, as top does over bottom. Centred text 40 wide in a
  // rectangle from 0 to 100 starts at 30.
  int x = flags & 1 ? rect.x0 : flags & 2 ? rect.x1 - width : (rect.x0 + rect.x1 - width) / 2;
  int y = flags & 4 ? rect.y0 : flags & 8 ? rect.y1 - height : (rect.y0 + rect.y1 - height) / 2;
  DrawText(x, y, text, count);
}

// Takes one line per pass: measure what fits, move the end back to a space if possible, draw, then
// skip the break. The rectangle's bottom is not consulted, so only the clip and the bitmap limit
// long text.
void sGdiPainter::DrawTextWrapped(const sIRect& rect, int unused, const char* text, int count)
{
  (void)unused;
  sVERIFY(count == -1);
  std::vector<uint32_t> characters = Characters(text, count);
  int length = int(characters.size());
  platform::GlyphFace* face = Face();
  int lineHeight = GetFontHeight() + 2;
  int boxWidth = rect.x1 - rect.x0;
  int y = rect.y0 + 1;
  int pos = 0;
  while (pos < length) {
    int width = 0, i = pos, lastSpace = -1;
    while (i < length && characters[size_t(i)] != '\n') {
      int w = platform::GetGlyphAdvance(face, characters[size_t(i)]);
      // A line stays narrower than the box unless it is a single character. The i > pos test lets
      // that one through, without which a very narrow box would loop forever.
      if (width + w >= boxWidth && i > pos)
        break;
      width += w;
      if (characters[size_t(i)] == ' ' && i > pos)
        lastSpace = i;
      i++;
    }
    int end = i;
    // With characters 10 wide and a box of 50, "ab cd" stops at the d, goes back to the space and
    // draws "ab"; "cd" follows on the next line.
    if (i < length && characters[size_t(i)] != '\n' && lastSpace > pos)
      end = lastSpace;
    DrawGlyphs(rect.x0, y, characters.data() + pos, end - pos);
    y += lineHeight;
    pos = end;
    // Skips the spaces around the break but at most one newline, so a second newline in a row
    // makes an empty line on the next pass.
    while (pos < length && characters[size_t(pos)] == ' ')
      pos++;
    if (pos < length && characters[size_t(pos)] == '\n')
      pos++;
    while (pos < length && characters[size_t(pos)] == ' ')
      pos++;
  }
}
