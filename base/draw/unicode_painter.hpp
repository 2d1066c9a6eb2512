#pragma once
// sUniPainter ('UPNT'): several unicode fonts and pictures, and text laid
// out and drawn with them on a virtual screen of its own (800x600) that is
// mapped onto the window. Text is wrapped word by word within a width.
//
// Record (32-bit words): version 2; the virtual screen's width and height;
// the entry count; per entry its kind (1 font, 2 picture) and the mark
// index of its font ('WFNT') or bitmap ('BMAP').

#include "base/core/simple_object.hpp"

#include <cstdint>

class sBitmap;
class sGeometry;
class sMaterial;
class sTexture;
class sUniFont;

// One line of wrapped text: its first character and length.
struct sTextLine {
  int start, length;
};

// Breaks a text into lines no wider than `width` at the font's scale:
// words (parted by spaces and tabs) are kept whole where they fit, a word
// wider than a line is cut; a line feed, form feed or carriage return (or
// a carriage return and line feed) ends a line; blanks at a line's start
// are dropped. Every line holds a character or is ended by a break, so the
// text always ends. Gives the number of lines; at most `maxLines` are
// written.
int sWrapText(const sUniFont& font, const char16_t* text, int length, float width, sTextLine* lines, int maxLines);

class sUniPainter : public sSimpleObject {
public:
  static constexpr int kVersion = 2;
  static constexpr int kEntries = 256;
  // Beyond this a record is damaged.
  static constexpr int kMaxScreenSide = 4096;
  enum EntryKind : uint32_t { kFontEntry = 1, kImageEntry = 2 };

  // A virtual screen of 800x600, no entries.
  sUniPainter();
  ~sUniPainter() override;
  uint32_t GetClass() const override;
  sSimpleObject* New() const override;
  // Not supported: fatal.
  void Copy(const sSimpleObject* other) override;
  void Mark() override;
  // False for another version, a screen out of bounds, more entries than
  // 256 or the words left, an unknown kind or a reference of another
  // class.
  bool Read(sWordReader& in) override;
  bool Write(sWordWriter& out) override;

  // A font broker file or a picture (".bmp", ".pic") into the next entry;
  // the entry's index, or -1 with a message when it cannot be loaded.
  int AddFont(const char* name);
  int AddImage(const char* name);
  // The same with an object at hand (one more reference).
  int AddFont(sUniFont* font);
  int AddImage(sBitmap* bitmap);
  int EntryCount() const { return count_; }
  // The entry's font or picture; null for an entry of the other kind.
  sUniFont* Font(int entry) const;
  const sBitmap* Image(int entry) const;

  // Begins the frame of every font and picture, mapped from the painter's
  // screen onto the window.
  void Begin();
  // A text in an entry's font (white, or the colour), wrapped within the
  // width, one font height a line from y; gives the number of lines.
  int Print(int entry, float x, float y, float width, const char16_t* text, int length = -1,
            uint32_t colour = 0xFFFFFFFF);
  // A picture over the rectangle, times the colour.
  void DrawImage(int entry, float x, float y, float width, float height, uint32_t colour = 0xFFFFFFFF);
  // Queues what the frame drew.
  void Flush();

private:
  struct Entry {
    uint32_t kind;
    sSimpleObject* object;  // the font or the bitmap
    sTexture* texture;      // pictures: their draw objects, made on Begin
    sMaterial* material;
    sGeometry* geometry;
    int quads;
  };
  int Add(uint32_t kind, sSimpleObject* object);
  void Free();

  int screenWidth_ = 800, screenHeight_ = 600;
  Entry entries_[kEntries] = {};
  int count_ = 0;
  float mapX_ = 1.0f, mapY_ = 1.0f;
  bool begun_ = false;
};
