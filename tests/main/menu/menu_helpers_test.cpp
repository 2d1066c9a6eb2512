// The shared menu helpers: the wax rating, the level of points, the
// options copied into a race, the language of the tables and the standings
// page of a driver.
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/main/menu/menu_fixture.hpp"

#include <cmath>

namespace {

using MenuHelpers = MenuTest;

// Wax 0 of kind 1 and wax 10 of another kind, both made for -5 degrees
// and middle humidity; every other type out of the mix.
void MatchedWaxes(Menu& menu)
{
  menu.waxTypes.assign(kWaxTypes, WaxType{});
  for (int type : {0, 10}) {
    WaxType& wax = menu.waxTypes[size_t(type)];
    wax.kind = type == 0 ? 1 : 2;
    wax.temperature = -5;
    wax.humidity = 2;
    wax.snow = 4;
  }
}

WaxMix Mix(float humidity, float temperature, float snowMix)
{
  WaxMix mix{};
  mix.conditions.values[kHumidityCondition] = humidity;
  mix.conditions.values[kTemperatureCondition] = temperature;
  mix.conditions.values[kSnowMixCondition] = snowMix;
  return mix;
}

TEST_F(MenuHelpers, WaxRating)
{
  MatchedWaxes(*menu);
  // The weather the two waxes are made for: t = h = 0.5.
  const struct {
    const char* what;
    float first, second;  // the weights of type 0 and type 10
    float snowMix;
    float rating;
  } cases[] = {
      // 1 - 1/2 - m (1/2 + 1/3) - (1 - m) (1/2 + 1/3) is below 0.
      {"no wax at all", 0.0f, 0.0f, 0.5f, 0.0f},
      {"a mix that matches the weather", 0.5f, 0.5f, 0.5f, 1.0f},
      // The second family is missing: it is off by 1 in temperature and
      // humidity, weighted by 1 - m; the first matches m.
      {"only the first family", 0.8f, 0.0f, 0.8f, 1.0f - 0.1f - 0.2f * (0.5f + 1.0f / 3.0f)},
      {"only the second family", 0.0f, 1.0f, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    WaxMix mix = Mix(50.0f, -5.0f, c.snowMix);
    mix.weights[1][0] = c.first;   // type 0
    mix.weights[0][0] = c.second;  // type 10
    EXPECT_NEAR(menu->RateWaxForWeather(mix), c.rating, 0.001) << c.what;
  }
  // Wax for colder snow rates lower on the same day.
  WaxMix mix = Mix(50.0f, -5.0f, 0.5f);
  mix.weights[1][0] = mix.weights[0][0] = 0.5f;
  menu->waxTypes[0].temperature = menu->waxTypes[10].temperature = -15;
  EXPECT_NEAR(menu->RateWaxForWeather(mix), 1.0f - 0.25f, 0.001);
}

TEST_F(MenuHelpers, LevelOfPoints)
{
  EXPECT_EQ(menu->GetLevel(1000000), 0) << "no level table before Enter";
  menu->careerTables.levels = {{0, {5, 4, 3}}, {300, {5, 4, 3}}, {800, {4, 3, 2}}};
  for (auto [points, level] : {std::pair{-5, 0}, {0, 0}, {299, 0}, {300, 1}, {799, 1}, {800, 2}, {99999, 2}})
    EXPECT_EQ(menu->GetLevel(points), level) << points << " points";
}

TEST_F(MenuHelpers, OptionsReachTheRace)
{
  GameOptions& options = menu->data.options;
  options.detail[0].i = 3;
  options.volume.raceMusic = 0.25f;
  menu->data.keys[0].keys[4] = 'q';
  menu->race.Init(RM_SINGLE);
  menu->CopyOptionsToRace();
  const float preset3[9] = {2, 1, 1, 0.7f, 1, 1, 1, 1, 0};
  for (int i = 0; i < kDetailWords; i++)
    if (i == kDetailFloatWord)
      EXPECT_FLOAT_EQ(menu->race.detail[i].f, preset3[i]);
    else
      EXPECT_EQ(menu->race.detail[i].i, int(preset3[i])) << "word " << i;
  EXPECT_EQ(menu->race.volume.raceMusic, 0.25f);
  EXPECT_EQ(menu->race.raceKeys.keys[4], 'q');

  // Preset 0: the options' own words, the first being the 0.
  options.detail[0].i = 0;
  options.detail[5].i = 2;
  options.detail[kDetailFloatWord].f = 0.4f;
  menu->CopyOptionsToRace();
  EXPECT_EQ(menu->race.detail[0].i, 0);
  EXPECT_EQ(menu->race.detail[5].i, 2);
  EXPECT_EQ(menu->race.detail[kDetailFloatWord].f, 0.4f);
}

TEST_F(MenuHelpers, LanguageChoosesTheTables)
{
  InstallTestTexts();
  menu->ReadEnterTables();
  const struct {
    int language;
    int table;  // 0 German, 1 English
  } cases[] = {{1, 1}, {0, 0}, {2, 0}, {1, 1}};
  for (const auto& c : cases) {
    menu->SetLanguage(c.language);
    EXPECT_EQ(&menu->infoTexts.Current(), &menu->infoTexts.Table(c.table)) << c.language;
    EXPECT_EQ(&menu->careerTables.trainers.Current(), &menu->careerTables.trainers.Table(c.table)) << c.language;
    EXPECT_EQ(&menu->careerTables.incidents.Current(), &menu->careerTables.incidents.Table(c.table));
    EXPECT_EQ(sCurrentTexts, c.table == 1 ? sEnglishTexts : sGermanTexts);
    EXPECT_EQ(menu->race.language, c.language);
  }
  EXPECT_NE(std::u16string(menu->infoTexts.Table(0)[1].title), std::u16string(menu->infoTexts.Table(1)[1].title));
  menu->FreeEnterTables();
  FreeLanguageTables();
}

TEST(StandingsPages, ADriversPlaceGivesItsPage)
{
  auto league = std::make_unique<League>();
  auto event = std::make_unique<RaceEvent>();
  auto series = std::make_unique<EventSeries>();
  for (int place = 0; place < kEventEntries; place++) {
    league->overallIds[place] = 1000 + place;
    event->entries[place].id = 1000 + place;
    series->regularIds[place] = 1000 + place;
    series->specialIds[place] = 2000 + place;
  }
  const struct {
    int id;
    bool found;
    int page;
  } cases[] = {{1000 + 11, true, 0}, {1000 + 12, true, 1}, {1000 + 47, true, 3}, {77, false, 2}};
  for (const auto& c : cases) {
    int pages[4] = {2, 2, 2, 2};
    EXPECT_EQ(Menu::FindOverallStandingsPage(league.get(), pages[0], c.id), c.found) << c.id;
    EXPECT_EQ(Menu::FindEventResultPage(event.get(), pages[1], c.id), c.found) << c.id;
    EXPECT_EQ(Menu::FindSeriesStandingsPage(series.get(), pages[2], false, c.id), c.found) << c.id;
    EXPECT_EQ(Menu::FindSeriesStandingsPage(series.get(), pages[3], true, c.id + 1000), c.found) << c.id;
    for (int page : pages)
      EXPECT_EQ(page, c.page) << c.id;
  }
  int page = 1;
  EXPECT_FALSE(Menu::FindOverallStandingsPage(nullptr, page, -1));
  EXPECT_FALSE(Menu::FindEventResultPage(nullptr, page, 1000));
  EXPECT_FALSE(Menu::FindSeriesStandingsPage(nullptr, page, true, 1000));
  EXPECT_EQ(page, 1);
  page = 4;
  EXPECT_FATAL(Menu::FindEventResultPage(event.get(), page, 1000), "Assertion");
}

}  // namespace
