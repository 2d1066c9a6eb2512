#pragma once
// ActionState: the seven logical actions of the game input, each with three
// flag rows (pressed, repeat and held) and two timers; the operations the
// application and the menus use on them.

#include "main/app/game_input.hpp"

class ActionState {
public:
  explicit ActionState(InputFlags* actions) : actions_(actions) {}

  // All flags and timers 0.
  void Reset();
  // The action's pressed and repeat flags 0.
  void Consume(int action);
  // The three flag rows of all actions 0; the timers stay.
  void ClearFlags();
  bool AnyPressed() const;

private:
  InputFlags* actions_;
};
