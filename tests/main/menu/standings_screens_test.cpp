// The standings driven as a player drives them: every table opens on the
// current player's page (an absent player keeps the page), the page
// control stays within the four pages, the hub leads to every table and
// the two pages without a table show only their frame; the event page
// keeps its pages.
#include "main/app/game_app.hpp"
#include "main/app/league_system.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/career_hub_screens.hpp"
#include "main/menu/screens/standings_screens.hpp"
#include "tests/main/menu/career_screen_fixture.hpp"

#include <iterator>

namespace {

constexpr int kCalendar = 27, kEventInfo = 28, kHub = 46, kOverall = 47, kDownhill = 48, kDownhillSpecial = 53;
constexpr float kPageBackX = 378, kPageOnX = 418, kPageY = 536, kLeaveX = 40, kLeaveY = 544;

// 48 computer drivers by descending points with the player (id 0) at
// `place`; -1 leaves him out.
void FillRanking(int32_t* ids, int32_t* points, int place)
{
  for (int i = 0; i < kEventEntries; i++) {
    ids[i] = i == place ? 0 : 100 + i;
    points[i] = 1000 - 10 * i;
  }
}

class Standings : public CareerScreens {
protected:
  void SetUp() override
  {
    CareerScreens::SetUp();
    League& league = sLeagues.leagues[0];
    FillRanking(league.overallIds, league.overallPoints, 30);
    league.overallValid = 1;
    EventSeries& downhill = league.series[0];
    FillRanking(downhill.regularIds, downhill.regularPoints, 5);
    FillRanking(downhill.specialIds, downhill.specialPoints, 13);
    downhill.regularValid = downhill.specialValid = 1;
  }
  static StandingsTableScreen& table(int screen) { return static_cast<StandingsTableScreen&>(*menu().Screen(screen)); }
};

TEST_F(Standings, EveryTableOpensOnThePlayersPage)
{
  const struct {
    int screen, page;
    const char* shot;
  } cases[] = {{kOverall, 2, "47_standings_overall"}, {kDownhill, 0, "48_standings_downhill"},
               {kDownhillSpecial, 1, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    table(c.screen).page = 3;
    Open(c.screen);
    EXPECT_EQ(table(c.screen).page, c.page);
    if (c.shot)
      Shot(c.shot);
  }
}

TEST_F(Standings, APlayerOutsideTheTableKeepsThePage)
{
  League& league = sLeagues.leagues[0];
  FillRanking(league.overallIds, league.overallPoints, -1);
  table(kOverall).page = 3;
  Open(kOverall);
  EXPECT_EQ(table(kOverall).page, 3);
}

TEST_F(Standings, ThePageControlStaysWithinTheFourPages)
{
  Open(kOverall);
  StandingsTableScreen& overall = table(kOverall);
  ASSERT_EQ(overall.page, 2);
  const struct {
    float x;
    int page;
  } clicks[] = {{kPageOnX, 3}, {kPageOnX, 3}, {kPageBackX, 2}, {kPageBackX, 1}, {kPageBackX, 0}, {kPageBackX, 0}};
  for (const auto& click : clicks) {
    harness->Click(click.x + 16, kPageY + 16);
    EXPECT_EQ(overall.page, click.page);
  }
  harness->Click(kLeaveX + 16, kLeaveY + 16);
  EXPECT_EQ(harness->Target(), kHub);
}

// The event page (the calendar's rows do not lead to it): the season's
// first event with its results; its page buttons stay within the four
// pages and leave goes back to the calendar.
TEST_F(Standings, TheEventPageStaysWithinItsFourPagesAndLeavesToTheCalendar)
{
  TableWidget* widget = sGameApp->Table();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(sLeagues.leagues[0].DrawEventInfo(0, *widget, 0, true, false, -1));
  EXPECT_FALSE(sLeagues.leagues[0].DrawEventInfo(kCalendarPositions, *widget, 0, true, false, -1))
      << "no event past the calendar";
  auto& info = static_cast<CareerEventInfoScreen&>(*menu().Screen(kEventInfo));
  info.position = 0;
  info.page = 0;
  Open(kEventInfo);
  Shot("28_event_info");
  const struct {
    float x;
    int page;
  } clicks[] = {{398, 1}, {398, 2}, {398, 3}, {398, 3}, {358, 2}, {358, 1}, {358, 0}, {358, 0}};
  for (const auto& click : clicks) {
    harness->Click(click.x + 16, 542 + 16);
    EXPECT_EQ(info.page, click.page);
  }
  harness->Click(kLeaveX + 16, 545 + 16);
  EXPECT_EQ(harness->Target(), kCalendar);
}

TEST_F(Standings, TheHubLeadsToEveryTableAndBackToTheCareer)
{
  const int targets[] = {47, 48, 49, 50, 51, 53, 54, 55, 56};
  Open(kHub);
  Shot("46_standings_hub");
  for (int bar = 0; bar < int(std::size(targets)); bar++) {
    SCOPED_TRACE(bar);
    ChooseBar(bar);
    EXPECT_EQ(harness->Target(), targets[bar]);
    Open(kHub);
  }
  harness->Click(kLeaveX + 16, 545 + 16);
  EXPECT_EQ(harness->Target(), 26);
}

TEST_F(Standings, ThePagesWithoutATableShowOnlyTheirFrame)
{
  // A place of the table's rows.
  const float rowX = 400, rowY = 250;
  Open(kOverall);
  harness->Frame(2);
  uint32_t tableShown = harness->Pixel(rowX, rowY);
  for (int screen : {52, 57}) {
    SCOPED_TRACE(screen);
    Open(screen);
    harness->Frame(2);
    EXPECT_NE(harness->Pixel(rowX, rowY), tableShown);
    harness->Click(kPageOnX + 16, kPageY + 16);
    EXPECT_EQ(table(screen).page, 1);
    harness->Click(kLeaveX + 16, kLeaveY + 16);
    EXPECT_EQ(harness->Target(), kHub);
    table(screen).page = 0;
  }
}

}  // namespace
