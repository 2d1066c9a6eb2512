// The shared panels as a player sees them, at 1024x768 on the real
// (offscreen) device over the menu: the track panel of a downhill and of a
// slalom venue and the conditions panel, drawn through the menu's GUI on
// a host page with the content tool's menu sprites. Each is saved as a
// screenshot (20 to 22) and checked by its pixels: the frame where the
// panel's frame lies, the pictures where they are placed, text in the
// rows.
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int32_t kScreenSize1024 = 1;  // "res.sav": the second screen size

uint32_t PixelAt(const sBitmap& picture, float x, float y)
{
  // Virtual 800x600 to pixels.
  int px = int(x * float(kWidth) / 800.0f), py = int(y * float(kHeight) / 600.0f);
  return reinterpret_cast<const uint32_t*>(picture.pixels + size_t(py) * size_t(picture.lineBytes))[px] & 0xFFFFFF;
}

// The share of the pixels of a virtual rectangle that differ from `colour`.
double OtherShare(const sBitmap& picture, const PanelRect& r, uint32_t colour)
{
  int other = 0, all = 0;
  for (float y = r.y0; y < r.y1; y += 1.0f)
    for (float x = r.x0; x < r.x1; x += 1.0f, all++)
      other += PixelAt(picture, x, y) != colour;
  return all ? double(other) / double(all) : 0.0;
}

bool Grey(uint32_t pixel)
{
  int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
  return std::abs(r - g) < 24 && std::abs(g - b) < 24 && r > 0x80;
}

// A host page that draws a panel as its whole frame.
class PanelHost : public MenuScreen {
public:
  explicit PanelHost(std::function<void()> draw) : draw_(std::move(draw)) {}
  void OnFrame() override { draw_(); }

private:
  std::function<void()> draw_;
};

class MenuShots : public testing::Test {
protected:
  void SetUp() override
  {
    game_.emplace(TestTempDir(std::string("menu_shots_") +
                              testing::UnitTest::GetInstance()->current_test_info()->name()));
    engine_.emplace(GameRunOptions(kScreenSize1024));
    StartGameApp();
    sGameApp->RequestFlowState(FS_MENU);
    for (int i = 0; i < 50 && sGameApp->CurrentState() != FS_MENU; i++)
      GameFrame(1);
    ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
    menu_ = sGameApp->GetMenu();
    for (int i = 0; i < 200 && menu_->Fading(); i++)
      GameFrame(5);
    ASSERT_FALSE(menu_->Fading());
  }
  void TearDown() override
  {
    engine_.reset();
    game_.reset();
  }
  // The menu with a host page drawing the panel, saved as screenshot
  // `number`; the picture is the caller's.
  sBitmap* Shot(int number, std::function<void()> panel)
  {
    PanelHost host(std::move(panel));
    MenuScreen*& current = menu_->screens[menu_->currentScreen];
    MenuScreen* page = current;
    current = &host;
    GameFrame(1);
    current = page;
    sBitmap* picture = sEng->Screenshot();
    char path[1024];
    EXPECT_TRUE(sScreenshotPath(number, path, sizeof path));
    EXPECT_TRUE(sSaveBitmap(picture, path));
    return picture;
  }

  std::optional<GameFolder> game_;
  std::optional<sEngineScope> engine_;
  Menu* menu_ = nullptr;
};

TEST_F(MenuShots, TheEnteredMenuHoldsTheTablesOfEnter)
{
  EXPECT_EQ(menu_->infoTexts.Current().size(), size_t(kInfoTexts));
  EXPECT_EQ(menu_->waxTypes.size(), size_t(kWaxTypes));
  EXPECT_FALSE(menu_->credits[1].empty());
  EXPECT_GT(menu_->careerTables.TrainerCount(), 1);
}

TEST_F(MenuShots, TrackPanelOfADownhillAndASlalomVenue)
{
  const struct {
    int number, discipline, venue;
  } cases[] = {{20, 0, 0}, {21, 3, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    int discipline = c.discipline, venue = -1;
    StepTrackDiscipline(menu_->race, discipline, venue, 0);
    while (venue != c.venue)
      StepTrackVenue(menu_->race, discipline, venue, 1);
    sBitmap* picture = Shot(c.number, [&] { menu_->DrawTrackPanel(discipline, venue); });
    const PanelRect& p = kTrackPanel;
    EXPECT_TRUE(Grey(PixelAt(*picture, (p.x0 + p.x1) / 2, p.y0 + 1.5f))) << "the frame's top";
    EXPECT_TRUE(Grey(PixelAt(*picture, p.x0 + 1.5f, (p.y0 + p.y1) / 2))) << "the frame's left side";
    // The venue's picture in the middle row covers its place: hardly a
    // pixel there has the colour of the backdrop beside it; the record's
    // rows below hold text.
    float pictureTop = p.y0 + 0.25f * (p.y1 - p.y0) + 12 + 22;
    uint32_t beside = PixelAt(*picture, p.x1 - 4, pictureTop + 20);
    EXPECT_GT(OtherShare(*picture, {p.x0 + 26, pictureTop + 16, p.x0 + 120, pictureTop + 100}, beside), 0.9);
    uint32_t under = PixelAt(*picture, p.x1 - 4, p.y1 - 4);
    EXPECT_GT(OtherShare(*picture, {p.x0 + 12, p.y1 - 120, p.x1 - 12, p.y1 - 12}, under), 0.01) << "the rows' text";
    picture->Release();
  }
}

TEST_F(MenuShots, ConditionsPanelOnAHostPage)
{
  menu_->ReadWaxTypes();
  Panel92 panel;
  RaceConditions weather{};
  weather.values[kTemperatureCondition] = -6.5f;
  weather.values[kHumidityCondition] = 55.0f;
  weather.values[kSnowMixCondition] = 0.4f;
  panel.SetConditions(weather);
  // The snow mix asks for 40 % of the first family (types 0 to 9, the
  // second list) and 60 % of the second.
  panel.SetWeight(2, 0.6f);
  panel.list = 1;
  panel.SetWeight(0, 0.1f);
  panel.SetWeight(3, 0.8f);
  sBitmap* picture = Shot(22, [&] { menu_->DrawConditionsPanel(panel); });
  const PanelRect& p = kConditionsPanel;
  float middle = (p.x0 + p.x1) / 2;
  EXPECT_TRUE(Grey(PixelAt(*picture, p.x0 + 20, p.y0 + 1.5f))) << "the weather column's frame";
  EXPECT_TRUE(Grey(PixelAt(*picture, middle + 20, p.y0 + 1.5f))) << "the wax column's frame";
  // The slider of wax 3 is drawn at 80 % of its track.
  float track = p.y0 + 12 + 24 + 42 * 3 + 26, left = middle + 16, width = p.x1 - 12 - left;
  EXPECT_TRUE(Grey(PixelAt(*picture, left + 0.8f * width, track))) << "the knob";
  picture->Release();
}

}  // namespace
