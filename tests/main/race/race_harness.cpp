/*
 * Drives the skier physics tick by tick through a whole race and records it as text. Run seeds the
 * random numbers, sets up the physics and steps it through standing, countdown, run, finish and
 * replay; during the run, keys come from a table or from Pilot by way of Press. After a step of
 * the run or replay, the events in sPhysicsSetup give that tick's counts. RaceLevel supplies the
 * process-wide level kept in gWorld, shared by its callers until FreeRaceLevel.
 */
#include "tests/main/race/race_harness.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/random.hpp"
#include "base/sys/input.hpp"
#include "base/sys/startup.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "tests/main/race/race_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/level_generator.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Ticks the race spends in its phases before and after the run: Ready,
// Start (confirmed after 2.1 s), the countdown (until more than 3920 ms),
// and the finish before the replay.
constexpr int kReadyTicks = 100;
constexpr int kStartTicks = 210;
constexpr int kCountdownMs = 3920;
constexpr int kFinishTicks = 250;
// Upper bounds that keep a stuck run or replay from looping forever: 30000 ticks of 10 ms are 300
// s. A run that reaches its bound ends with finishTime 0 and crashed false.
constexpr int kMostRunTicks = 30000;
constexpr int kMostReplayTicks = 20000;

// A mid-table driver's tuning.
constexpr float kTuning[5] = {0.4f, 0.3f, 0.4f, 0.4f, 0.4f};

struct Timed {
  int32_t id, startMs, durationMs;
};
// The sequences lie end to end on one time line: each start is the start before it plus that one's
// duration, as 16400 + 2400 = 18800. Changing a duration means moving all later starts.
const Timed kSequences[] = {
    {SkierAnimation::Standing, 0, 2000},       {0x101, 2000, 1600},     {0x102, 3600, 1600},
    {0x103, 5200, 1600},                       {0x104, 6800, 1600},     {0x105, 8400, 1600},
    {0x106, 10000, 1600},                      {0x107, 11600, 1600},    {0x108, 13200, 1600},
    {0x109, 14800, 1600},                      {SkierAnimation::Start, 16400, 2400},
    {SkierAnimation::StartPush, 18800, 1200},  {SkierAnimation::Finish, 20000, 3000},
    {0x501, 23000, 3000},                      {0x502, 26000, 3000},
    {SkierAnimation::CrashLeft, 29000, 3200},  {0x1201, 32200, 2800},
    {SkierAnimation::CrashRight, 35000, 3000}, {SkierAnimation::Fall, 38000, 2600},
};

// All values travel as double, so a format may use only floating-point conversions, with %.0f for
// whole numbers; %d would be undefined behaviour. Unused values are ignored, and text beyond 255
// characters is cut off.
std::string Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0)
{
  char line[256];
  std::snprintf(line, sizeof line, format, a, b, c, d, e);
  return line;
}

// Race phases 0 to 2 all count as standing, 3 to 6 keep their number, and anything above turns the
// physics off.
int PhysicsPhaseOf(int racePhase)
{
  return racePhase <= 2 ? PhysicsStanding : racePhase <= 6 ? racePhase : PhysicsOff;
}

}  // namespace

const int32_t HeadlessRace::kRaceKeys[7] = {0x10029, 0x10028, 0x10026, 'a', 's', ' ', 'd'};

void MakeHarnessAnimations(sAnimationScript& script)
{
  for (const Timed& t : kSequences)
    sAddTimedSequence(script, t.id, t.startMs, t.durationMs);
}

void HeadlessRace::SetUp(int discipline)
{
  sPhysicsSetup.Init(discipline);
  sPhysicsSetup.friction = kTuning[0];
  sPhysicsSetup.runFriction = kTuning[1];
  sPhysicsSetup.runUpSpeed = kTuning[2];
  sPhysicsSetup.steerFriction = kTuning[3];
  sPhysicsSetup.steerSpeed = kTuning[4];
  sPhysicsSetup.hudValue = 0.5f;
  sPhysicsSetup.inputMode = 1;
  for (int i = 0; i < 7; i++)
    sPhysicsSetup.keys[i] = kRaceKeys[i];
}

void HeadlessRace::Phase(int racePhase)
{
  sPhysicsSetup.phase = PhysicsPhaseOf(racePhase);
  physics.SetPhase(racePhase);
}

void HeadlessRace::Tick(const std::vector<KeyEvent>* keys, size_t& nextKey, int runTick)
{
  // Delivers every event that is due, so several may share a tick. The table must be sorted by
  // tick: an event with a later tick holds back those behind it.
  while (keys && nextKey < keys->size() && (*keys)[nextKey].tick <= runTick)
    physics.Key((*keys)[nextKey++].code);
  physics.Step(10, 10, 0, 0.0f);
  physics.UpdateAnimation();
}

void HeadlessRace::Press(RaceRun& run, int runTick, int control, bool down)
{
  // Pilot asks for a key state on every tick, but only a change reaches the physics and the
  // record. Pilot runs before the step of its tick, and Tick delivers table keys before the step
  // too, so the recorded keys can drive a KeyTable run with the same timing.
  if (held_[control] == down)
    return;
  held_[control] = down;
  uint32_t code = uint32_t(kRaceKeys[control]) | (down ? 0u : sKey::Release);
  physics.Key(code);
  run.keys.push_back({runTick, code});
}

// Steers for a point just past the next gate, on the line to the one after,
// with the steer keys: a key is pressed while the heading is off by more
// than a threshold and released once it is nearly right. The tuck is held
// while the course runs straight.
void HeadlessRace::Pilot(RaceRun& run, int runTick)
{
  const SkierPhysics& p = physics;
  int next = p.nextGate;
  // At the last gate there is no following one; using the same gate twice makes the blend below a
  // no-op.
  int after = next + 1 < p.gateCount ? next + 1 : next;
  const sFVector& gate = p.gates[next].centre;
  const sFVector& following = p.gates[after].centre;
  float dx = gate.x - p.position.x, dz = gate.z - p.position.z;
  float distance = std::hypot(dx, dz);
  // The aim slides towards the following gate within 15 units of the next one: at 15 or more w is
  // 0, at 6 it is 0.3, and at the gate itself 0.5, halfway to the following gate.
  float w = distance < 15.0f ? (1.0f - distance / 15.0f) * 0.5f : 0.0f;
  float tx = gate.x + (following.x - gate.x) * w - p.position.x;
  float tz = gate.z + (following.z - gate.z) * w - p.position.z;
  // Heading: where the skier goes, or where it faces while slow.
  float hx = p.velocity.x, hz = p.velocity.z;
  // The direction of a tiny velocity says little, and at standstill there is none, so below this
  // limit the facing direction is used.
  if (std::hypot(hx, hz) < 0.02f) {
    hx = p.orientation.m[0][0];
    hz = p.orientation.m[0][2];
  }
  float forward = hx * tx + hz * tz;
  float side = -hz * tx + hx * tz;  // along (-hz, 0, hx), the skier's side
  // The signed angle from heading to target, within -pi to pi. Neither vector needs unit length,
  // as both products scale alike. With heading (1, 0) and target (1, 1) in x and z, forward and
  // side are 1 and the error is about 0.785, which calls for PositiveSteer.
  float error = std::atan2(side, forward);
  constexpr float kPress = 0.04f;
  constexpr float kRelease = 0.01f;
  // Between the two thresholds a key keeps its state, so it does not flicker around one limit. An
  // error of 0.02 keeps a held key down but presses no new one. The release limits also ensure
  // that both steer keys are never down when the call ends.
  if (error > kPress)
    Press(run, runTick, SkierPhysics::PositiveSteer, true);
  if (error < kRelease)
    Press(run, runTick, SkierPhysics::PositiveSteer, false);
  if (error < -kPress)
    Press(run, runTick, SkierPhysics::NegativeSteer, true);
  if (error > -kRelease)
    Press(run, runTick, SkierPhysics::NegativeSteer, false);
  float size = std::fabs(error);
  // The same gap for the tuck: pressed below 0.03, released above 0.2, unchanged between.
  if (size < 0.03f)
    Press(run, runTick, SkierPhysics::ActionA, true);
  if (size > 0.2f)
    Press(run, runTick, SkierPhysics::ActionA, false);
}

RaceRun HeadlessRace::Run(int discipline, RaceDriver driver, const std::vector<KeyEvent>& table, uint32_t seed)
{
  RaceRun run;
  // Seeded before any set-up, so random numbers drawn there also follow from the seed.
  sSetRandomSeed(seed);
  SetUp(discipline);
  race = PhysicsRace();
  race.autopilot = driver == RaceDriver::AutoSteer ? 1 : 0;
  // The last run may have ended with a key down; a stale flag would make Press swallow the first
  // press of this run.
  for (bool& held : held_)
    held = false;
  physics.Init(&race, &level_, &level_.courses[discipline], &animations_);
  physics.BakePoses(nullptr);
  run.trace = Format("discipline %.0f seed %.0f gates %.0f\n", discipline, seed, physics.gateCount);

  size_t nextKey = 0;
  Phase(0);
  Phase(1);
  // No table is passed before the run, so events of tick 0 wait for the first tick of phase 4.
  for (int t = 0; t < kReadyTicks; t++)
    Tick(nullptr, nextKey, 0);
  Phase(2);
  for (int t = 0; t < kStartTicks; t++)
    Tick(nullptr, nextKey, 0);
  Phase(3);
  while (physics.timeInPhase <= kCountdownMs)
    Tick(nullptr, nextKey, 0);
  run.trace += Format("start %.3f %.3f %.3f push %.4f\n", physics.position.x, physics.position.y, physics.position.z,
                      physics.runOutVelocity.Length());

  Phase(4);
  const std::vector<KeyEvent>* keys = driver == RaceDriver::KeyTable ? &table : nullptr;
  for (int t = 0; t < kMostRunTicks; t++) {
    if (driver == RaceDriver::KeyboardPilot)
      Pilot(run, t);
    Tick(keys, nextKey, t);
    const PhysicsEvents& events = sPhysicsSetup.events;
    // The factor turns distance per 10 ms tick into km/h: 100 ticks a second times 3.6. A speed of
    // 0.1 gives 36 km/h.
    run.topSpeed = std::fmax(run.topSpeed, physics.speed * 360.0f);
    // Tick numbers in the trace count finished steps, so t = 99 is written as 100. The line takes
    // two Format calls because it has six values and Format holds five.
    if (t % 100 == 99)
      run.trace += Format("%6.0f pos %.3f %.3f %.3f %.2f km/h", t + 1, physics.position.x, physics.position.y,
                          physics.position.z, physics.speed * 360.0f) +
                   Format(" gate %.0f\n", physics.nextGate);
    // Misses, splits and passes are counted before the finish check, since the finishing tick can
    // carry them too and the loop ends there.
    if (events.gateMissed) {
      run.missed++;
      // nextGate has normally moved on by now, so 6 names missed gate 5. On the finishing tick the
      // added 1 cancels the subtraction, and 9 names gate 9.
      run.trace += Format("%6.0f missed gate %.0f\n", t + 1, physics.nextGate - 1 + events.finish);
    }
    if (events.split) {
      run.splits++;
      run.trace += Format("%6.0f split %.0f ms\n", t + 1, physics.runTime);
    }
    if (events.gatePassed)
      run.passed++;
    if (events.finish) {
      run.finishTime = physics.runTime;
      run.trace += Format("%6.0f finish %.0f ms top %.2f km/h passed %.0f missed %.0f\n", t + 1, physics.runTime,
                          run.topSpeed, run.passed, run.missed);
      break;
    }
    // A crash ends the run only after the crash pose has played to its full length.
    if (physics.crashed && physics.crashTime >= physics.pose.crashLength) {
      run.crashed = true;
      run.trace += Format("%6.0f crashed side %.0f at %.3f %.3f\n", t + 1, physics.crashSide, physics.position.x,
                          physics.position.z);
      break;
    }
  }
  // After a crash or a run out of ticks, finishTime is still 0 and the replay follows directly,
  // without the finish phase.
  if (run.finishTime > 0) {
    Phase(5);
    for (int t = 0; t < kFinishTicks; t++)
      Tick(nullptr, nextKey, 0);
    run.trace += Format("runout %.3f %.3f %.3f\n", physics.position.x, physics.position.y, physics.position.z);
  }

  // The replay, with the gates cleared as the race clears them.
  Phase(6);
  physics.nextGate = 0;
  for (int j = 0; j < physics.gateCount; j++)
    physics.gates[j].betweenPoles = 0;
  run.replaySamples = physics.replay.count;
  for (int t = 0; t < kMostReplayTicks && !physics.replay.ended; t++) {
    Tick(nullptr, nextKey, 0);
    const PhysicsEvents& events = sPhysicsSetup.events;
    run.replayPassed += events.gatePassed;
    run.replayFinishes += events.finish;
    // Splits count as misses here, because either event would mean that the replay judges the run
    // again.
    run.replayMisses += events.gateMissed + events.split;
  }
  run.trace += Format("replay samples %.0f passed %.0f finishes %.0f\n", run.replaySamples, run.replayPassed,
                      run.replayFinishes);
  return run;
}

std::string TraceFolder() { return RACE_TRACE_DIR; }

std::vector<KeyEvent> ReadKeys(const std::string& path)
{
  std::vector<KeyEvent> keys;
  std::ifstream file(path);
  KeyEvent key;
  // Codes are plain decimal numbers. Reading stops at the first pair that does not parse, and a
  // file that cannot be opened gives an empty table.
  while (file >> key.tick >> key.code)
    keys.push_back(key);
  return keys;
}

void WriteKeys(const std::string& path, const std::vector<KeyEvent>& keys)
{
  std::ofstream file(path);
  for (const KeyEvent& key : keys)
    file << key.tick << ' ' << key.code << '\n';
}

namespace {

struct World {
  std::string folder;
  // Set only when RaceLevel started the engine itself, so FreeRaceLevel leaves a broker made by
  // someone else alone.
  sBroker* broker = nullptr;
  Landscape* landscape = nullptr;
  LevelData* level = nullptr;
};
World gWorld;

}  // namespace

LevelData& RaceLevel()
{
  if (gWorld.level)
    return *gWorld.level;
  if (!sBrokerInstance) {
    StartEngine();
    gWorld.broker = sBrokerInstance;
  }
  // A folder of this process: the tests of one program run side by side.
  gWorld.folder = TestTempDir("race_level_" + std::to_string(getpid()));
  LevelGeneratorOptions options;
  if (!PackGeneratedLevel(options, gWorld.folder + "/generated", "generated", gWorld.folder + "/levels.pak"))
    sFatal("race level: could not write %s\n", gWorld.folder.c_str());
  gWorld.landscape = sNEW(Landscape);
  // The landscape takes its size and cell from the options the level was generated with, and is
  // attached to the level before Load.
  gWorld.landscape->Create(options.width, options.depth, options.cell);
  gWorld.level = sNEW(LevelData);
  gWorld.level->landscape = gWorld.landscape;
  if (!gWorld.level->Load("level/generated", 2))
    sFatal("level not found: %s\n", "level/generated");
  return *gWorld.level;
}

void FreeRaceLevel()
{
  // Tears down in reverse: the level before the landscape it points to, the archive closed before
  // its folder is removed, and the broker last.
  sDelete(gWorld.level);
  sDelete(gWorld.landscape);
  ClosePackFiles();
  // The level's files are some 30 MB: gone with the process's level.
  if (!gWorld.folder.empty())
    std::filesystem::remove_all(gWorld.folder);
  gWorld.folder.clear();
  if (gWorld.broker) {
    gWorld.broker->FreeObjects();
    sDelete(gWorld.broker);
    sBrokerInstance = nullptr;
  }
}
