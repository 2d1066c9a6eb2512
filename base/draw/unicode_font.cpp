/*
 * Turns a list of characters into a packed glyph bitmap, or loads one from a record, and draws
 * UTF-16 text from it as textured quads. CreateFont and Read both start from Free and fill the
 * glyph table and bitmap that the rest works on. In a frame Begin opens the draw lists, Print
 * hands a quad for each inked glyph to AddQuad, and Flush closes the lists and queues them. Print
 * needs a Begin before it. Glyph places and widths are in texels but offsets and advances in
 * oversampled pixels, so layoutScale_ applies to the latter alone.
 */
#include "base/draw/unicode_font.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/character_list.hpp"
#include "base/draw/glyph_painter.hpp"
#include "base/draw/text_3d.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Tried for a character the requested face lacks, before '?' is drawn in its place.
const char* const kFallbackFace = "arial unicode ms";

// The glyphs' material: the texture times the vertex colour, alpha
// blended, without depth or culling (3D text is seen from both sides).
constexpr uint32_t kTextFlags = MF_CULLNONE | MF_NOZWRITE | MF_NOZTEST | 0x1;
constexpr uint32_t kLayerWord = 0x304;  // linear, clamped, the first level
// The same as a stage layer: stage 0 colour and alpha = diffuse x texture;
// render word: no depth write or test, no culling; blend: source alpha,
// inverse source alpha, added; texture word: clamped, linear, no mips.
constexpr uint32_t kStageOps = 3 | 3 << 16;
constexpr uint32_t kStageRender = 0x13;
constexpr uint32_t kStageBlend = 2 | 3 << 8 | 1 << 16;
constexpr uint32_t kStageTexture = 5 | 0x100000 | 0x1000000;

// Text lies just in front in 2D.
constexpr float kDepth2D = 0.1f;

// Passed to AddQuads24 as raw memory: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make 24. The field order is the vertex layout, so a member added or moved here would
// shift what the draw list reads.
struct Vertex24 {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// Rows lie lineBytes apart, which need not equal width x 4. The cast needs a bitmap of 32-bit
// pixels.
uint32_t* Row(sBitmap* bitmap, int y)
{
  return reinterpret_cast<uint32_t*>(bitmap->pixels + size_t(y) * size_t(bitmap->lineBytes));
}

// The coverage (the blue channel) of a drawn glyph, grown by a disc of
// `border` texels, as the alpha of white texels at (x, y) of the target.
void CopyGlyph(sBitmap* target, int x, int y, sBitmap* drawn, int width, int height, int border)
{
  // The cell is 2 x border wider than the ink, so cell column cx looks at ink columns cx - 2 x
  // border to cx. With border 1, column 0 meets ink column 0 through dx = 1. The disc takes 5
  // samples for border 1 and 13 for border 2; border 0 is a plain copy.
  for (int cy = 0; cy < height; cy++) {
    uint32_t* out = Row(target, y + cy);
    for (int cx = 0; cx < width; cx++) {
      uint32_t alpha = 0;
      for (int dy = -border; dy <= border; dy++)
        for (int dx = -border; dx <= border; dx++) {
          int sx = cx - border + dx, sy = cy - border + dy;
          if (dx * dx + dy * dy > border * border || sx < 0 || sy < 0 || sx >= drawn->width || sy >= drawn->height)
            continue;
          // The strongest coverage under the disc wins; a sum could pass 255 and spill out of the
          // alpha byte.
          alpha = std::max(alpha, Row(drawn, sy)[sx] & 0xFF);
        }
      // The colour stays white even at alpha 0, so inside the cell linear filtering fades the
      // alpha without darkening the edge.
      out[x + cx] = alpha << 24 | 0xFFFFFF;
    }
  }
}

// The button picture of code n: its 150x150 cell, centred in a canvas of
// 160x150, stretched onto width x height texels of the target.
void CopyButton(sBitmap* target, int x, int y, const sBitmap* picture, int n, int width, int height)
{
  sBitmap* canvas = sNEW(sBitmap);
  canvas->Create(BK_ARGB8888, kButtonSide + 10, kButtonSide, 1);
  canvas->Fill(0);
  // Codes run down the columns: n = 6 is column 1, row 2, the cell at (150, 300). The 10 extra
  // canvas columns leave 5 clear ones on either side.
  canvas->CopyRect(picture, sBlitRect{(n / 4) * kButtonSide, (n % 4) * kButtonSide, 5, 0, kButtonSide, kButtonSide});
  target->StretchNew(canvas, 0, 0, canvas->width, canvas->height, x, y, x + width, y + height);
  canvas->Release();
}

}  // namespace

sUniFont::sUniFont() = default;

sUniFont::~sUniFont()
{
  Free();
}

// Back to a font without glyphs; the scales, the screen mapping and the 3D settings stay. The draw
// objects go too, since the texture and inkless_ describe the old bitmap, and Begin rebuilds what
// it finds null. Clearing begun_ drops a frame that was still open.
void sUniFont::Free()
{
  if (glyphs_)
    sFreeMem(glyphs_);
  glyphs_ = nullptr;
  if (inkless_)
    sFreeMem(inkless_);
  inkless_ = nullptr;
  glyphCount_ = fallback_ = 0;
  sRelease(bitmap_);
  sRelease(texture_);
  for (int layer = 0; layer < 2; layer++) {
    sRelease(geometry_[layer]);
    sRelease(material_[layer]);
  }
  begun_ = false;
}

uint32_t sUniFont::GetClass() const
{
  return sClassCode::UniFont;
}

sSimpleObject* sUniFont::New() const
{
  return sNEW(sUniFont);
}

void sUniFont::Copy(const sSimpleObject*)
{
  sFatal("sUniFont::Copy() not implemented");
}

void sUniFont::Mark()
{
  sVERIFY(glyphs_ && bitmap_);
  if (GetMarkIndex() != -1)
    return;
  sSimpleObject::Mark();
  bitmap_->Mark();
}

bool sUniFont::Read(sWordReader& in)
{
  Free();
  int version = in.Int();
  int count = in.Int();
  // The count is checked against the limit and the bytes left before it sizes an allocation. At 16
  // bytes a glyph the largest table accepted is 1 MiB.
  if (in.Failed() || version != kVersion || count < 1 || count > kMaxGlyphs ||
      size_t(count) * sizeof(UniGlyph) > in.Remaining())
    return false;
  glyphs_ = static_cast<UniGlyph*>(sALLOC(sizeof(UniGlyph) * size_t(count)));
  sVERIFY(glyphs_);
  in.Bytes(glyphs_, sizeof(UniGlyph) * size_t(count));
  glyphCount_ = count;
  bitmap_ = sReadReference<sBitmap>(in);
  int line = in.Int(), oversampling = in.Int();
  words_[0] = in.Word();
  words_[1] = in.Word();
  layoutScale_ = in.Float();
  snap_ = in.Word();
  style_ = in.Word();
  blendValue_ = in.Int();
  for (float& m : mapping_)
    m = in.Float();
  // The two closing words are read and dropped, in step with the zeros Write puts there.
  in.Word();
  in.Word();
  // One test after the last read covers a record that ended early at any field. Layout scale and
  // mapping must be finite because Print multiplies pen positions by them, and a NaN would reach
  // the corners.
  if (in.Failed() || !bitmap_ || line < 1 || line > kMaxLineHeight || oversampling < 1 ||
      oversampling > kMaxOversampling || !std::isfinite(layoutScale_))
    return false;
  for (float m : mapping_)
    if (!std::isfinite(m))
      return false;
  lineHeight_ = line;
  oversampling_ = oversampling;
  // '?' stands for the characters the font lacks; without it the first
  // glyph does.
  fallback_ = 0;
  for (int i = 0; i < glyphCount_; i++)
    if (glyphs_[i].code == '?')
      fallback_ = i;
  return true;
}

// The field order mirrors Read and must change together with it and kVersion. The bitmap goes out
// as its mark index, so Mark has to run first. The scales and the 3D settings are not stored.
bool sUniFont::Write(sWordWriter& out)
{
  sVERIFY(glyphs_ && bitmap_);
  out.Int(kVersion);
  out.Int(glyphCount_);
  out.Bytes(glyphs_, sizeof(UniGlyph) * size_t(glyphCount_));
  sWriteReference(out, bitmap_);
  out.Int(lineHeight_);
  out.Int(oversampling_);
  out.Word(words_[0]);
  out.Word(words_[1]);
  out.Float(layoutScale_);
  out.Word(snap_);
  out.Word(style_);
  out.Int(blendValue_);
  for (float m : mapping_)
    out.Float(m);
  out.Word(0);
  out.Word(0);
  return out.Ok();
}

// Each glyph is drawn alone at the oversampled size with its ink at the
// scratch bitmap's left edge, halved down to one texel a pixel, grown by
// the border and placed at the next free place of its row; rows are a line
// high and a texel apart. Advances and offsets stay oversampled; widths
// and places are in texels.
bool sUniFont::CreateFont(const char* face, int size, const char16_t* characters, int width, int height,
                          int oversampling, int border, int fontFlags)
{
  Free();
  std::vector<char16_t> codes;
  sCharacterList(characters, codes);
  // Oversampling must be a power of two because glyphs shrink by halving: 4 is halved twice down
  // to 1, while 3 would be halved once and stay 1.5 times too large.
  sVERIFY(!codes.empty() && size > 0 && oversampling > 0 && (oversampling & (oversampling - 1)) == 0 && border >= 0);
  const int os = oversampling;
  oversampling_ = os;
  layoutScale_ = 1.0f / float(os);
  glyphCount_ = int(codes.size());
  glyphs_ = static_cast<UniGlyph*>(sALLOC(sizeof(UniGlyph) * codes.size()));
  sVERIFY(glyphs_);
  std::memset(glyphs_, 0, sizeof(UniGlyph) * codes.size());

  sGlyphPainterScope painter;
  sGdiFont faces[2];
  sCopyString(faces[0].face, face, sizeof faces[0].face);
  sCopyString(faces[1].face, kFallbackFace, sizeof faces[1].face);
  for (sGdiFont& f : faces) {
    f.height = size * os;
    f.flags = fontFlags;
    painter->CreateFont(&f);
  }
  sBitmap* target = sNEW(sBitmap);
  target->Create(BK_ARGB8888, width, height, 1);
  target->Fill(0);
  sBitmap* scratch = sNEW(sBitmap);
  scratch->Create(BK_ARGB8888, 2 * size * os, 2 * size * os, 1);
  painter->SetFont(0xFFFFFFFF, &faces[0]);
  const int textHeight = (painter->GetFontHeight() + os - 1) / os;
  lineHeight_ = textHeight + 2 * border + 1;

  sBitmap* buttons = nullptr;
  bool buttonsTried = false;
  bool fitted = true;
  int x = 0, y = 0;
  for (int i = 0; i < glyphCount_; i++) {
    char16_t code = codes[size_t(i)];
    UniGlyph& g = glyphs_[i];
    g.code = code;
    g.height = int16_t(lineHeight_);
    bool button = code >= kFirstButton && code <= kLastButton;
    if (button && !buttonsTried) {
      // The picture is loaded at the first button code, and tried once, so a missing file is not
      // asked for again at the next button.
      buttonsTried = true;
      buttons = sNEW(sBitmap);
      // A picture that is missing or too small for two columns of four
      // buttons gives '?' instead.
      if (!sLoadBitmp(buttons, kButtonPicture) || buttons->kind != BK_ARGB8888 || buttons->width < 2 * kButtonSide ||
          buttons->height < 4 * kButtonSide)
        sRelease(buttons);
    }
    char16_t drawn = code;
    const sGdiFont* with = &faces[0];
    int cellWidth;
    if (button && buttons) {
      // The cell keeps the canvas's 160:150 shape: size 30 gives 32 texels. The advance is
      // multiplied by the oversampling to match the other glyphs.
      cellWidth = size * (kButtonSide + 10) / kButtonSide;
      g.xOffset = 0;
      g.advance = int16_t(cellWidth * os);
    } else {
      // HasGlyph answers for the selected font, so the requested face is selected again for each
      // character; the one before may have left the fallback selected.
      painter->SetFont(0xFFFFFFFF, &faces[0]);
      if (!painter->HasGlyph(code)) {
        painter->SetFont(0xFFFFFFFF, &faces[1]);
        if (painter->HasGlyph(code)) {
          with = &faces[1];
        } else {
          if (!button)
            sDPrintF("CreateFont: letter 0x%04x not found in font.\n", uint32_t(code));
          // The picture is the requested face's '?', but g.code keeps the character, so HasGlyph
          // still reports it and Glyph finds this entry without the fallback.
          drawn = '?';
        }
      }
      painter->SetFont(0xFFFFFFFF, with);
      int a, b, c;
      // a is the space before the ink, b the ink and c the space after it. With a = 3, b = 21, c =
      // 1, oversampling 4 and border 1, the cell is 24 / 4 + 2 = 8 texels, the offset 3 - 4 = -1
      // and the advance 25. An ink width below 1 counts as 1, so the cell keeps a texel between
      // its borders.
      painter->GetCharWidthsW(drawn, &a, &b, &c);
      cellWidth = (std::max(b, 1) + os - 1) / os + 2 * border;
      g.xOffset = int16_t(a - border * os);
      g.advance = int16_t(a + b + c);
      // Opaque black under white text makes the blue channel the coverage that CopyGlyph reads.
      // Refilling also removes the glyph before.
      scratch->Fill(0xFF000000);
      painter->BeginBitmap(scratch);
      painter->SetFont(0xFFFFFFFF, with);
      painter->DrawTextW(-a, 0, &drawn, 1);
      painter->EndBitmap();
    }
    if (x + cellWidth > width) {
      x = 0;
      y += lineHeight_ + 1;
    }
    if (y + lineHeight_ > height) {
      // Leaves the loop instead of returning, because the button picture, the scratch bitmap and
      // the two fonts still have to be released below.
      fitted = false;
      break;
    }
    g.x = int16_t(x);
    g.y = int16_t(y);
    g.width = int16_t(cellWidth);
    if (button && buttons) {
      CopyButton(target, x, y + (lineHeight_ - size) / 2, buttons, code - kFirstButton, cellWidth, size);
    } else {
      // Halving works on a copy, as the scratch bitmap is needed at full size for the next glyph.
      sBitmap* glyph = sNEW(sBitmap);
      glyph->Copy(scratch);
      for (int f = os; f > 1; f /= 2)
        glyph->Halve();
      CopyGlyph(target, x, y, glyph, cellWidth, lineHeight_, border);
      glyph->Release();
    }
    x += cellWidth + 1;
  }
  sRelease(buttons);
  scratch->Release();
  for (sGdiFont& f : faces)
    painter->ReleaseFont(&f);
  if (!fitted) {
    sDPrintF("Create Font %s -> %d x %d failed\n", face, width, height);
    // The target does not belong to bitmap_ yet, so Free would not reach it.
    target->Release();
    Free();
    return false;
  }
  int used = y + lineHeight_;
  sDPrintF("Create Font %s -> %d x %d, %d used%s\n", face, width, height, used,
           used < height / 2 ? " SPACE WASTED!!!" : "");
  // The reference from creating the target passes to bitmap_; Free gives it up.
  bitmap_ = target;
  fallback_ = 0;
  for (int i = 0; i < glyphCount_; i++)
    if (glyphs_[i].code == '?')
      fallback_ = i;
  return true;
}

// The glyph table is duplicated and the bitmap shared by reference, so either font may be freed
// first. The copy starts in 2D without draw objects and makes its own texture and lists in its
// first Begin.
sUniFont* sUniFont::Clone() const
{
  sUniFont* copy = sNEW(sUniFont);
  if (glyphs_) {
    copy->glyphs_ = static_cast<UniGlyph*>(sALLOC(sizeof(UniGlyph) * size_t(glyphCount_)));
    sVERIFY(copy->glyphs_);
    std::memcpy(copy->glyphs_, glyphs_, sizeof(UniGlyph) * size_t(glyphCount_));
  }
  copy->glyphCount_ = glyphCount_;
  copy->fallback_ = fallback_;
  if (bitmap_)
    bitmap_->AddRef();
  copy->bitmap_ = bitmap_;
  copy->lineHeight_ = lineHeight_;
  copy->oversampling_ = oversampling_;
  copy->words_[0] = words_[0], copy->words_[1] = words_[1];
  copy->layoutScale_ = layoutScale_;
  copy->snap_ = snap_;
  copy->style_ = style_;
  copy->blendValue_ = blendValue_;
  copy->scaleX_ = scaleX_, copy->scaleY_ = scaleY_;
  std::memcpy(copy->mapping_, mapping_, sizeof mapping_);
  return copy;
}

void sUniFont::SetScale(float x, float y)
{
  scaleX_ = x;
  scaleY_ = y;
}

// Leaves 3D mode as well, so Enable3D has to come after this call to take effect. The offsets in
// mapping_[2] and mapping_[5] are kept.
void sUniFont::SetScreenScale(float x, float y)
{
  mapping_[0] = x;
  mapping_[4] = y;
  is3D_ = false;
}

// Null stands for zeros. The values are defaults that a Print with its own rotation or offset
// overrides. The mapping becomes 1:1 because the matrix given to the job in Flush places the text
// plane.
void sUniFont::Enable3D(const float* rotation, const float* offset)
{
  for (int i = 0; i < 3; i++) {
    rotation_[i] = rotation ? rotation[i] : 0.0f;
    offset_[i] = offset ? offset[i] : 0.0f;
  }
  mapping_[0] = mapping_[4] = 1.0f;
  is3D_ = true;
}

// The mapping keeps the 1:1 scales of Enable3D until SetScreenScale is called.
void sUniFont::Disable3D()
{
  std::memset(rotation_, 0, sizeof rotation_);
  std::memset(offset_, 0, sizeof offset_);
  is3D_ = false;
}

// The result is a reference into glyphs_ and not a copy: Print subtracts the table's start from
// its address to index inkless_. It is valid until Free.
const UniGlyph& sUniFont::Glyph(char16_t code) const
{
  sVERIFY(glyphs_);
  for (int i = 0; i < glyphCount_; i++)
    if (glyphs_[i].code == code)
      return glyphs_[i];
  return glyphs_[fallback_];
}

bool sUniFont::HasGlyph(char16_t code) const
{
  for (int i = 0; i < glyphCount_; i++)
    if (glyphs_[i].code == code)
      return true;
  return false;
}

float sUniFont::GetTextWidth(const char16_t* text, int length, float spacing, float scale) const
{
  if (length < 0)
    length = sGetWStringLen(text);
  if (length == 0 || !glyphs_)
    return 0.0f;
  float s = scaleX_ * scale;
  float sum = 0.0f;
  // The last character is left out here and counts by its drawn width below. Take two characters
  // of advance 25, offset -1 and width 8, oversampling 4, scale 1 and spacing 1: (25 - 1) / 4 + 1
  // + 10 = 17. With snap the advance becomes 24, and 16.75 is floored to 16.
  for (int i = 0; i < length - 1; i++) {
    int advance = Glyph(text[i]).advance;
    if (snap_)
      advance = sNearestMultiple(advance, oversampling_);
    sum += float(advance) * s;
  }
  const UniGlyph& last = Glyph(text[length - 1]);
  sum += float(last.xOffset) * s;
  // The glyph's width is already in texels and so bypasses layoutScale_; 2 more are added as a
  // margin.
  float width = sum * layoutScale_ + spacing * float(length - 1) + float(last.width + 2) * s;
  return snap_ ? float(sFloorToInt(width)) : width;
}

float sUniFont::GetHeight() const
{
  return float(lineHeight_) * scaleY_;
}

// The glyph bitmap comes from a file: a font whose bitmap is not a plain
// ARGB8888 picture draws nothing.
bool sUniFont::Drawable()
{
  if (undrawable_ || !glyphs_)
    return false;
  if (!bitmap_ || bitmap_->kind != BK_ARGB8888 || bitmap_->width < 1 || bitmap_->height < 1 || !bitmap_->pixels) {
    sDPrintF("sUniFont: the glyph bitmap is not an ARGB8888 picture; the font draws nothing\n");
    // Remembered so that the message appears once and not in each frame.
    undrawable_ = true;
    return false;
  }
  return true;
}

void sUniFont::Begin()
{
  // A second Begin before Flush changes nothing, so quads already recorded stay.
  if (begun_ || !Drawable())
    return;
  if (!texture_) {
    texture_ = sNEW(sTexture);
    texture_->SetSource(bitmap_);
    invWidth_ = 1.0f / float(bitmap_->width);
    invHeight_ = 1.0f / float(bitmap_->height);
    if (inkless_)
      sFreeMem(inkless_);
    inkless_ = static_cast<uint8_t*>(sALLOC(size_t(glyphCount_)));
    sVERIFY(inkless_);
    // The bitmap is scanned for ink once, when the texture is made, so that Print has a mere table
    // lookup for each character.
    for (int i = 0; i < glyphCount_; i++) {
      const UniGlyph& g = glyphs_[i];
      inkless_[i] = sInklessRect(*bitmap_, g.x, g.y, g.width, g.height) ? 1 : 0;
    }
  }
  int layers = (style_ & US_SECOND_LAYER) ? 2 : 1;
  for (int layer = 0; layer < layers; layer++) {
    // The geometry pointer stands for the material too: both are made together on first use and
    // kept over the frames, while the Begin below the block runs in each frame.
    if (!geometry_[layer]) {
      geometry_[layer] = sNEW(sGeometry);
      sMaterial* material = sNEW(sMaterial);
      material->shadingMode = 3;
      material->flags = kTextFlags;
      material->drawPriority = layer;
      material->SetTexture(0, texture_);
      material->texParam[0] = kLayerWord;
      if (!(style_ & US_PLAIN)) {
        sMtrlStageLayer* stage = sNEW(sMtrlStageLayer);
        stage->Init();
        stage->tex.texture[0] = texture_;
        texture_->AddRef();
        stage->stageOps = kStageOps;
        stage->render = kStageRender;
        stage->blend = kStageBlend;
        stage->texWord[0] = kStageTexture;
        stage->texScale[0] = 1.0f;
        material->stageLayer = stage;
      }
      material_[layer] = material;
    }
    geometry_[layer]->Begin();
  }
  begun_ = true;
  quads_ = 0;
}

void sUniFont::AddQuad(const float corners[4][2], const UniGlyph& g, float z, uint32_t colour, const sTextTurn* turn)
{
  float u0 = float(g.x) * invWidth_, u1 = float(g.x + g.width) * invWidth_;
  float v0 = float(g.y) * invHeight_, v1 = float(g.y + g.height) * invHeight_;
  // The draw list's corner order: top left, top right, bottom left, bottom
  // right.
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  Vertex24 quad[4];
  // Corners and texture coordinates share the index k, so both arrays must keep the same order.
  // With a turn, its result replaces all three coordinates, and z goes unused.
  for (int k = 0; k < 4; k++) {
    quad[k] = Vertex24{corners[k][0], corners[k][1], z, colour, uv[k][0], uv[k][1]};
    if (turn) {
      float turned[3];
      turn->Apply(corners[k][0], corners[k][1], turned);
      quad[k].x = turned[0], quad[k].y = turned[1], quad[k].z = turned[2];
    }
  }
  int layers = (style_ & US_SECOND_LAYER) ? 2 : 1;
  for (int layer = 0; layer < layers; layer++)
    geometry_[layer]->AddQuads24(quad, 1);
  // Counts glyphs, not layers; Flush tests it for zero.
  quads_++;
}

void sUniFont::Print(float x, float y, uint32_t colour, const char16_t* text, int length, float spacing, float scaleX,
                     float scaleY, int pivotMode, const float* rotation, const float* offset)
{
  // Comes before the check of begun_, because Begin leaves an undrawable font closed and printing
  // with it is allowed.
  if (undrawable_)
    return;
  sVERIFY(begun_ && text);
  if (length < 0)
    length = sGetWStringLen(text);
  if (length == 0)
    return;
  float sx = scaleX_ * scaleX, sy = scaleY_ * scaleY;
  sTextTurn turn;
  // Half the text's width and height, the centre, serve as the pivot offset. GetTextWidth and
  // GetHeight apply the font's own scale themselves, so just the call's scale is passed on.
  if (is3D_)
    turn.Set(rotation ? rotation : rotation_, offset ? offset : offset_, x, y, pivotMode,
             GetTextWidth(text, length, spacing, scaleX) * 0.5f, GetHeight() * scaleY * 0.5f);
  float pen = x;
  for (int i = 0; i < length; i++) {
    const UniGlyph& g = Glyph(text[i]);
    // The pen stays in unmapped coordinates. Pen 100, offset -1, layout scale 0.25, scale 1 and
    // mapping 0.8 give (100 - 0.25) x 0.8 = 79.8, which snap floors to 79.
    float x0 = (pen + float(g.xOffset) * layoutScale_ * sx) * mapping_[0] + mapping_[2];
    float y0 = y * mapping_[4] + mapping_[5];
    if (snap_) {
      x0 = float(sFloorToInt(x0));
      y0 = float(sFloorToInt(y0));
    }
    // Measured from the snapped corner, so snapping moves a glyph without changing its size.
    float x1 = x0 + float(g.width) * sx * mapping_[0];
    float y1 = y0 + float(g.height) * sy * mapping_[4];
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    if (!inkless_[&g - glyphs_])
      AddQuad(corners, g, is3D_ ? 0.0f : kDepth2D, colour, is3D_ ? &turn : nullptr);
    // Must round as GetTextWidth does, or measured and printed widths drift apart. A snapped
    // advance is a whole number of pixels at scale 1: 25 becomes 24, or 6 pixels at oversampling
    // 4. The spacing is added unscaled.
    int advance = snap_ ? sNearestMultiple(g.advance, oversampling_) : g.advance;
    pen += float(advance) * layoutScale_ * sx + spacing;
  }
}

void sUniFont::Flush()
{
  if (!begun_)
    return;
  begun_ = false;
  int layers = (style_ & US_SECOND_LAYER) ? 2 : 1;
  // The lists are closed even when nothing was printed, since Begin opened them.
  for (int layer = 0; layer < layers; layer++)
    geometry_[layer]->End();
  if (!quads_ || !sEng)
    return;
  // One matrix serves the whole job, so the mode at this point decides for all quads since Begin;
  // 2D and 3D text cannot share a frame's list.
  sFMatrix plane;
  sTextPlaneMatrix(plane);
  for (int layer = layers - 1; layer >= 0; layer--)
    sEng->AddJob(geometry_[layer], material_[layer], is3D_ ? &plane : nullptr);
}
