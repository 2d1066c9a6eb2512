#pragma once
// Font handles: the game prints only through mFont handles, each wrapping a
// bitmap font (kind 1, 8-bit text: a print keeps the low byte of each
// UTF-16 unit, at most 255 characters) or a unicode font (kind 2). All
// handles of the application sit in the one mFontHandler, which opens the
// frame of text for every font (Begin) and flushes them all (End).
//
// A handle has no record of its own: Mark, Read and Write are those of the
// wrapped font. Operations that do not fit the handle's kind do nothing and
// give 0, false or null.

#include "base/core/rect.hpp"
#include "base/core/simple_object.hpp"

#include <cstdint>

class mFontHandler;
class sFont;
class sUniFont;
struct PrintNode;

class mFont : public sSimpleObject {
public:
  enum Kind : int { kEmpty = 0, kBitmap = 1, kUnicode = 2 };
  // A kind 1 print converts at most this many characters.
  static constexpr int kMaxBitmapText = 255;

  // An empty handle that remembers its handler (none: detached).
  explicit mFont(mFontHandler* handler = nullptr);
  // Handles over a clone of the font; they remember the handler but take
  // no slot.
  static mFont* FromSFont(mFontHandler* handler, const sFont* font);
  static mFont* FromUniFont(mFontHandler* handler, const sUniFont* font);
  // Releases the wrapped font and leaves the handler's slot.
  ~mFont() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  void Mark() override;
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // A font broker file as kind 1 or 2, entered in the handler; any other
  // kind, or a file that is missing or of another class, leaves the handle
  // empty (false).
  bool LoadFont(const char* name, int kind);
  // A new handle of the same kind over a clone, entered in the same
  // handler; null for an empty handle.
  mFont* Clone() const;
  // Takes a slot of the remembered handler (nothing without one or when in
  // a slot already).
  void Enter();
  int Kind() const { return kind_; }
  int Slot() const { return slot_; }
  sFont* BitmapFont() const { return font_; }
  sUniFont* UnicodeFont() const { return uniFont_; }

  // Kind 2: the window's screen scale unless in 3D, then its frame begins.
  void Begin();
  bool LoadGlyphSheet(const char* name);
  bool CreateFromSystemFont(const char* face, int size, const char* characters, int width, int height, int bitmapKind,
                            int oversampling, bool foldUmlauts);
  bool CreateFont(const char* face, int size, const char16_t* characters, int width, int height, int oversampling,
                  int border, int fontFlags);

  void SetScale(float factor);
  void SetScaleXY(float x, float y);
  void GetScale(float& x, float& y) const;
  void SetBaseScale(float x, float y);
  void SetColour(uint32_t colour);
  void SetRemapRect(const float rects[8]);
  void SetScreenRect(float left, float top, float right, float bottom);
  // Kind 1: the blend mode and the value as draw priority; kind 2 keeps
  // the value only.
  void SetBlendMode(int mode, int value);
  void Enable3D(const float* rotation, const float* offset);
  void Disable3D();
  bool Is3D() const { return is3D_; }

  float GetTextWidth(const char16_t* text, int length = -1) const;
  float GetHeight() const;
  // Kind 1 only; kind 2 says so and gives 0.
  int GetPicWidth() const;
  int GetPicHeight() const;

  // Prints give the node of a kind 1 print (null for kind 2).
  PrintNode* Print(float x, float y, const char16_t* text, uint32_t colour, int length = -1, float depth = 0,
                   int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  // Kind 1 two units right and down; kind 2 plainly.
  PrintNode* PrintShadow(float x, float y, const char16_t* text, uint32_t colour, int length = -1, float depth = 0,
                         int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  // Kind 1 centred on x; kind 2 plainly at x.
  PrintNode* PrintCentered(float x, float y, const char16_t* text, uint32_t colour, int length = -1, float depth = 0,
                           int pivotMode = 0, const float* rotation = nullptr, const float* offset = nullptr);
  // Kind 1 outlined (the last node); kind 2 plainly in the colour.
  PrintNode* PrintOutlined(float x, float y, const char16_t* text, float radiusX, float radiusY, uint32_t colour,
                           uint32_t outline, int length = -1, float depth = 0, int pivotMode = 0,
                           const float* rotation = nullptr, const float* offset = nullptr);
  void DrawOutlined(float x, float y, const char16_t* text, float radiusX, float radiusY, uint32_t colour,
                    uint32_t outline, int length = -1, float depth = 0, int pivotMode = 0,
                    const float* rotation = nullptr, const float* offset = nullptr);
  // Kind 1 only.
  PrintNode* PrintInRect(const sFRect& rect, int flags, const char16_t* text, int length = -1, float depth = 0);
  // Kind 1 at a pixel position; kind 2 plainly at (x, y).
  PrintNode* PrintMapped(float x, float y, const char16_t* text, uint32_t colour, int length = -1, float depth = 0);
  // Not supported: fatal.
  [[noreturn]] void Print3D();

  // Kind 1 with the window's mapping; kind 2 its lists.
  void Flush();
  void FlushSFont(bool refresh);
  void DebugPaint(float x, float y);

private:
  friend class mFontHandler;
  // The text as 8-bit characters in `out` (256 bytes); gives the length.
  static int Narrow(const char16_t* text, int length, char* out);

  int kind_ = kEmpty;
  int slot_ = -1;
  bool is3D_ = false;
  mFontHandler* handler_ = nullptr;
  sFont* font_ = nullptr;
  sUniFont* uniFont_ = nullptr;
};

// Holds the application's font handles in 64 slots. A slot takes no
// reference: the handles belong to their owners, who release them; a
// handle leaves its slot when it goes, and the handler's end leaves its
// handles without a handler.
class mFontHandler : public sSimpleObject {
public:
  static constexpr int kSlots = 64;

  mFontHandler() = default;
  ~mFontHandler() override;

  // The first empty slot; a 65th font is fatal.
  int AddFont(mFont* font);
  // The slot the next AddFont takes; fatal when all are used.
  int FreeSlot() const;
  // Empties a slot; a slot outside 0 to 63 is fatal.
  void RemoveFont(int slot);
  mFont* Font(int slot) const { return slot >= 0 && slot < kSlots ? slots_[slot] : nullptr; }
  // Begins every font's frame; a second Begin before End is reported and
  // ignored.
  void Begin();
  // Flushes every font in slot order; without Begin it is reported and
  // ignored.
  void End();
  bool Begun() const { return begun_; }

private:
  mFont* slots_[kSlots] = {};
  bool begun_ = false;
};
