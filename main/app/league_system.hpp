#pragma once
// The league system: three leagues, each with one event series per
// discipline, the overall standings of a league, the calendar from the cup
// table, run results taken in, and the save-game record. There is one,
// `sLeagues`.

#include "main/app/event_series.hpp"
#include "main/race/run_result.hpp"

#include <cstdint>

class sWordReader;
class sWordWriter;
class TableWidget;
struct CupTable;

constexpr int kLeagues = 3;
constexpr int kLeagueSeries = 4;  // one per discipline

struct League {
  EventSeries series[kLeagueSeries];  // index = discipline
  int32_t overallIds[kEventEntries];
  int32_t overallPoints[kEventEntries];
  uint8_t overallValid = 0;

  // Overall ids -1, points 0.
  League();
  void ClearOverall();

  // Enters the driver into the four series in order, stopping at the first
  // refusal; true when all took him.
  bool AddDriver(int id);
  // The series of a discipline 0 to 3; null for any other value.
  EventSeries* GetSeries(int discipline);
  // The events of the four series, special ones included.
  int EventCount() const;
  // The n-th event (from 0) of the season over the four series in calendar
  // order, with its series index and whether it is the special event; null
  // when there is none.
  RaceEvent* NthEventByDate(int n, int* seriesOut, bool* specialOut);
  // Stores a run of an event of series 0 to 3 and marks that series'
  // standings of the event's kind and the overall standings out of date.
  void SetRunResult(RaceEvent& event, int series, int id, int run, const RunResult& result);
  // The same for the event at a calendar position; false when there is no
  // event there.
  bool EnterResult(int position, int id, int run, const RunResult& result);
  // When out of date: the drivers of the first regular event of series 0,
  // each scored with the points of his places over the regular events of
  // all four series (special events do not count), by descending points.
  void ComputeOverallStandings();
  // One page (0 to 3) of twelve places of the overall standings (as they
  // stand) into the table under the title (results_drawing.cpp).
  void DrawOverallStandings(TableWidget& table, int page, const char16_t* title, bool pulse) const;
  // The event at a calendar position drawn as RaceEvent::DrawResults does,
  // under the title "venue (series)" (the series' second name for its
  // special event); false, drawing nothing, when no event is there.
  bool DrawEventInfo(int position, TableWidget& table, int page, bool bothRuns, bool pulse, int pass);

  // Record version 2: the four series, the overall-valid byte, 48 pairs
  // (points, id), 0xBBAABBAA.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};

class LeagueSystem {
public:
  // Makes league 0 to 2 current; any other value is fatal.
  void SelectLeague(int league);
  // The current league; null when none.
  League* Current() { return current_; }
  // 0 to 2; -1 when none.
  int CurrentLeague() const { return current_ ? int(current_ - leagues) : -1; }

  // Clears every event with its date, all standings (ids -1, points 0) and
  // valid bytes; no league is current; then the series names.
  void Reset();
  // Clears every result; the calendar stays.
  void ClearResults();
  // Fills the calendar from the cup table: for each league and discipline
  // in order, the series is cleared (standings -1) and takes the table's
  // next counts[league][discipline] records, a special one as its special
  // event, the others as its regular events in order. A regular record
  // beyond the 15th and a second special record are dropped. Then league
  // 0 is current and the names follow.
  void LoadCalendar(const CupTable& table);
  // The names of league l, discipline s: texts 532 + 10 l + s and
  // 537 + 10 l + s.
  void UpdateTexts();

  // Record version 1: the three leagues, 0xAABBCCDD. The current league is
  // not stored; the career selects it.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;

  League leagues[kLeagues];

private:
  League* current_ = nullptr;
};

extern LeagueSystem sLeagues;
