#pragma once
// Glyphs of the host's fonts, for the engine's 2D painter: a face is chosen
// by family name and style through the host's font configuration, with
// DejaVu Sans when nothing else is found, and renders one character at a
// time as 8-bit coverage. A style the chosen file lacks is made from the
// regular outlines (bold by thickening, italic by slanting). Main thread
// only. Sizes are whole pixels.

#include <cstdint>

namespace platform {

struct GlyphFace;

struct GlyphFaceSpec {
  const char* family;  // e.g. "arial"; any name, matched by the host
  int height;          // character height (the em) in pixels
  int width;           // average character width in pixels; 0 keeps the proportions
  bool bold;
  bool italic;
};

// From now on only these font files are known: the content tool pins the
// files it draws with, so that its output is the same on every machine.
// False when a file cannot be used (nothing is changed then).
bool PinGlyphFiles(const char* const* files, int count);

// Null when no font at all could be opened.
GlyphFace* OpenGlyphFace(const GlyphFaceSpec& spec);
// Null is ignored.
void CloseGlyphFace(GlyphFace* face);

struct GlyphFaceMetrics {
  int ascent;   // pixels above the baseline
  int descent;  // pixels below it
  int height;   // ascent + descent: the height of a line of text
};
GlyphFaceMetrics GetGlyphFaceMetrics(GlyphFace* face);

// True when the face maps the character to a glyph of its own.
bool HasGlyph(GlyphFace* face, uint32_t character);

// The horizontal parts of a character: a the space before its ink, b the
// width of the ink, c the space after it; a + b + c is its advance.
struct GlyphWidths {
  int a, b, c;
};
// False when the face has no outlines to measure.
bool GetGlyphWidths(GlyphFace* face, uint32_t character, GlyphWidths* widths);
// The advance of a character in pixels (of the missing-glyph shape when the
// face has none for it).
int GetGlyphAdvance(GlyphFace* face, uint32_t character);

// A rendered character: `width` x `height` coverage bytes (0 none, 255
// full), rows `pitch` bytes apart, placed `left` pixels right of the pen
// and `top` pixels above the baseline. Valid until the next render.
struct GlyphImage {
  int left, top;
  int width, height, pitch;
  const uint8_t* coverage;
  int advance;
};
bool RenderGlyph(GlyphFace* face, uint32_t character, GlyphImage* image);

}  // namespace platform
