#pragma once
// A headless race: the skier physics on a generated level, driven through
// the race phases as the race object drives them (one animation frame after
// every tick), steered by a key table, by a keyboard pilot that presses the
// steer and tuck keys as a player would, or by the physics' own AutoSteer.
// It writes a trace of the run: positions every 100 ticks, gates passed and
// missed, split and finish times, the replay. For whole runs of the physics;
// race_fixture.hpp lists the other race fixtures.

#include "base/draw/animation_script.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"

#include <cstdint>
#include <string>
#include <vector>

class LevelData;

// One key event of a run: the tick of running it arrives at and its code.
struct KeyEvent {
  int tick;
  uint32_t code;
};

enum class RaceDriver {
  KeyTable,        // the given key events
  KeyboardPilot,   // steers for the gates with the steer keys, tucks on the straight
  AutoSteer,       // the physics' developer steering
};

struct RaceRun {
  std::string trace;
  std::vector<KeyEvent> keys;  // every key event of the run
  int finishTime = 0;          // ms, 0 when the run did not finish
  float topSpeed = 0.0f;       // km/h
  int passed = 0;
  int missed = 0;
  int splits = 0;
  bool crashed = false;
  int replayPassed = 0;        // gates the replay passed again
  int replayFinishes = 0;
  int replayMisses = 0;        // must stay 0: the replay never judges
  int replaySamples = 0;
};

// The skier's animation script of the headless race: every family the
// pose state looks for, in the lengths of a real script.
void MakeHarnessAnimations(sAnimationScript& script);

class HeadlessRace {
public:
  // The race keys of the default bindings, in the order the race object
  // copies them: positive steer, negative steer, actions A to E.
  static const int32_t kRaceKeys[7];

  explicit HeadlessRace(LevelData& level) : level_(level) { MakeHarnessAnimations(animations_); }

  // Fills the physics setup as the race object does for a run.
  static void SetUp(int discipline);
  // One run of a discipline from the Ready phase to the end of its replay.
  RaceRun Run(int discipline, RaceDriver driver, const std::vector<KeyEvent>& table, uint32_t seed);

  // The physics after the last run, for the tests that look inside.
  SkierPhysics physics;
  PhysicsRace race;

protected:
  sAnimationScript animations_;

private:
  void Phase(int racePhase);
  // One tick of the race: keys, the step, the animation frame.
  void Tick(const std::vector<KeyEvent>* keys, size_t& nextKey, int runTick);
  void Pilot(RaceRun& run, int runTick);
  void Press(RaceRun& run, int runTick, int control, bool down);

  LevelData& level_;
  bool held_[SkierPhysics::kControls] = {};
};

// Trace files: "traces/<name>.keys" (one "tick code" line a key event)
// and "traces/<name>.trace" beside this source.
std::string TraceFolder();
std::vector<KeyEvent> ReadKeys(const std::string& path);
void WriteKeys(const std::string& path, const std::vector<KeyEvent>& keys);

// The race-sized generated level of a test program, written by the level
// writer, packed into an archive and loaded as the race loads it; made at
// the first call, with a broker of its own, and freed by FreeRaceLevel.
LevelData& RaceLevel();
void FreeRaceLevel();
