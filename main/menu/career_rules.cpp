/*
 * Turns career state and the menu's tables into prizes, hints, stat changes, bets, wax use and
 * sponsor fees. The rules keep no state of their own: what changes is the profile, stock, incident
 * or counters passed in by reference. The chance rules draw from the shared random generator, so
 * the number and order of their draws affect later results. Some rules work in pairs:
 * GatherHintFacts feeds NextHint, and IncidentFits must pass before ApplyIncident, which checks
 * nothing itself.
 */
#include "main/menu/career_rules.hpp"

#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_tables.hpp"

#include <algorithm>
#include <cmath>

// ---- events, prizes, awards and the season

namespace {

// Guards the first index of the prize tables, so it has to be tested before an entry is read.
bool ValidLeague(int league)
{
  return league >= 0 && league < 3;
}

// The top speeds (km/h) of hints 14-16, the counts of titles (hints 8-10)
// and of race records (hints 11-13) that must be passed.
constexpr int kSpeedHints[3] = {141, 161, 181};
// Compared with "more than", unlike the speeds: the third title meets the first count of 2, while
// exactly 141 km/h already meets the first speed.
constexpr int kCountHints[3] = {2, 4, 9};
constexpr int kHints = 16;

// The first hint of `first`..`first + n - 1` whose condition holds.
template <class Holds>
int FirstOf(const uint8_t shown[kHints], int first, int n, Holds holds)
{
  // Hints count from 1 but bytes from 0: with `first` 8 and k 1, byte 8 is tested for hint 9.
  // `holds` gets the offset k, not the hint number.
  for (int k = 0; k < n; k++)
    if (!shown[first + k - 1] && holds(k))
      return first + k;
  return 0;
}

}  // namespace

CareerPrize CompetitionPrizeOf(const CompetitionPrizeTable& table, int league, int place)
{
  // An empty prize is 0 money and 0 points, so callers can book the result without a check.
  if (!ValidLeague(league) || place < 0 || place >= CompetitionPrizeTable::kPlaces)
    return {};
  const CompetitionPrize& prize = table.entries[league][place];
  return {prize.money, prize.points};
}

CareerPrize CupPrizeOf(const CupPrizeTable& table, int league, int cup, int place, bool special)
{
  if (!ValidLeague(league) || cup < 0 || cup >= CupPrizeTable::kCups || place < 0 || place >= CupPrizeTable::kPlaces)
    return {};
  const CupPrize& prize = table.entries[league][cup][place];
  // One table entry carries both the regular and the special prize, so `special` picks fields, not
  // another row.
  return special ? CareerPrize{prize.specialMoney, prize.specialPoints} : CareerPrize{prize.money, prize.points};
}

int BetPayout(int bet, int place)
{
  // Places count from 0. A bet of 300 pays 600 on a win, and a bet of 0 or less pays nothing even
  // then.
  return bet > 0 && place == 0 ? 2 * bet : 0;
}

bool IsLastRegularEvent(const EventSeries& series, const RaceEvent& event)
{
  if (series.count < 2)
    return false;
  // With 6 events this takes position 4, leaving out the one at position 5. The count check above
  // keeps the position from going negative.
  RaceEvent last = series.NthEventByDate(series.count - 2);
  // A negative date key never matches, even when both events have the same one.
  return last.DateKey() >= 0 && last.DateKey() == event.DateKey();
}

HintFacts GatherHintFacts(DriverProfile& profile, const ResultEntry& entry, int series, const TrackRecords& records)
{
  HintFacts facts;
  facts.series = series;
  const RunResult& first = entry.runs[1];
  const RunResult& second = entry.runs[2];
  // Only series 2 and 3 need a clean second run; in the others its time and gates don't count
  // towards finishedClean.
  bool bothRuns = series >= 2;
  facts.finishedClean = first.time > 0 && first.missedGates == 0 &&
                        (!bothRuns || (second.time > 0 && second.missedGates == 0));
  facts.topSpeed = std::max(first.topSpeed, second.topSpeed);
  for (int league = 0; league < 3; league++) {
    int held = profile.OverallTitle(league);
    for (int s = 0; s < 5; s++)
      held += profile.SeriesTitle(league, s) + profile.SpecialTitle(league, s);
    // `held` is counted afresh for each league, while `titles` sums over all three.
    facts.leagueTitle[league] = held > 0;
    facts.titles += held;
  }
  for (const auto& venue : records.places)
    for (const auto& discipline : venue)
      facts.records += discipline[0].driverId == profile.id && discipline[0].time > 0;
  return facts;
}

int NextHint(const uint8_t shown[kHints], const HintFacts& facts)
{
  // The order of these calls is the priority: finishing hints, then league titles, title counts,
  // records and speed. With 5 titles, hint 8 comes first (5 > 2) and, once shown, hint 9 (5 > 4);
  // hint 10 waits for a tenth title.
  if (int hint = FirstOf(shown, 1, 4, [&](int s) { return s == facts.series && facts.finishedClean; }))
    return hint;
  if (int hint = FirstOf(shown, 5, 3, [&](int league) { return facts.leagueTitle[league]; }))
    return hint;
  if (int hint = FirstOf(shown, 8, 3, [&](int k) { return facts.titles > kCountHints[k]; }))
    return hint;
  if (int hint = FirstOf(shown, 11, 3, [&](int k) { return facts.records > kCountHints[k]; }))
    return hint;
  return FirstOf(shown, 14, 3, [&](int k) { return facts.topSpeed >= kSpeedHints[k]; });
}

float DeclineChance(float stat)
{
  // The work is done on ten times the stat: 5 gives v = 50 and 55 per cent, 55 gives v = 550 and 5
  // per cent. Both branches meet at 10 per cent for v = 100.
  float v = stat * 10;
  return v < 100 ? 100 - 0.9f * v : 10 - (v - 100) * 10 / 900;
}

void ApplyStatDecline(AthleteStats& stats, int seed)
{
  for (float& stat : stats.values) {
    // The result is dropped, but the draw still advances the generator; without it all later draws
    // would shift.
    sRandom(seed);
    int attempts = sRandom(seed);
    // The chance is taken anew at each attempt, so every loss makes the next one a little
    // likelier. The draw of `attempts` gives at most seed - 1 tries.
    for (int k = 0; k < attempts; k++)
      if (sFRandom(100) < DeclineChance(stat))
        stat -= 0.35f;
    stat = std::clamp(stat, 0.0f, 100.0f);
  }
}

float StatDeclineTotal(const AthleteStats& before, const AthleteStats& after)
{
  float total = 0;
  // A stat that has dropped to 0 adds nothing to the total, however much it lost.
  for (int k = 0; k < 4; k++)
    if (after.values[k] > 0)
      total += before.values[k] - after.values[k];
  return total;
}

bool DrawDeclineDue(int difficulty, int leagueReached)
{
  // At difficulty 0 and league 0 the bound is 20, met by the draws 0 to 20, which is 21 in 100.
  return (difficulty + leagueReached + 2) * 10 >= sRandom(100);
}

bool IncidentFits(const CareerIncident& incident, const DriverProfile& profile, int league, int level)
{
  if (incident.used || incident.blocked)
    return false;
  // The table counts leagues from 1, the caller from 0; 0 in the table fits any league.
  if (incident.league != 0 && incident.league != league + 1)
    return false;
  if ((incident.lowestLevel && level < incident.lowestLevel) || (incident.highestLevel && level > incident.highestLevel))
    return false;
  // The highest and the lowest rank index the incident allows.
  if ((incident.highestRank && profile.overallRank > incident.highestRank) ||
      (incident.lowestRank && profile.overallRank < incident.lowestRank))
    return false;
  for (int k = 0; k < 4; k++) {
    // The limits themselves are refused: a stat of 60 with a change of 40 reaches 100 and rules
    // the incident out.
    float stat = profile.athlete.values[k] + float(incident.statChanges[k]);
    if (stat <= 0 || stat >= 100)
      return false;
  }
  // Summed in 64 bits so that a large change can't overflow. With 500 money a loss of 499 fits, a
  // loss of 500 doesn't.
  return int64_t(profile.money) + incident.moneyChange >= 1;
}

void ApplyIncident(CareerIncident& incident, DriverProfile& profile)
{
  profile.money += incident.moneyChange;
  for (int k = 0; k < 4; k++)
    profile.athlete.values[k] += float(incident.statChanges[k]);
  // IncidentFits refuses the incident from here on.
  incident.used = 1;
}

bool OfferFits(const MoneyOffer& offer, int league)
{
  return offer.league == league + 1;
}

// ---- the hub: workout, bet and trainers

float TrainingChancePercent(int stat10, int rating10)
{
  float a = float(stat10), d = float(rating10);
  // A stat of 300 under a rating of 600 gives 20 + 80 x 0.5 = 60 per cent.
  if (a < d)
    return 20 + 80 * (1 - a / d);
  // Only a stat at or above the rating gets here; the return avoids dividing by zero at a rating
  // of 1000.
  if (d >= 1000)
    return 0;
  // A stat of 800 over a rating of 600 gives 20 x (1 - 200/400) = 10 per cent.
  return std::max(0.0f, 20 * (1 - (a - d) / (1000 - d)));
}

int HighestBet(int league)
{
  return 1000 * (std::clamp(league, 0, 2) + 1);
}

int BetOfSlider(int league, float slider)
{
  int bet = int(float(HighestBet(league)) * std::clamp(slider, 0.0f, 1.0f));
  // Integer division rounds up to tens: 123 becomes 132 / 10 x 10 = 130, and 120 stays 120.
  return (bet + 9) / 10 * 10;
}

void MoveAllotment(int& allotment, int wanted, int& freeUnits)
{
  // Negative when the allotment falls, which hands units back. From 3 to a wanted 6 with 2 free,
  // the rise is 2, giving 5 and 0 free.
  int rise = std::min(wanted - allotment, freeUnits);
  if (allotment + rise < 0)
    rise = -allotment;
  // The same amount is added and taken, so allotment and free units keep their sum.
  allotment += rise;
  freeUnits -= rise;
}

// ---- preparation: wax and sponsors

int WaxPrice(const std::vector<WaxType>& types, int slot)
{
  return slot >= 0 && slot < int(types.size()) ? types[size_t(slot)].effects[1] : 0;
}

bool BuyWax(DriverProfile& profile, const std::vector<WaxType>& types, int slot)
{
  // All refusals come before the first change, so a failed purchase leaves stock and money as they
  // were.
  if (slot < 0 || slot >= kWaxSlots || IsBaseWax(slot))
    return false;
  int price = WaxPrice(types, slot);
  if (profile.money < price)
    return false;
  profile.waxStock[slot] += kWaxUnitsBought;
  profile.money -= price;
  return true;
}

void ConsumeWax(int32_t (&stock)[kWaxSlots], const WaxMix& mix)
{
  // A weight of 0.25 uses up 2 units, as the fraction of 2.5 is cut off.
  for (int slot = 0; slot < kWaxSlots; slot++)
    if (!IsBaseWax(slot))
      stock[slot] = std::max(0, stock[slot] - int(10.0f * std::clamp(mix.Weight(slot), 0.0f, 1.0f)));
}

float SponsorRaceFactor(int quality, int reliability)
{
  int spread = 110 - reliability;
  // Quality 80 with reliability 60 has a spread of 50, so at most 0.15 is deducted and the factor
  // lies between 0.65 and 0.8.
  float deduction = spread > 0 ? sFRandom(float(spread)) * 0.003f : 0.0f;
  return std::clamp(float(quality) * 0.01f - deduction, 0.0f, 1.0f);
}

bool SettleSponsorFee(DriverProfile& profile, int fee)
{
  profile.sponsorFeeSettled = 1;
  // Money equal to the fee still pays it and leaves 0.
  if (profile.money >= fee) {
    profile.money -= fee;
    return true;
  }
  profile.sponsorLost = 1;
  profile.sponsorIndex = 0;
  profile.skiServiceDone = 0;
  profile.preparationActive = 0;
  return false;
}
