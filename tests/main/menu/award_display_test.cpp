// The award models on the career's pages: the award page with a podium
// place and its title, and screen 20's notice of a podium place. With the
// award bank gone, many pixels where the models stand change.
#include "main/menu/menu.hpp"
#include "main/menu/screens/career_event_screens.hpp"
#include "tests/main/menu/career_screen_fixture.hpp"

#include <vector>

namespace {

constexpr int kEvents = 20, kAwards = 58;
constexpr int kPlaceNotice = 5;  // screen 20's state of the podium award

struct Area {  // in the harness's 800x600 coordinates
  float x0, y0, x1, y1;
};

std::vector<uint32_t> Sample(MenuHarness& harness, const Area& area)
{
  std::vector<uint32_t> pixels;
  for (float y = area.y0; y < area.y1; y += 4)
    for (float x = area.x0; x < area.x1; x += 4)
      pixels.push_back(harness.Pixel(x, y) & 0xffffff);
  return pixels;
}

// How many sampled pixels of each area change when the bank is released;
// the bank is loaded again afterwards.
std::vector<int> ChangedWithoutBank(MenuHarness& harness, Menu& menu, const std::vector<Area>& areas)
{
  std::vector<std::vector<uint32_t>> with;
  for (const Area& area : areas)
    with.push_back(Sample(harness, area));
  menu.awards.Free();
  harness.Frame(2);
  std::vector<int> changed;
  for (size_t a = 0; a < areas.size(); a++) {
    std::vector<uint32_t> without = Sample(harness, areas[a]);
    int count = 0;
    for (size_t i = 0; i < without.size(); i++)
      count += without[i] != with[a][i];
    changed.push_back(count);
  }
  menu.awards.Load();
  return changed;
}

TEST_F(CareerScreens, AwardPageShowsTheMedalAndTheTrophy)
{
  CurrentProfile(menu()).SeriesPodium(0, 0, 0) = 1;
  Open(kAwards);
  harness->Frame(30);  // the medal has turned in part of the way
  ASSERT_NE(menu().awards.bank, nullptr);
  Shot("58_award");
  // The place award in the left box, the title in the right one.
  std::vector<int> changed = ChangedWithoutBank(*harness, menu(), {{250, 280, 360, 425}, {525, 320, 605, 410}});
  EXPECT_GT(changed[0], 40) << "medal";
  EXPECT_GT(changed[1], 30) << "trophy";
}

TEST_F(CareerScreens, PlaceNoticeShowsTheMedal)
{
  CurrentProfile(menu()).cupPlace = 1;
  Open(kEvents);
  auto& events = static_cast<CareerEventsScreen&>(*menu().Screen(kEvents));
  events.state = kPlaceNotice;
  harness->Frame(2);
  ASSERT_EQ(events.state, kPlaceNotice);
  Shot("20_place_notice");
  // Below the notice's box.
  std::vector<int> changed = ChangedWithoutBank(*harness, menu(), {{330, 420, 470, 590}});
  EXPECT_GT(changed[0], 150);
}

}  // namespace
