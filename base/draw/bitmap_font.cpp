/*
 * Turns glyphs drawn from a system font or a picture sheet into one texture and paints queued text
 * as textured quads. The creating methods fill the glyph table first and then hand the bitmap to
 * UseBitmap. The print methods end in Print, which only appends a node to the font's list; Flush
 * passes that list to the engine as a job, and PaintText later builds the quads. Scale and colour
 * are stored in the node at print time, whereas mapping, blend mode and remapping are read from
 * the font when painting, so changing them affects text already queued.
 */
#include "base/draw/bitmap_font.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/glyph_painter.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/text_3d.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"

#include <algorithm>
#include <cstring>

namespace {

// 2D text: no depth test or write, no culling, blended (1 alpha, 2 added).
constexpr uint32_t kTextFlags = MF_CULLNONE | MF_NOZWRITE | MF_NOZTEST;
// The texture's first level, point sampled; linear for exact text.
constexpr uint32_t kSnappedLayer = 4;
constexpr uint32_t kExactLayer = 0x104;

constexpr uint32_t kFormat = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE | GF_ONE_PAIR;
constexpr uint32_t kSheetFormat = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE | GF_ONE_PAIR;
// The quads one lock of a dynamic buffer takes (a lock needs 8 vertices
// to spare).
constexpr int kMostQuads = (kDynamicVertexCapacity - 9) / 4;

// PaintText writes these straight into the locked buffer, so members and order must match kFormat:
// position, colour, one texture pair.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// The characters drawn for the umlauts and accents when they are folded:
// the glyph keeps its own code.
uint8_t Folded(uint8_t code)
{
  static const uint8_t kFolds[][2] = {{196, 'A'}, {214, 'O'}, {220, 'U'}, {223, 's'},
                                      {228, 'a'}, {233, 'e'}, {246, 'o'}, {252, 'u'}};
  for (const auto& fold : kFolds)
    if (fold[0] == code)
      return fold[1];
  return code;
}

// A face name ending in " Bold" asks for the bold style of the family
// (the host's fonts are chosen by family and style).
void SetFace(sGdiFont& font, const char* face)
{
  static const char kBold[] = " Bold";
  sCopyString(font.face, face, sizeof font.face);
  int length = sGetStringLen(font.face), suffix = int(sizeof kBold) - 1;
  if (length > suffix && std::strcmp(font.face + length - suffix, kBold) == 0) {
    font.face[length - suffix] = 0;
    font.flags |= sGdiFont::kBold;
  }
}

int RoundUp(int value, int step)
{
  return (value + step - 1) / step * step;
}

// Every glyph word of the table, in record order.
void GlyphWords(sFontGlyph& g, int16_t* out[6])
{
  // Read and Write share this order, which is therefore the record's layout; the pointers aim into
  // g.
  out[0] = &g.x, out[1] = &g.y, out[2] = &g.xOffset, out[3] = &g.width, out[4] = &g.reserved, out[5] = &g.advance;
}

}  // namespace

sFont::sFont()
{
  texture_ = sNEW(sTexture);
  material_ = sNEW(sMaterial);
  material_->SetTexture(0, texture_);
  geometry_ = sNEW(sGeometry);
  mapping_.Set(0, 0, kVirtualWidth, kVirtualHeight);
}

sFont::~sFont()
{
  sRelease(texture_);
  sRelease(material_);
  sRelease(geometry_);
}

uint32_t sFont::GetClass() const
{
  return sClassCode::Font;
}

sSimpleObject* sFont::New() const
{
  return sNEW(sFont);
}

void sFont::Mark()
{
  sVERIFY(texture_ && material_ && keepBitmap);
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  texture_->Mark();
  material_->Mark();
}

// Takes the values in exactly the order Write puts them. The sizes are checked before their
// reciprocals are formed, and an oversampling of 0 counts as 1 because the painting divides by it.
bool sFont::Read(sWordReader& in)
{
  sRelease(texture_);
  sRelease(material_);
  int version = in.Int();
  int scaleX = in.Int(), scaleY = in.Int();
  int blend = in.Int();
  uint32_t colour = in.Word();
  int width = in.Int(), height = in.Int();
  if (in.Failed() || version != kVersion || width < 1 || width > kMaxTextureSide || height < 1 ||
      height > kMaxTextureSide)
    return false;
  texture_ = sReadReference<sTexture>(in);
  material_ = sReadReference<sMaterial>(in);
  int cell = in.Int(), oversampling = in.Int();
  in.Word();
  if (in.Failed() || !texture_ || !material_ || cell < 1 || cell > kMaxCellHeight || oversampling < 0 ||
      oversampling > kMaxOversampling)
    return false;
  for (sFontGlyph& glyph : glyphs_) {
    int16_t* words[6];
    GlyphWords(glyph, words);
    for (int16_t* word : words)
      in.Bytes(word, sizeof *word);
  }
  if (in.Failed())
    return false;
  scaleX_ = float(scaleX);
  scaleY_ = float(scaleY);
  colour_ = colour;
  texWidth_ = float(width);
  texHeight_ = float(height);
  invTexWidth_ = 1.0f / texWidth_;
  invTexHeight_ = 1.0f / texHeight_;
  cellHeight_ = cell;
  oversampling_ = oversampling ? oversampling : 1;
  // The writer kept the bitmap (the texture's record, read after this one,
  // holds it).
  keepBitmap = true;
  // The record holds no ink flags; clearing inkFound_ makes Flush work them out once the texture's
  // bitmap is there.
  std::memset(inkless_, 0, sizeof inkless_);
  inkFound_ = false;
  SetBlendMode(blend, 0);
  return true;
}

bool sFont::Write(sWordWriter& out)
{
  sVERIFY(texture_ && material_ && keepBitmap);
  out.Int(kVersion);
  out.Int(sFloorToInt(scaleX_));
  out.Int(sFloorToInt(scaleY_));
  out.Int(blendMode_);
  out.Word(colour_);
  out.Int(sFloorToInt(texWidth_));
  out.Int(sFloorToInt(texHeight_));
  sWriteReference(out, texture_);
  sWriteReference(out, material_);
  out.Int(cellHeight_);
  out.Int(oversampling_);
  out.Word(0);
  for (sFontGlyph glyph : glyphs_) {
    int16_t* words[6];
    GlyphWords(glyph, words);
    for (int16_t* word : words)
      out.Bytes(word, sizeof *word);
  }
  return out.Ok();
}

// The bitmap becomes the texture's source; without keepBitmap the device
// texture is made at once (when there is a device) and the copy dropped.
void sFont::UseBitmap(sBitmap* bitmap)
{
  // Has to run before the bitmap can be dropped, and needs glyphs_ and cellHeight_ already set for
  // this sheet.
  FindInklessGlyphs(*bitmap);
  sTexture* texture = sNEW(sTexture);
  texture->SetSource(bitmap);
  if (!keepBitmap && sEng && sEng->HasDevice()) {
    texture->CreateFromBitmap(bitmap);
    sRelease(texture->source);
  }
  material_->SetTexture(0, texture);
  sRelease(texture_);
  texture_ = texture;
  texWidth_ = float(bitmap->width);
  texHeight_ = float(bitmap->height);
  invTexWidth_ = 1.0f / texWidth_;
  invTexHeight_ = 1.0f / texHeight_;
}

void sFont::FindInklessGlyphs(const sBitmap& sheet)
{
  for (int i = 0; i < kGlyphs; i++) {
    const sFontGlyph& g = glyphs_[i];
    // A blank glyph such as a space still moves the pen, but PaintText builds no quad for it.
    // Codes without an advance are not part of the font and stay unflagged.
    inkless_[i] = g.advance && sInklessRect(sheet, g.x, g.y, g.width, cellHeight_);
  }
  inkFound_ = true;
}

void sFont::LoadGlyphSheet(const char* name)
{
  sBitmap* sheet = sNEW(sBitmap);
  sVERIFY(sLoadBitmp(sheet, name));
  sVERIFY(sheet->kind == BK_ARGB8888);
  sheet->ColorKey();
  int cellWidth = sheet->width / 16;
  cellHeight_ = sheet->height / 16;
  // Codes lie row by row, 16 to a row: with 16 x 16 cells code 65 is at column 1, row 4, texel
  // (16, 64). The advance is multiplied up because advances are kept in oversampled units.
  for (int i = 0; i < kGlyphs; i++)
    glyphs_[i] = sFontGlyph{int16_t(cellWidth * (i % 16)), int16_t(cellHeight_ * (i / 16)), 0, int16_t(cellWidth), 0,
                            int16_t(cellWidth * oversampling_)};
  UseBitmap(sheet);
  sheet->Release();
}

// Draws white on black, then moves the grey into the alpha of a white bitmap, so that the vertex
// colour can tint the text. False means that not all characters fitted; those placed before remain
// in the table and the texture.
bool sFont::CreateFromSystemFont(const char* face, int size, const char* characters, int width, int height, int kind,
                                 int oversampling, bool foldUmlauts)
{
  sBitmap* drawing = sNEW(sBitmap);
  bool fitted = RasterizeGlyphs(face, size, characters, width, height, drawing, oversampling, foldUmlauts);
  // White, with the drawing's grey as alpha.
  sBitmap* white = sNEW(sBitmap);
  white->Create(BK_ARGB8888, width, height, 1);
  white->Fill(0xFFFFFFFF);
  white->SetAlphaFrom(drawing);
  drawing->Release();
  if (kind == BK_ARGB8888) {
    UseBitmap(white);
  } else {
    sBitmap* converted = sNEW(sBitmap);
    converted->Create(kind, width, height, 1);
    converted->Convert(white, 0x30);
    UseBitmap(converted);
    converted->Release();
  }
  white->Release();
  return fitted;
}

// Each glyph is drawn alone at the oversampled size into a scratch bitmap
// with its ink at the left edge, halved down to one texel a pixel and
// copied into its cell. Cells are packed left to right in rows, in
// oversampled units, two oversamplings apart.
bool sFont::RasterizeGlyphs(const char* face, int size, const char* characters, int width, int height,
                            sBitmap* target, int oversampling, bool foldUmlauts)
{
  // An advance of 0 marks a code the font lacks, so whatever is not drawn below counts as missing.
  std::memset(glyphs_, 0, sizeof glyphs_);
  oversampling_ = oversampling > 0 ? oversampling : 1;
  const int os = oversampling_;
  sVERIFY((os & (os - 1)) == 0);  // halved down to one texel a pixel
  target->Create(BK_ARGB8888, width, height, 1);
  target->Fill(0xFF000000);
  // 32 to 127 and 160 to 255 make 192 codes; 128 to 159 are control codes in Latin-1.
  uint8_t defaults[224];
  int count = 0;
  if (!characters) {
    for (int c = 32; c < 256; c++)
      if (c < 128 || c >= 160)
        defaults[count++] = uint8_t(c);
  } else {
    count = sGetStringLen(characters);
  }
  const uint8_t* list = characters ? reinterpret_cast<const uint8_t*>(characters) : defaults;

  sGlyphPainterScope painter;
  sGdiFont font;
  SetFace(font, face);
  font.height = size * os;
  font.width = glyphWidth * os;
  painter->CreateFont(&font);
  const int scratchSide = 2 * size * os;
  sBitmap* scratch = sNEW(sBitmap);
  scratch->Create(BK_ARGB8888, scratchSide, scratchSide, 1);
  painter->SetFont(0xFFFFFFFF, &font);
  const int cellOs = painter->GetFontHeight() + 1;
  // Rows begin at multiples of os so that dividing by it is exact: cellOs 65 with os 4 gives a
  // step of 72, or 18 texels.
  const int rowStep = RoundUp(cellOs + os, os);

  bool fitted = true;
  int x = 0, y = 0;
  for (int i = 0; i < count; i++) {
    uint8_t code = list[i];
    uint8_t drawn = foldUmlauts ? Folded(code) : code;
    int a, b, c;
    painter->SetFont(0xFFFFFFFF, &font);
    // a is the space before the ink, b the ink's width and c the space after it; a and c can be
    // negative.
    painter->GetCharWidths(drawn, &a, &b, &c);
    int cellWidth = RoundUp(b > 0 ? b : 1, os);
    if (x + cellWidth > width * os) {
      x = 0;
      y += rowStep;
    }
    // Stops at the first glyph that would cross the bottom edge; the remaining codes keep an
    // advance of 0.
    if (y + cellOs > height * os) {
      fitted = false;
      break;
    }
    scratch->Fill(0xFF000000);
    painter->BeginBitmap(scratch);
    painter->SetFont(0xFFFFFFFF, &font);
    char text[2] = {char(drawn), 0};
    // Starting at -a puts the ink at the scratch's left edge; PaintText adds a back as xOffset.
    painter->DrawText(-a, 0, text, 1);
    painter->EndBitmap();
    sBitmap* glyph = sNEW(sBitmap);
    glyph->Copy(scratch);
    for (int f = os; f > 1; f /= 2)
      glyph->Halve();
    target->CopyRect(glyph, sBlitRect{0, 0, x / os, y / os, cellWidth / os, RoundUp(cellOs, os) / os});
    glyph->Release();
    // Position and width are in texels, while xOffset and advance stay in oversampled units for
    // finer spacing. With os 4, a 2, b 21 and c 1 the width is 24 / 4 = 6 and the advance 24. The
    // entry goes under code, not drawn, so a folded umlaut keeps its own place.
    glyphs_[code] = sFontGlyph{int16_t(x / os), int16_t(y / os), int16_t(a), int16_t(cellWidth / os), int16_t(c),
                               int16_t(a + b + c)};
    // From x 0 with a cell of 24 and os 4 the next glyph starts at 32, texel 8, which leaves
    // texels 6 and 7 empty so that filtering does not pick up a neighbour.
    x = RoundUp(x + cellWidth + 2 * os, os);
  }
  scratch->Release();
  painter->ReleaseFont(&font);
  cellHeight_ = (cellOs + os - 1) / os;
  int used = (y + cellOs + os - 1) / os;
  if (fitted)
    sDPrintF("Create Font %s -> %d x %d, %d used%s\n", face, width, height, used,
             used < height / 2 ? " SPACE WASTED!!!" : "");
  else
    sDPrintF("Create Font %s -> %d x %d failed\n", face, width, height);
  return fitted;
}

// The old blend bits are cleared before the new one is set, or alpha and additive would mix. The
// material's device state is dropped and prepared again at the end so that it follows the new
// flags.
void sFont::SetBlendMode(int mode, int priority)
{
  blendMode_ = mode;
  material_->drawPriority = priority;
  material_->flags = (material_->flags & ~uint32_t(MF_BLEND)) | kTextFlags | ((mode & FB_ALPHA) ? 1u : 2u);
  material_->texParam[0] = (mode & FB_EXACT) ? kExactLayer : kSnappedLayer;
  material_->ReleaseDeviceState();
  geometry_->PrepareMaterial(material_);
}

void sFont::SetScale(float factor)
{
  scaleX_ = factor * baseScaleX_;
  scaleY_ = factor * baseScaleY_;
}

void sFont::SetScaleXY(float x, float y)
{
  scaleX_ = x * baseScaleX_;
  scaleY_ = y * baseScaleY_;
}

void sFont::GetScale(float& x, float& y) const
{
  x = scaleX_ / baseScaleX_;
  y = scaleY_ / baseScaleY_;
}

void sFont::SetBaseScale(float x, float y)
{
  baseScaleX_ = x;
  baseScaleY_ = y;
}

void sFont::SetScreenRect(float left, float top, float right, float bottom)
{
  mapping_.Set(left, top, right, bottom);
}

// The first four values are the source rectangle, the last four its target, each left, top, right,
// bottom. They are scaled by the mapping of this moment, so set the mapping first; a later change
// does not reach them.
void sFont::SetRemapRect(const float rects[8])
{
  for (int i = 0; i < 8; i++)
    remapRects_[i] = rects[i] * (i % 2 == 0 ? mapping_.scaleX : mapping_.scaleY);
  remap_ = true;
}

int sFont::GetTextWidth(const char* text, int length) const
{
  sVERIFY(text);
  if (length < 0)
    length = sGetStringLen(text);
  float sum = 0;
  for (int i = 0; i < length; i++) {
    // char may be signed: without the cast a code such as 228 would index before the table.
    int a = glyphs_[uint8_t(text[i])].advance;
    if (!(blendMode_ & FB_EXACT))
      a = (a + 4) & ~7;
    sum += scaleX_ * float(a) / float(oversampling_);
  }
  return sFloorToInt(sum);
}

float sFont::GetHeight() const
{
  return float(cellHeight_) * scaleY_;
}

int sFont::GetPicWidth() const
{
  return sFloorToInt(texWidth_);
}

int sFont::GetPicHeight() const
{
  return sFloorToInt(texHeight_);
}

void sFont::Enable3D(const float* rotation, const float* offset)
{
  // Text in space is placed by the job's matrix, so the window mapping gives way to the default
  // one; Disable3D brings the window's back.
  mapping_ = sScreenMapping{};
  is3D_ = true;
  for (int i = 0; i < 3; i++) {
    rotation_[i] = rotation ? rotation[i] : 0.0f;
    offset_[i] = offset ? offset[i] : 0.0f;
  }
}

void sFont::Disable3D()
{
  std::memset(rotation_, 0, sizeof rotation_);
  std::memset(offset_, 0, sizeof offset_);
  is3D_ = false;
  mapping_.FromWindow();
}

// tail_ points at the pointer to fill next, the list's head or the last node's next, so an empty
// list needs no special case and text is painted in print order.
void sFont::AppendNode(PrintNode* node)
{
  *tail_ = node;
  tail_ = &node->next;
}

PrintNode* sFont::Print(float x, float y, const char* text, uint32_t colour, int length, float depth, int pivotMode,
                        const float* rotation, const float* offset)
{
  sVERIFY(sPrintQ && texture_ && text);
  int whole = sGetStringLen(text);
  if (length < 0 || length > whole)
    length = whole;
  if (length == 0)
    return nullptr;
  colour_ = colour;
  // PushNode is given no text, so the string has to go in just before it.
  sPrintQ->AddString(text, length);
  PrintNode* node;
  if (is3D_)
    node = sPrintQ->PushNode(x, y, depth, scaleX_, scaleY_, colour, pivotMode, rotation ? rotation : rotation_,
                             offset ? offset : offset_, float(GetTextWidth(text, length)) * 0.5f,
                             float(cellHeight_) * scaleY_ * 0.5f);
  else
    node = sPrintQ->PushNode(x, y, depth, scaleX_, scaleY_, colour, 0, nullptr, nullptr, 0, 0);
  AppendNode(node);
  return node;
}

PrintNode* sFont::PrintShadowOffset(float x, float y, const char* text, uint32_t colour, int length, float depth,
                                    int pivotMode, const float* rotation, const float* offset)
{
  return Print(x + 2, y + 2, text, colour, length, depth, pivotMode, rotation, offset);
}

PrintNode* sFont::PrintCentered(float x, float y, const char* text, uint32_t colour, int length, float depth,
                                int pivotMode, const float* rotation, const float* offset)
{
  return Print(x - float(GetTextWidth(text, length)) * 0.5f, y, text, colour, length, depth, pivotMode, rotation,
               offset);
}

PrintNode* sFont::PrintOutlined(float x, float y, const char* text, float radiusX, float radiusY, uint32_t colour,
                                uint32_t outline, int length, float depth, int pivotMode, const float* rotation,
                                const float* offset)
{
  // Radius 1 in both directions prints 9 copies one unit apart, the middle one included. The
  // material has no depth test, so order decides: the copies are queued first and the text covers
  // them. Only the text's node is returned.
  for (float r = 0; r <= 2 * radiusY; r += 1)
    for (float c = 0; c <= 2 * radiusX; c += 1)
      Print(x + c - radiusX, y + r - radiusY, text, outline, length, depth + 0.1f, pivotMode, rotation, offset);
  return Print(x, y, text, colour, length, depth, pivotMode, rotation, offset);
}

PrintNode* sFont::PrintMapped(float x, float y, const char* text, uint32_t colour, int length, float depth)
{
  // Undoes the mapping so that x and y are pixels and one texel covers one pixel: with scale 2 and
  // offset 10, x = 110 becomes 50. The changed scale stays in force for later prints.
  scaleX_ = 1.0f / mapping_.scaleX;
  scaleY_ = 1.0f / mapping_.scaleY;
  return Print((x - mapping_.offsetX) / mapping_.scaleX, (y - mapping_.offsetY) / mapping_.scaleY, text, colour,
               length, depth);
}

// The colour is the font's own: the last print's or SetColour's.
PrintNode* sFont::PrintInRect(const sFRect& rect, int flags, const char* text, int length, float depth)
{
  sVERIFY(text);
  if (!texture_) {
    sDPrintF("Error Textrure is exist...\n");
    return nullptr;
  }
  // Left wins over right, and neither centres: text 60 wide between 0 and 200 starts at 140 for
  // right and at (140 + 0) / 2 = 70 centred.
  float x = rect.x0;
  if (!(flags & FP_LEFT)) {
    x = rect.x1 - float(GetTextWidth(text, length));
    if (!(flags & FP_RIGHT))
      x = (x + rect.x0) * 0.5f;
  }
  float line = float(sFloorToInt(float(cellHeight_) * scaleY_));
  float y = (flags & FP_TOP) ? rect.y0 : (flags & FP_BOTTOM) ? rect.y1 - line : (rect.y0 + rect.y1 - line) * 0.5f;
  return Print(x, y, text, colour_, length, depth);
}

void sFont::Print3D()
{
  sFatal("sFont::Print3D() not longer supportet because of ps2-problems");
}

void sFont::Flush(bool refresh)
{
  // Follows a changed window, and so replaces a rectangle given to SetScreenRect; in 3D the
  // default mapping has to stay.
  if (refresh && !is3D_)
    mapping_.FromWindow();
  if (!inkFound_ && texture_ && texture_->source)
    FindInklessGlyphs(*texture_->source);
  if (heads_[list_] && sEng) {
    sRenderJob* job = sEng->AllocJob(is3D_ ? 1 : 0);
    job->kind = RJ_CALLBACK;
    job->callback = PaintText;
    job->material = material_;
    job->userObject = this;
    job->userList = heads_[list_];
    if (is3D_)
      sTextPlaneMatrix(job->matrices[0]);
  }
  // The job keeps its own pointer to the first node. Printing goes on in the other list, and tail_
  // must move with it, or new text would be appended to the list already handed over.
  list_ ^= 1;
  heads_[list_] = nullptr;
  tail_ = &heads_[list_];
}

// Null only when the font lacks both the character and the question mark; PaintText then skips it
// without moving the pen.
const sFontGlyph* sFont::GlyphOf(uint8_t code) const
{
  if (glyphs_[code].advance)
    return &glyphs_[code];
  sDPrintF("Invalid char: %c (%08x)\n", char(code), uint32_t(code));
  // Text comes from data files and the network: a font without '?' skips
  // the character instead of ending the program.
  constexpr int kQuestion = '?';
  return glyphs_[kQuestion].advance ? &glyphs_[kQuestion] : nullptr;
}

// One quad a character: texels map one to one onto pixels at scale 1
// (GL samples at pixel centres, so no half-texel shift is needed); snapped
// text keeps whole pixels and whole texel advances, exact text is widened
// by a texel on every side for its filtering.
void sFont::PaintText(sRenderJob* job)
{
  const auto* font = static_cast<const sFont*>(job->userObject);
  const auto* head = static_cast<const PrintNode*>(job->userList);
  int characters = 0;
  for (const PrintNode* node = head; node; node = node->next)
    characters += node->length;
  if (!characters)
    return;
  const sScreenMapping& map = font->mapping_;
  const bool exact = (font->blendMode_ & FB_EXACT) != 0;
  const int os = font->oversampling_;
  sGeometry* geometry = font->geometry_;
  // A lock holds at most a dynamic buffer's vertices: longer text is drawn
  // in parts. `left` counts the characters not yet passed, the current one
  // included.
  int left = characters, room = 0, quads = 0;
  Vertex* out = nullptr;
  uint16_t* index = nullptr;
  // Begins a batch of 4 vertices and 6 indices a quad. Indices count from the batch's first
  // vertex, so quads starts at 0 again.
  auto lock = [&] {
    room = std::min(left, kMostQuads);
    geometry->Lock(4 * room, 6 * room, kFormat);
    out = reinterpret_cast<Vertex*>(geometry->vertices);
    index = geometry->indices;
    quads = 0;
  };
  lock();
  for (const PrintNode* node = head; node; node = node->next) {
    sTextTurn turn;
    if (font->is3D_)
      turn.Set(node->rotation, node->offset, node->x, node->y, node->pivotMode, node->pivotX, node->pivotY);
    float stepX = map.scaleX * node->scaleX / float(os);
    float penX = map.X(node->x);
    float top = map.Y(node->y);
    if (!exact)
      top = float(sFloorToInt(top));
    // The quad grows by one texel's size on screen and its texture rectangle by one texel, so the
    // glyph itself keeps its size and place.
    float w1 = exact ? map.scaleX * node->scaleX : 0, h1 = exact ? map.scaleY * node->scaleY : 0;
    float u1 = exact ? font->invTexWidth_ : 0, v1 = exact ? font->invTexHeight_ : 0;
    for (int i = 0; i < node->length; i++, left--) {
      const sFontGlyph* g = font->GlyphOf(uint8_t(node->text[i]));
      if (!g)
        continue;
      // With os 4 an advance of 23 becomes 24, six whole texels.
      int advance = exact ? g->advance : sNearestMultiple(g->advance, os);
      int xOffset = exact ? g->xOffset : sNearestMultiple(g->xOffset, os);
      float x0 = penX + float(xOffset) * stepX;
      if (!exact)
        x0 = float(sFloorToInt(x0));
      penX += float(advance) * stepX;
      // The difference is the index of the glyph really used, which may be the question mark's.
      // The test stands behind the pen's step so that blanks keep their width.
      if (font->inkless_[g - font->glyphs_])
        continue;
      float x1 = x0 + map.scaleX * float(g->width) * node->scaleX;
      float y0 = top, y1 = top + map.scaleY * float(font->cellHeight_) * node->scaleY;
      float ua = float(g->x) * font->invTexWidth_, va = float(g->y) * font->invTexHeight_;
      float ub = float(g->x + g->width) * font->invTexWidth_;
      float vb = float(g->y + font->cellHeight_) * font->invTexHeight_;
      x0 -= w1, x1 += w1, y0 -= h1, y1 += h1;
      ua -= u1, ub += u1, va -= v1, vb += v1;
      const float* r = font->remapRects_;
      // Only a quad wholly inside the source rectangle is moved; one that crosses its edge stays.
      // Mapping 0..100 to 50..100 gives fx 0.5, so x 20 lands at 60.
      if (font->remap_ && x0 >= r[0] && y0 >= r[1] && x1 <= r[2] && y1 <= r[3]) {
        float fx = (r[6] - r[4]) / (r[2] - r[0]), fy = (r[7] - r[5]) / (r[3] - r[1]);
        x0 = r[4] + (x0 - r[0]) * fx, x1 = r[4] + (x1 - r[0]) * fx;
        y0 = r[5] + (y0 - r[1]) * fy, y1 = r[5] + (y1 - r[1]) * fy;
      }
      // left still includes this character, so the new batch has room for at least one quad.
      if (quads == room) {
        geometry->Unlock(true, 4 * quads, 6 * quads);
        lock();
      }
      const float corners[4][4] = {{x0, y0, ua, va}, {x1, y0, ub, va}, {x1, y1, ub, vb}, {x0, y1, ua, vb}};
      for (const auto& c : corners) {
        Vertex v{c[0], c[1], node->depth, node->colour, c[2], c[3]};
        if (font->is3D_) {
          float turned[3];
          turn.Apply(c[0], c[1], turned);
          v.x = turned[0], v.y = turned[1], v.z = turned[2];
        }
        *out++ = v;
      }
      // b is the quad's first vertex: the third quad has b = 8 and the triangles 8, 11, 10 and 8,
      // 10, 9.
      int b = 4 * quads++;
      const uint16_t triangles[6] = {uint16_t(b), uint16_t(b + 3), uint16_t(b + 2),
                                     uint16_t(b), uint16_t(b + 2), uint16_t(b + 1)};
      std::memcpy(index, triangles, sizeof triangles);
      index += 6;
    }
  }
  geometry->Unlock(true, 4 * quads, 6 * quads);
}

// The copy shares the texture but has a material and geometry of its own, so its blend mode can
// change without touching the original. Queued text and remap rectangles are not carried over.
sFont* sFont::Clone() const
{
  sFont* copy = sNEW(sFont);
  copy->scaleX_ = scaleX_, copy->scaleY_ = scaleY_;
  copy->baseScaleX_ = baseScaleX_, copy->baseScaleY_ = baseScaleY_;
  copy->blendMode_ = blendMode_;
  copy->colour_ = colour_;
  copy->texWidth_ = texWidth_, copy->texHeight_ = texHeight_;
  copy->invTexWidth_ = invTexWidth_, copy->invTexHeight_ = invTexHeight_;
  copy->cellHeight_ = cellHeight_;
  copy->oversampling_ = oversampling_;
  copy->keepBitmap = keepBitmap;
  std::memcpy(copy->glyphs_, glyphs_, sizeof glyphs_);
  std::memcpy(copy->inkless_, inkless_, sizeof inkless_);
  copy->inkFound_ = inkFound_;
  copy->mapping_ = mapping_;
  texture_->AddRef();
  sRelease(copy->texture_);
  copy->texture_ = texture_;
  sMaterial* material = copy->material_;
  material->shadingMode = material_->shadingMode;
  material->flags = material_->flags;
  material->drawPriority = material_->drawPriority;
  for (int slot = 0; slot < 4; slot++) {
    material->SetTexture(slot, material_->textures[slot]);
    material->texParam[slot] = material_->texParam[slot];
  }
  return copy;
}

void sFont::DebugPaint(float x, float y)
{
  sDPrintF("debug paint called");
  if (!sEng)
    return;
  // The job carries only the font, so the place is kept here; a second call before painting moves
  // the first sheet too.
  sheetX_ = x;
  sheetY_ = y;
  sRenderJob* job = sEng->AllocJob(0);
  job->kind = RJ_CALLBACK;
  job->callback = PaintSheet;
  job->material = material_;
  job->userObject = this;
}

void sFont::PaintSheet(sRenderJob* job)
{
  const auto* font = static_cast<const sFont*>(job->userObject);
  float x0 = font->sheetX_, y0 = font->sheetY_;
  float x1 = x0 + font->texWidth_, y1 = y0 + font->texHeight_;
  sGeometry* geometry = font->geometry_;
  geometry->Lock(4, 6, kSheetFormat);
  // Vertices with rhw are already in screen space, so neither the mapping nor the scale applies:
  // the whole texture appears at one texel a pixel.
  const ScreenVertex corners[4] = {{x0, y0, 0.5f, 1.0f, 0xFFFFFFFF, 0, 0},
                                   {x1, y0, 0.5f, 1.0f, 0xFFFFFFFF, 1, 0},
                                   {x1, y1, 0.5f, 1.0f, 0xFFFFFFFF, 1, 1},
                                   {x0, y1, 0.5f, 1.0f, 0xFFFFFFFF, 0, 1}};
  std::memcpy(geometry->vertices, corners, sizeof corners);
  const uint16_t triangles[6] = {0, 3, 2, 0, 2, 1};
  std::memcpy(geometry->indices, triangles, sizeof triangles);
  geometry->Unlock(true, 4, 6);
}
