#pragma once
// Least form of the race's course dressing until the race presentation
// lands: the calls the race makes.

#include <cstdint>

class Game;
struct Course;

class CourseDressing {
public:
  void Init(Game* game, Course* course);
  void Reset();
  void Paint();
  void Key(uint32_t key);
  void Exit();
  // Marks the landscape's light map for re-rendering after the device was
  // rebuilt.
  void OnDeviceRestored();
};
