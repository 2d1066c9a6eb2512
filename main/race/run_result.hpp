#pragma once
// The result of one run: four words as the league stores them.

#include <cstdint>

struct RunResult {
  int32_t time;         // ms with penalties; 0: none
  int32_t missedGates;  // 99: disqualified
  int32_t topSpeed;
  uint8_t valid;  // 1 for every stored result; a whole word when stored

  void Clear() { *this = RunResult{}; }
};
