/*
 * Lays out and paints a table from a rectangle, a header height, a row count and a mix of fixed
 * and shared column widths. Setup comes first, then the header height and the rectangle, since the
 * row height is worked out in SetRect, and fixed widths, since Setup clears them. Cells and
 * headers go straight to the fonts, while the coloured pieces are collected in the table's own
 * sprite handler through Piece and go out with the flush in Draw. Faded applies the common fade to
 * both, and the selected row is shared by RowAt, PrintCell and Draw.
 */
#include "main/app/table_widget.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/core/types.hpp"
#include "base/draw/font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/material.hpp"
#include "platform/clock.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The frame set all living tables share.
sSpriteHandler* gFrameSet = nullptr;
// Counts tables that have made their sprite copy in Init, not constructed ones. A table that was
// never initialised neither adds to the count nor takes from it.
int gLivingTables = 0;

constexpr float kFontScales[4] = {1.0f, 0.636f, 1.36f, 0.8f};  // A, B, C, D
enum : int { kFontA, kFontB, kFontC, kFontD };

constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
constexpr uint32_t kFramedHighlight = 0xEEFFC830, kPlainHighlight = 0xEEF3833C;
constexpr uint32_t kGrey = 0xFFCCCCCC, kDim = 0x80000000;

// The colours of the two styles: header fill, frame lines (and the line
// below the header), even and odd row stripes.
struct StyleColours {
  uint32_t header, frame, even, odd;
};
constexpr StyleColours kFramed = {0xEE668188, 0xBB000000, 0xEECCCCCC, 0xEE666666};
constexpr StyleColours kPlain = {0xA0203040, 0x80000000, 0x50FFFFFF, 0x30000000};

constexpr float kFrameLine = 2.0f;   // the frame's width in units
constexpr float kSeparator = 1.0f;   // column separators
constexpr float kFixedMargin = 5.0f;  // a fixed column's usable width is its width less this

// Colours that carry a meaning and so stay the same on odd rows. Of the colours PrintCell picks
// from the flags, only black is left to be turned white there.
bool IsSpecial(uint32_t colour)
{
  return colour == kDim || colour == kPlainHighlight || colour == kFramedHighlight || colour == kGrey;
}

}  // namespace

TableWidget::~TableWidget()
{
  for (mFont*& font : fonts_)
    sRelease(font);
  if (sprites_) {
    sRelease(sprites_);
    if (--gLivingTables == 0)
      sRelease(gFrameSet);
  }
}

// May be called again: the sprite copy is kept and counted once, while the four fonts are released
// and cloned anew from the given base font.
void TableWidget::Init(int sizeClass, int, mFont* baseFont)
{
  if (!gFrameSet) {
    sSimpleObject* set = sBrokerInstance->LoadFile(kFrameSet);
    sVERIFY(set && set->GetClass() == sClassCode::SpriteHandler);
    gFrameSet = static_cast<sSpriteHandler*>(set);
  }
  if (!sprites_) {
    sprites_ = sNEW(sSpriteHandler);
    sprites_->CopyFrom(gFrameSet);
    gLivingTables++;
    for (int i = 0; i < sprites_->SpriteCount(); i++)
      if (sMaterial* material = sprites_->Material(i)) {
        material->shadingMode = 3;
        material->flags = 0x31;
        material->texParam[0] = 0x304;
      }
  }
  sizeClass_ = sizeClass;
  for (int i = 0; i < 4; i++) {
    sRelease(fonts_[i]);
    fonts_[i] = baseFont ? baseFont->Clone() : nullptr;
    sVERIFY(fonts_[i]);
    if (i != kFontA)
      fonts_[i]->SetScaleXY(kFontScales[i], kFontScales[i]);
  }
}

void TableWidget::Setup(int columns, int rows, int style)
{
  sVERIFY(columns >= 0 && columns < kMaxColumns);
  columns_ = columns;
  rows_ = rows;
  style_ = style;
  setUp_ = true;
  // A table that draws several layouts in turn keeps no fixed width of an
  // earlier one.
  std::fill(std::begin(columnWidth_), std::end(columnWidth_), 0.0f);
  std::fill(std::begin(fixed_), std::end(fixed_), false);
}

// A table without rows has no stripes: its row height is 0.
void TableWidget::SetRect(float x, float y, float width, float height)
{
  x_ = x;
  y_ = y;
  width_ = width;
  height_ = height;
  // Uses the row count and header height of this moment, so a later Setup or SetHeaderHeight needs
  // another SetRect. A height of 220 with a header of 20 and 10 rows gives rows of 20.
  rowHeight_ = rows_ > 0 ? (height - headerHeight_) / float(rows_) : 0.0f;
}

void TableWidget::SetHeaderHeight(float height)
{
  headerHeight_ = height;
}

// Call after Setup, which makes every column shared again.
void TableWidget::SetColumnWidth(int column, float width)
{
  sVERIFY(column >= 0 && column < kMaxColumns);
  columnWidth_[column] = width;
  fixed_[column] = true;
}

int TableWidget::RowAt(float x, float y)
{
  float top = y_ + headerHeight_;
  // Written as a negated test so that a coordinate that is not a number also counts as outside.
  // The row height test keeps the division below from dividing by zero.
  if (!(x > x_ && x < x_ + width_ && y > top && y < y_ + height_) || rowHeight_ <= 0) {
    selected_ = -1;
    return -1;
  }
  // Truncation picks the row: with the rows starting at 120 and 20 high, a y of 165 gives 45 / 20
  // = 2.25, so row 2.
  selected_ = int((y - top) / rowHeight_);
  return selected_;
}

void TableWidget::SetFade(float amount)
{
  // Stored the other way round, as what remains visible: an amount of 0.25 leaves 0.75.
  fade_ = 1.0f - amount;
}

void TableWidget::SetClipBox(const float rects[8])
{
  for (int i = 0; i < 8; i++)
    clipRects_[i] = rects[i];
  clip_ = true;
}

// In a table 400 wide with four columns, one of them fixed at 100, the other three get (400 - 100)
// / 3 = 100 each. With every column fixed nothing is shared and the result is 0, which also avoids
// a division by zero.
float TableWidget::SharedWidth() const
{
  float left = width_;
  int shared = 0;
  for (int c = 0; c < columns_; c++) {
    if (fixed_[c])
      left -= columnWidth_[c];
    else
      shared++;
  }
  return shared ? left / float(shared) : 0.0f;
}

float TableWidget::ColumnLeft(int column) const
{
  float shared = SharedWidth(), left = 0;
  for (int c = 0; c < column; c++)
    left += fixed_[c] ? columnWidth_[c] : shared;
  return left;
}

float TableWidget::UsableWidth(int column) const
{
  return fixed_[column] ? columnWidth_[column] - kFixedMargin : SharedWidth();
}

// Scales only the alpha, by the cube of the fade, so colours vanish faster than the fade value
// falls: at 0.5 the factor is 0.125, and an alpha of 0xEE (238) becomes 29. The factor is held
// within 0 to 1 so the alpha cannot spill out of its byte.
uint32_t TableWidget::Faded(uint32_t colour) const
{
  float f = fade_ * fade_ * fade_;
  uint32_t alpha = uint32_t(float(colour >> 24) * (f < 0 ? 0 : f > 1 ? 1 : f));
  return alpha << 24 | (colour & 0xFFFFFF);
}

// When several font flags are set the first test wins: C before A, A before B.
mFont* TableWidget::TableFont(int flags) const
{
  if (flags & TC_FONT_C)
    return fonts_[kFontC];
  if (flags & TC_FONT_A)
    return fonts_[kFontA];
  if (flags & (TC_FONT_B | TC_FONT_B2))
    return fonts_[kFontB];
  return fonts_[kFontD];
}

void TableWidget::PrintHeader(mFont* font, const char16_t* text, float xOffset, float yOffset)
{
  if (style_)
    font = fonts_[kFontA];
  if (!font)
    return;
  font->PrintCentered(x_ + width_ * 0.5f + xOffset, y_ + yOffset, text, Faded(kWhite));
}

void TableWidget::PrintCell(mFont* font, int row, int column, const char16_t* text, float xOffset, float yOffset,
                            int flags)
{
  sVERIFY(column >= 0 && column < columns_);
  // The first matching flag decides, so a highlighted cell that is also grey or dim is drawn
  // highlighted.
  uint32_t colour = (flags & (TC_HIGHLIGHT | TC_PLAYER)) ? (style_ ? kFramedHighlight : kPlainHighlight)
                    : (flags & TC_GREY)                  ? kGrey
                    : (flags & TC_DIM)                   ? kDim
                                                         : kBlack;
  if ((row & 1) && !IsSpecial(colour))
    colour = kWhite;
  // The row >= 0 test keeps a cell printed at row -1 from matching the -1 that means no selection.
  // In the plain style the first cell of the selected row also clears the selection: later cells
  // of the row keep their own colours, Draw adds no bar, and the caller has to select the row
  // again for the next frame.
  if (row == selected_ && row >= 0) {
    colour = kBlack;
    if (!style_)
      selected_ = -1;
  }
  if (!font) {
    // The plain style needs a font from the caller; the framed style may pass null and let the
    // flags choose.
    if (!style_)
      sFatal("No font found while printing table!");
    font = TableFont(flags);
  }
  // Shortened from its end until it fits, down to nothing.
  float usable = UsableWidth(column);
  int length = sGetWStringLen(text);
  // The width is measured again after each cut because the alignment below uses it. With glyphs 10
  // wide and 95 usable, 12 characters shrink to 9 with a width of 90, and centring then adds 2.5.
  float width = font->GetTextWidth(text, length);
  while (length > 0 && width > usable)
    width = font->GetTextWidth(text, --length);
  float x = x_ + ColumnLeft(column) + xOffset;
  // The mask covers four bits, so centred and right together (0x300) match no case and end in the
  // fatal error.
  switch (flags & TC_ALIGN) {
  case 0: break;
  case TC_CENTRED: x += (usable - width) * 0.5f; break;
  case TC_RIGHT: x += usable - width; break;
  default: sFatal("Unknown Table-Fontstyle!\n");
  }
  float y = float(row) * rowHeight_ + headerHeight_ + y_ + yOffset;
  colour = Faded(colour);
  // Tests the colour without its alpha, which Faded leaves alone: black text gets a white outline,
  // any other a black one.
  uint32_t outline = Faded((colour & 0xFFFFFF) ? kBlack : kWhite);
  // An outline takes precedence over a shadow, and the wider outline over the narrow one.
  if (flags & (TC_OUTLINE1 | TC_OUTLINE2)) {
    float radius = (flags & TC_OUTLINE2) ? 2.0f : 1.0f;
    font->PrintOutlined(x, y, text, radius, radius, colour, outline, length);
  } else if (flags & TC_SHADOW) {
    font->PrintShadow(x, y, text, Faded(kDim), length);
    font->Print(x, y, text, colour, length);
  } else {
    font->Print(x, y, text, colour, length);
  }
}

// Queues one rectangle and needs the sprite handler to exist, which Draw and DrawBox check before
// calling.
void TableWidget::Piece(int sprite, float x0, float y0, float x1, float y1, uint32_t colour)
{
  const float* r = clipRects_;
  // A piece that crosses the source rectangle's edge is left where it is, neither mapped nor cut.
  // With source 0 to 100 and target 50 to 100 on an axis the factor is 0.5, so 20 lands on 60.
  if (clip_ && x0 >= r[0] && y0 >= r[1] && x1 <= r[2] && y1 <= r[3]) {
    float fx = (r[6] - r[4]) / (r[2] - r[0]), fy = (r[7] - r[5]) / (r[3] - r[1]);
    x0 = r[4] + (x0 - r[0]) * fx, x1 = r[4] + (x1 - r[0]) * fx;
    y0 = r[5] + (y0 - r[1]) * fy, y1 = r[5] + (y1 - r[1]) * fy;
  }
  sprites_->AddRect(sprite, x0, y0, x1, y1, Faded(colour), 0);
}

// Back to front: the stripes, the selected row, the header, the column
// separators (which grow in with the fade), then the frame around it all.
void TableWidget::Draw(bool pulse)
{
  if (!setUp_ || !sprites_)
    return;
  const StyleColours& c = style_ ? kFramed : kPlain;
  const float top = y_ + headerHeight_, right = x_ + width_, bottom = y_ + height_;
  for (int row = 0; row < rows_; row++) {
    float y0 = top + float(row) * rowHeight_;
    Piece(TS_FILL, x_, y0, right, y0 + rowHeight_, (row & 1) ? c.odd : c.even);
  }
  if (selected_ >= 0 && selected_ < rows_) {
    // The absolute sine repeats every pi / 0.002, about 1571 ms. The grey level runs from 128 up
    // to 238 and stays at 238 without the pulse.
    float wave = pulse ? std::fabs(std::sin(float(platform::NowMs()) * 0.002f)) : 1.0f;
    uint32_t level = uint32_t(wave * 110.0f) + 128;
    float y0 = top + float(selected_) * rowHeight_;
    Piece(TS_FILL, x_, y0, right, y0 + rowHeight_, 0xF0000000 | level << 16 | level << 8 | level);
  }
  Piece(TS_FILL, x_, y_, right, top, c.header);
  Piece(TS_FILL, x_, top - kFrameLine, right, top, c.frame);
  // Linear, unlike the cubed fade of the colours: at a fade of 0.5 the separators have half their
  // length but an eighth of their alpha.
  float grown = fade_ < 0 ? 0 : fade_ > 1 ? 1 : fade_;
  // Starts at 1 because separators stand between columns; the table's left edge belongs to the
  // frame.
  for (int column = 1; column < columns_; column++) {
    float x = x_ + ColumnLeft(column);
    Piece(TS_FILL, x - kSeparator * 0.5f, top, x + kSeparator * 0.5f, top + (bottom - top) * grown, c.frame);
  }
  // The top and bottom strips include the corners and the side strips stop short of them. The
  // frame colours are translucent, so overlapping corners would come out darker.
  Piece(TS_FILL, x_ - kFrameLine, y_ - kFrameLine, right + kFrameLine, y_, c.frame);
  Piece(TS_FILL, x_ - kFrameLine, bottom, right + kFrameLine, bottom + kFrameLine, c.frame);
  Piece(TS_FILL, x_ - kFrameLine, y_, x_, bottom, c.frame);
  Piece(TS_FILL, right, y_, right + kFrameLine, bottom, c.frame);
  sprites_->Flush(true);
}

// Only queues pieces, so the box is subject to the same fade and clip mapping as the table.
void TableWidget::DrawBox(float x, float y, float width, float height, uint32_t colour, int border, int shade)
{
  if (!sprites_)
    return;
  float b = float(border);
  // Queued first so that the frame's lower strip lies over it. Its height is three times the
  // border, so a border of 0 gives no shade.
  if (shade)
    Piece(TS_EDGE, x, y + height, x + width, y + height + 3 * b, 0x80000000);
  Piece(TS_FILL, x, y, x + width, y + height, colour);
  uint32_t frame = style_ ? kFramed.frame : kPlain.frame;
  Piece(TS_FILL, x - b, y - b, x + width + b, y, frame);
  Piece(TS_FILL, x - b, y + height, x + width + b, y + height + b, frame);
  Piece(TS_FILL, x - b, y, x, y + height, frame);
  Piece(TS_FILL, x + width, y, x + width + b, y + height, frame);
}
