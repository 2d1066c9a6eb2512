#pragma once
// The skier's animation state, as far as the physics and the race read it:
// which sequence of the skier's animation script plays and for how long,
// the crash families and the length of a crashed run, the finish and
// standing variants. The posing and painting of the model build on it.

#include <cstdint>

class sAnimationScript;

// Name ids of the sequences of the skier's animation script.
namespace SkierAnimation {
constexpr int32_t Standing = 0x100;
constexpr int32_t StandingVariant = 0x101;  // nine: 0x101..0x109
constexpr int32_t StandingVariants = 9;
constexpr int32_t Start = 0x200;            // the start phase
constexpr int32_t StartPush = 0x300;
constexpr int32_t Finish = 0x500;           // + n
constexpr int32_t CrashLeft = 0x1200;       // + n, into the left border
constexpr int32_t CrashRight = 0x1210;      // + n, into the right border
constexpr int32_t Fall = 0x1220;            // + n, a fall
}  // namespace SkierAnimation

class SkierPose {
public:
  // Crash families: left border, right border, fall (the crash sides).
  static constexpr int kCrashFamilies = 3;
  // The largest family: the crash families lie 16 ids apart.
  static constexpr int kMaxCrashFamily = 16;
  static constexpr int kMaxFinishFamily = 256;
  // A crash whose family has no sequence still ends the run after this long.
  static constexpr int kEmptyCrashMs = 3000;

  // The script's families: their sizes (consecutive ids from the first
  // whose duration is not 0) and a member of each crash family to start
  // with, drawn at random.
  void CountFamilies(const sAnimationScript* animations);
  // No animation: the next choice picks one.
  void Clear();
  // Plays a sequence from its start.
  void Play(int32_t id);
  // Time passes for the playing sequence.
  void Advance(int ms) { remaining -= ms; }
  // Once the playing sequence is over, picks the next one: by race phase
  // the standing pose, one of its variants, the start push or the chosen
  // finish; after a crash (outside the replay) the next member of the crash
  // side's family, whose length less 100 ms is the crash length. A crash
  // side outside 0..2 is the fatal "unknown crash direction!\n".
  void Choose(int racePhase, bool crashStarted, int crashSide, bool replay);
  // The finish animation of a run: by the run's place among the five best
  // (-1 none), or at random round the middle in a network race; -1 when
  // the script has none.
  void ChooseFinish(bool networkRace, int place);
  // The time handed to the painter: end - remaining, never below 0.
  int AnimationTime() const;

  const sAnimationScript* animations = nullptr;  // "gfx/skier/animations.txt"
  int32_t current = 0;  // the playing id, 0 for none
  int startTime = 0;
  int remaining = -1;
  int endTime = 0;
  int crashAnimation = 0;  // the member of the last crash
  int crashLength = 0;     // ms from a crash to the end of the crashed run
  int familySize[kCrashFamilies] = {};
  int familyNext[kCrashFamilies] = {};
  int finishCount = 0;
  int finishAnimation = -1;
  int standingVariant = 0;
};
