/*
 * Checks the painter by drawing into memory bitmaps and reading the pixels back, and by counting
 * its brushes, fonts and bitmap references. A test makes a canvas, opens it with BeginBitmap,
 * selects a font if it draws text, draws, and closes it with EndBitmap. The painter follows the
 * global sPlatform.paintState, which the fixture sets to idle before Init and again after Exit.
 * Text is judged by the box of changed pixels and by bounds taken from the painter's own
 * measurements, not by exact glyph shapes.
 */
#include "base/sys/gdi_painter.hpp"

#include "base/core/memory.hpp"
#include "base/core/strings.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Bitmaps are reference counted and BeginBitmap takes a reference of its own, so the owner gives
// its share back with Release instead of deleting the object.
struct BitmapRelease {
  void operator()(sBitmap* b) const { b->Release(); }
};
using BitmapPtr = std::unique_ptr<sBitmap, BitmapRelease>;

BitmapPtr Canvas(int width, int height, uint32_t fill = 0)
{
  BitmapPtr b(sNEW(sBitmap));
  b->Create(BK_ARGB8888, width, height, 1);
  b->Fill(fill);
  return b;
}

// Holds only for 32-bit bitmaps whose rows follow each other without padding; the coordinates are
// not checked.
uint32_t At(const BitmapPtr& b, int x, int y)
{
  return reinterpret_cast<uint32_t*>(b->pixels)[y * b->width + x];
}

// The box of pixels whose colour differs from the background.
sIRect Ink(const BitmapPtr& b, uint32_t background)
{
  // Starts inside out, so a bitmap without ink gives a box that Empty accepts. The right and
  // bottom edges are exclusive: a single pixel at (3, 4) gives {3, 4, 4, 5}.
  sIRect box = {b->width, b->height, 0, 0};
  for (int y = 0; y < b->height; y++) {
    for (int x = 0; x < b->width; x++) {
      // Alpha is left out because EndBitmap leaves untouched pixels at 0xFF000000 on a canvas that
      // was filled with 0.
      if ((At(b, x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
    }
  }
  return box;
}

bool Empty(const sIRect& r)
{
  return r.x0 >= r.x1 || r.y0 >= r.y1;
}

// A broker for the bitmaps, and a painter of the test's own.
class GdiPainter : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    sPlatform.paintState = PS_IDLE;
    painter.Init();
  }
  void TearDown() override
  {
    // A failed ASSERT leaves the test with the bitmap still open. It is closed here so that its
    // reference goes back before the painter and the broker end.
    if (sPlatform.paintState == PS_BITMAP_PAINTING)
      painter.EndBitmap();
    painter.Exit();
    sPlatform.paintState = PS_IDLE;
    BrokerTest::TearDown();
  }
  sGdiPainter painter;
};

TEST_F(GdiPainter, BrushCacheReplacesTheLeastRecentlyUsed)
{
  int ids[17];
  for (int i = 0; i < 16; i++)
    ids[i] = painter.GetBrush(0xFF000000u | uint32_t(i)).id;
  // This lookup and the next make colours 0 and 1 recent again, which leaves colour 2 as the
  // oldest of the 16 when the 17th arrives.
  EXPECT_EQ(painter.GetBrush(0x00000000u).id, ids[0]);  // alpha is not part of the key
  EXPECT_EQ(painter.GetBrush(0xFF000001u).colour, 0x00010000u);  // red in the host's low byte
  ids[16] = painter.GetBrush(0xFF0000FFu).id;  // a 17th colour takes the place of colour 2
  EXPECT_EQ(painter.GetBrush(0xFF000000u).id, ids[0]);
  EXPECT_EQ(painter.GetBrush(0xFF000003u).id, ids[3]);
  // Asking for colour 2 makes it anew and pushes out another entry, by now colour 4, so the 17th
  // colour is still found below.
  EXPECT_NE(painter.GetBrush(0xFF000002u).id, ids[2]);
  EXPECT_EQ(painter.GetBrush(0xFF0000FFu).id, ids[16]);

  // The 23 lookups above and these 2100 make 2123, so a count that restarts after 2048 ends near
  // 75.
  for (int i = 0; i < 2100; i++)
    painter.GetBrush(0xFF000000u | uint32_t(i % 8));
  EXPECT_LT(painter.BrushUses(), 100);  // restarted from 1 after 2048
  // The cache must still find its entries after the restart: two lookups in a row give the same
  // brush.
  int kept = painter.GetBrush(0xFF000005u).id;
  EXPECT_EQ(painter.GetBrush(0xFF000005u).id, kept);
}

TEST_F(GdiPainter, EqualFontsShareOneHandle)
{
  EXPECT_EQ(painter.RegisteredFonts(), 1);  // the default font
  sGdiFont first, second, bold;
  bold.flags = sGdiFont::kBold;
  painter.CreateFont(&first);
  painter.CreateFont(&second);
  painter.CreateFont(&bold);
  ASSERT_NE(first.handle, nullptr);
  EXPECT_EQ(second.handle, first.handle);
  EXPECT_NE(bold.handle, first.handle);  // the style is part of the font
  painter.CreateFont(&first);            // has a handle already
  // Registrations are counted, not handles: the default font and three fonts make 4, although two
  // of them share a handle.
  EXPECT_EQ(painter.RegisteredFonts(), 4);

  painter.ReleaseFont(&first);
  EXPECT_EQ(first.handle, nullptr);
  painter.SetFont(0xFFFFFFFF, &second);
  EXPECT_GT(painter.GetTextWidth("W"), 0);  // the shared handle still works
  painter.ReleaseFont(&second);
  painter.ReleaseFont(&bold);
  painter.ReleaseFont(&bold);  // no handle: nothing
  EXPECT_EQ(painter.RegisteredFonts(), 1);

  {
    sGdiFont forgotten;
    painter.CreateFont(&forgotten);
    EXPECT_EQ(painter.RegisteredFonts(), 2);
  }  // its destructor gives the handle back
  EXPECT_EQ(painter.RegisteredFonts(), 1);

  // With the default font these 15 make 16 registrations, the most the painter takes; one more is
  // fatal.
  sGdiFont fonts[16];
  for (int i = 0; i < 15; i++) {
    fonts[i].height = 10 + i;
    painter.CreateFont(&fonts[i]);
  }
  fonts[15].height = 40;
  EXPECT_FATAL(painter.CreateFont(&fonts[15]), "Assertion");
  // Holds a live handle but never went through CreateFont, so the release must look for the font
  // object and not just for the handle.
  sGdiFont stranger;
  stranger.handle = fonts[0].handle;
  EXPECT_FATAL(painter.ReleaseFont(&stranger), "Assertion");
  // Cleared by hand, or the destructor would try to release a font that was never registered.
  stranger.handle = nullptr;

  app.printed.clear();
  painter.Exit();
  EXPECT_EQ(app.printed, "15 forgotten Fonts!");
  // The font objects outlive the painter's Exit, so releasing them afterwards must do no harm.
  for (int i = 0; i < 15; i++)
    painter.ReleaseFont(&fonts[i]);
  // TearDown calls Exit once more and needs an initialised painter for it.
  painter.Init();
}

TEST_F(GdiPainter, PaintStatesAndTargets)
{
  BitmapPtr canvas = Canvas(8, 8);
  // The two ways to paint exclude each other: BeginBitmap needs the idle state, BeginPaint needs
  // PS_IN_PAINT. The state is set by hand to try each one in the wrong state.
  sPlatform.paintState = PS_IN_PAINT;
  EXPECT_FATAL(painter.BeginBitmap(canvas.get()), "Assertion");
  EXPECT_FALSE(painter.BeginPaint());  // no window surface under OpenGL
  EXPECT_EQ(sPlatform.paintState, PS_IN_PAINT);
  sPlatform.paintState = PS_IDLE;
  EXPECT_FATAL(painter.BeginPaint(), "Assertion");
  EXPECT_FATAL(painter.FillRect(0, 0, 0, 1, 1), "Assertion");  // no target
  BitmapPtr narrow(sNEW(sBitmap));
  narrow->Create(BK_RGB565, 4, 4, 1);
  EXPECT_FATAL(painter.BeginBitmap(narrow.get()), "Assertion");

  ASSERT_TRUE(painter.BeginBitmap(canvas.get()));
  EXPECT_EQ(sPlatform.paintState, PS_BITMAP_PAINTING);
  // The painter holds the target while it is open, so the bitmap could not vanish under it;
  // EndBitmap brings the count back to 1.
  EXPECT_EQ(canvas->GetRefCount(), 2);
  EXPECT_FATAL(painter.DrawText(0, 0, "A"), "Assertion");  // no font selected
  painter.EndBitmap();
  EXPECT_EQ(sPlatform.paintState, PS_IDLE);
  EXPECT_EQ(canvas->GetRefCount(), 1);
  // Nothing was drawn, yet the zero-filled canvas now reads opaque black: the alpha is set by the
  // time EndBitmap returns.
  for (int i = 0; i < 64; i++)
    ASSERT_EQ(reinterpret_cast<uint32_t*>(canvas->pixels)[i], 0xFF000000u) << i;
}

TEST_F(GdiPainter, FillsAreExclusiveAndClipped)
{
  BitmapPtr canvas = Canvas(10, 10);
  painter.BeginBitmap(canvas.get());
  // The right and bottom edges are not painted: columns 2 and 3 of row 2 are filled, column 4 and
  // row 3 are not.
  painter.FillRect(0xFF102030, 2, 2, 4, 3);
  EXPECT_EQ(At(canvas, 2, 2) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(At(canvas, 3, 2) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(At(canvas, 4, 2), 0u);
  EXPECT_EQ(At(canvas, 2, 3), 0u);
  painter.FillRect(0xFFFFFFFF, 5, 5, 5, 9);   // empty
  painter.FillRect(0xFFFFFFFF, 9, 9, 7, 7);   // inverted: empty
  EXPECT_EQ(At(canvas, 8, 8), 0u);
  sIRect clip = {6, 6, 8, 8};
  painter.SetClip(&clip);
  painter.FillRect(0xFF0000FF, -100, -100, 100, 100);
  // The left edge of the ink is still the 2 of the first fill, so the large fill put nothing left
  // of the clip.
  EXPECT_TRUE(Ink(canvas, 0).x0 == 2);
  EXPECT_EQ(At(canvas, 6, 6) & 0xFF, 0xFFu);
  EXPECT_EQ(At(canvas, 8, 7), 0u);
  sIRect all = {0, 0, 10, 10};
  painter.SetClip(&all);
  // Paints the outer box without the inner one, here a border one pixel wide: (9, 9) is filled,
  // (1, 1) is not.
  painter.FillFrame(0xFF00FF00, sIRect{0, 0, 10, 10}, sIRect{1, 1, 9, 9});
  EXPECT_EQ(At(canvas, 0, 5) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(At(canvas, 9, 9) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(At(canvas, 1, 1), 0u);
  painter.EndBitmap();
}

TEST_F(GdiPainter, MeasuresGlyphs)
{
  sGdiFont regular, bold;
  regular.height = bold.height = 20;
  bold.flags = sGdiFont::kBold;
  painter.CreateFont(&regular);
  painter.CreateFont(&bold);
  painter.SetFont(0xFFFFFFFF, &regular);
  EXPECT_GE(painter.GetFontHeight(), 20);
  EXPECT_LT(painter.GetFontHeight(), 30);
  EXPECT_TRUE(painter.HasGlyph('A'));
  EXPECT_TRUE(painter.HasGlyph(0x00C4));
  EXPECT_FALSE(painter.HasGlyph(0xE800));  // private use: no glyph
  int a = -1, b = -1, c = -1;
  painter.GetCharWidths('A', &a, &b, &c);
  EXPECT_GT(b, 0);
  EXPECT_EQ(a + b + c, painter.GetTextWidth("A"));
  // Widths add up without kerning, so a text can be measured in pieces.
  EXPECT_EQ(painter.GetTextWidth("AB"), painter.GetTextWidth("A") + painter.GetTextWidth("B"));
  EXPECT_EQ(painter.GetTextWidth("ABC", 2), painter.GetTextWidth("AB"));
  // The byte 0xC4 and the UTF-16 unit 0x00C4 are the same character, so both text forms must
  // measure alike.
  EXPECT_EQ(painter.GetTextWidthW(u"AB\u00C4"), painter.GetTextWidth("AB\xC4"));
  int regularWidth = painter.GetTextWidth("Hello World");
  // "arial" is not among the pinned fonts: it is drawn with DejaVu Sans.
  sGdiFont dejavu;
  sCopyString(dejavu.face, "DejaVu Sans", sizeof dejavu.face);
  dejavu.height = 20;
  painter.CreateFont(&dejavu);
  painter.SetFont(0xFFFFFFFF, &dejavu);
  EXPECT_EQ(painter.GetTextWidth("Hello World"), regularWidth);
  painter.ReleaseFont(&dejavu);
  painter.SetFont(0xFFFFFFFF, &bold);
  EXPECT_GT(painter.GetTextWidth("Hello World"), regularWidth);
  painter.ReleaseFont(&regular);
  painter.ReleaseFont(&bold);
}

TEST_F(GdiPainter, DrawsTextIntoTheBitmap)
{
  sGdiFont font;
  font.height = 24;
  painter.CreateFont(&font);
  BitmapPtr canvas = Canvas(64, 40);
  painter.BeginBitmap(canvas.get());
  painter.SetFont(0xFFFFFFFF, &font);
  int a, b, c;
  painter.GetCharWidths('A', &a, &b, &c);
  painter.DrawText(10, 5, "A");
  sIRect ink = Ink(canvas, 0);
  ASSERT_FALSE(Empty(ink));
  // Within the advance, give or take a pixel of smoothing.
  EXPECT_GE(ink.x0, 10 + a - 1);
  EXPECT_LE(ink.x1, 10 + a + b + 1);
  EXPECT_LE(ink.x1 - 10, painter.GetTextWidth("A") + 1);
  EXPECT_GE(ink.y0, 5);
  EXPECT_LE(ink.y1, 5 + painter.GetFontHeight());

  // Clipped to the clip rectangle.
  BitmapPtr clipped = Canvas(64, 40);
  painter.EndBitmap();
  painter.BeginBitmap(clipped.get());
  painter.SetFont(0xFFFFFFFF, &font);
  sIRect clip = {0, 0, 64, 15};
  painter.SetClip(&clip);
  // The dots of this letter sit high, so some ink is left above row 15 even though the clip cuts
  // the rest.
  painter.DrawTextW(10, 5, u"\u00C4");
  sIRect cut = Ink(clipped, 0);
  ASSERT_FALSE(Empty(cut));
  EXPECT_LE(cut.y1, 15);
  painter.EndBitmap();
  painter.ReleaseFont(&font);
}

TEST_F(GdiPainter, AlignedAndWrappedText)
{
  BitmapPtr canvas = Canvas(100, 200);
  painter.BeginBitmap(canvas.get());
  painter.SetFont(0xFFFFFFFF, nullptr);
  // Wrapped lines are set two pixels further apart than the font is high.
  int lineHeight = painter.GetFontHeight() + 2;
  painter.DrawTextAligned(sIRect{0, 0, 100, 20}, 2 | 4, "Hi");
  sIRect right = Ink(canvas, 0);
  EXPECT_GT(right.x0, 70);
  EXPECT_LE(right.x1, 100);
  // Painting with 0 wipes the canvas for the next case without closing the bitmap; Ink ignores
  // alpha, so the wiped area counts as empty.
  painter.FillRect(0, 0, 0, 100, 200);

  // Lines break at spaces; a word wider than the box inside the word.
  painter.DrawTextWrapped(sIRect{0, 0, 60, 200}, 0, "ab cd WWWWWWWWWWWW");
  sIRect wrapped = Ink(canvas, 0);
  EXPECT_LE(wrapped.x1, 60);
  // "ab cd" takes the first line and the twelve W, too wide for 60 pixels, at least two more, so
  // ink must lie below the second line.
  EXPECT_GT(wrapped.y1, 2 * lineHeight);  // at least three lines
  painter.FillRect(0, 0, 0, 100, 200);

  // A box narrower than any character still ends, one character a line.
  painter.DrawTextWrapped(sIRect{0, 0, 1, 200}, 0, "abc");
  EXPECT_GT(Ink(canvas, 0).y1, 2 * lineHeight);
  painter.FillRect(0, 0, 0, 100, 200);
  // With no width at all the call only has to return; the pixels are not checked.
  painter.DrawTextWrapped(sIRect{0, 0, 0, 200}, 0, "x\ny");
  painter.FillRect(0, 0, 0, 100, 200);

  // Spaces alone leave no ink, but wrapping them must end as well.
  painter.DrawTextWrapped(sIRect{0, 0, 60, 200}, 0, "      ");
  EXPECT_TRUE(Empty(Ink(canvas, 0)));
  EXPECT_FATAL(painter.DrawTextWrapped(sIRect{0, 0, 60, 200}, 0, "abc", 3), "Assertion");
  painter.EndBitmap();
}

}  // namespace
