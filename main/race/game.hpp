#pragma once
// Least form of the race until the race unit lands: the calls the
// application makes. A race "runs" without any course.

#include <cstdint>

class CourseDressing;

class Game {
public:
  // Prepares the race of the menu's race setup; reports loading progress.
  void Init();
  void Exit();
  void Key(uint32_t key);
  void Calc(uint32_t time, int step);
  void Paint();
  void Paint2D();

  // The race's course dressing; none while no race is set up.
  CourseDressing* dressing = nullptr;
};
