#pragma once
// One event series of a league (one discipline's cup): up to 15 regular
// race events and one special event, the standings over the regular events
// and over the special event, and the series' save-game record.
//
// The special event has a slot of its own (`special`), never one of the 15
// regular slots. `count` is the number of cup-table records given to the
// series, the special one included; `RegularCount` is the number of regular
// events, so that a series of 15 regular events and a special event never
// reaches past the regular slots.

#include "main/app/race_event.hpp"

#include <cstdint>

class sWordReader;
class sWordWriter;
class TableWidget;

constexpr int kSeriesEvents = 15;
// The slot number of the special event in a calendar pick.
constexpr int kSpecialSlot = kSeriesEvents;

struct EventSeries {
  RaceEvent events[kSeriesEvents];
  RaceEvent special;
  int32_t count = 0;
  uint8_t regularValid = 0;  // the regular standings are up to date
  uint8_t specialValid = 0;  // the special standings are up to date
  // The two name texts (first and second name), as text ids; -1 none.
  int32_t nameTexts[2] = {-1, -1};
  // A first name of the series' own (not saved, not owned), given before
  // name text 0 while set: the network series is named by its title.
  const char16_t* ownName = nullptr;
  int32_t regularIds[kEventEntries];
  int32_t regularPoints[kEventEntries];
  int32_t specialIds[kEventEntries];
  int32_t specialPoints[kEventEntries];

  // All events cleared, standings ids -1 and points 0.
  EventSeries();

  // Clears the series; then the venue, day and month of each record of
  // `list` before the first record whose venue is -1 go to the regular
  // events (at most 15; count = their number), and those of the record
  // behind that one to the special event. `size` bounds the list; a null
  // list only clears. The first name becomes `nameText` when that is 0 or
  // more.
  void Init(const EventHeader* list, int size, int nameText);
  // Every event cleared, count 0, the standings' ids -1 and points
  // `points`, both valid bytes 0.
  void Clear(int points);
  // Count less the special event (when its special flag is set), at most
  // 15.
  int RegularCount() const;
  // The event of a calendar pick: regular slot 0 to 14, or kSpecialSlot.
  RaceEvent& Slot(int slot) { return slot == kSpecialSlot ? special : events[slot]; }
  const RaceEvent& Slot(int slot) const { return slot == kSpecialSlot ? special : events[slot]; }

  // Enters the driver into every regular event, stopping at the first
  // refusal, then into the special event; true when all took him.
  bool AddDriver(int id);
  // The regular (flag 0) or special (flag 1) standings, when they are not
  // up to date: every event of the kind sorted, each driver of the kind's
  // first event scored with the points of his place in each of its events
  // (only places with a race time score), ordered by descending points.
  void ComputeStandings(int flag);
  // A copy of the n-th event (from 0) in calendar order, regular and
  // special together; a cleared event when there is none.
  RaceEvent NthEventByDate(int n) const;
  // One page (0 to 3) of twelve places of the regular or special standings
  // (as they stand) into the table under the title (results_drawing.cpp).
  void DrawStandings(TableWidget& table, int page, const char16_t* title, bool special, bool pulse) const;
  // Name text 0 (first) or 1 (second) of the current language; the own
  // name first when one is set.
  const char16_t* Name(int which) const;

  // Record version 1: count, 15, the 15 regular events, the special event,
  // 48 quadruples of (regular points, special points, regular id, special
  // id), 0xDDFFEEFF. The reader takes up to 15 regular events; a count
  // above 16 or an event that fails its read fails. The valid bytes are not
  // stored: standings are computed anew after a load.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};

// The points of the driver's places (those with a race time) over `count`
// events.
int ScoreOver(const RaceEvent* events, int count, int id);
// Orders 48 drivers by descending points; stores their ids and whole
// points.
void RankDrivers(uint32_t* ids, float* points, int32_t* idsOut, int32_t* pointsOut);

// A pick of the calendar order: a series index and a slot of it (regular 0
// to 14, or kSpecialSlot); series -1 when there is none.
struct CalendarPick {
  int series;
  int slot;
};

// The n-th event (from 0) in calendar order over `count` series: in n + 1
// rounds the earliest date after the previous round's date is taken (among
// equal dates the one tested last, the series in order and in each the
// regular events with the special event tested behind each regular event
// that was not taken); then the first regular event of that series with
// that date, else its special event. Events on a date taken before are
// never picked again; series of count 0 are passed over.
CalendarPick PickByDate(const EventSeries* series, int count, int n);
