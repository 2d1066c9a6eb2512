// The menu as a player sees it at 1024x768 on the offscreen device: the
// main menu after its fade-in, halfway through the fade-out to quick start,
// quick start after its fade-in, and the quit box. The pictures are kept
// as BMP files in the test's folder.
#include "main/app/game_app.hpp"
#include "main/menu/menu.hpp"
#include "base/core/simple_object.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kQuickStart = 14;
constexpr uint32_t kEscape = 27;

uint32_t Rgb(uint32_t pixel)
{
  return pixel & 0xffffff;
}

TEST(MenuLook, MainMenuFadeQuickStartAndQuitBox)
{
  MenuHarness harness("menu_look", kLarge);
  std::string folder = TestTempDir("menu_look_pictures");
  harness.Frame(2);
  harness.SaveBmp(folder + "/main_menu.bmp");
  // The bar of the first main button is drawn where the background is not.
  uint32_t bar = harness.Pixel(150, 130), background = harness.Pixel(700, 590);
  EXPECT_NE(Rgb(bar), Rgb(background));

  harness.menu().GotoScreen(kQuickStart, false, false);
  harness.Frame(23);
  harness.SaveBmp(folder + "/fade_out_half.bmp");
  harness.Settle();
  harness.Frame(2);
  ASSERT_EQ(harness.Current(), kQuickStart);
  harness.SaveBmp(folder + "/quick_start.bmp");

  harness.menu().GotoScreen(0, false, false);
  harness.Settle();
  harness.Tap(kEscape);
  harness.Frame(2);
  harness.SaveBmp(folder + "/quit_box.bmp");
  // The box's inside covers the middle of the screen in its own colour.
  uint32_t inside = harness.Pixel(400, 250);
  EXPECT_NE(Rgb(inside), Rgb(bar));
}

// The driver card of quick start shows the menu skier: with the model
// gone, many of the card's pixels change.
TEST(MenuLook, QuickStartCardShowsTheSkier)
{
  MenuHarness harness("menu_look_skier", kLarge);
  harness.menu().GotoScreen(kQuickStart, false, false);
  harness.Settle();
  harness.Frame(2);
  ASSERT_EQ(harness.Current(), kQuickStart);
  ASSERT_NE(harness.menu().menuSkier, nullptr);
  harness.SaveBmp(TestTempDir("menu_look_skier") + "/quick_start_skier.bmp");
  std::vector<uint32_t> with;
  for (float y = 316; y < 560; y += 4)
    for (float x = 325; x < 520; x += 4)
      with.push_back(Rgb(harness.Pixel(x, y)));
  sRelease(harness.menu().menuSkier);
  harness.Frame(2);
  int changed = 0;
  size_t i = 0;
  for (float y = 316; y < 560; y += 4)
    for (float x = 325; x < 520; x += 4)
      changed += Rgb(harness.Pixel(x, y)) != with[i++];
  EXPECT_GT(changed, 150) << "of " << with.size() << " sampled pixels";
}

}  // namespace
