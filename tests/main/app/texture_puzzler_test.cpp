// The texture puzzler on a 64 x 64 target with pictures of distinct
// colours: where the regions file puts each category, the ski-kind rules
// for repainting, one upload per profile that painted, pastes clipped to
// the target, and the pictures that paint nothing.
#include "main/app/texture_puzzler.hpp"

#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/texture.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/shop_catalog.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tools/content/skeleton_content.hpp"
#include "tools/content/text_content.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct RegionRow {
  int id, x, y, width, height;
};
// Suit front and back, helmet, skis, venue design, the two numbers (the
// second reaching past the target), an id that is passed over.
const RegionRow kRows[] = {{1, 0, 0, 16, 16},  {2, 16, 0, 16, 16},  {3, 32, 0, 16, 16},  {9, 0, 32, 32, 8},
                           {11, 32, 32, 16, 16}, {13, 0, 48, 16, 16}, {14, 56, 56, 16, 16}, {99, 8, 8, 8, 8}};

std::vector<uint8_t> RegionsFile(bool damaged)
{
  DataTableWriter table;
  table.String(u"header");
  table.EndRecord();
  for (const RegionRow& r : kRows) {
    table.Integer(r.id);
    table.String(u"region");
    if (damaged && r.id == 3)
      table.String(u"x");
    else
      table.Integer(r.x);
    table.Integer(r.y);
    table.Integer(r.width);
    table.Integer(r.height);
    table.EndRecord();
  }
  return table.Bytes();
}

// The colour of a category's item: distinct for every pair.
uint32_t ItemColour(int category, int item)
{
  return 0xFF000000u | uint32_t(category * 16 + 8) << 16 | uint32_t(item * 32 + 16) << 8 | 0x40;
}

class Puzzler : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    catalog_ = std::make_unique<ShopCatalog>();
    std::vector<uint8_t> file = RegionsFile(false);
    ASSERT_TRUE(puzzler_.ParseRegions(file.data(), file.size(), "regions"));
    // Items 0 to 3 of every category have a first picture; category 0 also
    // a second one, its colour's complement.
    for (int category = 0; category < 12; category++)
      for (int item = 0; item < 4; item++) {
        ShopItem* article = catalog_->GetItem(category * TexturePuzzler::kItemsPerBlock + item);
        article->pictures[0] = Picture(ItemColour(category, item), 16);
        if (category == 0)
          article->pictures[1] = Picture(ItemColour(category, item) ^ 0x00FFFFFF, 16);
      }
    puzzler_.catalog = catalog_.get();
    for (uint32_t colour : {0xFF112233u, 0xFF445566u})
      designs_.push_back(Picture(colour, 16));
    numbers_.push_back(Picture(0xFF808080, 16));
    puzzler_.designs = designs_.data();
    puzzler_.designCount = int(designs_.size());
    puzzler_.numbers = numbers_.data();
    puzzler_.numberCount = int(numbers_.size());
    texture_ = sNEW(sTexture);
    texture_->source = sNEW(sBitmap);
    texture_->source->Create(BK_ARGB8888, 64, 64, 1);
    texture_->source->Fill(0xFFFFFFFF);
    puzzler_.Update(texture_);
  }
  void TearDown() override
  {
    puzzler_.ReleaseTexture();
    texture_->Release();
    for (int i = 0; i < ShopCatalog::kItems; i++)
      for (sBitmap*& picture : catalog_->GetItem(i)->pictures)
        sRelease(picture);
    for (sBitmap* picture : designs_)
      picture->Release();
    for (sBitmap* picture : numbers_)
      picture->Release();
    BrokerTest::TearDown();
  }
  static sBitmap* Picture(uint32_t colour, int side)
  {
    sBitmap* picture = sNEW(sBitmap);
    picture->Create(BK_ARGB8888, side, side, 1);
    picture->Fill(colour);
    return picture;
  }
  uint32_t At(int x, int y) const
  {
    return reinterpret_cast<const uint32_t*>(texture_->source->pixels)[y * 64 + x];
  }

  TexturePuzzler puzzler_;
  std::unique_ptr<ShopCatalog> catalog_;
  std::vector<sBitmap*> designs_, numbers_;
  sTexture* texture_ = nullptr;
};

TEST_F(Puzzler, RegionsGoToTheirCategories)
{
  EXPECT_EQ(puzzler_.RegionOf(0, 1).x, 16);
  EXPECT_EQ(puzzler_.RegionOf(1, 0).x, 32);
  EXPECT_EQ(puzzler_.RegionOf(7, 0).y, 32) << "both ski kinds share id 9";
  EXPECT_EQ(puzzler_.RegionOf(8, 0).width, 32);
  EXPECT_EQ(puzzler_.RegionOf(10, 0).x, 32);
  EXPECT_EQ(puzzler_.RegionOf(TexturePuzzler::kNumberCategory, 1).x, 56);
  for (int category : {2, 3, 4, 5, 6, 9, 11})
    EXPECT_EQ(puzzler_.RegionOf(category, 0).width, 0) << "id 99 is passed over, category " << category;

  TexturePuzzler other;
  std::vector<uint8_t> damaged = RegionsFile(true);
  EXPECT_FALSE(other.ParseRegions(damaged.data(), damaged.size(), "gamedata/shop/regions.txt"));
  EXPECT_NE(app.printed.find("gamedata/shop/regions.txt: record 3: a field of the wrong kind"), std::string::npos)
      << app.printed;
}

TEST_F(Puzzler, ItemsPasteIntoTheirRegions)
{
  EXPECT_TRUE(puzzler_.ApplyItem(0, 2, 0, false));
  EXPECT_EQ(At(0, 0), ItemColour(0, 2));
  EXPECT_EQ(At(15, 15), ItemColour(0, 2));
  EXPECT_EQ(At(16, 0), ItemColour(0, 2) ^ 0x00FFFFFF) << "category 0's second picture";
  EXPECT_EQ(At(32, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(puzzler_.ApplyItem(1, 3, 0, false));
  EXPECT_EQ(At(40, 8), ItemColour(1, 3));
  EXPECT_EQ(At(40, 16), 0xFFFFFFFFu) << "below the region";
  // An item outside its block or without a picture paints nothing.
  EXPECT_FALSE(puzzler_.ApplyItem(1, TexturePuzzler::kItemsPerBlock, 0, false));
  EXPECT_FALSE(puzzler_.ApplyItem(1, 5, 0, false));
  EXPECT_FALSE(puzzler_.ApplyItem(1, -1, 0, false));
  EXPECT_EQ(At(40, 8), ItemColour(1, 3));
}

// Unless forced, an unchanged item does nothing, but the ski categories
// repaint when the other kind was pasted last.
TEST_F(Puzzler, SkiKindRepaintRules)
{
  struct Step {
    int category, item;
    bool force, painted;
    uint32_t colour;  // of the ski region afterwards
  };
  const Step steps[] = {
      {7, 1, false, true, ItemColour(7, 1)},  {7, 1, false, false, ItemColour(7, 1)},
      {8, 2, false, true, ItemColour(8, 2)},  {8, 2, false, false, ItemColour(8, 2)},
      {7, 1, false, true, ItemColour(7, 1)},  {8, 2, false, true, ItemColour(8, 2)},
      {8, 2, true, true, ItemColour(8, 2)},   {3, 0, false, false, ItemColour(8, 2)},
      {3, 0, false, false, ItemColour(8, 2)}, {7, 0, false, true, ItemColour(7, 0)},
  };
  int n = 0;
  for (const Step& s : steps) {
    EXPECT_EQ(puzzler_.ApplyItem(s.category, s.item, 0, s.force), s.painted) << "step " << n;
    EXPECT_EQ(At(10, 35), s.colour) << "step " << n;
    n++;
  }
}

TEST_F(Puzzler, OneUploadPerProfileThatPainted)
{
  DriverRecord driver;
  driver.Reset();
  for (EquipmentChoice& choice : driver.equipment)
    choice = {1, 0};
  EXPECT_TRUE(puzzler_.ApplyProfile(driver, 0));
  EXPECT_EQ(puzzler_.Uploads(), 1);
  EXPECT_EQ(At(10, 35), ItemColour(7, 1)) << "downhill and super-G take the downhill skis";
  EXPECT_FALSE(puzzler_.ApplyProfile(driver, 1));
  EXPECT_EQ(puzzler_.Uploads(), 1);
  driver.equipment[2].item = 3;
  EXPECT_TRUE(puzzler_.ApplyProfile(driver, 3));
  EXPECT_EQ(puzzler_.Uploads(), 2);
  EXPECT_EQ(At(10, 35), ItemColour(8, 3));
  driver.equipment[3].item = 2;
  EXPECT_TRUE(puzzler_.ApplyProfile(driver, 3));
  EXPECT_EQ(puzzler_.Uploads(), 3);
  EXPECT_EQ(At(40, 8), ItemColour(1, 2)) << "category 1 from slot 3";
}

// The number is modulated into both regions, the second clipped at the
// target's corner; indices past the tables paint nothing.
TEST_F(Puzzler, NumbersAndDesignsClippedAndBounded)
{
  EXPECT_TRUE(puzzler_.SetNumber(0, 16));
  EXPECT_EQ(At(40, 40), 0xFF445566u) << "venue 16 takes design 1";
  EXPECT_EQ(At(8, 56), 0xFF808080u);
  EXPECT_EQ(At(63, 63), 0xFF808080u);
  EXPECT_EQ(At(55, 63), 0xFFFFFFFFu);
  EXPECT_EQ(puzzler_.Uploads(), 2) << "the design, then the number";
  EXPECT_FALSE(puzzler_.SetNumber(0, 16)) << "unchanged";
  EXPECT_FALSE(puzzler_.SetNumber(1, 16)) << "past the number table";
  EXPECT_FALSE(puzzler_.SetVenueDesign(2, false)) << "past the design table";
  EXPECT_TRUE(puzzler_.SetVenueDesign(15, false));
  EXPECT_EQ(At(40, 40), 0xFF112233u);
}

// The regions seed of the game's table fuzz target is the content's
// regions file behind the selector byte 2; KANDRELL_REMAKE_FUZZ_SEEDS=1
// writes it anew.
TEST(PuzzlerSeeds, RegionsSeedIsTheContentsFile)
{
  std::vector<uint8_t> seed = {2};
  const std::vector<uint8_t> file = MakeTextureRegions();
  seed.insert(seed.end(), file.begin(), file.end());
  const std::string path = std::string(FUZZ_CORPUS_DIR) + "/league_tables_fuzz/regions_skier";
  if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), seed);
}

}  // namespace
