#pragma once
// ActionState: for each of the seven logical actions three flag rows
// (pressed, repeat and a third) and two hold timers, plus one int.

#include <cstdint>

struct ActionState {
  static constexpr int kActions = 7;

  uint8_t pressed[kActions];
  uint8_t repeat[kActions];
  uint8_t third[kActions];
  int32_t holdMs[kActions];
  int32_t repeatMs[kActions];
  int32_t value;

  // All flags and timers 0.
  void Reset();
  // The action's pressed and repeat flags 0.
  void Consume(int action);
  // The three flag rows of all actions 0; the timers stay.
  void ClearFlags();
  bool AnyPressed() const;
};
