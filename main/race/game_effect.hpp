#pragma once
// Least form of the course tracker until its unit lands: the calls the
// race makes.

class LevelData;
class SkierPhysics;
struct sViewport;
struct Course;

class GameEffect {
public:
  void Init(SkierPhysics* physics, LevelData* level, Course* course, sViewport* view);
  void Reset();
  void ResetNodes();
  void LoadMeshes();
  void Calc(int elapsed, int tick);
  void Paint(sViewport* view);
  void Exit();
  // The light at the skier, 0 to 255.
  int LightAtSkier() const { return 255; }

  // Pole contacts seen by the tracker; the race sounds clear them.
  unsigned char softHit = 0;
  unsigned char hardHit = 0;
};
