#pragma once
// sFont ('UFNT'): the 8-bit bitmap font. 256 glyphs in one texture; text is
// queued per frame through the print queue and painted by a paint callback
// that makes one textured quad per character. A font is a broker file,
// built from a 16x16 glyph sheet, or rasterised from a system font through
// the GDI painter. The game reaches it through mFont handles.
//
// Record (32-bit words): version 2; scale x and y as whole numbers; blend
// mode; colour; texture width and height; the mark indices of the texture
// and the material; cell height; oversampling; 0; the glyph table (256
// entries of six 16-bit values, 3072 bytes).

#include "base/core/rect.hpp"
#include "base/core/simple_object.hpp"
#include "base/draw/screen_mapping.hpp"

#include <cstdint>

class sBitmap;
class sGeometry;
class sMaterial;
class sTexture;
struct PrintNode;
struct sRenderJob;

struct sFontGlyph {
  int16_t x, y;     // the glyph's cell in the texture, texels
  int16_t xOffset;  // from the pen to the cell, texels x oversampling
  int16_t width;    // of the cell, texels
  int16_t reserved; // the space after the ink (kept, unused)
  int16_t advance;  // texels x oversampling; 0: the glyph is absent
};
static_assert(sizeof(sFontGlyph) == 12);

// Blend mode bits.
enum sFontBlend : int {
  FB_ALPHA = 1,  // alpha blended; else added
  FB_EXACT = 2,  // filtered, unsnapped, exact advances
};

// PrintInRect's placement flags.
enum sFontPlace : int {
  FP_LEFT = 1,    // else right, and centred without FP_RIGHT
  FP_RIGHT = 2,
  FP_TOP = 4,     // else the bottom with FP_BOTTOM, else centred
  FP_BOTTOM = 8,
};

class sFont : public sSimpleObject {
public:
  static constexpr int kVersion = 2;
  static constexpr int kGlyphs = 256;
  // Beyond these a record is damaged.
  static constexpr int kMaxTextureSide = 4096;
  static constexpr int kMaxCellHeight = 1024;
  static constexpr int kMaxOversampling = 16;

  // A texture, a material over it and a geometry; scales 1, white, the
  // 800x600 screen's mapping; 2D.
  sFont();
  // The broker's class prototype: nothing but the defaults, so that the
  // class table holds no objects of its own.
  struct Prototype {};
  explicit sFont(Prototype) {}
  ~sFont() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Marks the font, its texture and material; the font must keep its
  // bitmap.
  void Mark() override;
  // False for another version, sizes out of bounds or a missing texture or
  // material; ends with SetBlendMode (blend mode, 0).
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // A picture of 16 x 16 cells, opaque magenta keyed out.
  void LoadGlyphSheet(const char* name);
  // The characters (null: 32 to 127 and 160 to 255) rasterised from a host
  // font (a face name ending in " Bold" takes the family's bold style) into
  // a texture of that size and bitmap kind; false when they do not fit.
  bool CreateFromSystemFont(const char* face, int size, const char* characters, int width, int height, int kind,
                            int oversampling, bool foldUmlauts);
  // The glyphs drawn white on black into `target` (made ARGB8888 of that
  // size), packed in rows; false when the rows run out.
  bool RasterizeGlyphs(const char* face, int size, const char* characters, int width, int height, sBitmap* target,
                       int oversampling, bool foldUmlauts);

  // The blend mode (sFontBlend bits) and the material's draw priority.
  void SetBlendMode(int mode, int priority);
  int BlendMode() const { return blendMode_; }
  // Factors of the base scale.
  void SetScale(float factor);
  void SetScaleXY(float x, float y);
  void GetScale(float& x, float& y) const;
  void SetBaseScale(float x, float y);
  float ScaleX() const { return scaleX_; }
  float ScaleY() const { return scaleY_; }
  void SetColour(uint32_t colour) { colour_ = colour; }
  uint32_t Colour() const { return colour_; }
  void SetScreenRect(float left, float top, float right, float bottom);
  // Glyphs that lie wholly in the source rectangle are drawn mapped into
  // the destination: source x0, y0, x1, y1, then destination.
  void SetRemapRect(const float rects[8]);

  // The sum of the advances at scale x, each to a multiple of 8 texels x
  // oversampling unless exact; toward negative infinity.
  int GetTextWidth(const char* text, int length = -1) const;
  float GetHeight() const;
  int GetPicWidth() const;
  int GetPicHeight() const;
  int CellHeight() const { return cellHeight_; }
  int Oversampling() const { return oversampling_; }
  const sFontGlyph& Glyph(int code) const { return glyphs_[code & 0xFF]; }
  // A glyph without ink is advanced over, not drawn.
  bool Inkless(int code) const { return inkless_[code & 0xFF]; }
  const sTexture* Texture() const { return texture_; }

  // 3D text with default rotation and offset (null: zeros); mapping 1:1.
  void Enable3D(const float* rotation, const float* offset);
  void Disable3D();
  bool Is3D() const { return is3D_; }

  // Queues the text (length -1: all of it); nothing for an empty text.
  PrintNode* Print(float x, float y, const char* text, uint32_t colour, int length = -1, float depth = 0,
                   int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  PrintNode* PrintShadowOffset(float x, float y, const char* text, uint32_t colour, int length = -1, float depth = 0,
                               int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  PrintNode* PrintCentered(float x, float y, const char* text, uint32_t colour, int length = -1, float depth = 0,
                           int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  // The text in the outline colour at every whole offset within the radii
  // (behind it), then in its colour; gives the last node.
  PrintNode* PrintOutlined(float x, float y, const char* text, float radiusX, float radiusY, uint32_t colour,
                           uint32_t outline, int length = -1, float depth = 0, int pivotMode = 0,
                           const float* rotation = nullptr, const float* offset = nullptr);
  // At a pixel position, one texel a pixel (the scales become the
  // mapping's inverse).
  PrintNode* PrintMapped(float x, float y, const char* text, uint32_t colour, int length = -1, float depth = 0);
  // Placed in the rectangle by sFontPlace flags, in the font's colour.
  PrintNode* PrintInRect(const sFRect& rect, int flags, const char* text, int length = -1, float depth = 0);
  // Not supported: fatal.
  [[noreturn]] void Print3D();

  // The frame's text as one paint job; with `refresh` (in 2D) the mapping
  // of the window first.
  void Flush(bool refresh);
  // A new font sharing the texture, with a material of its own; in 2D.
  sFont* Clone() const;
  // The whole texture as one white quad at pixel (x, y).
  void DebugPaint(float x, float y);

  // When set the texture keeps its bitmap, which writing needs.
  bool keepBitmap = false;
  // The average character width a system font is rasterised with, in
  // pixels; 0 keeps the face's proportions (a wide face can stand in for
  // a narrower one at the same height).
  int glyphWidth = 0;

private:
  static void PaintText(sRenderJob* job);
  static void PaintSheet(sRenderJob* job);
  void FindInklessGlyphs(const sBitmap& sheet);
  void UseBitmap(sBitmap* bitmap);
  void AppendNode(PrintNode* node);
  const sFontGlyph* GlyphOf(uint8_t code) const;

  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  float baseScaleX_ = 1.0f, baseScaleY_ = 1.0f;
  int blendMode_ = 0;
  uint32_t colour_ = 0xFFFFFFFF;
  float texWidth_ = 0, texHeight_ = 0;
  float invTexWidth_ = 0, invTexHeight_ = 0;
  sScreenMapping mapping_;
  int list_ = 0;
  PrintNode* heads_[2] = {};
  PrintNode** tail_ = &heads_[0];
  int cellHeight_ = 0;
  int oversampling_ = 1;
  bool remap_ = false;
  float remapRects_[8] = {};
  sTexture* texture_ = nullptr;
  sGeometry* geometry_ = nullptr;
  bool is3D_ = false;
  float rotation_[3] = {};
  float offset_[3] = {};
  sFontGlyph glyphs_[kGlyphs] = {};
  // Glyphs whose cell holds no ink (the space): advanced over, not drawn.
  // Found from the sheet when it is set, or at the first flush for a read
  // font, whose sheet comes with the texture's record after the font's.
  bool inkless_[kGlyphs] = {};
  bool inkFound_ = false;
  sMaterial* material_ = nullptr;
  float sheetX_ = 0, sheetY_ = 0;  // DebugPaint's place
};
