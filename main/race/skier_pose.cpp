/*
 * Chooses which animation sequence the skier plays next and tracks how far into the script it has
 * got. Control hangs on remaining: Advance runs it down, and Choose picks again only once it is
 * below zero. CountFamilies has to run first, since both Choose and ChooseFinish depend on the
 * sizes it counts.
 */
#include "main/race/skier_pose.hpp"

#include "base/core/debug.hpp"
#include "base/core/random.hpp"
#include "base/draw/animation_script.hpp"

namespace {

constexpr int32_t kFamilyBase[SkierPose::kCrashFamilies] = {SkierAnimation::CrashLeft, SkierAnimation::CrashRight,
                                                            SkierAnimation::Fall};

int FamilySize(const sAnimationScript* animations, int32_t first, int most)
{
  int size = 0;
  while (size < most && animations && animations->GetDuration(first + size) != 0)
    size++;
  return size;
}

}  // namespace

void SkierPose::CountFamilies(const sAnimationScript* newAnimations)
{
  animations = newAnimations;
  for (int f = 0; f < kCrashFamilies; f++) {
    familySize[f] = FamilySize(animations, kFamilyBase[f], kMaxCrashFamily);
    familyNext[f] = sRandom(familySize[f]);
  }
  finishCount = FamilySize(animations, SkierAnimation::Finish, kMaxFinishFamily);
}

void SkierPose::Clear()
{
  current = 0;
  startTime = 0;
  remaining = -1;
  endTime = 0;
}

void SkierPose::Play(int32_t id)
{
  current = id;
  // Without a script the start is -1 and nothing remains, so Choose still waits for the next
  // Advance, and AnimationTime clamps the -1 to 0.
  startTime = animations ? animations->GetStartTime(id) : -1;
  remaining = animations ? animations->GetDuration(id) : 0;
  endTime = startTime + remaining;
}

void SkierPose::Choose(int racePhase, bool crashStarted, int crashSide, bool replay)
{
  if (remaining >= 0)
    return;
  switch (racePhase) {
    case 0:
      Play(SkierAnimation::Standing);
      break;
    case 1:
      if (sRandom(100) > 14) {
        standingVariant = sRandom(SkierAnimation::StandingVariants);
        Play(SkierAnimation::StandingVariant + standingVariant);
      } else {
        Play(SkierAnimation::Standing);
      }
      break;
    case 2:
      Play(SkierAnimation::StartPush);
      break;
    case 5:
      if (finishAnimation >= 0)
        Play(SkierAnimation::Finish + finishAnimation);
      else
        Play(SkierAnimation::Standing);
      break;
    default:
      break;
  }
  // A sequence just picked by phase takes precedence; a crash picks its own only while remaining
  // is still negative.
  if (!crashStarted || remaining >= 0 || replay)
    return;
  if (crashSide < 0 || crashSide >= kCrashFamilies)
    sFatal("unknown crash direction!\n");
  int size = familySize[crashSide];
  if (size == 0) {
    // A script without this family: no crash sequence, but the crashed run
    // still ends.
    Clear();
    remaining = kEmptyCrashMs;
    endTime = kEmptyCrashMs;
    crashLength = kEmptyCrashMs;
    return;
  }
  crashAnimation = familyNext[crashSide];
  familyNext[crashSide] = (crashAnimation + 1) % size;
  Play(kFamilyBase[crashSide] + crashAnimation);
  // endTime drops by the same 100 ms, so playback still begins at startTime: start 5000 and length
  // 2000 leave 1900 to run and an end of 6900.
  remaining -= 100;
  endTime = startTime + remaining;
  crashLength = remaining;
}

void SkierPose::ChooseFinish(bool networkRace, int place)
{
  // Better places draw lower members: with 12 sequences, place 0 gives -2 to 2 and place 2 gives 2
  // to 6, before clamping into the family.
  int number = networkRace ? sRandom(3) + finishCount / 2 - 1 : sRandom(5) + place * finishCount / 6 - 2;
  // An empty family leaves no finish sequence.
  finishAnimation = finishCount == 0 ? -1 : number < 0 ? 0 : number >= finishCount ? finishCount - 1 : number;
}

int SkierPose::AnimationTime() const
{
  int time = endTime - remaining;
  return time < 0 ? 0 : time;
}
