#pragma once
// The start list of a race: every starter with the results of the two
// result slots, filled from the race setup's start order, and its order
// for the second run.

#include "main/race/run_result.hpp"

struct DriverRecord;

constexpr int kStartListSize = 48;
// The most starters of a second run: the fastest 30 of the first.
constexpr int kSecondRunStarters = 30;

struct StartListEntry {
  DriverRecord* driver;
  RunResult first;   // slot 0: the training run, then the first run
  RunResult second;  // slot 1: the second run alone
};

// The result slot of a pass: 0 for the training run and the first run, 1
// for the second run.
int ResultSlotOfPass(int pass);
// The run of a league or race event entry that a pass's result goes to:
// run 0 the training run, runs 1 and 2 the race runs (the event's stored
// meaning).
int EventRunOfPass(int pass);

// Entry i takes driver number count - 1 - i of the start order, both results
// cleared. The count is that of the drivers present: the start order ends
// at its first null pointer. Returns that count.
int FillStartList(StartListEntry* list, DriverRecord* const* startOrder, int starters);

// Orders the list from the slowest first-slot time to the fastest (no time
// counts as the slowest), equal times keeping their order, and returns the
// index the second run starts at, so that the fastest 30 start, the fastest
// last.
int OrderSecondRun(StartListEntry* list, int count);
