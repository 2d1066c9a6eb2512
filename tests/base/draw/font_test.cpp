// Font handles of both kinds over fonts loaded from an archive, and the
// handler's slots, frames and shutdown.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/frame_fixture.hpp"
#include "tests/base/draw/font_fixture.hpp"

#include <string>
#include <vector>

namespace {

class FontHandles : public FrameTest {
protected:
  void SetUp() override
  {
    // The base comes first, since writing the font streams below needs its broker.
    FrameTest::SetUp();
    queue_ = sNEW(sPrintQueue);
    queue_->Allocate(4096, 256);
    sPrintQ = queue_;
    // A bitmap font whose glyphs are 13 texels wide and a unicode font of
    // three characters, loaded from an archive.
    OpenTestArchive("sheet", {{"sheet.bmp", GlyphSheet(13, 1, [](int, int, int) { return 0xFFFFFFFFu; })}});
    sFont* bitmap = SheetFont("sheet.bmp");
    sUniFont* unicode = sNEW(sUniFont);
    // The character set is kept this small on purpose for the width test, where a z has no glyph
    // and falls back to the question mark.
    ASSERT_TRUE(unicode->CreateFont("DejaVu Sans", 20, u"AB?", 64, 32, 1, 0, 0));
    OpenTestArchive("fonts", {{"bitmap.scl", StreamBytes(bitmap)}, {"unicode.scl", StreamBytes(unicode)}});
    // Only the streamed bytes are needed from here on; the tests load their own fonts from the
    // archive.
    bitmap->Release();
    unicode->Release();
  }
  void TearDown() override
  {
    ClosePackFiles();
    // The global is cleared before the queue is released, so it never points at a freed queue, and
    // the base is torn down last.
    sPrintQ = nullptr;
    sRelease(queue_);
    FrameTest::TearDown();
  }
  // Handles of kind 0, 1 and 2 in the handler.
  std::vector<mFont*> Handles(mFontHandler* handler)
  {
    // Loading as kind 0 fails and leaves the first handle empty and without a slot. The bitmap
    // handle therefore gets slot 0 and the unicode one slot 1, which the tests count on.
    std::vector<mFont*> handles = {sNEW(mFont, handler), sNEW(mFont, handler), sNEW(mFont, handler)};
    EXPECT_FALSE(handles[0]->LoadFont("bitmap.scl", 0));
    EXPECT_TRUE(handles[1]->LoadFont("bitmap.scl", mFont::kBitmap));
    EXPECT_TRUE(handles[2]->LoadFont("unicode.scl", mFont::kUnicode));
    return handles;
  }
  static void ReleaseAll(std::vector<mFont*>& handles)
  {
    // Taken by reference, so that sRelease works on the vector's own pointers and not on copies.
    for (mFont*& handle : handles)
      sRelease(handle);
  }

  sPrintQueue* queue_ = nullptr;
};

TEST_F(FontHandles, WidthsHeightsAndPicturesByKind)
{
  mFontHandler* handler = sNEW(mFontHandler);
  std::vector<mFont*> h = Handles(handler);
  EXPECT_EQ(h[0]->Kind(), mFont::kEmpty);
  EXPECT_EQ(h[1]->Slot(), 0);
  EXPECT_EQ(h[2]->Slot(), 1);
  // The height of 1 comes from the sheet's cells, which are 13 texels wide and a single texel
  // high.
  EXPECT_NE(app.printed.find("added font, height 1.0000\n"), std::string::npos) << app.printed;
  const UniGlyph& question = h[2]->UnicodeFont()->Glyph(u'?');
  const UniGlyph& a = h[2]->UnicodeFont()->Glyph(u'A');
  struct Case {
    int handle;
    int blendMode;
    const char16_t* text;
    // Three bitmap glyphs give 3 * 16 = 48, or 3 * 13 = 39 when exact. For the unicode text the
    // last glyph counts with its offset, its width and 2 more instead of its advance.
    float width;
  } cases[] = {
      {1, 0, u"abc", 48},         // an advance of 13 counts as 16
      {1, FB_EXACT, u"abc", 39},  // exact: 13
      {1, 0, u"", 0},
      {0, 0, u"abc", 0},
      {2, 0, u"", 0},
      {2, 0, u"Az", float(a.advance + question.xOffset + question.width + 2)},  // z as '?'
  };
  for (const Case& c : cases) {
    // The mode has to be set before measuring, because FB_EXACT changes the width and not just the
    // drawing.
    h[c.handle]->SetBlendMode(c.blendMode, 0);
    EXPECT_EQ(h[c.handle]->GetTextWidth(c.text), c.width) << c.handle << " " << c.blendMode;
  }
  EXPECT_EQ(h[0]->GetHeight(), 0.0f);
  // The picture is the whole sheet, 16 cells of 13 texels, and not one glyph.
  EXPECT_EQ(h[1]->GetPicWidth(), 208);
  EXPECT_EQ(h[0]->GetPicWidth(), 0);
  EXPECT_EQ(h[2]->GetPicWidth(), 0);
  EXPECT_NE(app.printed.find("mFont::GetPicWidth not supported yet for unicode fonts!\n"), std::string::npos);
  EXPECT_EQ(h[2]->GetPicHeight(), 0);
  EXPECT_NE(app.printed.find("mFont::GetPicHeight not supported yet for unicode fonts!\n"), std::string::npos);
  EXPECT_FALSE(h[2]->LoadGlyphSheet("sheet.bmp"));
  EXPECT_FATAL(h[1]->Print3D(), "mFont::Print3D() not longer supportet because of ps2-problems");
  ReleaseAll(h);
  handler->Release();
}

TEST_F(FontHandles, PrintsByKind)
{
  mFontHandler* handler = sNEW(mFontHandler);
  std::vector<mFont*> h = Handles(handler);
  handler->Begin();
  // A kind 1 text of 300 characters prints its first 255.
  std::u16string longText(300, u'x');
  PrintNode* node = h[1]->Print(0, 0, longText.c_str(), 0xFFFFFFFF);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->length, mFont::kMaxBitmapText);
  // The last argument caps the length, so two of the six characters are printed.
  EXPECT_EQ(h[1]->Print(0, 0, u"abcdef", 0xFFFFFFFF, 2)->length, 2);
  // The node handed back is the shadow's, 2 to the right of and 2 below the given place: 10
  // becomes 12 and 20 becomes 22.
  PrintNode* shadow = h[1]->PrintShadow(10, 20, u"ab", 0xFFFFFFFF);
  EXPECT_EQ(shadow->x, 12.0f);
  EXPECT_EQ(shadow->y, 22.0f);
  // Two glyphs at 16 each are 32 wide, so half of that is taken from 100 and the text starts at
  // 84.
  EXPECT_EQ(h[1]->PrintCentered(100, 0, u"ab", 0xFFFFFFFF)->x, 84.0f);
  // The returned node carries the outline's colour, not that of the text on top.
  EXPECT_EQ(h[1]->PrintOutlined(50, 50, u"ab", 1, 1, 0xFF000000, 0xFFFFFFFF)->colour, 0xFF000000u);
  // Kind 2 prints draw plainly and give no node; kind 0 does nothing.
  int nodes = queue_->UsedNodes();
  EXPECT_EQ(h[2]->PrintShadow(10, 20, u"AB", 0xFFFFFFFF), nullptr);
  EXPECT_EQ(h[2]->PrintOutlined(10, 20, u"AB", 1, 1, 0xFF000000, 0xFFFFFFFF), nullptr);
  EXPECT_EQ(h[2]->PrintMapped(10, 20, u"AB", 0xFFFFFFFF), nullptr);
  EXPECT_EQ(h[0]->Print(10, 20, u"AB", 0xFFFFFFFF), nullptr);
  EXPECT_EQ(h[0]->PrintInRect(sFRect{0, 0, 10, 10}, 0, u"AB"), nullptr);
  // The unicode and empty handles must not have touched the print queue, so its count is the one
  // taken before them.
  EXPECT_EQ(queue_->UsedNodes(), nodes);
  handler->End();
  // One job for each font that printed.
  EXPECT_EQ(sJobCount(), 2);
  ReleaseAll(h);
  handler->Release();
}

TEST_F(FontHandles, BeginTwiceAndEndTwiceAreReportedAndIgnored)
{
  mFontHandler* handler = sNEW(mFontHandler);
  std::vector<mFont*> h = Handles(handler);
  handler->Begin();
  // The repeated call only prints its message; the text printed after it must still reach the one
  // flush.
  handler->Begin();
  EXPECT_EQ(CountOf(app.printed, "mFontHandler::Begin called twice!!!\n"), 1);
  h[1]->Print(0, 0, u"ab", 0xFFFFFFFF);
  handler->End();
  handler->End();
  EXPECT_EQ(CountOf(app.printed, "mFontHandler::End called without Begin!!!\n"), 1);
  EXPECT_EQ(sJobCount(), 1) << "flushed once";
  ReleaseAll(h);
  handler->Release();
}

TEST_F(FontHandles, ClonesTakeSlotsAndThe65thIsFatal)
{
  mFontHandler* handler = sNEW(mFontHandler);
  std::vector<mFont*> h = Handles(handler);
  EXPECT_EQ(h[0]->Clone(), nullptr);
  std::vector<mFont*> clones;
  // Slots 0 and 1 are taken, so 62 clones fill 2 to 63. Even i clones the unicode handle and odd i
  // the bitmap one; i = 63 gives h[1], hence the bitmap kind of the last clone.
  for (int i = 2; i < mFontHandler::kSlots; i++)
    clones.push_back(h[1 + (i + 1) % 2]->Clone());
  EXPECT_EQ(clones.back()->Slot(), 63);
  EXPECT_EQ(clones.back()->Kind(), mFont::kBitmap);
  EXPECT_FALSE(clones.back()->Is3D()) << "a bitmap clone starts in 2D";
  EXPECT_FATAL(h[1]->Clone(), "mFontHandler::AddFont - maximum of 64 fonts reached!");
  // Slots run from 0 to 63, so 64 is the first number out of range, whatever the message's wording
  // suggests.
  EXPECT_FATAL(handler->RemoveFont(64), "mFontHandler::RemoveFont - number not betweeen 0 - 64!");
  // A released handle frees its slot for the next.
  int slot = clones[5]->Slot();
  sRelease(clones[5]);
  // The handler is otherwise full, so the freed slot is the only one left. It held a bitmap clone
  // and now takes a unicode one: a slot is not tied to a kind.
  clones[5] = h[2]->Clone();
  EXPECT_EQ(clones[5]->Slot(), slot);
  ReleaseAll(clones);
  ReleaseAll(h);
  handler->Release();
}

// The handler holds no reference: the handles' owners release them, in
// either order with the handler, and nothing is released twice.
TEST_F(FontHandles, EitherShutdownOrderReleasesEachFontOnce)
{
  const int before = Live();  // the print queue
  for (bool handlerFirst : {true, false}) {
    mFontHandler* handler = sNEW(mFontHandler);
    std::vector<mFont*> h = Handles(handler);
    mFont* clone = h[2]->Clone();
    if (handlerFirst) {
      handler->Release();
      // A handle that outlives its handler reports slot -1, and can still be released afterwards.
      EXPECT_EQ(clone->Slot(), -1);
      sRelease(clone);
      ReleaseAll(h);
    } else {
      sRelease(clone);
      ReleaseAll(h);
      // Slot 1 belonged to the unicode handle; releasing the handle has to empty it, or the
      // handler would keep a pointer to a freed font.
      EXPECT_EQ(handler->Font(1), nullptr);
      handler->Release();
    }
    // The count of live objects must return to its start in both rounds: a higher one means that a
    // handle, font or handler was left over.
    EXPECT_EQ(Live(), before) << handlerFirst;
  }
}

}  // namespace
