#pragma once
// Least form of the league system until the league unit lands: the one
// global, the operations the application and the game data call, the cup
// records the cup continuation reads, and the league's save-game record at
// its fixed size. The record is written with the league's defaults; the
// reader checks its structure and keeps nothing.

#include "main/race/run_result.hpp"

#include <cstdint>

class sWordReader;
class sWordWriter;

constexpr int kEventEntries = 48;

// One driver's results in an event: 56 bytes as the network session stores
// it (the id, three runs of four words, an int).
struct ResultEntry {
  int32_t driverId;  // -1: empty
  RunResult runs[3]; // run 0 the training run, runs 1 and 2 the race runs
  int32_t value;
};

// One race event of a series: its place in the calendar and its results.
struct RaceEvent {
  int32_t venue = -1, day = -1, month = -1, discipline = -1, league = -1;
  uint8_t special = 0;
  ResultEntry entries[kEventEntries] = {};
};

// The events of one cup or league series: 15 regular and one special.
struct EventSeries {
  RaceEvent events[15];
  RaceEvent special;
  int32_t count = 0;

  // Enters a driver into every event; true when all took it.
  bool AddDriver(int id);
  // The standings of the regular (flag 0) or the special events.
  void ComputeStandings(int flag);
};

class LeagueSystem {
public:
  // Clears everything; no league is current.
  void Reset();
  // Clears every result; the calendar stays.
  void ClearResults();
  // Makes league 0 to 2 current; any other value is fatal.
  void SelectLeague(int league);
  int CurrentLeague() const { return current_; }
  // The series names follow the current text table.
  void UpdateTexts();

  // The record of version 1 (77,915 words with 15 events in each series).
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;

private:
  int current_ = -1;
};

extern LeagueSystem sLeagues;
