/*
 * Writes a running career straight into the game data and drives the menu through one harness that
 * the whole suite shares. SetUp waits for the menu to settle, resets the career and its one
 * profile, then opens the hub, so what an earlier test did to them is overwritten although the
 * menu lives on between tests.
 */
#include "tests/main/menu/career_screen_fixture.hpp"

#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/menu/menu.hpp"
#include "tests/support/harness.hpp"

namespace {
constexpr int kLarge = 1;  // 1024x768
constexpr int kCareerHub = 26;
constexpr uint32_t kEnter = 10;
}  // namespace

void StartTestCareer(Menu& menu, int players, int money)
{
  GameData& data = menu.data;
  data.career.league = 0;
  data.career.Reset();
  sLeagues.SelectLeague(0);
  for (int p = 0; p < players; p++) {
    DriverProfile& profile = data.profiles[p];
    profile.InitNew();
    // The id equals the profile's index, which is also the value AddPlayer puts into the career.
    profile.id = p;
    profile.money = money;
    data.career.AddPlayer(p);
  }
  data.profileCount = players;
  data.career.extra = players;
}

DriverProfile& CurrentProfile(Menu& menu)
{
  DriverProfile* profile = menu.data.GetCurrentProfile();
  EXPECT_NE(profile, nullptr);
  return *profile;
}

void CareerScreens::SetUpTestSuite()
{
  harness = new MenuHarness("career_screens", kLarge);
}

void CareerScreens::TearDownTestSuite()
{
  delete harness;
  harness = nullptr;
}

void CareerScreens::SetUp()
{
  folder = TestTempDir("pictures");
  ASSERT_TRUE(harness->Settle());
  StartTestCareer(menu(), 1, 5000);
  Open(kCareerHub);
}

void CareerScreens::Open(int screen)
{
  ASSERT_TRUE(harness->Open(screen));
}

void CareerScreens::ClickButton(float x, float y)
{
  // Half of 32 is 16, so a button at (40, 505) is clicked at (56, 521).
  harness->Click(x + 16, y + 16);
}

void CareerScreens::ChooseBar(int bar)
{
  sGameApp->input.lastDevice = GameInput::KeyboardDevice;
  harness->gui().hoveredMain = bar;
  harness->Frame();
  harness->Tap(kEnter);
}

void CareerScreens::Shot(const std::string& name)
{
  harness->Shot(folder, name);
}
