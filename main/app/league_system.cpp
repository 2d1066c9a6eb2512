/*
 * Holds the season in memory and turns run results into standings. LoadCalendar fills the series
 * from a flat table of event records, and results then come in through SetRunResult or
 * EnterResult. These store the run and clear the valid bytes of the standings it touches, so the
 * ranking is done only when ComputeOverallStandings is next called. Read and Write mirror each
 * other field by field, so a change to one needs the same change in the other.
 */
#include "main/app/league_system.hpp"

#include "base/core/debug.hpp"
#include "base/core/word_cursor.hpp"
#include "main/app/cup_table.hpp"

LeagueSystem sLeagues;

namespace {

// End marks written after the system's and each league's data; Read refuses a record in which they
// are not found at that place.
constexpr uint32_t kSystemEnd = 0xAABBCCDD;
constexpr uint32_t kLeagueEnd = 0xBBAABBAA;
// The series names: first names from text 532, second names from 537, ten
// texts a league.
constexpr int kFirstNameText = 532;
constexpr int kSecondNameText = 537;
constexpr int kNameTextsPerLeague = 10;

}  // namespace

League::League()
{
  ClearOverall();
}

void League::ClearOverall()
{
  for (int i = 0; i < kEventEntries; i++) {
    overallIds[i] = -1;
    overallPoints[i] = 0;
  }
  overallValid = 0;
}

// A refusal takes nothing back: if series 2 refuses, series 0 and 1 keep the driver.
bool League::AddDriver(int id)
{
  for (EventSeries& one : series)
    if (!one.AddDriver(id))
      return false;
  return true;
}

EventSeries* League::GetSeries(int discipline)
{
  return discipline >= 0 && discipline < kLeagueSeries ? &series[discipline] : nullptr;
}

int League::EventCount() const
{
  int sum = 0;
  for (const EventSeries& one : series)
    sum += one.count;
  return sum;
}

RaceEvent* League::NthEventByDate(int n, int* seriesOut, bool* specialOut)
{
  CalendarPick pick = PickByDate(series, kLeagueSeries, n);
  if (pick.series < 0)
    return nullptr;
  // Either out pointer may be null, and neither is written when no event is found.
  if (seriesOut)
    *seriesOut = pick.series;
  if (specialOut)
    *specialOut = pick.slot == kSpecialSlot;
  return &series[pick.series].Slot(pick.slot);
}

void League::SetRunResult(RaceEvent& event, int seriesIndex, int id, int run, const RunResult& result)
{
  sVERIFY(seriesIndex >= 0 && seriesIndex < kLeagueSeries);
  EventSeries& one = series[seriesIndex];
  event.SetRunResult(id, run, result);
  // An event counts as special by its own flag or by being the series' special slot.
  if (event.special || &event == &one.special)
    one.specialValid = 0;
  else
    one.regularValid = 0;
  overallValid = 0;
}

bool League::EnterResult(int position, int id, int run, const RunResult& result)
{
  int seriesIndex = 0;
  RaceEvent* event = NthEventByDate(position, &seriesIndex, nullptr);
  if (!event)
    return false;
  SetRunResult(*event, seriesIndex, id, run, result);
  return true;
}

void League::ComputeOverallStandings()
{
  if (overallValid)
    return;
  // Sorts every regular event on the way.
  for (EventSeries& one : series)
    one.ComputeStandings(0);
  uint32_t ids[kEventEntries];
  float points[kEventEntries];
  for (int i = 0; i < kEventEntries; i++) {
    // AddDriver enters a driver into all four series, so the entries of one event can stand for
    // the whole field.
    int id = series[0].events[0].entries[i].id;
    int sum = 0;
    for (const EventSeries& one : series)
      sum += ScoreOver(one.events, one.RegularCount(), id);
    ids[i] = uint32_t(id);
    points[i] = float(sum);
  }
  // Writes the ranked result straight into the two member arrays that Write saves.
  RankDrivers(ids, points, overallIds, overallPoints);
  overallValid = 1;
}

bool League::Read(sWordReader& r)
{
  // Fields are filled as they are read, so a false return can leave the league partly overwritten.
  if (r.Int() != 2)
    return false;
  for (EventSeries& one : series)
    if (!one.Read(r))
      return false;
  overallValid = uint8_t(r.Word());
  for (int i = 0; i < kEventEntries; i++) {
    overallPoints[i] = r.Int();
    overallIds[i] = r.Int();
  }
  return r.Word() == kLeagueEnd && r.Ok();
}

void League::Write(sWordWriter& w) const
{
  w.Int(2);
  for (const EventSeries& one : series)
    one.Write(w);
  w.Int(int8_t(overallValid));
  for (int i = 0; i < kEventEntries; i++) {
    w.Int(overallPoints[i]);
    w.Int(overallIds[i]);
  }
  w.Word(kLeagueEnd);
}

void LeagueSystem::SelectLeague(int league)
{
  sVERIFY(league >= 0 && league < kLeagues);
  // Pointing into the member array lets CurrentLeague get the index back by subtraction.
  current_ = &leagues[league];
}

void LeagueSystem::Reset()
{
  for (League& league : leagues) {
    for (EventSeries& one : league.series)
      one.Clear(0);
    league.ClearOverall();
  }
  current_ = nullptr;
  UpdateTexts();
}

void LeagueSystem::ClearResults()
{
  for (League& league : leagues) {
    for (EventSeries& one : league.series) {
      for (RaceEvent& event : one.events)
        event.ClearResults();
      one.special.ClearResults();
      // The events were cleared directly, not through SetRunResult, so the valid bytes are reset
      // by hand.
      one.regularValid = one.specialValid = 0;
    }
    league.ClearOverall();
  }
}

void LeagueSystem::LoadCalendar(const CupTable& table)
{
  // Runs on across all leagues and series: with counts 2 and 3, the first series takes records 0
  // and 1, the second 2 to 4.
  int next = 0;
  for (int l = 0; l < kLeagues; l++)
    for (int s = 0; s < kLeagueSeries; s++) {
      EventSeries& one = leagues[l].series[s];
      one.Clear(-1);
      int regular = 0;
      // If the counts ask for more records than the table has, the remaining series are still
      // cleared but stay empty.
      for (int k = 0; k < table.counts[l][s] && next < table.count; k++) {
        // The record is used up before the room test, so a dropped one does not shift those of
        // later series.
        const EventHeader& record = table.events[next++];
        if (record.special ? one.special.special != 0 : regular == kSeriesEvents) {
          sDPrintF("league %d, discipline %d: no room for another %s event\n", l, s,
                   record.special ? "special" : "regular");
          continue;
        }
        one.Slot(record.special ? kSpecialSlot : regular++).SetHeader(record);
        one.count++;
      }
    }
  for (League& league : leagues)
    league.ClearOverall();
  SelectLeague(0);
  UpdateTexts();
}

void LeagueSystem::UpdateTexts()
{
  for (int l = 0; l < kLeagues; l++)
    for (int s = 0; s < kLeagueSeries; s++) {
      EventSeries& one = leagues[l].series[s];
      // League 1, discipline 2 gets texts 532 + 10 + 2 = 544 and 537 + 10 + 2 = 549.
      one.nameTexts[0] = kFirstNameText + kNameTextsPerLeague * l + s;
      one.nameTexts[1] = kSecondNameText + kNameTextsPerLeague * l + s;
    }
}

bool LeagueSystem::Read(sWordReader& r)
{
  if (r.Int() != 1)
    return false;
  for (League& league : leagues)
    if (!league.Read(r))
      return false;
  return r.Word() == kSystemEnd && r.Ok();
}

void LeagueSystem::Write(sWordWriter& w) const
{
  w.Int(1);
  for (const League& league : leagues)
    league.Write(w);
  w.Word(kSystemEnd);
}
