// The seeds of the font fuzz target, and the 2D layer's seeds of the stream
// fuzz target, made by the writers: a bitmap font, a unicode font, a
// painter of both kinds of entry and a sprite bank. With
// KANDRELL_WRITE_SEEDS=1 the test writes them into fuzz/corpus/; else it
// checks that each committed seed reads back as its class (the glyphs come
// from the host's font library, so the bytes may differ between its
// versions).
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/unicode_font.hpp"
#include "base/draw/unicode_painter.hpp"
#include "base/gfx/bitmap.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/draw/font_fixture.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The seeds stay below the 4096 bytes the fuzz runs take of an input.
sSimpleObject* BitmapFont()
{
  sFont* font = sNEW(sFont);
  font->keepBitmap = true;
  EXPECT_TRUE(font->CreateFromSystemFont("DejaVu Sans", 5, "AB?", 16, 8, BK_ARGB8888, 1, false));
  return font;
}

sUniFont* SmallUniFont()
{
  sUniFont* font = sNEW(sUniFont);
  EXPECT_TRUE(font->CreateFont("DejaVu Sans", 8, u"A-B ?", 32, 16, 1, 0, 0));
  return font;
}

sSimpleObject* UniFont()
{
  return SmallUniFont();
}

sBitmap* SmallPicture(uint32_t colour)
{
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, 4, 2, 1);
  bitmap->Fill(colour);
  return bitmap;
}

sSimpleObject* Painter()
{
  sUniPainter* painter = sNEW(sUniPainter);
  sUniFont* font = SmallUniFont();
  painter->AddFont(font);
  font->Release();
  sBitmap* picture = SmallPicture(0xFF2080C0);
  painter->AddImage(picture);
  picture->Release();
  return painter;
}

sSimpleObject* SpriteBank()
{
  sSpriteHandler* bank = sNEW(sSpriteHandler);
  bank->Allocate(3, 16);
  for (uint32_t colour : {0xFFFF0000u, 0x8000FF00u}) {
    sBitmap* picture = SmallPicture(colour);
    bank->AddSprite(picture, -1);
    picture->Release();
  }
  return bank;
}

struct Seed {
  const char* file;
  sSimpleObject* (*make)();
  uint32_t code;
  bool fontFuzz;  // also a seed of the font target
};
const Seed kSeeds[] = {
    {"bitmap_font", BitmapFont, sClassCode::Font, true},
    {"unicode_font", UniFont, sClassCode::UniFont, true},
    {"unicode_painter", Painter, sClassCode::UniPainter, true},
    {"sprite_bank", SpriteBank, sClassCode::SpriteHandler, false},
};

using FontSeeds = BrokerTest;

TEST_F(FontSeeds, CommittedSeedsReadAsTheirClass)
{
  std::string source = __FILE__;
  source.resize(source.rfind("tests/base/draw/"));
  const bool write = std::getenv("KANDRELL_WRITE_SEEDS") != nullptr;
  for (const Seed& seed : kSeeds) {
    std::vector<std::string> folders = {source + "fuzz/corpus/stream_fuzz/"};
    if (seed.fontFuzz)
      folders.push_back(source + "fuzz/corpus/font_fuzz/");
    if (write) {
      sSimpleObject* root = seed.make();
      std::vector<uint8_t> bytes = StreamBytes(root);
      root->Release();
      for (const std::string& folder : folders)
        std::ofstream(folder + seed.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    for (const std::string& folder : folders) {
      std::ifstream file(folder + seed.file, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      ASSERT_FALSE(bytes.empty()) << folder << seed.file << " (KANDRELL_WRITE_SEEDS=1 makes it)";
      sWordReader in(bytes.data(), bytes.size());
      sSimpleObject* read = sBrokerInstance->ReadStream(in);
      ASSERT_NE(read, nullptr) << folder << seed.file;
      EXPECT_EQ(read->GetClass(), seed.code) << seed.file;
      read->Release();
    }
  }
}

}  // namespace
