#pragma once
// The result of one run as the race hands it on and the league keeps it:
// four words.

#include <cstdint>

struct RunResult {
  int32_t time;         // ms, 2000 ms added per missed gate; 0 none
  int32_t missedGates;  // 99 for a disqualified run
  int32_t topSpeed;
  uint8_t valid;  // 1 for every result the race stored

  // The first two words; top speed and valid flag cleared.
  void Set(int32_t ms, int32_t gates)
  {
    time = ms;
    missedGates = gates;
    topSpeed = 0;
    valid = 0;
  }
  void Clear() { Set(0, 0); }
};
