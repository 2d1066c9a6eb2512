// The course-dressing sprite bank: the content check takes the bank the
// tool writes and refuses one of fewer pictures than the dressing and the
// course strips draw; the strips of the two sides mirror each other.
#include "tools/content/dressing_sprites.hpp"

#include "base/gfx/bitmap.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/race_banks.hpp"
#include "tools/content/sprite_banks.hpp"

#include <cstring>

namespace {

constexpr const char* kBank = "gfx/game/zorva_sprite_pch.fin";

class DressingSprites : public BrokerTest {};

TEST_F(DressingSprites, TheCheckTakesEighteenPicturesAndRefusesFewer)
{
  const RaceBank* bank = FindRaceBank(kBank);
  ASSERT_NE(bank, nullptr);
  for (const NamedBank& made : MakeRaceBanks()) {
    if (std::strcmp(made.name, kBank) == 0) {
      EXPECT_TRUE(CheckRaceBank(*bank, made.bytes.data(), made.bytes.size()));
    }
  }
  std::vector<sBitmap*> pictures = DressingPictures();
  ASSERT_EQ(int(pictures.size()), kDressingSprites);
  for (size_t i = 13; i < pictures.size(); i++)
    pictures[i]->Release();
  pictures.resize(13);
  const std::vector<uint8_t> short13 = WriteSpriteBank(pictures);
  EXPECT_FALSE(CheckRaceBank(*bank, short13.data(), short13.size()));
}

uint32_t PixelAt(const sBitmap& picture, int x, int y)
{
  return reinterpret_cast<const uint32_t*>(picture.pixels + size_t(y) * size_t(picture.lineBytes))[x];
}

TEST_F(DressingSprites, TheSideStripsMirrorEachOther)
{
  std::vector<sBitmap*> pictures = DressingPictures();
  for (auto [left, right] : {std::pair{13, 15}, std::pair{2, 17}}) {
    const sBitmap& a = *pictures[size_t(left)];
    const sBitmap& b = *pictures[size_t(right)];
    int opaque = 0;
    for (int y = 0; y < a.height; y++)
      for (int x = 0; x < a.width; x++) {
        EXPECT_EQ(PixelAt(a, x, y), PixelAt(b, a.width - 1 - x, y)) << left << " " << x << " " << y;
        opaque += PixelAt(a, x, y) >> 24 == 0xFF;
      }
    // The dye line is a few pixels of a row; the rest is clear.
    EXPECT_GT(opaque, 0);
    EXPECT_LT(opaque, a.width * a.height / 8);
  }
  for (sBitmap* picture : pictures)
    picture->Release();
}

}  // namespace
