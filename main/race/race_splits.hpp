#pragma once
// The split tables of a pass: the five best times at checkpoint 1,
// checkpoint 2 and the finish, with the driver of each and a mark on the
// entry inserted last, and the last time taken at each.

#include "main/race/run_result.hpp"

#include <cstdint>

constexpr int kSplitTables = 3;  // 0 the finish, 1 checkpoint 1, 2 checkpoint 2
constexpr int kSplitPlaces = 5;

struct SplitEntry {
  RunResult result;
  int32_t driverId;  // -1 empty
  uint8_t older;     // 0 only on the entry inserted last
};

struct SplitTables {
  SplitEntry tables[kSplitTables][kSplitPlaces];
  RunResult last[kSplitTables];

  // Every entry empty (driver -1, marked older).
  void Clear();
  // Enters a time at a checkpoint 0 to 2 (another is the fatal "unknown
  // checkpoint!\n"): behind every used entry that is not slower (an equal
  // time goes behind), the fifth falling out. Returns the place 0 to 4, or
  // 5 when the time did not enter. The checkpoint's last result is the time.
  int Record(int checkpoint, int32_t time, int32_t misses, int32_t driverId);
};
