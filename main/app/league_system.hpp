#pragma once
// Least form of the league's records until the league unit lands: a race
// event's 48 result entries and a series of events, as the network session
// fills them.

#include "main/race/run_result.hpp"

#include <cstdint>

constexpr int kEventEntries = 48;
constexpr int kSeriesEvents = 15;

// One driver's results in an event: 56 bytes as the save game and the
// network session store it (the id, three runs of four words, an int).
struct ResultEntry {
  int32_t driverId;  // -1: empty
  RunResult runs[3]; // run 0 the training run, runs 1 and 2 the race runs
  int32_t value;
};

struct RaceEvent {
  int32_t venue = -1, day = -1, month = -1, discipline = -1, league = -1;
  uint8_t special = 0;
  ResultEntry entries[kEventEntries] = {};
};

// The events of one cup or league series: 15 regular and one special.
struct EventSeries {
  RaceEvent events[kSeriesEvents];
  RaceEvent special;
  int32_t count = 0;

  // The standings of the regular (flag 0) or the special events.
  void ComputeStandings(int flag);
};
