// The career's arithmetic by tables of cases: the award bytes against their
// positions in the career byte array, prizes and the bet, the hint order,
// the decline and workout curves, the incident conditions.
#include "base/core/random.hpp"
#include "main/app/event_series.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_tables.hpp"
#include "main/menu/screens/career_event_screens.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The position of a byte in the career byte array, which starts with the
// 40 participation flags.
int Position(DriverProfile& profile, const uint8_t& byte)
{
  // The byte must belong to the same profile, as the distance is only meaningful within one
  // object.
  return int(&byte - profile.participation);
}

// Each league has 11 title bytes from 41 on: five series, five special, one overall. The 33 podium
// bytes of each league follow from 74: 15 for the series, 15 special, 3 overall. The blocks adjoin
// without gaps: the last title is at 51 + 22 = 73, the last podium byte at 104 + 66 + 2 = 172 and
// workoutDone at 173. A byte added or moved in between breaks these positions.
TEST(CareerRules, AwardBytesSitAtTheirPositionsOfTheCareerByteArray)
{
  DriverProfile p;
  p.Reset();
  for (int L = 0; L < 3; L++) {
    EXPECT_EQ(Position(p, p.OverallTitle(L)), 51 + 11 * L);
    for (int s = 0; s < 5; s++) {
      EXPECT_EQ(Position(p, p.SeriesTitle(L, s)), 41 + 11 * L + s);
      EXPECT_EQ(Position(p, p.SpecialTitle(L, s)), 46 + 11 * L + s);
      for (int place = 0; place < 3; place++) {
        // Three places per series: league 2, series 4, place 2 is at 74 + 66 + 12 + 2 = 154,
        // directly before that league's special podiums at 155.
        EXPECT_EQ(Position(p, p.SeriesPodium(L, s, place)), 74 + 33 * L + 3 * s + place);
        EXPECT_EQ(Position(p, p.SpecialPodium(L, s, place)), 89 + 33 * L + 3 * s + place);
      }
    }
    for (int place = 0; place < 3; place++)
      EXPECT_EQ(Position(p, p.OverallPodium(L, place)), 104 + 33 * L + place);
  }
  EXPECT_EQ(Position(p, p.workoutDone), 173);
  EXPECT_EQ(Position(p, p.OverallPodium(7, 9)), 104 + 66 + 2) << "clamped into league 2";
  EXPECT_EQ(Position(p, p.SeriesTitle(-1, -4)), 41) << "clamped into league 0";
}

TEST(CareerRules, PrizesOfPlacesAndTheBet)
{
  CompetitionPrizeTable competition;
  competition.Clear();
  // Only league 1 is filled, with a different prize for each place: place 23 has 1000 - 230 = 770
  // money and 50 - 23 = 27 points. Places count from 0, and 24 is the last one that pays; other
  // places and a league outside the table give 0.
  for (int place = 0; place < CompetitionPrizeTable::kPlaces; place++)
    competition.entries[1][place] = {1000 - 10 * place, 50 - place};
  CupPrizeTable cups;
  cups.Clear();
  // The four numbers are two pairs of points and then money. The last argument of CupPrizeOf
  // chooses the pair: false gives 11 points and 12 money, true gives 13 and 14.
  cups.entries[2][1][0] = {11, 12, 13, 14};
  const struct {
    int league, place, money, points;
  } places[] = {
      {1, 0, 1000, 50}, {1, 23, 770, 27}, {1, 24, 760, 26}, {1, 25, 0, 0}, {1, 26, 0, 0}, {1, -1, 0, 0}, {3, 0, 0, 0},
  };
  for (const auto& c : places) {
    CareerPrize prize = CompetitionPrizeOf(competition, c.league, c.place);
    EXPECT_EQ(prize.money, c.money) << c.league << " " << c.place;
    EXPECT_EQ(prize.points, c.points) << c.league << " " << c.place;
  }
  EXPECT_EQ(CupPrizeOf(cups, 2, 1, 0, false).money, 12);
  EXPECT_EQ(CupPrizeOf(cups, 2, 1, 0, false).points, 11);
  EXPECT_EQ(CupPrizeOf(cups, 2, 1, 0, true).money, 14);
  EXPECT_EQ(CupPrizeOf(cups, 2, 1, 0, true).points, 13);
  EXPECT_EQ(CupPrizeOf(cups, 2, 1, 3, false).money, 0) << "from the fourth place nothing";
  EXPECT_EQ(CupPrizeOf(cups, 2, 1, -1, false).money, 0);

  const struct {
    // Only place 0 pays, and it pays twice the bet. Place -1 is no place and must not be taken for
    // a win.
    int bet, place, payout;
  } bets[] = {{100, 0, 200}, {100, 1, 0}, {0, 0, 0}, {3000, 0, 6000}, {100, -1, 0}};
  for (const auto& c : bets)
    EXPECT_EQ(BetPayout(c.bet, c.place), c.payout) << c.bet << " " << c.place;

  // The highest bet is 1000, 2000 or 3000 in leagues 0 to 2, and the slider's share of it is
  // rounded up to a multiple of 10: 0.011 of 1000 is 11 and becomes 20, 0.333 of 3000 is 999 and
  // becomes 1000. A slider above 1 counts as 1, and league 5 as league 2.
  const struct {
    int league;
    float slider;
    int bet;
  } sliders[] = {{2, 1.0f, 3000}, {0, 1.0f, 1000}, {1, 1.0f, 2000}, {0, 0.0f, 0},   {0, 0.001f, 10},
                 {0, 0.011f, 20}, {1, 0.5f, 1000}, {2, 0.333f, 1000}, {0, 1.5f, 1000}, {5, 1.0f, 3000}};
  for (const auto& c : sliders) {
    int bet = BetOfSlider(c.league, c.slider);
    EXPECT_EQ(bet, c.bet) << c.league << " " << c.slider;
    EXPECT_EQ(bet % 10, 0);
  }
}

TEST(CareerRules, TheLastRegularEventOfASeries)
{
  EventSeries series;
  EXPECT_FALSE(IsLastRegularEvent(series, series.events[0])) << "no events";
  // The first two are regular events. The third starts with -1 and is not counted below; the
  // fourth is the special event.
  const EventHeader dates[] = {{0, 5, 12, 0, 0, 0, 0}, {1, 9, 1, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0}, {2, 3, 3, 0, 0, 1, 0}};
  series.Init(dates, 1, -1);
  EXPECT_FALSE(IsLastRegularEvent(series, series.events[0])) << "one event has no last regular one";
  series.Init(dates, 4, -1);
  // Of the three counted events one is the special event, so the last regular one is at index 1,
  // not at count - 1 = 2.
  series.count = 3;  // the calendar counts the special event
  EXPECT_FALSE(IsLastRegularEvent(series, series.events[0]));
  EXPECT_TRUE(IsLastRegularEvent(series, series.events[1]));
  EXPECT_FALSE(IsLastRegularEvent(series, series.special));
}

TEST(CareerRules, HintsComeInTheirOrderAndOnlyOnce)
{
  // Hint n is remembered in byte n - 1.
  uint8_t shown[16] = {};
  HintFacts facts;
  // With nothing achieved no hint is due, which is reported as 0.
  EXPECT_EQ(NextHint(shown, facts), 0);
  facts.series = 2;
  facts.finishedClean = true;
  facts.leagueTitle[1] = true;
  facts.titles = 5;
  facts.records = 3;
  facts.topSpeed = 170;
  // All facts hold at once from here on, so the sequence depends only on the order of the hints
  // and on those already shown. The closing 0 means that none is left.
  const int order[] = {3, 6, 8, 9, 11, 14, 15, 0};
  for (int hint : order) {
    EXPECT_EQ(NextHint(shown, facts), hint);
    // The final 0 has no byte of its own; without this check it would write to shown[-1].
    if (hint)
      shown[hint - 1] = 1;
  }

  DriverProfile profile;
  profile.Reset();
  profile.id = 4;
  // One title of each kind, in leagues 0 and 2. All three kinds must enter the total, and league 1
  // must stay without a title.
  profile.SeriesTitle(0, 1) = 1;
  profile.SpecialTitle(2, 3) = 1;
  profile.OverallTitle(2) = 1;
  TrackRecords records{};
  // The second number is the id of the record's holder. Of the three records, the first is this
  // profile's, the next belongs to driver 5, and the last is this profile's but only a second
  // place, so one counts.
  records.places[3][1][0] = {55.0f, 4};
  records.places[4][1][0] = {56.0f, 5};
  records.places[5][2][1] = {56.0f, 4};
  ResultEntry entry;
  // Only run 1 gets a time. That is enough for series 1 but not for series 2.
  entry.runs[1].Set(50000, 0);
  entry.runs[1].topSpeed = 120;
  // The top speed is the highest of both runs, so 150 is taken over the 120 of run 1, even though
  // run 2 has no time.
  entry.runs[2].topSpeed = 150;
  HintFacts gathered = GatherHintFacts(profile, entry, 1, records);
  EXPECT_TRUE(gathered.finishedClean) << "one run is enough in series 1";
  EXPECT_FALSE(GatherHintFacts(profile, entry, 2, records).finishedClean) << "series 2 needs both runs";
  EXPECT_EQ(gathered.titles, 3);
  EXPECT_TRUE(gathered.leagueTitle[0]);
  EXPECT_FALSE(gathered.leagueTitle[1]);
  EXPECT_TRUE(gathered.leagueTitle[2]);
  EXPECT_EQ(gathered.records, 1) << "only first places count";
  EXPECT_EQ(gathered.topSpeed, 150);
}

TEST(CareerRules, DeclineAndWorkoutCurves)
{
  // Two straight lines that meet at 10: below it the chance falls by 9 for each point, from 100 to
  // 10, and above it by 1 for each 9 points, down to 0 at 100. A stat of 55 is 45 points past the
  // bend and gives 10 - 5 = 5.
  const struct {
    float stat, chance;
  } decline[] = {{0, 100}, {5, 55}, {10, 10}, {55, 5}, {100, 0}};
  for (const auto& c : decline)
    EXPECT_NEAR(DeclineChance(c.stat), c.chance, 1e-3) << c.stat;

  // Below the rating the chance falls from 100 to 20 in proportion to stat / rating: 250 of 500
  // gives 100 - 40 = 60. From the rating on it falls from 20 to 0 at 1000: 750 gives 10. A rating
  // of 0 must take the second line, since the first would divide by it: a stat of 900 gives 20 *
  // 100 / 1000 = 2.
  const struct {
    int stat10, rating10;
    float chance;
  } training[] = {
      {0, 500, 100}, {250, 500, 60}, {500, 500, 20}, {750, 500, 10}, {1000, 500, 0},
      {1000, 1000, 0} /* both at the top: no 0/0 */, {990, 1000, 20.8f},
      {0, 0, 20},    {900, 0, 2},
  };
  for (const auto& c : training)
    EXPECT_NEAR(TrainingChancePercent(c.stat10, c.rating10), c.chance, 1e-3) << c.stat10 << " " << c.rating10;
  // 20 * 490 / 500 = 19.6, just past the rating.
  EXPECT_LT(TrainingChancePercent(510, 500), 20) << "above the rating less than one in five";

  AthleteStats stats;
  // The values cover the curve's ends: 0.1 is so low that any larger fall has to stop at 0, 100
  // has a chance of 0, and 3 has one of 73 percent.
  stats.Set(0.1f, 50, 100, 3);
  AthleteStats before = stats;
  sSetRandomSeed(7);
  ApplyStatDecline(stats, 10);
  for (int k = 0; k < 4; k++) {
    EXPECT_LE(stats.values[k], before.values[k]);
    EXPECT_GE(stats.values[k], 0);
  }
  EXPECT_EQ(stats.values[2], 100) << "a stat at 100 has no chance to fall";
  EXPECT_LT(stats.values[3], 3) << "a low stat falls almost surely";
  float total = StatDeclineTotal(before, stats);
  // The sum follows the same rule as StatDeclineTotal, because the first stat may have fallen to 0
  // and is then left out of both.
  float expected = 0;
  for (int k = 0; k < 4; k++)
    expected += stats.values[k] > 0 ? before.values[k] - stats.values[k] : 0;
  EXPECT_FLOAT_EQ(total, expected);
  // Only the first stat differs, by 0.1, and it now stands at 0, so the total has to stay 0.
  AthleteStats fallen = before;
  fallen.values[0] = 0;
  EXPECT_FLOAT_EQ(StatDeclineTotal(before, fallen), 0) << "a stat at 0 is not counted";
}

TEST(CareerRules, AllotmentsStayWithinTheFreeUnits)
{
  // Allotment and free units together stay the same in each case. An increase stops when the free
  // units are gone: 5 wanting 9 with 2 free ends at 7. A decrease gives units back, and a wish
  // below 0 stops at 0.
  const struct {
    int allotment, wanted, freeUnits, allotmentAfter, freeAfter;
  } moves[] = {
      {5, 4, 0, 4, 1}, {5, 6, 0, 5, 0}, {5, 9, 2, 7, 0}, {5, 7, 3, 7, 1}, {0, -1, 0, 0, 0}, {20, 0, 0, 0, 20},
  };
  for (const auto& c : moves) {
    // Copies, as MoveAllotment changes both numbers in place and the messages need the old ones.
    int allotment = c.allotment, freeUnits = c.freeUnits;
    MoveAllotment(allotment, c.wanted, freeUnits);
    EXPECT_EQ(allotment, c.allotmentAfter) << c.allotment << " -> " << c.wanted;
    EXPECT_EQ(freeUnits, c.freeAfter) << c.allotment << " -> " << c.wanted;
  }
}

TEST(CareerRules, IncidentsNeedTheirConditions)
{
  DriverProfile profile;
  profile.Reset();
  // The cases below are set against these values: 100 money, rank 10, three stats at 50 and one at
  // 1.5.
  profile.money = 100;
  profile.overallRank = 10;
  profile.athlete.Set(50, 50, 50, 1.5f);
  // Starts each incident from zeroes and changes one condition, so a case can fail only for the
  // condition it names. A zero bound or league therefore has to mean that there is no such
  // condition.
  auto incident = [](auto change) {
    CareerIncident c{};
    change(c);
    return c;
  };
  // The league of an incident counts from 1, so 2 fits league index 1. Level and rank bounds
  // include their own value. Stats must stay strictly between 0 and 100: 50 + 49 fits, 50 + 50
  // does not. At least 1 money must be left: a change of -99 fits, -100 does not.
  const struct {
    const char* what;
    CareerIncident incident;
    int league, level;
    bool fits;
  } cases[] = {
      {"no conditions", incident([](CareerIncident&) {}), 0, 0, true},
      {"used", incident([](CareerIncident& c) { c.used = 1; }), 0, 0, false},
      {"blocked", incident([](CareerIncident& c) { c.blocked = 1; }), 0, 0, false},
      {"its league", incident([](CareerIncident& c) { c.league = 2; }), 1, 0, true},
      {"another league", incident([](CareerIncident& c) { c.league = 2; }), 0, 0, false},
      {"level too low", incident([](CareerIncident& c) { c.lowestLevel = 2; }), 0, 1, false},
      {"level reached", incident([](CareerIncident& c) { c.lowestLevel = 2; }), 0, 2, true},
      {"level too high", incident([](CareerIncident& c) { c.highestLevel = 2; }), 0, 3, false},
      {"rank index too high", incident([](CareerIncident& c) { c.highestRank = 9; }), 0, 0, false},
      {"rank index at its bound", incident([](CareerIncident& c) { c.highestRank = 10; }), 0, 0, true},
      {"rank index too low", incident([](CareerIncident& c) { c.lowestRank = 11; }), 0, 0, false},
      {"a stat reaching 0", incident([](CareerIncident& c) { c.statChanges[3] = -2; }), 0, 0, false},
      {"a stat reaching 100", incident([](CareerIncident& c) { c.statChanges[0] = 50; }), 0, 0, false},
      {"a stat staying inside", incident([](CareerIncident& c) { c.statChanges[0] = 49; }), 0, 0, true},
      {"money left 1", incident([](CareerIncident& c) { c.moneyChange = -99; }), 0, 0, true},
      {"money left 0", incident([](CareerIncident& c) { c.moneyChange = -100; }), 0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IncidentFits(c.incident, profile, c.league, c.level), c.fits) << c.what;

  CareerIncident booked = incident([](CareerIncident& c) {
    c.moneyChange = -40;
    c.statChanges[1] = 2;
  });
  // Changes the profile and also marks the incident as used, so it has to be passed as the object
  // that is kept, not as a copy.
  ApplyIncident(booked, profile);
  EXPECT_EQ(profile.money, 60);
  EXPECT_FLOAT_EQ(profile.athlete.values[1], 52);
  EXPECT_TRUE(booked.used);
  EXPECT_FALSE(IncidentFits(booked, profile, 0, 0)) << "once only";

  MoneyOffer offer{};
  // Counts from 1 like an incident's league, so 2 stands for league index 1.
  offer.league = 2;
  EXPECT_TRUE(OfferFits(offer, 1));
  EXPECT_FALSE(OfferFits(offer, 0));
}

TEST(CareerRules, TheLastQualifiedParticipantOfSeveralStays)
{
  // Profiles 0-3 reached leagues 1, 1, 0 and 2; the career is in league 1.
  DriverProfile profiles[4];
  // In league 1, profiles 0, 1 and 3 are qualified, as they reached it or a higher one, and
  // profile 2 is not.
  const int reached[4] = {1, 1, 0, 2};
  for (int i = 0; i < 4; i++) {
    profiles[i].Reset();
    // The ids equal the array positions, so the cases can name profiles by either.
    profiles[i].id = i;
    profiles[i].leagueReached = reached[i];
  }
  // A removal is refused only if those left behind would include nobody qualified. With 0 and 2
  // chosen, 0 has to stay while 2 may go; a sole participant may go because nobody is left behind.
  const struct {
    const char* what;
    std::vector<int> chosen;
    int leaving;
    bool removed;
  } cases[] = {
      {"the only participant goes", {0}, 0, true},
      {"one of two qualified goes", {0, 1}, 1, true},
      {"an unqualified one goes", {0, 2}, 2, true},
      {"the last qualified of several stays", {0, 2}, 0, false},
      {"a qualified one above the league counts", {3, 2, 0}, 3, true},
  };
  for (const auto& c : cases) {
    CareerPlayerSelection selection;
    selection.Begin(profiles, 4);
    selection.league = 1;
    for (int id : c.chosen)
      selection.Add(id);
    EXPECT_EQ(selection.TryRemove(c.leaving), c.removed) << c.what;
    // A refused removal leaves the selection as it was and only sets the message.
    EXPECT_EQ(selection.Contains(c.leaving), !c.removed) << c.what;
    EXPECT_EQ(selection.count, int(c.chosen.size()) - (c.removed ? 1 : 0)) << c.what;
    EXPECT_EQ(selection.message, c.removed ? 0 : CareerPlayerSelection::kLastQualifiedText) << c.what;
    // The entry behind the last id is -1. After 3 leaves {3, 2, 0}, the other two have to move up
    // so that ids[2] is free.
    EXPECT_EQ(selection.ids[selection.count], -1) << "packed from the front: " << c.what;
  }
  CareerPlayerSelection selection;
  selection.Begin(profiles, 4);
  selection.league = 1;
  // The same rule when adding: an unqualified profile can join only after somebody else has been
  // chosen, so it can't be the first.
  EXPECT_FALSE(selection.MayAdd(profiles[2])) << "not qualified, nobody chosen";
  selection.Add(0);
  EXPECT_TRUE(selection.MayAdd(profiles[2])) << "somebody chosen";
}

}  // namespace
