#pragma once
// The single 2D painter of the PC platform. It paints into a 32-bit engine
// bitmap between BeginBitmap and EndBitmap: fills and text with the host's
// fonts, which the drawing toolkit's fonts use to rasterise their glyph
// pages. It keeps a small brush cache, a registry of font handles shared by
// equal descriptors, and a clip rectangle, and moves the platform's paint
// state. The window target has no use under OpenGL: BeginPaint finds no
// window surface to paint and reports failure. Main thread only.

#include "base/core/fixed_math.hpp"
#include "base/core/rect.hpp"
#include "platform/glyphs.hpp"

#include <cstdint>

class sBitmap;
class sGdiPainter;

// A font descriptor, owned by its user. Its handle is made by CreateFont
// and given back by ReleaseFont (or by the descriptor's destructor).
struct sGdiFont {
  enum : int { kItalic = 1, kBold = 2 };
  // "arial", height 12, width 0, angle 0, no flags, no handle.
  sGdiFont();
  // A copy describes the same font without its handle.
  sGdiFont(const sGdiFont& other);
  sGdiFont& operator=(const sGdiFont& other);
  ~sGdiFont();

  char face[32];  // at most 31 characters are used
  int width;      // average character width; 0 keeps the proportions
  int height;     // character height in pixels
  Angle16 angle;
  int flags;      // kItalic, kBold
  platform::GlyphFace* handle;
  sGdiPainter* owner;  // the painter that made the handle
};

// A solid brush of the cache: the colour in the host order 0x00BBGGRR and
// the number it was made with (equal numbers are the same brush).
struct sGdiBrush {
  uint32_t colour;
  int id;
};

class sGdiPainter {
public:
  static constexpr int kBrushes = 16;
  static constexpr int kFonts = 16;

  sGdiPainter();
  ~sGdiPainter();

  // At window creation: empty caches, no target, and the default font.
  void Init();
  // At window destruction: releases the default font and the brushes, and
  // reports fonts that were never released ("%d forgotten Fonts!").
  void Exit();

  // The window target (inside a paint, paint state 1): there is no window
  // surface to paint under OpenGL, so this is always false and the state
  // stays 1; there is no EndPaint to call.
  bool BeginPaint(sIRect* paintRect = nullptr);
  // The bitmap target, outside a paint (paint state 0 to 16 and back): the
  // bitmap must be ARGB8888; it is painted in place and every alpha byte
  // becomes 255 at the end.
  bool BeginBitmap(sBitmap* bitmap);
  void ReadBackBitmap();
  void EndBitmap();

  // The clip rectangle (right and bottom exclusive): the rectangle or, for
  // null, the client area, with clipping on; ResetClip gives the client area
  // with clipping off.
  void SetClip(const sIRect* rect);
  void ResetClip();

  // The cached brush of a colour (0xAARRGGBB, alpha ignored): the least
  // recently used of 16 entries is replaced on a miss.
  sGdiBrush GetBrush(uint32_t colour);
  // Fills with right and bottom exclusive; empty when left >= right or
  // top >= bottom; clipped with clipping on.
  void FillRect(uint32_t colour, int left, int top, int right, int bottom);
  void FillIRect(uint32_t colour, const sIRect& rect);
  // The four bands between an outer and an inner rectangle.
  void FillFrame(uint32_t colour, const sIRect& outer, const sIRect& inner);

  // Fonts. CreateFont gives the descriptor a handle, shared with a
  // registered descriptor of the same face, size, angle and style; at most
  // 16 are registered. A descriptor that has a handle already is left as
  // it is.
  void CreateFont(sGdiFont* font);
  // Unregisters the descriptor; its handle is closed when no other shares it.
  void ReleaseFont(sGdiFont* font);
  // Selects a font (null: the default one) and the text colour.
  void SetFont(uint32_t colour, const sGdiFont* font);
  // The height of a line of the selected font.
  int GetFontHeight();

  // Text at a position (the top of its line), clipped to the clip rectangle,
  // in the current colour over what is there. A count of -1 takes the whole
  // text. 8-bit text is taken as Latin-1.
  void DrawText(int x, int y, const char* text, int count = -1);
  void DrawTextW(int x, int y, const char16_t* text, int count = -1);
  int GetTextWidth(const char* text, int count = -1);
  int GetTextWidthW(const char16_t* text, int count = -1);
  // The A, B and C widths of a character; without them A = 0, B = its
  // width, C = 0.
  void GetCharWidths(int character, int* a, int* b, int* c);
  void GetCharWidthsW(int character, int* a, int* b, int* c);
  // True when the selected font has a glyph of its own for the character.
  bool HasGlyph(int character);
  // Text placed in a rectangle: flag 1 left, 2 right, else centred; 4 top,
  // 8 bottom, else centred.
  void DrawTextAligned(const sIRect& rect, int flags, const char* text, int count = -1);
  // Text broken into lines within the rectangle's width, at spaces where it
  // can be and inside a word where it must; every line takes at least one
  // character, so the text always ends. The count must be -1.
  void DrawTextWrapped(const sIRect& rect, int unused, const char* text, int count = -1);

  // For tests: the registered descriptors and the brush cache's counter.
  int RegisteredFonts() const { return fontCount_; }
  int BrushUses() const { return useCounter_; }

private:
  struct BrushEntry {
    uint32_t key;
    int stamp;
    sGdiBrush brush;
    bool made;
  };

  platform::GlyphFace* Face();
  void DrawGlyphs(int x, int y, const uint32_t* characters, int count);
  int Measure(const uint32_t* characters, int count);
  void FillClipped(uint32_t colour, int left, int top, int right, int bottom);

  BrushEntry brushes_[kBrushes];
  int useCounter_ = 1;
  int brushesMade_ = 0;
  sGdiFont* fonts_[kFonts];
  int fontCount_ = 0;
  sGdiFont defaultFont_;
  sBitmap* bitmap_ = nullptr;  // the target; null when none
  const sGdiFont* current_ = nullptr;
  bool fontSelected_ = false;
  int64_t textColour_ = -1;  // 0xAARRGGBB, -1 none
  sIRect clip_ = {0, 0, 0, 0};
  bool clipping_ = false;
};

extern sGdiPainter* sGdi;
