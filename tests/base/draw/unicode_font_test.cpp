// The unicode font and painter: character lists, widths, glyphs made from
// a host font and from the button picture, their records, text wrapped by
// the painter, and a glyph and a button drawn headless on the back buffer
// and on a render target and read back.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/draw/character_list.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/draw/unicode_painter.hpp"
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

#include <cmath>
#include <string>
#include <vector>

namespace {

// Opens an archive holding a button picture of that size, button 0 in
// green and the others in blue.
void OpenButtonArchive(const char* test, int width, int height)
{
  sBitmap* picture = sNEW(sBitmap);
  picture->Create(BK_ARGB8888, width, height, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(picture->pixels);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      pixels[y * width + x] = x < kButtonSide && y < kButtonSide ? 0xFF00FF00 : 0xFF0000FF;
  std::vector<uint8_t> bytes;
  // The archive gets the encoded bytes, so the bitmap can be released before it is opened.
  sEncodePIC(picture, bytes);
  picture->Release();
  OpenTestArchive(test, {{kButtonPicture, bytes}});
}

class UniFontTest : public BrokerTest {
protected:
  void TearDown() override
  {
    // Closed here as well as in the tests, so that a test that stops early leaves no archive open
    // for the next one.
    ClosePackFiles();
    BrokerTest::TearDown();
  }
  // A font of the characters at 20 pixels, without border (small enough
  // for the fixture's streams by default).
  sUniFont* Font(const char16_t* characters, int width = 64, int height = 32)
  {
    sUniFont* font = sNEW(sUniFont);
    // An EXPECT and not an ASSERT, as the helper returns a value and ASSERT needs a void function.
    // The caller owns the font and must release it.
    EXPECT_TRUE(font->CreateFont("DejaVu Sans", 20, characters, width, height, 1, 0, 0));
    return font;
  }
};

TEST_F(UniFontTest, CharacterListsWithRangesAndDashes)
{
  // A dash makes a range only between two characters. At either end of the list it stands for
  // itself, and of two in a row one is kept, so "x--y" gives x, - and y.
  struct Case {
    const char16_t* list;
    std::u16string codes;
  } cases[] = {
      {u"a-d", u"abcd"},
      {u"d-a", u"d"},  // a range that runs backwards adds nothing
      {u"x--y", u"x-y"},
      {u"-ab-", u"-ab-"},
      {u"0-2A-C?", u"012ABC?"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    std::vector<char16_t> out;
    sCharacterList(c.list, out);
    EXPECT_EQ(std::u16string(out.begin(), out.end()), c.codes);
  }
  std::vector<char16_t> builtIn;
  // A null list picks the built-in characters, while the empty list above gives none.
  sCharacterList(nullptr, builtIn);
  EXPECT_EQ(builtIn.size(), 95u + 96u);
}

TEST_F(UniFontTest, WidthsMeasureMissingCharactersAsTheQuestionMark)
{
  sUniFont* font = Font(u"AB?");
  EXPECT_EQ(font->GetTextWidth(u"", -1, 0, 1), 0.0f);
  // The font has no 'z', so both texts must measure the same.
  EXPECT_EQ(font->GetTextWidth(u"AzB", -1, 0, 1), font->GetTextWidth(u"A?B", -1, 0, 1));
  const UniGlyph& a = font->Glyph(u'A');
  const UniGlyph& b = font->Glyph(u'B');
  // The advances but the last, its offset, then its width and 2.
  EXPECT_FLOAT_EQ(font->GetTextWidth(u"AB", 2, 0, 1), float(a.advance + b.xOffset) + float(b.width + 2));
  // The extra spacing of 3 is added once, between the two glyphs, and is not multiplied by the
  // scale of 2.
  EXPECT_FLOAT_EQ(font->GetTextWidth(u"AB", 2, 3, 2), 2 * float(a.advance + b.xOffset) + 3 + 2 * float(b.width + 2));
  // The addresses are compared: a missing character gets the very entry of '?', not a copy of it.
  EXPECT_EQ(&font->Glyph(u'\x263A'), &font->Glyph(u'?'));
  font->SetSnap(true);
  // At a scale of 0.7 the width would hardly be whole by itself, so a whole number here comes from
  // the snapping.
  float snapped = font->GetTextWidth(u"AB", 2, 0, 0.7f);
  EXPECT_EQ(snapped, std::floor(snapped));
  font->Release();
}

TEST_F(UniFontTest, ButtonsComeFromThePictureOrAreQuestionMarks)
{
  OpenButtonArchive("buttons", 300, 600);
  sUniFont* font = Font(u"A?\xE800\xE807", 128, 32);
  const UniGlyph& button = font->Glyph(0xE800);
  EXPECT_EQ(button.code, 0xE800);
  // Integer arithmetic: 3200 / 150 gives a width of 21.
  EXPECT_EQ(button.width, 20 * 160 / 150);
  EXPECT_EQ(button.xOffset, 0) << "no overhang";
  EXPECT_EQ(button.advance, button.width);
  // Its middle is the green of button 0, the last one blue.
  const sBitmap* bitmap = font->Bitmap();
  // Reads the font bitmap at the middle of a glyph's rectangle, away from edges where neighbouring
  // colours could mix.
  auto texel = [&](const UniGlyph& g) {
    return reinterpret_cast<const uint32_t*>(
        bitmap->pixels)[(g.y + g.height / 2) * bitmap->width + g.x + g.width / 2];
  };
  EXPECT_EQ(texel(button), 0xFF00FF00u);
  EXPECT_EQ(texel(font->Glyph(0xE807)), 0xFF0000FFu);
  font->Release();
  // The archive must be gone before the loop below, whose first round needs the picture to be
  // absent.
  ClosePackFiles();

  // Without the picture, or with one too small for eight buttons, the
  // codes are drawn as '?'.
  for (auto [width, height] : {std::pair{0, 0}, std::pair{300, 300}}) {
    if (width)
      OpenButtonArchive("small", width, height);
    sUniFont* plain = Font(u"A?\xE800", 128, 32);
    const UniGlyph& question = plain->Glyph(u'?');
    const UniGlyph& missing = plain->Glyph(0xE800);
    // The entry keeps its own code and only borrows the measures of '?', unlike a character that
    // was never in the list, for which Glyph returns the '?' entry itself.
    EXPECT_EQ(missing.code, 0xE800);
    EXPECT_EQ(missing.width, question.width) << width;
    EXPECT_EQ(missing.advance, question.advance) << width;
    plain->Release();
    ClosePackFiles();
  }
}

TEST_F(UniFontTest, CharactersOfNeitherFaceAndFullRows)
{
  sUniFont* font = Font(u"A?\x4E00", 256, 128);
  EXPECT_NE(app.printed.find("CreateFont: letter 0x4e00 not found in font.\n"), std::string::npos) << app.printed;
  EXPECT_NE(app.printed.find(" used SPACE WASTED!!!\n"), std::string::npos) << app.printed;
  EXPECT_FATAL(font->Copy(font), "sUniFont::Copy() not implemented");
  font->Release();
  sUniFont* full = sNEW(sUniFont);
  // The null list asks for 191 characters, but 64 x 64 = 4096 texels leave about 21 for each, far
  // too few at 20 pixels. CreateFont then returns false and leaves the font without glyphs, yet
  // the object must still be released.
  EXPECT_FALSE(full->CreateFont("DejaVu Sans", 20, nullptr, 64, 64, 2, 1, 0));
  EXPECT_NE(app.printed.find("Create Font DejaVu Sans -> 64 x 64 failed\n"), std::string::npos);
  EXPECT_EQ(full->GlyphCount(), 0);
  full->Release();
}

TEST_F(UniFontTest, RecordRoundTripsAndDamagedRecordsAreRefused)
{
  sUniFont* font = Font(u"A-C?");
  std::vector<uint32_t> words = WriteWords(font);
  // A copy and not a reference, as the font is released before the values are compared.
  const UniGlyph glyph = font->Glyph(u'B');
  font->Release();
  ASSERT_FALSE(words.empty());
  sSimpleObject* read = ReadWords(words);
  ASSERT_NE(read, nullptr);
  auto* copy = static_cast<sUniFont*>(read);
  EXPECT_EQ(copy->GlyphCount(), 4);
  EXPECT_EQ(copy->Glyph(u'B').x, glyph.x);
  EXPECT_EQ(copy->Glyph(u'B').advance, glyph.advance);
  EXPECT_EQ(copy->Glyph(u'z').code, u'?');
  read->Release();

  // After the header, the two class codes and the font's own code.
  const size_t record = 4 + 2 + 1;
  const size_t after = record + 2 + 4 * 4;  // behind the glyph table
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"version 1", record, 1},
      {"no glyphs", record + 1, 0},
      {"more glyphs than the record holds", record + 1, 5000},
      {"more glyphs than codes", record + 1, sUniFont::kMaxGlyphs + 1},
      {"the font as its bitmap", after, 0},
      {"a line height of 0", after + 1, 0},
      {"an oversampling of 17", after + 2, 17},
      {"a mapping that is not a number", after + 9, 0x7FC00000},
  };
  for (const Case& c : cases) {
    // Each case starts from the intact words, so a refusal can only come from the one word it
    // changed.
    std::vector<uint32_t> damaged = words;
    damaged[c.word] = c.value;
    EXPECT_EQ(ReadWords(damaged), nullptr) << c.what;
  }

  // A font without '?' stands the first glyph in for what it lacks.
  std::vector<uint32_t> noQuestion = words;
  // The fourth glyph's code is the high half of its third word.
  noQuestion[record + 2 + 3 * 4 + 2] = (noQuestion[record + 2 + 3 * 4 + 2] & 0xFFFFu) | uint32_t('D') << 16;
  read = ReadWords(noQuestion);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(static_cast<sUniFont*>(read)->Glyph(u'z').code, u'A');
  read->Release();
}

TEST_F(UniFontTest, WrappedLinesFitAndTheTextAlwaysEnds)
{
  sUniFont* font = Font(u" -~", 512, 256);
  const std::u16string texts[] = {
      u"the quick brown fox jumps over the lazy dog",
      u"averyveryverylongwordthatfitsnoline and more",
      u"   ",
      u"first\nsecond\r\n\nfourth",
      u"x",
      u"tab\tparted words\fform feed",
  };
  // A width of 1 is narrower than the glyphs, which forces the wrap to its smallest lines; 1000
  // leaves only the breaks in the text itself.
  for (float width : {1.0f, 40.0f, 120.0f, 1000.0f}) {
    for (const std::u16string& text : texts) {
      sTextLine lines[256];
      int count = sWrapText(*font, text.c_str(), int(text.size()), width, lines, 256);
      // An ASSERT, as the loop below would read past the array on a larger count. The texts have
      // fewer than 50 characters, so 256 lines are ample even at one character a line.
      ASSERT_LE(count, 256);
      int covered = 0;
      for (int i = 0; i < count; i++) {
        // A line of one character may be wider than the limit: the wrap has to take at least one,
        // or it would never get past a glyph that does not fit.
        if (lines[i].length > 1) {
          EXPECT_LE(font->GetTextWidth(text.c_str() + lines[i].start, lines[i].length, 0, 1), width)
              << std::string(text.begin(), text.end()) << " at " << width;
        }
        // Lines come in order and do not overlap. A gap between two is allowed, since blanks and
        // breaks at a line's end belong to no line.
        EXPECT_GE(lines[i].start, covered);
        covered = lines[i].start + lines[i].length;
      }
      EXPECT_LE(covered, int(text.size()));
    }
  }
  sTextLine lines[8];
  // A length of -1 runs to the terminator. The lines are "first", "second", an empty one and
  // "fourth": "\r\n" counts as one break, otherwise there would be five.
  EXPECT_EQ(sWrapText(*font, u"first\nsecond\r\n\nfourth", -1, 1000, lines, 8), 4);
  EXPECT_EQ(lines[2].length, 0) << "an empty line between the breaks";
  EXPECT_EQ(sWrapText(*font, u"   ", -1, 1000, lines, 8), 0);
  font->Release();
}

TEST_F(UniFontTest, PainterEntriesAndTheirRecord)
{
  sUniPainter* painter = sNEW(sUniPainter);
  EXPECT_EQ(painter->AddFont("gfx/font/none.scl"), -1);
  EXPECT_NE(app.printed.find("sUniPainter::AddFont() could not load font <gfx/font/none.scl>\n"), std::string::npos);
  EXPECT_EQ(painter->AddImage("none.bmp"), -1);
  EXPECT_NE(app.printed.find("sUniPainter::AddImage() could not load image <none.bmp>\n"), std::string::npos);
  sUniFont* font = Font(u"A?");
  // The two failed loads took no entry, so the first font gets index 0. The painter keeps the font
  // alive after the test's own reference is released.
  EXPECT_EQ(painter->AddFont(font), 0);
  font->Release();
  sBitmap* picture = sNEW(sBitmap);
  picture->Create(BK_ARGB8888, 4, 4, 1);
  picture->Fill(0xFF123456);
  // Fonts and pictures share one numbering. Asking for an entry as the wrong kind gives null, as
  // the next checks show.
  EXPECT_EQ(painter->AddImage(picture), 1);
  picture->Release();
  EXPECT_EQ(painter->Image(0), nullptr);
  EXPECT_EQ(painter->Font(1), nullptr);
  EXPECT_FATAL(painter->Copy(painter), "sUniPainter::Copy() not implemented");

  std::vector<uint32_t> words = WriteWords(painter);
  painter->Release();
  sSimpleObject* read = ReadWords(words);
  ASSERT_NE(read, nullptr);
  auto* copy = static_cast<sUniPainter*>(read);
  EXPECT_EQ(copy->EntryCount(), 2);
  ASSERT_NE(copy->Font(0), nullptr);
  EXPECT_EQ(copy->Font(0)->GlyphCount(), 2);
  ASSERT_NE(copy->Image(1), nullptr);
  EXPECT_EQ(copy->Image(1)->width, 4);
  read->Release();

  // Behind the header come the class codes of four objects (the painter, the font, the font's
  // bitmap and the picture) and the painter's own code. In the record, word 3 is the number of
  // entries; each entry then has two words, its kind and its object number. Words 4 and 5 are thus
  // the font's and 6 and 7 the picture's.
  const size_t record = 4 + 4 + 1;
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  } cases[] = {
      {"version 1", 0, 1},   {"a screen of no width", 1, 0},       {"257 entries", 3, 257},
      {"kind 3", 4, 3},      {"a font that is a bitmap", 5, 3},    {"a picture that is a font", 7, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = words;
    damaged[record + c.word] = c.value;
    EXPECT_EQ(ReadWords(damaged), nullptr) << c.what;
  }
}

// ---------------------------------------------------------------- drawn

class UniFontDraw : public TargetTest {
protected:
  // Keeps the base SetUp from opening its own window, since this one needs 200 x 150.
  UniFontDraw() { openInSetUp = false; }
  void SetUp() override
  {
    GfxTest::SetUp();
    Open(200, 150, WF_DIRECT3D);
    // The archive must be open before CreateFont, which copies the button out of the picture;
    // without it 0xE800 would be drawn as '?'.
    OpenButtonArchive("draw", 300, 600);
    font_ = sNEW(sUniFont);
    ASSERT_TRUE(font_->CreateFont("DejaVu Sans", 20, u"?\x2588\xE800", 128, 64, 1, 0, 0));
  }
  void TearDown() override
  {
    ClosePackFiles();
    // Released before the base TearDown, while the graphics the font draws with are still up.
    sRelease(font_);
    GfxTest::TearDown();
  }
  // A full block in red at (40, 30) and the first button at (100, 30),
  // one pixel a virtual unit.
  void PrintBoth()
  {
    // The expected pixels are computed straight from glyph sizes, so a unit must be one pixel.
    // Print calls go between Begin and Flush; without the Flush nothing would be queued for the
    // frame.
    font_->SetScreenScale(1, 1);
    font_->Begin();
    font_->Print(40, 30, 0xFFFF0000, u"\x2588", 1, 0, 1, 1);
    font_->Print(100, 30, 0xFFFFFFFF, u"\xE800", 1, 0, 1, 1);
    font_->Flush();
  }
  void ExpectBoth(uint32_t background)
  {
    const UniGlyph& block = font_->Glyph(0x2588);
    int bx = 40 + block.xOffset, by = 30 + block.height / 2;
    EXPECT_EQ(Pixel(bx + block.width / 2, by), 0xFF0000u) << "the block's middle";
    // The probes stand two pixels off the block, so a slightly soft edge does not fail them but a
    // shifted or widened quad does.
    EXPECT_EQ(Pixel(bx - 2, by), background) << "left of the block";
    EXPECT_EQ(Pixel(bx + block.width + 2, by), background) << "right of the block";
    const UniGlyph& button = font_->Glyph(0xE800);
    EXPECT_TRUE(NearColour(Pixel(100 + button.width / 2, 30 + button.height / 2), 0x00FF00, 8))
        << std::hex << Pixel(100 + button.width / 2, 30 + button.height / 2);
    EXPECT_EQ(Pixel(100 + button.width + 3, 30 + button.height / 2), background);
  }
  sUniFont* font_ = nullptr;
};

TEST_F(UniFontDraw, AGlyphAndAButtonOnTheBackBuffer)
{
  // Grey and not black, so that a pixel left alone differs from one drawn black. The alpha is
  // missing from the expected value because Pixel is compared as plain RGB.
  Frame(0xFF202020, [&] { PrintBoth(); });
  ExpectBoth(0x202020);
}

TEST_F(UniFontDraw, ASpaceAdvancesThePenWithoutAQuad)
{
  // A font of its own, as font_ was made without a space and would print '?' there.
  sUniFont* font = sNEW(sUniFont);
  ASSERT_TRUE(font->CreateFont("DejaVu Sans", 20, u"? \x2588", 128, 64, 1, 0, 0));
  font->SetScreenScale(1, 1);
  Frame(0xFF202020, [&] {
    font->Begin();
    font->Print(40, 30, 0xFFFF0000, u"\x2588 \x2588", 3, 0, 1, 1);
    font->Flush();
  });
  sRenderStats stats;
  engine.GetStats(stats);
  // Two blocks make two quads of two triangles each, so 4; a quad for the space would raise it to
  // 6.
  EXPECT_EQ(stats.counter[STAT_ADDTRI], 4u) << "the space has no quad";
  // The second block stands where the space's advance puts it.
  const UniGlyph& block = font->Glyph(0x2588);
  const UniGlyph& space = font->Glyph(' ');
  // The pen starts at 40 and moves on by the advance of the block and of the space; the glyph's
  // offset and half its width then lead to its middle.
  int second = 40 + block.advance + space.advance + block.xOffset + block.width / 2;
  EXPECT_EQ(Pixel(second, 30 + block.height / 2), 0xFF0000u);
  font->Release();
}

TEST_F(UniFontDraw, AGlyphAndAButtonOnARenderTarget)
{
  // The same print and the same expected pixels as on the back buffer, so text that lands
  // elsewhere or changes colour on a target shows up here.
  FrameThroughTarget(0xFF202020, [&] { PrintBoth(); });
  ExpectBoth(0x202020);
}

}  // namespace
