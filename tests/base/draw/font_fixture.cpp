/*
 * Builds the font tests' input in memory and passes it through the real writers, so the tests load
 * it the way they load any archived file. A sheet from GlyphSheet goes into an archive, SheetFont
 * loads it by name, and StreamBytes turns the font into bytes for a second archive. The archive
 * must therefore be open before SheetFont is called.
 */
#include "tests/base/draw/font_fixture.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/draw/bitmap_font.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/picture_files.hpp"
#include "tests/support/harness.hpp"

void OpenTestArchive(const std::string& name, const ArchiveFiles& files)
{
  sPackWriter pack;
  for (const auto& [file, bytes] : files)
    pack.Add(file.c_str(), bytes.data(), bytes.size());
  std::string folder = TestTempDir(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name);
  std::string path = folder + "/" + name + ".pak";
  // A failed save ends only this helper, before the open; the calling test carries on.
  ASSERT_TRUE(pack.Save(path.c_str()));
  OpenPackFile(path.c_str());
}

std::vector<uint8_t> GlyphSheet(int cellWidth, int cellHeight, const std::function<uint32_t(int, int, int)>& paint)
{
  sBitmap* sheet = sNEW(sBitmap);
  sheet->Create(BK_ARGB8888, 16 * cellWidth, 16 * cellHeight, 1);
  auto* pixels = reinterpret_cast<uint32_t*>(sheet->pixels);
  // With cells of 13 x 1, pixel (27, 2) belongs to glyph 2 * 16 + 2 = 34, at x 1 and y 0.
  for (int y = 0; y < sheet->height; y++)
    for (int x = 0; x < sheet->width; x++)
      pixels[y * sheet->width + x] = paint((y / cellHeight) * 16 + x / cellWidth, x % cellWidth, y % cellHeight);
  std::vector<uint8_t> bmp;
  sEncodeBMP(sheet, bmp);
  sheet->Release();
  return bmp;
}

std::vector<uint8_t> StreamBytes(sSimpleObject* root)
{
  std::vector<uint8_t> bytes(1 << 20);
  sWordWriter out(bytes.data(), bytes.size());
  EXPECT_TRUE(sBrokerInstance->WriteStream(out, root));
  bytes.resize(out.Written());
  return bytes;
}

sFont* SheetFont(const char* sheetName)
{
  sFont* font = sNEW(sFont);
  font->keepBitmap = true;
  font->LoadGlyphSheet(sheetName);
  return font;
}
