/*
 * Keeps fonts and pictures under entry numbers and draws wrapped text and stretched images with
 * them, in coordinates of its own screen size. Begin works out the scale from that screen to the
 * window and opens the draw list of each usable entry. Print breaks text into lines with sWrapText
 * and passes them to the font, DrawImage adds a quad to the picture's list, and Flush closes the
 * lists and queues them. Outside Begin and Flush, Print and DrawImage do nothing.
 */
#include "base/draw/unicode_painter.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/screen_mapping.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/texture.hpp"

namespace {

bool IsBlank(char16_t c)
{
  return c == u' ' || c == u'\t';
}

bool IsBreak(char16_t c)
{
  return c == u'\n' || c == u'\f' || c == u'\r';
}

// One line break: a carriage return and line feed count as one.
int SkipBreak(const char16_t* text, int length, int pos)
{
  // A line feed followed by a carriage return is two breaks. The caller has to stand on a break
  // character, as it is not checked here.
  if (pos < length && text[pos] == u'\r' && pos + 1 < length && text[pos + 1] == u'\n')
    return pos + 2;
  return pos + 1;
}

}  // namespace

// Returns the number of lines the text needs, which may exceed maxLines; those beyond are counted
// but not stored. Blanks around a line are left out: "ab  cd", with room for one word, gives the
// lines (0, 2) and (4, 2).
int sWrapText(const sUniFont& font, const char16_t* text, int length, float width, sTextLine* lines, int maxLines)
{
  if (length < 0)
    length = sGetWStringLen(text);
  // Measured from the line's start each time, because the last character counts by its drawn width
  // and word widths would not add up. Spacing 0 and scale 1 match what sUniPainter::Print draws
  // with.
  auto fits = [&](int from, int to) { return font.GetTextWidth(text + from, to - from, 0.0f, 1.0f) <= width; };
  int count = 0;
  auto emit = [&](int start, int n) {
    if (count < maxLines)
      lines[count] = sTextLine{start, n};
    count++;
  };
  int pos = 0;
  while (pos < length) {
    while (pos < length && IsBlank(text[pos]))
      pos++;
    if (pos >= length)
      break;
    if (IsBreak(text[pos])) {
      emit(pos, 0);
      pos = SkipBreak(text, length, pos);
      continue;
    }
    // Whole words while they fit.
    int end = -1, i = pos, wordEnd = pos;
    while (i < length && !IsBreak(text[i])) {
      wordEnd = i;
      while (wordEnd < length && !IsBlank(text[wordEnd]) && !IsBreak(text[wordEnd]))
        wordEnd++;
      // wordEnd stays at the end of the word that did not fit; the cut below uses it as its limit.
      if (!fits(pos, wordEnd))
        break;
      end = wordEnd;
      i = wordEnd;
      while (i < length && IsBlank(text[i]))
        i++;
    }
    // A first word too wide for the line is cut, keeping one character.
    if (end < 0) {
      // One character is taken even when it is wider than the line, so pos moves on and the loop
      // ends.
      end = pos + 1;
      while (end < wordEnd && fits(pos, end + 1))
        end++;
    }
    emit(pos, end - pos);
    pos = end;
    while (pos < length && IsBlank(text[pos]))
      pos++;
    // The break that ends a line goes with it: "a\n" is one line, while "a\n\nb" gives three, the
    // middle one empty.
    if (pos < length && IsBreak(text[pos]))
      pos = SkipBreak(text, length, pos);
  }
  return count;
}

sUniPainter::sUniPainter() = default;

sUniPainter::~sUniPainter()
{
  Free();
}

void sUniPainter::Free()
{
  for (int i = 0; i < count_; i++) {
    Entry& e = entries_[i];
    sRelease(e.object);
    sRelease(e.texture);
    sRelease(e.material);
    sRelease(e.geometry);
    e = Entry{};
  }
  count_ = 0;
}

uint32_t sUniPainter::GetClass() const
{
  return sClassCode::UniPainter;
}

sSimpleObject* sUniPainter::New() const
{
  return sNEW(sUniPainter);
}

void sUniPainter::Copy(const sSimpleObject*)
{
  sFatal("sUniPainter::Copy() not implemented");
}

void sUniPainter::Mark()
{
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  for (int i = 0; i < count_; i++)
    entries_[i].object->Mark();
}

bool sUniPainter::Read(sWordReader& in)
{
  Free();
  int version = in.Int();
  int width = in.Int(), height = in.Int();
  int count = in.Int();
  // An entry takes 8 bytes, its kind and its reference, so a count larger than the record is
  // refused before the loop.
  if (in.Failed() || version != kVersion || width < 1 || width > kMaxScreenSide || height < 1 ||
      height > kMaxScreenSide || count < 0 || count > kEntries || size_t(count) * 8 > in.Remaining())
    return false;
  screenWidth_ = width;
  screenHeight_ = height;
  for (int i = 0; i < count; i++) {
    uint32_t kind = in.Word();
    sSimpleObject* object = nullptr;
    if (kind == kFontEntry)
      object = sReadReference<sUniFont>(in);
    else if (kind == kImageEntry)
      object = sReadReference<sBitmap>(in);
    // An unknown kind leaves the object null and fails here as well.
    if (in.Failed() || !object) {
      sRelease(object);
      return false;
    }
    // The entry takes over the reference just read, without the AddRef that Add makes. count_
    // grows one by one, so after a failure Free releases exactly the entries stored.
    entries_[count_++] = Entry{kind, object, nullptr, nullptr, nullptr, 0};
  }
  return true;
}

bool sUniPainter::Write(sWordWriter& out)
{
  out.Int(kVersion);
  out.Int(screenWidth_);
  out.Int(screenHeight_);
  out.Int(count_);
  for (int i = 0; i < count_; i++) {
    out.Word(entries_[i].kind);
    sWriteReference(out, entries_[i].object);
  }
  return out.Ok();
}

// The painter takes a reference of its own and the caller keeps his. An entry has to be added
// before Begin to be drawn in that frame.
int sUniPainter::Add(uint32_t kind, sSimpleObject* object)
{
  sVERIFY(count_ < kEntries);
  object->AddRef();
  entries_[count_] = Entry{kind, object, nullptr, nullptr, nullptr, 0};
  return count_++;
}

int sUniPainter::AddFont(sUniFont* font)
{
  return Add(kFontEntry, font);
}

int sUniPainter::AddImage(sBitmap* bitmap)
{
  return Add(kImageEntry, bitmap);
}

int sUniPainter::AddFont(const char* name)
{
  sSimpleObject* object = sBrokerInstance->LoadFile(name);
  // The class is checked before the cast to sUniFont. On failure the caller gets -1, which Font
  // and Print accept as no entry.
  if (!object || object->GetClass() != sClassCode::UniFont) {
    sRelease(object);
    sDPrintF("sUniPainter::AddFont() could not load font <%s>\n", name);
    return -1;
  }
  int entry = AddFont(static_cast<sUniFont*>(object));
  // Add has taken its own reference, so the one from loading is given up.
  object->Release();
  return entry;
}

int sUniPainter::AddImage(const char* name)
{
  sBitmap* bitmap = sNEW(sBitmap);
  if (!sLoadBitmp(bitmap, name) || bitmap->kind != BK_ARGB8888) {
    bitmap->Release();
    sDPrintF("sUniPainter::AddImage() could not load image <%s>\n", name);
    return -1;
  }
  int entry = AddImage(bitmap);
  bitmap->Release();
  return entry;
}

// The kind is tested with the range, which makes the cast valid; a picture's number gives null.
sUniFont* sUniPainter::Font(int entry) const
{
  bool font = entry >= 0 && entry < count_ && entries_[entry].kind == kFontEntry;
  return font ? static_cast<sUniFont*>(entries_[entry].object) : nullptr;
}

const sBitmap* sUniPainter::Image(int entry) const
{
  bool image = entry >= 0 && entry < count_ && entries_[entry].kind == kImageEntry;
  return image ? static_cast<const sBitmap*>(entries_[entry].object) : nullptr;
}

void sUniPainter::Begin()
{
  sScreenMapping window;
  window.FromWindow();
  // Scaled so that x = screenWidth_ lands where kVirtualWidth does on the virtual screen, and
  // likewise for y.
  mapX_ = window.scaleX * kVirtualWidth / float(screenWidth_);
  mapY_ = window.scaleY * kVirtualHeight / float(screenHeight_);
  for (int i = 0; i < count_; i++) {
    Entry& e = entries_[i];
    if (e.kind == kFontEntry) {
      auto* font = static_cast<sUniFont*>(e.object);
      // This also switches the font back to 2D, so 3D set before Begin does not last.
      font->SetScreenScale(mapX_, mapY_);
      font->Begin();
      continue;
    }
    auto* bitmap = static_cast<sBitmap*>(e.object);
    if (bitmap->kind != BK_ARGB8888 || !bitmap->pixels)
      continue;  // a picture of a damaged record draws nothing
    if (!e.geometry) {
      e.texture = sNEW(sTexture);
      e.texture->SetSource(bitmap);
      e.material = sNEW(sMaterial);
      e.material->shadingMode = 3;
      e.material->flags = MF_CULLNONE | MF_NOZWRITE | MF_NOZTEST | 0x1;
      e.material->SetTexture(0, e.texture);
      e.material->texParam[0] = 0x304;
      e.geometry = sNEW(sGeometry);
    }
    e.geometry->Begin();
    e.quads = 0;
  }
  begun_ = true;
}

int sUniPainter::Print(int entry, float x, float y, float width, const char16_t* text, int length, uint32_t colour)
{
  sUniFont* font = Font(entry);
  if (!font || !begun_)
    return 0;
  if (length < 0)
    length = sGetWStringLen(text);
  sTextLine lines[64];
  int count = sWrapText(*font, text, length, width, lines, sCountOf(lines));
  int shown = count < sCountOf(lines) ? count : sCountOf(lines);
  for (int i = 0; i < shown; i++)
    if (lines[i].length)
      font->Print(x, y + float(i) * font->GetHeight(), colour, text + lines[i].start, lines[i].length, 0, 1, 1);
  return count;
}

void sUniPainter::DrawImage(int entry, float x, float y, float width, float height, uint32_t colour)
{
  if (!Image(entry) || !begun_ || !entries_[entry].geometry)
    return;
  struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  // The scale is applied here because the job gets no matrix; a font does the same through its
  // mapping. The quad covers the whole picture, so it is stretched to the given size.
  float x0 = x * mapX_, y0 = y * mapY_, x1 = (x + width) * mapX_, y1 = (y + height) * mapY_;
  const Vertex quad[4] = {{x0, y0, 0.1f, colour, 0, 0},
                          {x1, y0, 0.1f, colour, 1, 0},
                          {x0, y1, 0.1f, colour, 0, 1},
                          {x1, y1, 0.1f, colour, 1, 1}};
  entries_[entry].geometry->AddQuads24(quad, 1);
  entries_[entry].quads++;
}

void sUniPainter::Flush()
{
  if (!begun_)
    return;
  begun_ = false;
  // Jobs are queued in entry order, not in the order of the Print and DrawImage calls.
  for (int i = 0; i < count_; i++) {
    Entry& e = entries_[i];
    if (e.kind == kFontEntry) {
      static_cast<sUniFont*>(e.object)->Flush();
    } else if (e.geometry && e.geometry->recordState == LS_RECORDING) {
      // Reached for lists that are open: a picture Begin passed over has none to end. A list
      // without quads is closed but not queued.
      e.geometry->End();
      if (e.quads && sEng)
        sEng->AddJob(e.geometry, e.material, nullptr);
    }
  }
}
