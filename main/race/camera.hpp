#pragma once
// Least form of the race camera until its unit lands: the calls the race
// makes.

#include <cstdint>

class Game;
class LevelData;
class SkierPhysics;
struct Course;

class Camera {
public:
  void Init(Game* game, SkierPhysics* physics, LevelData* level, Course* course);
  void Reset();
  void SetPhase(int phase);
  void Calc(int elapsed, int tick);
  void Paint();
  void Key(uint32_t key);
  void Exit();
};
