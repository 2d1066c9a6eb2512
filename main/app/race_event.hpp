#pragma once
// One race event of the league: its place in the calendar, the 48 result
// entries of its starters, their order by race time, the league's points
// for a place, and the event's save-game record.

#include "main/race/run_result.hpp"

#include <cstdint>

class sWordReader;
class sWordWriter;
class TableWidget;

constexpr int kEventEntries = 48;
// Run 0 is the training run, runs 1 and 2 the race runs.
constexpr int kEventRuns = 3;
// The highest place that scores.
constexpr int kScoringPlaces = 30;

// The points of a place counted from 1: 100 for the winner down to 1 for
// place 30; 0 for any other place.
int LeaguePoints(int place);

// The calendar part of an event, as the cup table gives it.
struct EventHeader {
  int32_t venue;       // 0 to 17
  int32_t day;         // 1 to 31
  int32_t month;       // 1 to 12
  int32_t discipline;  // 0 to 3
  int32_t league;      // 0 to 2
  uint8_t special;     // nonzero for the special event of a series
  int32_t value;
};

struct ResultEntry {
  int32_t id = -1;  // the driver; -1 for an empty entry
  RunResult runs[kEventRuns] = {};
  int32_t value = 0;

  void Clear();
  // Runs 1 and 2 summed are above 0.
  bool HasRaceTime() const;

  // Record without a version word: id, time and missed gates of runs 0 to
  // 2, the int. Top speed is not stored; a run read back with a time or
  // missed gates is valid, as every run the race stores is, so that saved
  // results still show.
  void Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};
static_assert(sizeof(ResultEntry) == 56, "the result entry travels as 56 bytes");

struct RaceEvent {
  int32_t venue = -1, day = -1, month = -1, discipline = -1, league = -1;
  uint8_t special = 0;
  int32_t value = 0;
  uint8_t keepOrder = 0;  // while set, SortResults leaves the order alone
  ResultEntry entries[kEventEntries];

  // The header to -1 (special flag, int and keep-order byte 0) and every
  // entry cleared.
  void Clear();
  // The entries, the int and the keep-order byte; the calendar stays.
  void ClearResults();
  void SetHeader(const EventHeader& header);

  // Enters a driver into the free entry with the highest index (entries
  // fill from 47 down); false when the driver is in already or no entry is
  // free.
  bool AddDriver(int id);
  // Stores the result as run 0 to 2 of every entry of the driver.
  void SetRunResult(int id, int run, const RunResult& result);
  // Orders the entries by ascending runs 1 + 2 (run 0 does not count); a
  // race run of 20 ms or less counts 1000 s more, so that entries without
  // both runs come behind those with them.
  void SortResults();
  // Sorts, then the place index (0 to 47) of the driver's first entry with
  // a race time, or with `any` of his first entry at all; -1 when none.
  int FindDriver(int id, bool any);
  // The place index of the driver's first entry with a race time in the
  // present order; -1 when none.
  int PlaceWithTime(int id) const;

  // Calendar order within the season, August to July: 1 August is 1, 31
  // July is 1531; -1 when day or month is unset.
  int DateKey() const;
  // Day 1 to 31 and month 1 to 12.
  bool HasValidDate() const;

  // One page (0 to 3) of twelve of the entries that hold a driver, in
  // their order, into the table under the title: the run of the pass, or
  // with `bothRuns` both race runs and their sum (results_drawing.cpp).
  void DrawResults(TableWidget& table, int page, const char16_t* title, bool bothRuns, bool pulse, int pass) const;
  // The driver's row in DrawResults' list (from 0); -1 when not entered.
  int ShownPlace(int id) const;

  // Record version 1: the 48 entries, the int, discipline, league, special
  // flag, month, venue, day. A value outside its range fails the read.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};
