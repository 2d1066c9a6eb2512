#pragma once
// sUniFont ('WFNT'): UTF-16 text from a glyph texture rasterised for
// exactly the characters a text table needs, with the controller-button
// pictures at 0xE800 to 0xE807. Each frame's text is recorded into a draw
// list between Begin and Flush and queued as one job (two with the second
// layer). The game reaches it through mFont handles of kind 2.
//
// Record (32-bit words): version 2; glyph count; the glyph table (16 bytes
// a glyph); the mark index of the glyph bitmap; line height; oversampling;
// two words; four style words (layout scale as a float, snap flag, style
// flags, blend value); the screen mapping (six floats); two zero words.

#include "base/core/simple_object.hpp"

#include <cstdint>

class sBitmap;
class sGeometry;
class sMaterial;
class sTexture;

struct UniGlyph {
  int16_t x, y;      // the glyph's place in the texture, texels
  int16_t xOffset;   // from the pen to the glyph, oversampled pixels
  int16_t width;     // texels
  int16_t advance;   // oversampled pixels
  uint16_t code;     // UTF-16
  int16_t height;    // texels: the line height
  int16_t reserved;
};
static_assert(sizeof(UniGlyph) == 16);

// Style flags.
enum sUniStyle : uint32_t {
  US_SECOND_LAYER = 0x2,  // a second draw list and material at draw priority 1
  US_PLAIN = 0x4,         // the texture is the material's own: shading 3, alpha blended
};

// The controller-button codes and the picture they come from: two columns
// of four 150x150 buttons.
constexpr char16_t kFirstButton = 0xE800;
constexpr char16_t kLastButton = 0xE807;
constexpr int kButtonSide = 150;
constexpr const char* kButtonPicture = "ps2buttons.pic";

class sUniFont : public sSimpleObject {
public:
  static constexpr int kVersion = 2;
  static constexpr int kMaxGlyphs = 0x10000;
  // Beyond these a record is damaged.
  static constexpr int kMaxLineHeight = 1024;
  static constexpr int kMaxOversampling = 16;

  // No glyphs; scales 1; the mapping 1:1.
  sUniFont();
  ~sUniFont() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Not supported: fatal.
  void Copy(const sSimpleObject* other) override;
  void Mark() override;
  // False for another version, a glyph count beyond the limit or the words
  // left, a reference that is not a bitmap, or sizes out of bounds.
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // Rasterises the characters (null: the built-in list) of the face, or of
  // the fallback face when the face lacks one, at `size` x `oversampling`
  // pixels, halved to `size`, grown by a round border, packed row by row
  // into a bitmap of that size. In the list a dash between two characters
  // stands for every code between them and "--" for a dash. False when the
  // rows run out.
  bool CreateFont(const char* face, int size, const char16_t* characters, int width, int height, int oversampling,
                  int border, int fontFlags);
  // A new font of the same glyphs over the same bitmap.
  sUniFont* Clone() const;

  void SetScale(float x, float y);
  // The mapping of the virtual screen onto the screen; 2D.
  void SetScreenScale(float x, float y);
  void SetBlendValue(int value) { blendValue_ = value; }
  int BlendValue() const { return blendValue_; }
  void Enable3D(const float* rotation, const float* offset);
  void Disable3D();
  bool Is3D() const { return is3D_; }
  void SetSnap(bool snap) { snap_ = snap; }

  // Width of a text (length below 0: to its end) at the font's scale times
  // `scale`, with `spacing` between the characters; 0 for an empty text.
  float GetTextWidth(const char16_t* text, int length, float spacing, float scale) const;
  float GetHeight() const;
  int LineHeight() const { return lineHeight_; }
  int GlyphCount() const { return glyphCount_; }
  // The glyph of a character: its own, else '?' (else the first glyph).
  const UniGlyph& Glyph(char16_t code) const;
  bool HasGlyph(char16_t code) const;
  const sBitmap* Bitmap() const { return bitmap_; }

  // Makes the draw objects when missing and opens the frame's draw lists.
  void Begin();
  // One quad a character into the open lists at (x, y) of the virtual
  // screen, or of the text plane in 3D.
  void Print(float x, float y, uint32_t colour, const char16_t* text, int length, float spacing, float scaleX,
             float scaleY, int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  // Closes the lists and queues them (the second layer first).
  void Flush();
  bool Begun() const { return begun_; }

private:
  void Free();
  bool Drawable();
  void AddQuad(const float corners[4][2], const UniGlyph& g, float z, uint32_t colour, const class sTextTurn* turn);

  UniGlyph* glyphs_ = nullptr;
  // One a glyph, found with the texture: 1 for a glyph without ink (the
  // space), advanced over, not drawn.
  uint8_t* inkless_ = nullptr;
  int fallback_ = 0;
  int glyphCount_ = 0;
  sBitmap* bitmap_ = nullptr;
  sTexture* texture_ = nullptr;
  sGeometry* geometry_[2] = {};
  sMaterial* material_[2] = {};
  int lineHeight_ = 0;
  int oversampling_ = 1;
  uint32_t words_[2] = {1, 1};
  float layoutScale_ = 1.0f;
  uint32_t snap_ = 0;
  uint32_t style_ = 0;
  int blendValue_ = 0;
  float scaleX_ = 1.0f, scaleY_ = 1.0f;
  bool is3D_ = false;
  float rotation_[3] = {};
  float offset_[3] = {};
  // Screen = (virtual x scale x + m[2], virtual y scale y + m[5]); GL
  // samples at pixel centres, so the offsets stay 0.
  float mapping_[6] = {1, 0, 0, 0, 1, 0};
  float invWidth_ = 0, invHeight_ = 0;
  bool begun_ = false;
  int quads_ = 0;
  bool undrawable_ = false;
};
