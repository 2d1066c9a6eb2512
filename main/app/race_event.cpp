/*
 * Keeps the result table of one race event, ranks it by time and moves it to and from a word
 * stream. An entry with id -1 is free, and after sorting an entry's index is its place counted
 * from 0. New run results do not reorder the table, so SortResults, or FindDriver which calls it,
 * has to run before PlaceWithTime gives a current place.
 */
#include "main/app/race_event.hpp"

#include "base/core/debug.hpp"
#include "base/core/sort.hpp"
#include "base/core/word_cursor.hpp"

namespace {

// Places 1 to 30.
constexpr int kPoints[kScoringPlaces] = {
    100, 80, 60, 50, 45, 40, 36, 32, 29, 26,  // 1 to 10
    24,  22, 20, 18, 16, 15, 14, 13, 12, 11,  // 11 to 20
    10,  9,  8,  7,  6,  5,  4,  3,  2,  1,   // 21 to 30
};

// A race run this short is no run.
constexpr int kNoRunMs = 20;
// In seconds, like the sort keys it is added to.
constexpr float kNoRunPenalty = 1000.0f;

// The key month x 100 + day is shifted so that August comes first.
constexpr int kSeasonShift = 800;
constexpr int kFirstSeasonMonth = 8;

bool InRange(int value, int low, int high)
{
  return value >= low && value <= high;
}

// -1 stands for a date part that is not set; 0 is refused.
bool IsDateValue(int value, int high)
{
  return value == -1 || InRange(value, 1, high);
}

}  // namespace

// Places count from 1 here, unlike the entry indices: place 3 earns 60, places 0 and 31 earn
// nothing.
int LeaguePoints(int place)
{
  return InRange(place, 1, kScoringPlaces) ? kPoints[place - 1] : 0;
}

void ResultEntry::Clear()
{
  id = -1;
  for (RunResult& run : runs)
    run.Clear();
  value = 0;
}

// Run 0 does not count, so a driver with a time in that run alone has no race time.
bool ResultEntry::HasRaceTime() const
{
  // Summed wide: times come from the save game too.
  return int64_t(runs[1].time) + runs[2].time > 0;
}

void ResultEntry::Read(sWordReader& r)
{
  id = r.Int();
  for (RunResult& run : runs) {
    run.time = r.Int();
    run.missedGates = r.Int();
    // The top speed is not in the stream, and validity is derived: a run with neither a time nor a
    // missed gate reads as not valid.
    run.topSpeed = 0;
    run.valid = run.time != 0 || run.missedGates != 0;
  }
  value = r.Int();
}

void ResultEntry::Write(sWordWriter& w) const
{
  w.Int(id);
  for (const RunResult& run : runs) {
    w.Int(run.time);
    w.Int(run.missedGates);
  }
  w.Int(value);
}

void RaceEvent::Clear()
{
  venue = day = month = discipline = league = -1;
  special = 0;
  ClearResults();
}

void RaceEvent::ClearResults()
{
  for (ResultEntry& entry : entries)
    entry.Clear();
  value = 0;
  keepOrder = 0;
}

// Leaves the entries alone but sets the value, which ClearResults zeroes; clear first, then set
// the header.
void RaceEvent::SetHeader(const EventHeader& header)
{
  venue = header.venue;
  day = header.day;
  month = header.month;
  discipline = header.discipline;
  league = header.league;
  special = header.special;
  value = header.value;
}

bool RaceEvent::AddDriver(int id)
{
  for (const ResultEntry& entry : entries)
    if (entry.id == id)
      return false;
  // Fills from the last entry backwards; a full table returns false, as a duplicate id does.
  for (int i = kEventEntries - 1; i >= 0; i--)
    if (entries[i].id == -1) {
      entries[i].id = id;
      return true;
    }
  return false;
}

void RaceEvent::SetRunResult(int id, int run, const RunResult& result)
{
  sVERIFY(run >= 0 && run < kEventRuns);
  for (ResultEntry& entry : entries)
    if (entry.id == id)
      entry.runs[run] = result;
  keepOrder = 0;
}

// Ranks by the sum of runs 1 and 2 in seconds, with a penalty for each one not run. Times of 60000
// and 62000 ms give 122, 60000 and 0 give 1060, and two zeros give 2000, so incomplete results
// fall behind.
void RaceEvent::SortResults()
{
  if (keepOrder)
    return;
  float keys[kEventEntries];
  uint32_t order[kEventEntries];
  for (int i = 0; i < kEventEntries; i++) {
    const RunResult* runs = entries[i].runs;
    keys[i] = float(int64_t(runs[1].time) + runs[2].time) * 0.001f;
    if (runs[1].time <= kNoRunMs)
      keys[i] += kNoRunPenalty;
    if (runs[2].time <= kNoRunMs)
      keys[i] += kNoRunPenalty;
    order[i] = uint32_t(i);
  }
  SortKeysWithCompanion(order, keys, kEventEntries, false);
  // Goes through a copy, because writing in place would overwrite entries still to be read.
  ResultEntry sorted[kEventEntries];
  for (int i = 0; i < kEventEntries; i++)
    sorted[i] = entries[order[i]];
  for (int i = 0; i < kEventEntries; i++)
    entries[i] = sorted[i];
  keepOrder = 0;
}

// May reorder the table, so indices obtained earlier no longer hold.
int RaceEvent::FindDriver(int id, bool any)
{
  SortResults();
  for (int i = 0; i < kEventEntries; i++)
    if (entries[i].id == id && (any || entries[i].HasRaceTime()))
      return i;
  return -1;
}

int RaceEvent::PlaceWithTime(int id) const
{
  for (int i = 0; i < kEventEntries; i++)
    if (entries[i].id == id && entries[i].HasRaceTime())
      return i;
  return -1;
}

int RaceEvent::DateKey() const
{
  if (day == -1 || month == -1)
    return -1;
  // 15 August gives 815 - 800 = 15 and 10 January gives 110 + 800 = 910, so a season running over
  // New Year sorts in order.
  int key = month * 100 + day;
  return month >= kFirstSeasonMonth ? key - kSeasonShift : key + kSeasonShift;
}

bool RaceEvent::HasValidDate() const
{
  return InRange(day, 1, 31) && InRange(month, 1, 12);
}

// A wrong leading word leaves the event untouched, but a later failure returns false with the
// fields already overwritten.
bool RaceEvent::Read(sWordReader& r)
{
  if (r.Int() != 1)
    return false;
  for (ResultEntry& entry : entries)
    entry.Read(r);
  value = r.Int();
  discipline = r.Int();
  league = r.Int();
  special = uint8_t(r.Word());
  month = r.Int();
  venue = r.Int();
  day = r.Int();
  keepOrder = 0;
  // Venue, discipline and league become indices of tables; a date outside
  // the calendar would never be raced.
  return r.Ok() && InRange(venue, -1, 17) && InRange(discipline, -1, 3) && InRange(league, -1, 2) &&
         IsDateValue(day, 31) && IsDateValue(month, 12);
}

void RaceEvent::Write(sWordWriter& w) const
{
  w.Int(1);
  for (const ResultEntry& entry : entries)
    entry.Write(w);
  w.Int(value);
  w.Int(discipline);
  w.Int(league);
  // Written with its sign, so 255 goes out as -1; Read's cast to a byte restores 255.
  w.Int(int8_t(special));
  w.Int(month);
  w.Int(venue);
  w.Int(day);
}
