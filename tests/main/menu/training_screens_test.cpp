// The training, statistics and records screens driven as a player drives
// them, on the content tool's content at 1024x768, with two profiles: the
// training defaults and run, the weather and wax pages, the equipment
// page's bounds, the records page and its time format. The pictures are
// kept as BMP files in the test's folder.
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/driver_cards.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/screen_text.hpp"
#include "main/menu/screens/statistics_screens.hpp"
#include "main/menu/screens/training_screens.hpp"
#include "main/race/game.hpp"
#include "main/show/cockpit.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kLarge = 1;  // 1024x768
constexpr int kHub = 1, kTrack = 2, kWeather = 4, kWax = 5, kEquipment = 8, kRecords = 69;
constexpr int kWaxPanel = 92;
// The first main bar's centre; the corner buttons' centres.
constexpr float kBarX = 200, kFirstBarY = 120;
constexpr float kCornerX = 56, kBackY = 521, kStartY = 561;
constexpr int kDownhill = 0;

class TrainingPages : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    harness = new MenuHarness("menu_training", kLarge);
    GameData& data = harness->menu().data;
    const char16_t* names[2][2] = {{u"Lina", u"Berghold"}, {u"Tomas", u"Vaclavik-Oberreiter"}};
    for (int p = 0; p < 2; p++) {
      data.profiles[p].InitNew();
      data.profiles[p].id = p;
      CopyName(data.profiles[p].firstName, kNameLength, names[p][0]);
      CopyName(data.profiles[p].lastName, kNameLength, names[p][1]);
      data.profiles[p].placing[0].bytes[0] = uint8_t(3 + p);
    }
    data.profileCount = 2;
  }
  static void TearDownTestSuite()
  {
    delete harness;
    harness = nullptr;
  }
  // Each test's pictures in a folder of its own: the tests run at once.
  void SetUp() override
  {
    folder = TestTempDir("pictures");
    ASSERT_TRUE(harness->Settle());
    Visit(0);
  }
  static Menu& menu() { return harness->menu(); }
  static TrainingScreen& Hub() { return static_cast<TrainingScreen&>(*menu().Screen(kHub)); }
  static TrainingWaxScreen& WaxPage() { return static_cast<TrainingWaxScreen&>(*menu().Screen(kWax)); }
  static void Visit(int screen)
  {
    ASSERT_TRUE(harness->Visit(screen));
  }
  static void Shot(const char* name) { harness->Shot(folder, name); }
  // A click on a corner button, then the transition to the hub.
  static void ClickToHub(float y)
  {
    harness->Click(kCornerX, y);
    EXPECT_EQ(harness->Target(), kHub);
    ASSERT_TRUE(harness->Settle());
  }

  static MenuHarness* harness;
  static std::string folder;
};
MenuHarness* TrainingPages::harness = nullptr;
std::string TrainingPages::folder;

// The first run after the start: venue 15, downhill, the first selectable
// driver, a wax rating of 0.8, 20 per cent humidity, 0 degrees. Raced on
// the autopilot, a run that beats the records enters them once: the race
// enters it, the hub on the return does not again.
TEST_F(TrainingPages, TheFirstRunTakesTheDefaultsAndEntersTheRecordsOnce)
{
  TrainingScreen& hub = Hub();
  EXPECT_EQ(hub.venue, 15);
  EXPECT_EQ(hub.discipline, kDownhill);
  EXPECT_EQ(hub.driverIndex, 0);
  EXPECT_EQ(hub.waxRating, 800);
  EXPECT_FLOAT_EQ(hub.conditions.values[0], 20.0f);
  EXPECT_FLOAT_EQ(hub.conditions.values[1], 0.0f);
  Visit(kHub);
  Shot("training_hub");

  // The test's archives hold the first venue's downhill.
  hub.venue = 0;
  TrackRecord* places = menu().data.records[0].places[0][kDownhill];
  for (int i = 0; i < kRecordPlaces; i++)
    places[i] = {500.0f + float(i), 100 + i};
  harness->Click(kBarX, kFirstBarY);
  ASSERT_EQ(harness->RequestedFlowState(), FS_RACE);
  const RaceSetup& race = menu().race;
  DriverRecord* driver = menu().GetSelectableDriver(0);
  EXPECT_EQ(race.mode, RM_TRAINING);
  EXPECT_EQ(race.starters, 1);
  EXPECT_EQ(race.venue, 0);
  EXPECT_EQ(race.discipline, kDownhill);
  EXPECT_EQ(race.startOrder[0], driver) << "the driver's own record";
  EXPECT_FLOAT_EQ(driver->rating, float(WaxPage().rating) * 0.001f) << "the wax rating is his form";
  EXPECT_FLOAT_EQ(race.conditions.values[0], 20.0f);
  EXPECT_EQ(hub.waxRating, 800) << "the next run is rated anew";
  EXPECT_EQ(menu().targetScreen, kHub);

  QuickRace quick;
  Game* game = quick.Follow();
  ASSERT_NE(game, nullptr);
  while (sGameApp->CurrentState() == FS_RACE && game->Starter(0).first.time == 0 && quick.frames < 60000)
    quick.Play(QuickRace::kRaceThisRun, 10);
  int time = game->Starter(0).first.time;
  ASSERT_GT(time, 0);
  // Training goes on until the player leaves through the pause box.
  for (int i = 0; i < 2000 && !game->paused; i++) {
    game->Key(27);
    quick.Play(QuickRace::kRaceThisRun, 1);
  }
  ASSERT_TRUE(game->paused);
  game->cockpit->pauseBox->selection = 0;
  game->cockpit->pauseBox->answered = 1;
  while (sGameApp->CurrentState() == FS_RACE && quick.frames < 70000)
    quick.Play(QuickRace::kRaceThisRun, 1);
  ASSERT_EQ(sGameApp->CurrentState(), FS_MENU);
  ASSERT_TRUE(harness->Settle());
  ASSERT_EQ(harness->Current(), kHub);
  harness->Frame(5);
  int entries = int(std::count_if(places, places + kRecordPlaces, [&](const TrackRecord& r) {
    return r.driverId == driver->id;
  }));
  EXPECT_EQ(entries, 1);
  EXPECT_FLOAT_EQ(places[0].time, float(time) * 0.001f);
  EXPECT_EQ(places[1].driverId, 100);
  hub.venue = TrainingScreen::kDefaultVenue;
}

// The temperature slider's degrees: -15 to +5, a result just below 0 as 0.
TEST_F(TrainingPages, TheTemperatureSliderTakesJustBelowZeroAsZero)
{
  const struct {
    float share, degrees;
  } cases[] = {{0, -15}, {1, 5}, {0.75f, 0}, {0.7475f, 0}, {0.7f, -1}, {0.76f, 0.2f}};
  for (const auto& c : cases)
    EXPECT_NEAR(TemperatureOfSlider(c.share), c.degrees, 1e-4f) << c.share;
  EXPECT_EQ(TemperatureOfSlider(0.7475f), 0.0f) << "exactly 0, not -0.05";
  EXPECT_FLOAT_EQ(RoundSnowMix(0.334f), 0.33f);
  EXPECT_FLOAT_EQ(RoundSnowMix(0.995f), 1.0f);
}

// The weather page: back keeps the hub's weather; OK writes it back with
// the snow mix at hundredths and the wax rating back at 800 until the wax
// page stores one again.
TEST_F(TrainingPages, TheWeatherPageWritesBackOnOKAndResetsTheWaxRating)
{
  TrainingScreen& hub = Hub();
  hub.conditions = {{40, -3, 0.5f, 1.0f, 3, 1}};
  hub.waxRating = 555;
  auto& weather = static_cast<TrainingWeatherScreen&>(*menu().Screen(kWeather));
  Visit(kWeather);
  EXPECT_FLOAT_EQ(weather.conditions.values[0], 40.0f) << "the hub's values";
  weather.conditions.values[0] = 55;
  harness->Click(kCornerX, kBackY);
  ASSERT_TRUE(harness->Settle());
  EXPECT_FLOAT_EQ(hub.conditions.values[0], 40.0f) << "back keeps the hub's weather";
  EXPECT_EQ(hub.waxRating, 555);

  Visit(kWeather);
  weather.conditions.values[0] = 55;
  weather.conditions.values[2] = 0.334f;
  // The temperature slider (element 11 at y 485, 320 wide from x 340) at a
  // quarter: -10 degrees.
  harness->Click(340 + 320 * 0.25f, 491);
  EXPECT_NEAR(weather.conditions.values[1], -10.0f, 0.01f);
  Shot("training_weather");
  ClickToHub(kStartY);
  EXPECT_FLOAT_EQ(hub.conditions.values[0], 55.0f);
  EXPECT_NEAR(hub.conditions.values[1], -10.0f, 0.01f);
  EXPECT_FLOAT_EQ(hub.conditions.values[2], 0.33f);
  EXPECT_EQ(hub.waxRating, 800);

  // The wax page's OK stores its rating of the hub's weather.
  Visit(kWax);
  Shot("training_wax");
  ClickToHub(kStartY);
  TrainingWaxScreen& wax = WaxPage();
  const auto& panel = static_cast<const Panel92&>(*menu().Screen(kWaxPanel));
  EXPECT_FLOAT_EQ(panel.mix.conditions.values[2], 0.33f);
  EXPECT_EQ(wax.rating, int(std::lround(menu().RateWaxForWeather(panel.mix) * 1000.0f)));
  EXPECT_EQ(hub.waxRating, wax.rating);
  EXPECT_TRUE(wax.ratingStored);

  Visit(kWeather);
  ClickToHub(kStartY);
  EXPECT_EQ(hub.waxRating, 800) << "new weather: the wax is to be rated again";
  EXPECT_FALSE(wax.ratingStored);
}

// The track page starts at the ninth venue of the hub's discipline; OK
// takes its choice to the hub, back keeps the hub's.
TEST_F(TrainingPages, TheTrackPageWritesBackOnOKOnly)
{
  TrainingScreen& hub = Hub();
  VenueList& downhill = menu().race.venueLists[kDownhill];
  downhill.position = 0;
  Visit(kTrack);
  EXPECT_EQ(downhill.position, 8);
  ClickToHub(kStartY);
  EXPECT_EQ(hub.venue, downhill.list[8]);
  EXPECT_EQ(hub.discipline, kDownhill);

  Visit(kTrack);
  auto& track = static_cast<TrainingTrackScreen&>(*menu().Screen(kTrack));
  StepTrackVenue(menu().race, kDownhill, track.venue, 1);
  harness->Frame();
  EXPECT_EQ(track.venue, downhill.list[9 % downhill.count]);
  ClickToHub(kBackY);
  EXPECT_EQ(hub.venue, downhill.list[8]) << "back keeps the hub's venue";
  hub.venue = TrainingScreen::kDefaultVenue;
}

// The article a slot names lies within the articles its category holds.
TEST_F(TrainingPages, EquipmentArticlesStayWithinTheirCategory)
{
  DriverRecord driver = *menu().GetSelectableDriver(0);
  int count = std::min(menu().shop.Count(SC_DOWNHILL_SKIS), ShopCatalog::BlockSize(SC_DOWNHILL_SKIS));
  ASSERT_GT(count, 1);
  int start = ShopCatalog::BlockStart(SC_DOWNHILL_SKIS);
  const struct {
    int item, article;
  } cases[] = {{0, start}, {count - 1, start + count - 1}, {count, -1}, {-1, -1}, {ShopCatalog::kItems, -1}};
  for (const auto& c : cases) {
    driver.equipment[1].item = c.item;
    EXPECT_EQ(EquipmentArticle(driver, 1, SC_DOWNHILL_SKIS), c.article) << c.item;
  }
  // The page draws a driver with an article outside the catalogue.
  DriverRecord& chosen = *menu().GetSelectableDriver(Hub().driverIndex);
  int saved = chosen.equipment[1].item;
  chosen.equipment[1].item = 99;
  Visit(kEquipment);
  Shot("training_equipment");
  chosen.equipment[1].item = saved;
}

TEST_F(TrainingPages, TheOpponentCardShortensAWideNameToItsInitial)
{
  Visit(kHub);
  const mFont& font = *harness->gui().FontForStyle(kScreenTextStyle | 0x100);
  EXPECT_EQ(CardName(font, u"Lina", u"Berghold", 187), u"Lina Berghold");
  EXPECT_EQ(CardName(font, u"Maximiliana", u"Vaclavik-Oberreiterova", 187), u"M. Vaclavik-Oberreiterova");
  EXPECT_EQ(CardName(font, u"", u"Vaclavik-Oberreiterova-Huber", 187), u" Vaclavik-Oberreiterova-Huber");
}

// Every other page of training, as the player sees it.
TEST_F(TrainingPages, PicturesOfTheOtherPages)
{
  const struct {
    int screen;
    const char* name;
  } pages[] = {{2, "training_track"}, {3, "training_skier"}, {6, "training_page6"}, {7, "training_talents"}};
  Hub().driverIndex = menu().standardCount + 1;  // the second profile
  for (const auto& page : pages) {
    Visit(page.screen);
    Shot(page.name);
  }
  Hub().driverIndex = 0;
}

// ---- statistics and records

// Record times print cut to the hundredth, as the race shows the run, and
// a time whose float lies just below its hundredth keeps it.
TEST_F(TrainingPages, RecordTimesPrintToTheHundredth)
{
  const struct {
    float seconds;
    const char16_t* text;
  } cases[] = {{83.07f, u"1:23:07"},          {83070 * 0.001f, u"1:23:07"}, {83.456f, u"1:23:45"},
               {59.999f, u"0:59:99"},         {0.29f, u"0:00:29"},          {0, u"0:00:00"},
               {-3, u"0:00:00"},              {725.5f, u"12:05:50"}};
  for (const auto& c : cases) {
    char16_t text[16];
    FormatRecordTime(c.seconds, text, 16);
    EXPECT_EQ(std::u16string(text), c.text) << c.seconds;
  }
}

// The detailed view: a computer driver's record comments its time, an
// own driver's its place, and one whose holder no table knows keeps only
// its caption.
TEST_F(TrainingPages, TheRecordsPageShowsTheDetailsOfKnownHolders)
{
  TrackRecord* places = menu().data.records[0].places[15][kDownhill];
  places[0] = {83.07f, 101};
  places[1] = {90.5f, 1};
  places[2] = {95.0f, 5000};
  const DriverRecord& computer = *menu().FindDriver(101);
  RecordLines first = DetailedRecordLines(places[0], 0);
  EXPECT_EQ(first.line, Format(u"1. %s %s 1:23:07 (%s)", computer.firstName, computer.lastName, GetText(861)));
  EXPECT_EQ(first.comment, Format(GetText(851), u"1:23:07", GetText(852)));
  RecordLines second = DetailedRecordLines(places[1], 1);
  EXPECT_EQ(second.line, Format(u"2. Tomas Vaclavik-Oberreiter 1:30:50 (%s)", GetText(860)));
  EXPECT_EQ(second.comment, Format(GetText(858), GetText(853)));
  RecordLines unknown = DetailedRecordLines(places[2], 2);
  EXPECT_TRUE(unknown.line.empty() && unknown.comment.empty());

  auto& records = static_cast<RecordsScreen&>(*menu().Screen(kRecords));
  VenueList& downhill = menu().race.venueLists[kDownhill];
  downhill.position = 0;
  Visit(kRecords);
  EXPECT_EQ(downhill.position, 8) << "every visit starts at the list's ninth venue";
  EXPECT_EQ(records.venue, downhill.list[8]);
  const int* at = std::find(downhill.list, downhill.list + downhill.count, 15);
  ASSERT_NE(at, downhill.list + downhill.count);
  downhill.position = int(at - downhill.list);
  harness->Frame();
  EXPECT_EQ(records.venue, 15);
  EXPECT_TRUE(records.Detailed());
  Shot("records_detailed");

  const struct {
    int venue, discipline, table;
    bool detailed;
  } views[] = {{15, 0, 1, true}, {16, 0, 1, true}, {15, 0, 0, false}, {16, 1, 1, false}, {3, 0, 1, false}};
  for (const auto& v : views) {
    records.venue = v.venue;
    records.discipline = v.discipline;
    records.table = v.table;
    EXPECT_EQ(records.Detailed(), v.detailed) << v.venue << " " << v.discipline << " " << v.table;
  }
  records.discipline = kDownhill;
  records.table = 0;
  harness->Frame();
  Shot("records_top3");
  harness->Click(kCornerX, kStartY);
  EXPECT_EQ(harness->Target(), 0);
}

TEST_F(TrainingPages, StatisticsAndRecordTablesLeadBack)
{
  const struct {
    int screen, back;
    const char* name;
  } pages[] = {{68, 0, "statistics"}, {59, 26, "career_statistics"}, {70, 69, "records_table1"},
               {71, 69, "records_table2"}};
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    Visit(page.screen);
    Shot(page.name);
    harness->Click(kCornerX, kStartY);
    EXPECT_EQ(harness->Target(), page.back);
    ASSERT_TRUE(harness->Settle());
  }
}

}  // namespace
