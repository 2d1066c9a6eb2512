// The shared panels: what the track panel, the conditions panel, the skier
// preview and the embedded panels show, how their selectors and spinners
// move and what they hand back to their hosts.
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/draw/sprite_handler.hpp"
#include "main/menu/venue_figures.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/main/menu/menu_fixture.hpp"

#include <algorithm>
#include <memory>

namespace {

using MenuPanels = MenuTest;

// The match is on an item's complete text, not on a part of it, so a figure passes only when the
// panel draws it as an item of its own; its place on the panel is not compared.
bool HasText(const PanelItems& items, const std::u16string& text)
{
  return std::any_of(items.begin(), items.end(),
                     [&](const PanelItem& item) { return item.kind == PanelItem::Text && item.text == text; });
}

bool HasSprite(const PanelItems& items, int sprite)
{
  return std::any_of(items.begin(), items.end(),
                     [&](const PanelItem& item) { return item.kind == PanelItem::Sprite && item.sprite == sprite; });
}

TEST_F(MenuPanels, TrackPanelShowsTheCourseAndItsRecord)
{
  InstallTestTexts();
  const struct {
    int discipline, venue;
    const char16_t *gates, *drop, *length;
  } cases[] = {
      {0, 0, u"39", u"661.40m", u"3282.73m"},  // a downhill
      {3, 10, u"57", u"29.89m", u"607.09m"},   // a slalom
      {1, 2, u"0", u"0.00m", u"0.00m"},        // no super-G there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.venue);
    TrackRecord& best = menu->data.records[0].places[c.venue][c.discipline][0];
    // The time is 83.456 s held by driver 100. The panel shows it as 1:23:45: one minute, 23
    // seconds and 45 hundredths, the last 0.006 s cut off and not rounded up to 46.
    best = {83.456f, 100};
    PanelItems items = TrackPanelItems(*menu, c.discipline, c.venue);
    for (const char16_t* figure : {c.gates, c.drop, c.length})
      EXPECT_TRUE(HasText(items, figure)) << std::string(figure, figure + 3);
    const DriverRecord& holder = *menu->FindDriver(100);
    EXPECT_TRUE(HasText(items, std::u16string(holder.firstName) + u" " + holder.lastName));
    EXPECT_TRUE(HasText(items, u"1:23:45"));
    // Texts and sprites are numbered from a base id plus the index: the slalom at venue 10 expects
    // texts 520 and 472 here and sprites 458 and 120 below.
    EXPECT_TRUE(HasText(items, GetText(517 + c.discipline)));
    EXPECT_TRUE(HasText(items, GetText(462 + c.venue)));
    // The rows' labels have ids of their own (not the career notices').
    for (int label : {762, 763, 764, 765, 767})
      EXPECT_TRUE(HasText(items, GetText(label)));
    EXPECT_TRUE(HasSprite(items, 455 + c.discipline));
    EXPECT_TRUE(HasSprite(items, 110 + c.venue));
  }
}

TEST_F(MenuPanels, TrackSelectorsWrapAndTheVenueFollowsTheList)
{
  RaceSetup& race = menu->race;
  // Discipline 3 is the last one, so a step of 1 has to wrap to 0, and the venue of -1 has to be
  // replaced by an entry of the new discipline's list.
  int discipline = 3, venue = -1;
  StepTrackDiscipline(race, discipline, venue, 1);
  EXPECT_EQ(discipline, 0);
  EXPECT_EQ(venue, race.venueLists[0].list[0]);
  StepTrackDiscipline(race, discipline, venue, -1);
  EXPECT_EQ(discipline, 3);

  // This is a reference, so the position checked below is the one that the steps move inside the
  // race setup.
  const VenueList& slalom = race.venueLists[3];
  StepTrackVenue(race, 3, venue, -1);
  EXPECT_EQ(slalom.position, slalom.count - 1) << "back from the first to the last";
  EXPECT_EQ(venue, slalom.list[slalom.count - 1]);
  StepTrackVenue(race, 3, venue, 1);
  EXPECT_EQ(venue, slalom.list[0]);

  // Every venue the selectors reach has a course of the discipline.
  for (int d = 0; d < kDisciplines; d++)
    for (int step = 0; step < race.venueLists[d].count; step++) {
      // As many steps as the list has entries lead once round it, whichever entry the list stood
      // on before.
      StepTrackVenue(race, d, venue, 1);
      EXPECT_GT(GetVenueFigures(venue, d).gates, 0) << "venue " << venue << " discipline " << d;
    }

  // The panel puts a venue outside the list back on the list's entry.
  discipline = 0;
  // Both arguments are handed over as variables because drawing writes the corrected venue back
  // into them.
  venue = 17;
  menu->DrawTrackPanel(discipline, venue);
  EXPECT_EQ(venue, race.venueLists[0].list[race.venueLists[0].position]);
}

TEST_F(MenuPanels, ConditionsPanelShowsTheWeatherTheMixAndItsRating)
{
  // The names of the waxes looked for at the end come from the table that this call fills.
  menu->ReadWaxTypes();
  Panel92 panel;
  panel.mix.conditions.values[kTemperatureCondition] = -7.24f;
  panel.mix.conditions.values[kHumidityCondition] = 64.0f;
  panel.mix.conditions.values[kSnowMixCondition] = 0.3f;
  // The list is chosen before the weights, since a slider writes into the list being shown: slider
  // 3 ends up in weights[1][3].
  panel.list = 1;
  panel.SetWeight(2, 0.5f);
  panel.SetWeight(3, 2.0f);
  EXPECT_EQ(panel.mix.weights[1][3], 1.0f) << "clamped to a full slider";
  EXPECT_EQ(panel.TotalWeight(), 1.5f);
  EXPECT_EQ(panel.mix.Weight(panel.TypeOf(2)), 0.5f) << "the slider edits the type it shows";

  PanelItems items = ConditionsPanelItems(*menu, panel);
  // The weight of 0.5 appears as 50% and 50g, the clamped one as 100% and 100g, and untouched
  // sliders as 0% and 0g. The temperature of -7.24 is shown with one decimal.
  for (const char16_t* text : {u"-7.2°", u"64.0%", u"30.0 %", u"0%", u"50%", u"100%", u"50g", u"100g", u"0g"})
    EXPECT_TRUE(HasText(items, text)) << std::string(text, text + 3);
  char16_t rating[32];
  sSPrintFW(rating, 32, u"%3.1f%%", 100.0f * menu->RateWaxForWeather(panel.mix));
  EXPECT_TRUE(HasText(items, rating));
  EXPECT_TRUE(HasText(items, u"Powder Blue")) << "list 1 shows types 0 to 9";
  EXPECT_FALSE(HasText(items, u"Ice Blue"));
}

TEST(EmbeddedPanels, AthleteValuesSpendThePoolAndComeBackWhenCancelled)
{
  DriverRecord driver{};
  // These are the lower limits of the four values. A step is 5, so the 98 cannot rise, as 103
  // would pass 100, while the 20 can become 25.
  driver.athlete.Set(50, 98, 20, 0);
  ValuesPanel panel;
  panel.Enter(driver, 2);
  const struct {
    int value, step;
    bool taken;
    int points;
  } spins[] = {
      {0, -1, false, 2},  // not below the value handed over
      {1, 1, false, 2},   // not above 100
      {0, 1, true, 1},  {0, -1, true, 2}, {2, 1, true, 1}, {3, 1, true, 0},
      {0, 1, false, 0},  // the pool is spent
  };
  // A refused spin must leave the pool as it was; taking a step back returns its point. The pool
  // runs 2, 2, 1, 2, 1, 0, 0.
  for (const auto& s : spins) {
    EXPECT_EQ(panel.Spin(s.value, s.step), s.taken) << s.value << " " << s.step;
    EXPECT_EQ(panel.points, s.points);
  }
  EXPECT_EQ(panel.values[2], 20 + ValuesPanel::kStep);
  EXPECT_TRUE(HasText(panel.Items(), u"25.0%"));
  // False confirms and true cancels. The panel still remembers what Enter gave it after a
  // confirmation, so the second call can restore both the values and the pool of two points.
  panel.Leave(false);
  EXPECT_EQ(panel.values[3], ValuesPanel::kStep) << "kept when confirmed";
  panel.Leave(true);
  EXPECT_EQ(panel.values[3], 0.0f);
  EXPECT_EQ(panel.points, 2);
}

TEST(EmbeddedPanels, TalentPointsRaiseTalentsUpToTheirLimit)
{
  TitledPanel panel;
  // The 30 comes down to 25 and the -2 up to 0, before any point is spent.
  panel.Enter({24, 3, 30, -2}, 3);
  EXPECT_EQ(panel.values[2], TitledPanel::kMaxTalent) << "a talent handed over is clamped";
  EXPECT_EQ(panel.values[3], 0);
  EXPECT_TRUE(panel.Spin(0, 1));
  EXPECT_FALSE(panel.Spin(0, 1)) << "25 is the highest";
  EXPECT_FALSE(panel.Spin(1, -1)) << "not below the talent handed over";
  EXPECT_TRUE(panel.Spin(1, 1));
  EXPECT_TRUE(panel.Spin(1, -1));
  // Three points less one for talent 0; the point spent on talent 1 was taken back, and the
  // refused spins cost nothing.
  EXPECT_EQ(panel.points, 2);
  panel.Leave(true);
  EXPECT_EQ(panel.values[0], 24);
  EXPECT_EQ(panel.points, 3);
}

TEST(EmbeddedPanels, DriverStatisticsSumTheChosenLeague)
{
  auto profile = std::make_unique<DriverProfile>();
  profile->Reset();
  // Place n of league 2 gets the count n. The panel groups the places: 1 to 5 add up to 15, 6 to
  // 10 to 40, and the last stands alone with 11.
  uint8_t* placings = profile->placing[2].bytes;
  for (int i = 0; i < 11; i++)
    placings[i] = uint8_t(i + 1);
  DriverStatsPanel panel;
  // There are three leagues and the panel starts on league 0, so a step back wraps to 2 and the
  // later step forward to 0.
  panel.StepLeague(-1);
  EXPECT_EQ(panel.league, 2);
  PanelItems items = panel.Items(*profile);
  for (const char16_t* count : {u"15", u"40", u"11"})
    EXPECT_TRUE(HasText(items, count));
  panel.StepLeague(1);
  EXPECT_EQ(panel.league, 0);
}

}  // namespace
