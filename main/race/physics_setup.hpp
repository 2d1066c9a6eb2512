#pragma once
// PhysicsSetup: the race's one record between the race object, the skier
// physics and the presentation, 31 words. The race object fills it before
// each race and every tick; the physics reads it and raises the events in
// it.

#include <cstdint>

// The four race disciplines; a course of each lives in every level.
enum Discipline : int32_t { Downhill = 0, SuperG = 1, GiantSlalom = 2, Slalom = 3 };
constexpr int kDisciplineCount = 4;

// What the physics does in the race phase of the moment.
enum PhysicsPhase : int32_t {
  PhysicsOff = 0,
  PhysicsStanding = 1,  // race phases 0 to 2
  PhysicsCountdown = 3,  // countdown and the start push
  PhysicsRunning = 4,
  PhysicsRunOut = 5,  // the finish run-out
  PhysicsReplay = 6,
};

// Raised by one step of the physics, cleared at the start of the next.
struct PhysicsEvents {
  int32_t split;       // a checkpoint gate was passed
  int32_t gateMissed;  // a counting gate was crossed outside its poles
  int32_t finish;      // the last gate was passed (also in the replay)
  int32_t gatePassed;
  int32_t reserved;    // cleared, never raised
  float toAim[3];      // body to the passed gate's aim point at the moment of passing
};

struct PhysicsSetup {
  int32_t discipline;  // [0] Discipline
  int32_t slalom;      // [1] 1 for slalom
  int32_t raceWords[2];  // [2], [3] set by the race object
  int32_t phase;       // [4] PhysicsPhase
  PhysicsEvents events;  // [5]..[12]
  // [13]..[17] the skier tuning, each 0..1, from the driver and equipment.
  float friction;
  float runFriction;
  float runUpSpeed;
  float steerFriction;
  float steerSpeed;
  float hudValue;      // [18] 0..1 from the race display, read at the start push
  int32_t inputMode;   // [19] 0: input bits and analog value; else the steer keys
  // [20]..[26] the key codes of positive steer, negative steer and the
  // actions A to E.
  int32_t keys[7];
  int32_t otherWords[4];  // [27]..[30] values of other race parts

  // Clears all 31 words, then sets the discipline and the slalom flag.
  void Init(int32_t newDiscipline);
};
static_assert(sizeof(PhysicsSetup) == 31 * 4);

extern PhysicsSetup sPhysicsSetup;

// The factor of the race's discipline: 1.0, 0.8, 0.35, 0.2 for downhill to
// slalom; another discipline is the fatal "unknown discipline\n".
float DisciplineFactor();
