/*
 * Holds the events and standings of one series and finds events by date across several. Init or
 * Read fills the events, AddDriver enters drivers, and ComputeStandings sorts, scores and ranks
 * them into the regular or special arrays. The two valid bytes link these steps: Clear, Init and
 * Read zero them, and ComputeStandings does nothing while its byte is set, so code that changes
 * results must zero the byte for new standings to appear.
 */
#include "main/app/event_series.hpp"

#include "base/core/rounding.hpp"
#include "base/core/sort.hpp"
#include "base/core/word_cursor.hpp"
#include "main/app/text_table.hpp"

#include <algorithm>

namespace {

constexpr uint32_t kSeriesEnd = 0xDDFFEEFF;
// The key of 99 July: behind every date of the season.
constexpr int kAfterSeason = 1599;

// The event is on a valid date after `previous` and not after `candidate`.
bool Qualifies(const RaceEvent& event, int previous, int candidate)
{
  if (!event.HasValidDate())
    return false;
  int key = event.DateKey();
  // Strictly after previous, so a date once taken is passed over; equal to candidate is enough, so
  // a later tested event replaces an earlier one on the same date.
  return key > previous && key <= candidate;
}

}  // namespace

int ScoreOver(const RaceEvent* events, int count, int id)
{
  int sum = 0;
  for (int e = 0; e < count; e++)
    sum += LeaguePoints(events[e].PlaceWithTime(id) + 1);
  return sum;
}

void RankDrivers(uint32_t* ids, float* points, int32_t* idsOut, int32_t* pointsOut)
{
  // Both input arrays are reordered in place. An id of -1 survives the unsigned type and comes
  // back as -1.
  SortKeysWithCompanion(ids, points, kEventEntries, true);
  for (int i = 0; i < kEventEntries; i++) {
    idsOut[i] = int32_t(ids[i]);
    pointsOut[i] = sRoundToInt(points[i]);
  }
}

EventSeries::EventSeries()
{
  Clear(0);
}

void EventSeries::Clear(int points)
{
  for (RaceEvent& event : events)
    event.Clear();
  special.Clear();
  count = 0;
  regularValid = specialValid = 0;
  for (int i = 0; i < kEventEntries; i++) {
    regularIds[i] = specialIds[i] = -1;
    regularPoints[i] = specialPoints[i] = points;
  }
}

void EventSeries::Init(const EventHeader* list, int size, int nameText)
{
  if (nameText >= 0)
    nameTexts[0] = nameText;
  count = 0;
  for (RaceEvent& event : events)
    event.Clear();
  special.Clear();
  regularValid = specialValid = 0;
  if (!list)
    return;
  int i = 0;
  // With three events, an end record and one more record, count becomes 3 and the special event
  // comes from list[4].
  for (; i < size && list[i].venue != -1 && count < kSeriesEvents; i++, count++) {
    events[count].venue = list[i].venue;
    events[count].day = list[i].day;
    events[count].month = list[i].month;
  }
  // Behind the end record (a list of 15 events may have none).
  if (i < size && list[i].venue == -1 && i + 1 < size) {
    special.venue = list[i + 1].venue;
    special.day = list[i + 1].day;
    special.month = list[i + 1].month;
  }
}

int EventSeries::RegularCount() const
{
  // A count of 16 with the special flag gives 15; a count of 0 with it gives -1, hence the lower
  // bound.
  return std::clamp(count - (special.special ? 1 : 0), 0, kSeriesEvents);
}

bool EventSeries::AddDriver(int id)
{
  for (int i = 0; i < RegularCount(); i++)
    if (!events[i].AddDriver(id))
      return false;
  return special.AddDriver(id);
}

void EventSeries::ComputeStandings(int flag)
{
  bool ofSpecial = flag != 0;
  uint8_t& valid = ofSpecial ? specialValid : regularValid;
  if (valid)
    return;
  RaceEvent* kind = ofSpecial ? &special : events;
  int kindCount = ofSpecial ? 1 : RegularCount();
  for (int e = 0; e < kindCount; e++)
    kind[e].SortResults();
  uint32_t ids[kEventEntries];
  float points[kEventEntries];
  for (int i = 0; i < kEventEntries; i++) {
    // The first event's entries name the drivers to rank. Without regular events kindCount is 0
    // and each of them scores 0.
    int id = kind[0].entries[i].id;
    ids[i] = uint32_t(id);
    points[i] = float(ScoreOver(kind, kindCount, id));
  }
  RankDrivers(ids, points, ofSpecial ? specialIds : regularIds, ofSpecial ? specialPoints : regularPoints);
  valid = 1;
}

RaceEvent EventSeries::NthEventByDate(int n) const
{
  CalendarPick pick = PickByDate(this, 1, n);
  if (pick.series < 0) {
    RaceEvent none;
    return none;
  }
  return Slot(pick.slot);
}

const char16_t* EventSeries::Name(int which) const
{
  if (which == 0 && ownName)
    return ownName;
  return GetText(which == 0 || which == 1 ? nameTexts[which] : -1);
}

bool EventSeries::Read(sWordReader& r)
{
  if (r.Int() != 1)
    return false;
  count = r.Int();
  int stored = r.Int();
  if (count < 0 || count > kSeriesEvents + 1 || stored < 0 || stored > kSeriesEvents)
    return false;
  for (int i = 0; i < stored; i++)
    if (!events[i].Read(r))
      return false;
  if (!special.Read(r))
    return false;
  for (int i = 0; i < kEventEntries; i++) {
    regularPoints[i] = r.Int();
    specialPoints[i] = r.Int();
    regularIds[i] = r.Int();
    specialIds[i] = r.Int();
  }
  regularValid = specialValid = 0;
  // The end word shows that reader and stream are still in step after a variable number of events.
  return r.Word() == kSeriesEnd && r.Ok();
}

void EventSeries::Write(sWordWriter& w) const
{
  w.Int(1);
  w.Int(count);
  w.Int(kSeriesEvents);
  for (const RaceEvent& event : events)
    event.Write(w);
  special.Write(w);
  for (int i = 0; i < kEventEntries; i++) {
    w.Int(regularPoints[i]);
    w.Int(specialPoints[i]);
    w.Int(regularIds[i]);
    w.Int(specialIds[i]);
  }
  w.Word(kSeriesEnd);
}

CalendarPick PickByDate(const EventSeries* series, int count, int n)
{
  constexpr CalendarPick kNone = {-1, -1};
  if (n < 0)
    return kNone;
  int previous = -1, chosen = -1;
  // Take keys 100 and 200 in series 0 and key 200 in series 1: n = 1 takes 100, then the 200 of
  // series 1 as the later tested; n = 2 finds nothing after 200 and returns kNone.
  for (int step = 0; step <= n; step++) {
    int candidate = kAfterSeason;
    chosen = -1;
    for (int s = 0; s < count; s++) {
      const EventSeries& one = series[s];
      // The count includes the special event: one round per record.
      int rounds = std::min(one.count, kSeriesEvents + 1);
      int regular = one.RegularCount();
      for (int j = 0; j < rounds; j++) {
        // With the special event counted, rounds is regular + 1, so the last round reaches the
        // special test even in a series without regular events.
        if (j < regular && Qualifies(one.events[j], previous, candidate)) {
          candidate = one.events[j].DateKey();
          chosen = s;
        } else if (Qualifies(one.special, previous, candidate)) {
          candidate = one.special.DateKey();
          chosen = s;
        }
      }
    }
    if (chosen < 0)
      return kNone;
    previous = candidate;
  }
  const EventSeries& one = series[chosen];
  // The rounds kept only series and date, so the slot is looked up here; a regular event wins over
  // the special one on the same date.
  for (int j = 0; j < one.RegularCount(); j++)
    if (one.events[j].HasValidDate() && one.events[j].DateKey() == previous)
      return {chosen, j};
  return {chosen, kSpecialSlot};
}
