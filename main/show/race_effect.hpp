#pragma once
// Least form of the race's skier effects until the race presentation
// lands: the calls the race makes.

#include <cstdint>

class Game;
class SkierPhysics;

class Effect {
public:
  void Init(Game* game, SkierPhysics* physics);
  void Reset();
  void SetPhase(int phase);
  void Calc(int elapsed, int tick);
  void Paint();
  void Key(uint32_t key);
  void Exit();
};
