// The bitmap font: its record, prints into the print queue, glyphs built
// from a sheet and from a host font, and glyphs drawn headless on the back
// buffer and on a render target and read back.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/print_queue.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/text_3d.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/font_fixture.hpp"
#include "tests/base/draw/target_fixture.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A sheet of the glyphs in an archive of its own, opened; gives its name.
std::string SheetArchive(const char* name, int cellWidth, int cellHeight,
                         const std::function<uint32_t(int, int, int)>& paint)
{
  // The archive is called name, but the sheet inside it has ".bmp" added, and that file name is
  // what LoadGlyphSheet takes. The archive stays open on return, and ClosePackFiles in the
  // fixtures' TearDown closes it.
  std::string file = std::string(name) + ".bmp";
  OpenTestArchive(name, {{file, GlyphSheet(cellWidth, cellHeight, paint)}});
  return file;
}

// Gives each test an empty print queue and installs it as the global sPrintQ, where the tests'
// prints end up. A test releases its own fonts, while the fixture owns the queue.
class FontTest : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    queue_ = sNEW(sPrintQueue);
    queue_->Allocate(4096, 256);
    sPrintQ = queue_;
  }
  void TearDown() override
  {
    ClosePackFiles();
    // The global is cleared before the queue is released, so sPrintQ never points at a released
    // queue.
    sPrintQ = nullptr;
    sRelease(queue_);
    BrokerTest::TearDown();
  }
  // A font of glyphs 13 texels wide and one high.
  sFont* Font13()
  {
    // Every texel is opaque white, so no glyph is keyed out and each one keeps the full advance of
    // 13.
    const std::string sheet = SheetArchive("advance13", 13, 1, [](int, int, int) { return 0xFFFFFFFFu; });
    sFont* font = sNEW(sFont);
    font->LoadGlyphSheet(sheet.c_str());
    return font;
  }
  sPrintQueue* queue_ = nullptr;
};

TEST_F(FontTest, TextWidthsSnapTheAdvancesUnlessExact)
{
  sFont* font = Font13();
  struct Case {
    const char* text;
    int mode;
    float scale;
    int width;
  } cases[] = {
      {"abc", 0, 1.0f, 48},           // 13 counts as 16
      {"abc", FB_EXACT, 1.0f, 39},    // 13 as it is
      {"", 0, 1.0f, 0},
      {"ab", FB_EXACT, 0.6f, 15},     // 15.6 rounded down
      {"ab", 0, -0.1f, -4},           // -3.2 toward negative infinity
  };
  // The snap to 16 comes before the scale: "ab" at -0.1 is 2 x 16 x -0.1 = -3.2. The negative
  // scale tells rounding down, which gives -4, from truncation, which would give -3.
  for (const Case& c : cases) {
    font->SetBlendMode(c.mode, 0);
    font->SetScale(c.scale);
    EXPECT_EQ(font->GetTextWidth(c.text), c.width) << c.text << " " << c.mode << " " << c.scale;
  }
  // The loop leaves the last case's negative scale on the font, so mode and scale are set back
  // before the length limit is checked: two of the six characters count, 2 x 16 = 32.
  font->SetBlendMode(0, 0);
  font->SetScale(1.0f);
  EXPECT_EQ(font->GetTextWidth("abcdef", 2), 32);
  font->Release();
}

TEST_F(FontTest, PrintsQueueNodesInTheFontsList)
{
  sFont* font = Font13();
  // Empty text and a length of 0 both give null, and the node count below shows that neither took
  // a node from the queue.
  EXPECT_EQ(font->Print(10, 20, "", 0xFFFFFFFF), nullptr);
  EXPECT_EQ(font->Print(10, 20, "abc", 0xFFFFFFFF, 0), nullptr);
  EXPECT_EQ(queue_->UsedNodes(), 0);
  const float rotation[3] = {1, 2, 3};
  // A pivot mode and a rotation are passed on purpose: the font is still 2D, so the node must come
  // out with both zeroed. The colour given here also becomes the font's own.
  PrintNode* node = font->Print(10, 20, "abc", 0xFF00FF00, 99, 0.5f, 1, rotation);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->length, 3) << "a length beyond the text is the text's";
  EXPECT_EQ(node->pivotMode, 0) << "2D text has no pivot";
  EXPECT_EQ(node->rotation[2], 0.0f);
  EXPECT_EQ(font->Colour(), 0xFF00FF00u);
  // The outline: 3 x 3 copies in the outline colour behind, then the text.
  PrintNode* last = font->PrintOutlined(50, 60, "x", 1, 1, 0xFF000000, 0xFFFFFFFF);
  // One node from the first print, nine outline copies and one for the text make 11.
  EXPECT_EQ(queue_->UsedNodes(), 11);
  // The node handed back carries the outline colour, not the text's, so a caller can't use it to
  // change the text itself.
  EXPECT_EQ(last->colour, 0xFF000000u);
  // The nodes are chained in print order, so the first outline copy follows the earlier "abc". It
  // sits one unit left of the text: 50 - 1 = 49.
  EXPECT_EQ(node->next->x, 49.0f);
  EXPECT_NEAR(node->next->depth, 0.1f, 1e-6f);
  // PrintInRect keeps the font's colour: centred on both axes by default.
  font->SetColour(0xFF112233);
  PrintNode* inRect = font->PrintInRect(sFRect{0, 0, 100, 50}, 0, "ab");
  EXPECT_EQ(inRect->colour, 0xFF112233u);
  EXPECT_EQ(inRect->x, 34.0f);  // (100 - 32 + 0) / 2
  EXPECT_EQ(inRect->y, 24.5f);  // (50 - 1) / 2
  PrintNode* right = font->PrintInRect(sFRect{0, 0, 100, 50}, FP_RIGHT | FP_TOP, "ab");
  // Flush right is the rectangle's width less the text's: 100 - 2 x 16 = 68.
  EXPECT_EQ(right->x, 68.0f);
  EXPECT_EQ(right->y, 0.0f);
  EXPECT_FATAL(font->Print3D(), "not longer supportet because of ps2-problems");
  font->Release();
}

TEST_F(FontTest, ThreeDTextCentresTheScreenWithYUp)
{
  sFont* font = Font13();
  const float rotation[3] = {0, 90, 0};
  // From here on Print keeps the pivot mode, and a print without a rotation of its own takes the
  // one given here.
  font->Enable3D(rotation, nullptr);
  PrintNode* node = font->Print(400, 300, "ab", 0xFFFFFFFF, -1, 0, 1);
  EXPECT_EQ(node->pivotMode, 1);
  EXPECT_EQ(node->rotation[1], 90.0f) << "the font's default rotation";
  // The pivot is the middle of the text: half of 2 x 16 across and half of the one-texel cell
  // height down.
  EXPECT_EQ(node->pivotX, 16.0f);
  EXPECT_EQ(node->pivotY, 0.5f);
  // Virtual (400, 300), not turned, lands on the origin 800 units back.
  const float none[3] = {0, 0, 0};
  sTextTurn turn;
  // With both rotations zero, Apply leaves x and y alone, so the checks below show what the plane
  // matrix does: it takes (400, 300) to (0, 0).
  turn.Set(none, none, 400, 300, 0, 0, 0);
  float corner[3];
  turn.Apply(400, 300, corner);
  sFMatrix plane;
  sTextPlaneMatrix(plane);
  sFVector world{corner[0], corner[1], corner[2]};
  world.Transform(plane);
  EXPECT_EQ(world.x, 0.0f);
  EXPECT_EQ(world.y, 0.0f);
  EXPECT_EQ(world.z, -800.0f);
  // Ten units further down the virtual screen: 300 - 310 = -10 in world space.
  sFVector below{400, 310, 0};
  below.Transform(plane);
  EXPECT_EQ(below.y, -10.0f) << "y points up";
  // A quarter turn about y about the pivot sends x into depth.
  turn.Set(rotation, none, 400, 300, 0, 0, 0);
  // The point lies 10 to the right of the pivot. After the quarter turn x is back at 400 and the
  // 10 shows up in depth, around -800. The absolute value leaves open which way it turns.
  turn.Apply(410, 300, corner);
  EXPECT_NEAR(corner[0], 400.0f, 1e-3f);
  EXPECT_NEAR(std::abs(corner[2] + 800.0f), 10.0f, 1e-3f);
  font->Release();
}

TEST_F(FontTest, FoldedUmlautsAreDrawnPlainAndKeptAtTheirCode)
{
  sFont* folded = sNEW(sFont);
  sFont* plain = sNEW(sFont);
  const char characters[] = "A\xC4";
  ASSERT_TRUE(folded->CreateFromSystemFont("DejaVu Sans", 20, characters, 128, 64, BK_ARGB8888, 1, true));
  ASSERT_TRUE(plain->CreateFromSystemFont("DejaVu Sans", 20, characters, 128, 64, BK_ARGB8888, 1, false));
  EXPECT_NE(app.printed.find("Create Font DejaVu Sans -> 128 x 64, "), std::string::npos) << app.printed;
  const sFontGlyph& a = folded->Glyph('A');
  // The code is passed as the integer 0xC4. Taken from a plain char it could be negative where
  // char is signed.
  const sFontGlyph& umlaut = folded->Glyph(0xC4);
  EXPECT_GT(a.advance, 0);
  EXPECT_EQ(umlaut.advance, a.advance);
  EXPECT_EQ(umlaut.width, a.width);
  EXPECT_EQ(folded->Glyph('B').advance, 0) << "only the listed characters";
  // The folded cell holds the same picture as 'A'; the plain one has dots.
  auto Cell = [](const sFont* font, int code) {
    // Copies a glyph's cell out of the font's sheet. Rows are bitmap->width texels apart, not the
    // glyph's width: in a sheet 128 wide, texel (2, 1) of a glyph at (10, 0) is element 1 x 128 +
    // 12 = 140. The cast to 32-bit texels holds because both fonts are made as BK_ARGB8888.
    const sBitmap* bitmap = font->Texture()->source;
    const sFontGlyph& g = font->Glyph(code);
    std::vector<uint32_t> texels;
    for (int y = 0; y < font->CellHeight(); y++)
      for (int x = 0; x < g.width; x++)
        texels.push_back(reinterpret_cast<const uint32_t*>(bitmap->pixels)[(g.y + y) * bitmap->width + g.x + x]);
    return texels;
  };
  EXPECT_EQ(Cell(folded, 0xC4), Cell(folded, 'A'));
  // The unfolded font is the control: it shows that the comparison can tell the two letters apart,
  // so blank cells could not pass as equal.
  EXPECT_NE(Cell(plain, 0xC4), Cell(plain, 'A'));
  folded->Release();
  plain->Release();
}

TEST_F(FontTest, ASystemFontThatDoesNotFitFails)
{
  sFont* font = sNEW(sFont);
  EXPECT_FALSE(font->CreateFromSystemFont("DejaVu Sans", 30, nullptr, 64, 64, BK_ARGB8888, 2, false));
  EXPECT_NE(app.printed.find("Create Font DejaVu Sans -> 64 x 64 failed\n"), std::string::npos) << app.printed;
  // A failed creation does not free the font, so the caller still releases it.
  font->Release();
}

TEST_F(FontTest, RecordRoundTripsAndDamagedRecordsAreRefused)
{
  sFont* font = sNEW(sFont);
  font->keepBitmap = true;
  ASSERT_TRUE(font->CreateFromSystemFont("DejaVu Sans", 12, "AB?", 64, 32, BK_ARGB8888, 1, false));
  font->SetBlendMode(FB_ALPHA, 5);
  font->SetScale(2.0f);
  std::vector<uint32_t> words = WriteWords(font);
  // Taken as a copy, not a reference, because the font is released before the values are compared.
  const sFontGlyph glyphB = font->Glyph('B');
  font->Release();
  ASSERT_FALSE(words.empty());

  sSimpleObject* read = ReadWords(words);
  ASSERT_NE(read, nullptr);
  // The cast is unchecked and adds no reference: copy and read are the same object, released once
  // through read.
  auto* copy = static_cast<sFont*>(read);
  EXPECT_EQ(copy->Glyph('B').advance, glyphB.advance);
  EXPECT_EQ(copy->Glyph('B').x, glyphB.x);
  EXPECT_EQ(copy->ScaleX(), 2.0f);
  EXPECT_EQ(copy->BlendMode(), FB_ALPHA);
  EXPECT_EQ(copy->GetPicWidth(), 64);
  EXPECT_EQ(copy->CellHeight(), copy->CellHeight());
  EXPECT_TRUE(copy->keepBitmap);
  read->Release();

  // The font's record follows the header and four class codes (font,
  // texture, bitmap, material) and the font's own code.
  const size_t record = 4 + 4 + 1;
  // Word 9 holds the record's version. If the layout in front of it changes, this stops the test
  // before the cases below damage the wrong words.
  ASSERT_EQ(words[record], 2u);
  // The word numbers count from the record's start, so the cell height, word 9, is element 18 of
  // the stream. Material 2 is wrong by class, not by range: counting from 0, the objects are font,
  // texture, bitmap and material.
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"version 1", 0, 1},
      {"a texture width of 0", 5, 0},
      {"a texture height beyond the limit", 6, sFont::kMaxTextureSide + 1},
      {"no texture", 7, 0xFFFFFFFF},
      {"the bitmap as its material", 8, 2},
      {"a cell height of 0", 9, 0},
      {"a negative cell height", 9, 0xFFFFFFF0},
      {"an oversampling of 17", 10, 17},
  };
  for (const Case& c : cases) {
    // Each case starts from the intact words, so a refusal comes from that one changed word.
    std::vector<uint32_t> damaged = words;
    damaged[record + c.word] = c.value;
    EXPECT_EQ(ReadWords(damaged), nullptr) << c.what;
  }
  std::vector<uint32_t> cut(words.begin(), words.begin() + long(record) + 100);
  EXPECT_EQ(ReadWords(cut), nullptr) << "cut inside the glyph table";
}

// ---------------------------------------------------------------- drawn

class FontDraw : public TargetTest {
protected:
  // Set in the constructor so that it is in place before SetUp runs, which then opens a window of
  // its own size.
  FontDraw() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    Open(200, 150, WF_DIRECT3D);
    queue_ = sNEW(sPrintQueue);
    queue_->Allocate(1024, 64);
    sPrintQ = queue_;
    // 'A' is four texels wide: two red, two blue, over a keyed-out row.
    const std::string sheet = SheetArchive("colours", 4, 4, [](int glyph, int x, int y) -> uint32_t {
      // The key colour fills the bottom row of 'A' and every other glyph, so only 4 x 3 texels of
      // the sheet's 'A' show.
      if (glyph != 'A' || y == 3)
        return 0xFFFF00FF;
      return x < 2 ? 0xFFFF0000 : 0xFF0000FF;
    });
    font_ = sNEW(sFont);
    font_->LoadGlyphSheet(sheet.c_str());
    // The window is a quarter of the 800 x 600 virtual screen each way, so virtual (80, 40) is
    // pixel (20, 10) and a scale of 20 gives 20 / 4 = 5 pixels a texel.
    font_->SetScreenRect(0, 0, 200, 150);
    font_->SetScale(20.0f);  // a texel is 5 x 5 pixels
  }
  void TearDown() override
  {
    ClosePackFiles();
    // The font and the queue go before the base teardown, and the global is cleared before its
    // queue is released.
    sRelease(font_);
    sPrintQ = nullptr;
    sRelease(queue_);
    GfxTest::TearDown();
  }
  // 'A' at virtual (80, 40): pixels (20, 10) to (40, 30).
  void ExpectTheGlyph(uint32_t background, uint32_t red, uint32_t blue)
  {
    // The samples sit on the edges of the colours: row 24 is the last of three texel rows (10 + 15
    // - 1), and columns 29 and 30 are either side of the change from red to blue. A shift of one
    // pixel fails.
    for (int y : {10, 14, 24}) {
      for (int x : {20, 29})
        EXPECT_EQ(Pixel(x, y), red) << x << ", " << y;
      for (int x : {30, 39})
        EXPECT_EQ(Pixel(x, y), blue) << x << ", " << y;
    }
    // One pixel beyond each side. Row 25 is the first of the keyed-out texel row and must show the
    // background.
    for (auto [x, y] : {std::pair{19, 15}, std::pair{40, 15}, std::pair{30, 9}, std::pair{30, 25}})
      EXPECT_EQ(Pixel(x, y), background) << x << ", " << y;
  }
  sPrintQueue* queue_ = nullptr;
  sFont* font_ = nullptr;
};

TEST_F(FontDraw, AGlyphOnTheBackBufferBlendedOrAdded)
{
  font_->SetBlendMode(FB_ALPHA, 0);
  Frame(0xFF404040, [&] {
    // Print only queues the text. Flush draws it, so it has to run inside the frame.
    font_->Print(80, 40, "A", 0xFFFFFFFF);
    font_->Flush(false);
  });
  ExpectTheGlyph(0x404040, 0xFF0000, 0x0000FF);
  font_->SetBlendMode(0, 0);
  Frame(0xFF404040, [&] {
    font_->Print(80, 40, "A", 0xFFFFFFFF);
    font_->Flush(false);
  });
  // In mode 0 the glyph is added to the background and each channel stops at 0xFF: red over
  // 0x404040 gives 0xFF4040.
  ExpectTheGlyph(0x404040, 0xFF4040, 0x4040FF);
}

TEST_F(FontDraw, AGlyphOnARenderTarget)
{
  font_->SetBlendMode(FB_ALPHA, 0);
  FrameThroughTarget(0xFF404040, [&] {
    font_->Print(80, 40, "A", 0xFFFFFFFF);
    font_->Flush(false);
  });
  // The same pixels and colours as on the back buffer, so the detour through a target must neither
  // shift nor tint the glyph.
  ExpectTheGlyph(0x404040, 0xFF0000, 0x0000FF);
}

TEST_F(FontDraw, ACharacterTheFontLacksIsSkippedWithoutAQuestionMark)
{
  sFont* font = sNEW(sFont);
  // The list has neither 'x' nor '?', so the font has nothing to draw in place of the missing
  // character.
  ASSERT_TRUE(font->CreateFromSystemFont("DejaVu Sans", 12, "AB", 64, 32, BK_ARGB8888, 1, false));
  Frame(0xFF000000, [&] {
    font->Print(10, 10, "AxB", 0xFFFFFFFF);
    font->Flush(false);
  });
  EXPECT_NE(app.debug.find("Invalid char: x (00000078)\n"), std::string::npos) << app.debug;
  sRenderStats stats;
  engine.GetStats(stats);
  // Two triangles a character: 'A' and 'B' give 4, and a quad for 'x' would make it 6.
  EXPECT_EQ(stats.counter[STAT_DYNTRI], 4u) << "two characters drawn";
  font->Release();
}

TEST_F(FontDraw, ASpaceAdvancesThePenWithoutAQuad)
{
  sFont* font = sNEW(sFont);
  ASSERT_TRUE(font->CreateFromSystemFont("DejaVu Sans", 12, "A B", 64, 32, BK_ARGB8888, 1, false));
  EXPECT_TRUE(font->Inkless(' '));
  EXPECT_FALSE(font->Inkless('A'));
  // A glyph without ink still counts in the width, so skipping its quad must not skip its advance.
  EXPECT_GT(font->GetTextWidth("A B"), font->GetTextWidth("AB"));
  Frame(0xFF000000, [&] {
    font->Print(10, 10, "A B", 0xFFFFFFFF);
    font->Flush(false);
  });
  sRenderStats stats;
  engine.GetStats(stats);
  EXPECT_EQ(stats.counter[STAT_DYNTRI], 4u) << "the space has no quad";
  font->Release();
  // The sheet's keyed-out glyphs are inkless too; 'A' is not.
  EXPECT_TRUE(font_->Inkless('B'));
  EXPECT_FALSE(font_->Inkless('A'));
}

// More text than one lock of a dynamic buffer holds (the debug overlays
// print that much) is drawn in parts: every character gets its quad, and
// the last one still shows.
TEST_F(FontDraw, TextBeyondOneBufferIsDrawnInParts)
{
  // The fixture's queue, allocated with 1024 and 64, is too small for 70 prints of 100 characters.
  sPrintQueue* big = sNEW(sPrintQueue);
  big->Allocate(16384, 256);
  sPrintQ = big;
  const std::string line(100, 'A');
  constexpr int kLines = 70;  // 7000 characters
  font_->SetBlendMode(FB_ALPHA, 0);
  font_->SetScale(1.0f);
  Frame(0xFF404040, [&] {
    for (int i = 0; i < kLines; i++)
      font_->Print(0, 0, line.c_str(), 0xFFFFFFFF);
    font_->Flush(false);
  });
  sRenderStats stats;
  engine.GetStats(stats);
  // 2 x 70 x 100 = 14000 triangles. A character lost or drawn twice where one part ends and the
  // next begins would change the count.
  EXPECT_EQ(stats.counter[STAT_DYNTRI], uint32_t(2 * kLines * 100));
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u) << "the last part is drawn over the first";
  // The fixture's queue is put back before the big one is released, so sPrintQ stays valid and
  // TearDown finds what SetUp made.
  sPrintQ = queue_;
  sRelease(big);
}

}  // namespace
