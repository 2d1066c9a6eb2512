#pragma once
// The career's arithmetic, without drawing: what the career screens pay,
// book, draw by chance and decide. Each rule is a plain function of its
// inputs so that tables of cases can check it.

#include "main/app/driver_record.hpp"
#include "main/menu/menu_tables.hpp"

#include <cstdint>
#include <vector>

struct CareerIncident;
struct CompetitionPrizeTable;
struct CupPrizeTable;
struct EventSeries;
struct MoneyOffer;
struct RaceEvent;
struct ResultEntry;
struct TrackRecords;

// ---- events, prizes, awards and the season

// Money and points a place earns.
struct CareerPrize {
  int money = 0;
  int points = 0;
};

// The competition prize of a place (0 the winner) in a league; places from
// 25 on and leagues outside 0-2 earn nothing.
CareerPrize CompetitionPrizeOf(const CompetitionPrizeTable& table, int league, int place);
// The prize of a final ranking's place 0-2 in a league: cup 0 the overall
// ranking, cup 1 a series' regular (or with `special` its special) ranking;
// any other place earns nothing.
CareerPrize CupPrizeOf(const CupPrizeTable& table, int league, int cup, int place, bool special);
// What a bet pays back after the race: twice the bet for a win, else 0.
int BetPayout(int bet, int place);

// Whether the event is its series' last regular event: its date equals
// that of the series' event at position count - 2 in calendar order. A
// series of fewer than two events has none.
bool IsLastRegularEvent(const EventSeries& series, const RaceEvent& event);

// What the hint rules read of a player after a race.
struct HintFacts {
  int series = 0;              // the series raced, 0-3
  bool finishedClean = false;  // a time and no missed gate (both runs in 2 and 3)
  bool leagueTitle[3] = {};    // some title held in league 0-2
  int titles = 0;              // titles of any kind held
  int records = 0;             // race records (first places) held
  int topSpeed = 0;            // the better run's top speed
};
// The facts of a player's last race entry in a series, over his awards and
// the race records.
HintFacts GatherHintFacts(DriverProfile& profile, const ResultEntry& entry, int series, const TrackRecords& records);
// The first hint (1-16) whose rule holds and whose byte of `shown` (hint n
// at n - 1) is clear; 0 when none.
int NextHint(const uint8_t shown[16], const HintFacts& facts);

// The chance in per cent that one decline attempt costs a stat: from 100
// falling to 10 as the stat (0-100) reaches 10, then to 0 at 100.
float DeclineChance(float stat);
// The loss of form after a race without training, drawn from the global
// generator: `seed` is difficulty + leagueReached + level + 4.
void ApplyStatDecline(AthleteStats& stats, int seed);
// What the stats lost: old minus new over the stats still above 0.
float StatDeclineTotal(const AthleteStats& before, const AthleteStats& after);
// Whether a decline is due after the next race: one draw of 0-99 against
// (difficulty + leagueReached + 2) x 10.
bool DrawDeclineDue(int difficulty, int leagueReached);

// Whether an incident can happen to a profile in a league at a level:
// unused and not blocked, its league, level and rank bounds met, every stat
// staying within 0-100 (exclusive) and at least 1 money left.
bool IncidentFits(const CareerIncident& incident, const DriverProfile& profile, int league, int level);
// Books an incident's money and stat changes and marks it used.
void ApplyIncident(CareerIncident& incident, DriverProfile& profile);
// Whether a money offer is made in a league.
bool OfferFits(const MoneyOffer& offer, int league);

// ---- the hub: workout, bet and trainers

// The workout units a new workout hands out per stat, and the most a stat
// may take.
constexpr int kWorkoutUnitsPerStat = 5;
constexpr int kWorkoutUnits = 20;
// What a unit adds to a stat.
constexpr float kWorkoutGain = 0.35f;
// The chance in per cent that a workout unit raises a stat of `stat10`
// (10 x the stat, 0-1000) under a trainer's rating of `rating10` (10 x the
// rating): 20 + 80 (1 - a/d) below the rating, 20 (1 - (a - d)/(1000 - d))
// from it on; 0 when both are at the top.
float TrainingChancePercent(int stat10, int rating10);
// The bet the bet slider (0-1) sets in a league: the league's highest bet
// (1000, 2000, 3000) times the slider, up to the next multiple of 10.
int BetOfSlider(int league, float slider);
int HighestBet(int league);
// The new free units and allotment when a spinner moves a stat's allotment
// from `before` to `wanted`: a rise takes at most the free units.
void MoveAllotment(int& allotment, int wanted, int& freeUnits);

// ---- preparation: wax and sponsors

// The wax stock keeps one slot per wax type (0 to 19). The slot of a
// slider of the wax panel is the type behind it: list 0 holds the types
// 10 to 19, list 1 the types 0 to 9. The slot's weight in a mix is
// WaxMix::Weight of that type and its price the type's last effect value,
// so that buying, mixing, rating and using up always mean the same wax.
// The first wax of each list (slots 0 and 10) is the base wax: it is
// never used up and never sold.
constexpr int kWaxSlots = kWaxTypes;
constexpr int kWaxListSlots = 10;
constexpr int kWaxUnitsBought = 10;

// The slot of slider `wax` (0 to 9) of list 0 or 1.
constexpr int WaxSlot(int list, int wax)
{
  return list == 0 ? kWaxListSlots + wax : wax;
}
constexpr bool IsBaseWax(int slot)
{
  return slot % kWaxListSlots == 0;
}
// The price of ten units of a slot's wax; 0 for a slot the table does not
// hold.
int WaxPrice(const std::vector<WaxType>& types, int slot);
// Ten more units of a slot's wax for its price; false, nothing changed,
// for a base wax, a slot outside the stock or money below the price.
bool BuyWax(DriverProfile& profile, const std::vector<WaxType>& types, int slot);
// What a mix uses up: every slot but the base waxes loses the whole part
// of ten times its weight, never below 0.
void ConsumeWax(int32_t (&stock)[kWaxSlots], const WaxMix& mix);

// The race factor a sponsor's service team gives the skis: the quality
// (per cent) less a random share of up to 0.003 for each point the
// reliability lies below 110, within 0 to 1. One random draw; none at a
// reliability of 110 or more, which deducts nothing.
float SponsorRaceFactor(int quality, int reliability);

// The sponsor's fee of a preparation, handled once: paid from the money,
// or, when the money is below it, the sponsor leaves (index 0, lost), the
// preparation is not counted and the pre-race chain stops. True when
// paid. Either way the fee counts as settled.
bool SettleSponsorFee(DriverProfile& profile, int fee);
