#pragma once
// TableWidget: the on-screen tables of the game (results, standings,
// records, menu lists): a box on the 800x600 virtual screen with a header
// line and a fixed number of row stripes. Each frame the caller prints the
// header and the cells through the widget and then draws it. The frame
// pieces come from one sprite set, "gfx/tablesprite_pch.fin", shared by
// every living table; text goes through four clones of the game's base
// font (or the caller's fonts in the plain style).

#include <cstdint>

class mFont;
class sSpriteHandler;

// The frame pieces of the shared sprite set.
enum TableSprite : int {
  TS_FILL = 0,  // a white tile: the header, stripes, frame and separators
  TS_EDGE = 1,  // a white tile clear at its top, opaque at its bottom: shades
  TS_COUNT = 2,
};

// Cell flags.
enum TableCell : int {
  TC_SHADOW = 0x1,
  TC_OUTLINE1 = 0x2,
  TC_OUTLINE2 = 0x4,
  TC_FONT_C = 0x8,     // the table's large font
  TC_FONT_A = 0x10,    // its own size
  TC_FONT_B = 0x20,    // small (0x40 too); none of these: font D
  TC_FONT_B2 = 0x40,
  TC_CENTRED = 0x100,
  TC_RIGHT = 0x200,
  TC_ALIGN = 0xF00,
  TC_HIGHLIGHT = 0x1000,
  TC_PLAYER = 0x2000,  // the same highlight colour
  TC_GREY = 0x4000,
  TC_DIM = 0x8000,     // half-transparent black
};

class TableWidget {
public:
  static constexpr int kMaxColumns = 20;
  static constexpr float kDefaultHeader = 20.0f;
  static constexpr const char* kFrameSet = "gfx/tablesprite_pch.fin";

  // No fonts, no sprites, no columns, header 20, opaque, nothing selected.
  TableWidget() = default;
  // Releases the fonts and the sprites; the last living table releases
  // the shared frame set.
  ~TableWidget();
  TableWidget(const TableWidget&) = delete;
  TableWidget& operator=(const TableWidget&) = delete;

  // Loads the shared frame set on first use (it must be there), copies it
  // and makes the four fonts from the base font (which must be one):
  // A as it is, B at 0.636, C at 1.36, D at 0.8. The size class (the width
  // of the table's use; below 120 the callers take small fonts) is kept.
  void Init(int sizeClass, int second, mFont* baseFont);
  int SizeClass() const { return sizeClass_; }
  // Columns 0 to 19, rows, style (non-zero: framed); every column shares
  // the width again until SetColumnWidth fixes it.
  void Setup(int columns, int rows, int style);
  void SetRect(float x, float y, float width, float height);
  void SetHeaderHeight(float height);
  // Fixes a column's width.
  void SetColumnWidth(int column, float width);
  void SetSelectedRow(int row) { selected_ = row; }
  int SelectedRow() const { return selected_; }
  // The row under a point strictly inside the table and below the header,
  // which becomes the selected row; -1 and no selection elsewhere.
  int RowAt(float x, float y);
  // The table fades out by the amount (0 opaque, 1 gone).
  void SetFade(float amount);
  // Sprites wholly inside the source rectangle (x0, y0, x1, y1) are drawn
  // mapped into the target rectangle that follows.
  void SetClipBox(const float rects[8]);
  void ClearClipBox() { clip_ = false; }

  // Column geometry: the left edge from the table's and the usable width
  // (shared columns split what the fixed ones leave; a fixed one keeps its
  // width less 5).
  float ColumnLeft(int column) const;
  float UsableWidth(int column) const;
  float RowHeight() const { return rowHeight_; }

  // The header centred over the table's top (the table's font in the
  // framed style, the given one in the plain style).
  void PrintHeader(mFont* font, const char16_t* text, float xOffset, float yOffset);
  // A cell's text by the cell flags, cut from its end to its column.
  void PrintCell(mFont* font, int row, int column, const char16_t* text, float xOffset, float yOffset, int flags);
  // The frame, the stripes, the selected row (pulsing with `pulse`), the
  // column separators; then the table's sprites are flushed.
  void Draw(bool pulse);
  // A box of the frame pieces: filled in the colour, framed `border` units
  // wide, with a shade below it when `shade` is set; drawn with the table's
  // next Draw.
  void DrawBox(float x, float y, float width, float height, uint32_t colour, int border, int shade);

  mFont* TableFont(int flags) const;

private:
  uint32_t Faded(uint32_t colour) const;
  void Piece(int sprite, float x0, float y0, float x1, float y1, uint32_t colour);
  float SharedWidth() const;

  mFont* fonts_[4] = {};  // A, B, C, D
  int style_ = 0;
  sSpriteHandler* sprites_ = nullptr;
  bool setUp_ = false;
  int columns_ = 0;
  int rows_ = 0;
  float x_ = 0, width_ = 0, y_ = 0, height_ = 0;
  float columnWidth_[kMaxColumns] = {};
  bool fixed_[kMaxColumns] = {};
  float rowHeight_ = 0;
  float headerHeight_ = kDefaultHeader;
  int selected_ = -1;
  float fade_ = 1.0f;
  bool clip_ = false;
  float clipRects_[8] = {};
  int sizeClass_ = 0;
};
