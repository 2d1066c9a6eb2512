// The skier's animation state: the families of the script, the crash
// members taken in turn with the length of the crashed run, the choice by
// race phase, the finish animation, and scripts that lack a family.
#include "main/race/skier_pose.hpp"

#include "base/core/random.hpp"
#include "base/draw/animation_script.hpp"
#include "tests/support/harness.hpp"

#include <vector>

namespace {

// One timed entry of a test script. Ids may repeat in a list, which the lookup test relies on.
struct Sequence {
  int32_t id, startMs, durationMs;
};

// Adds the entries to the animation script in list order. The order matters: for an id listed
// twice, the lookups answer with the entry added first.
struct Script {
  sAnimationScript times;
  explicit Script(const std::vector<Sequence>& list)
  {
    for (const Sequence& s : list)
      sAddTimedSequence(times, s.id, s.startMs, s.durationMs);
  }
};

// The script shared by most tests: two left crashes of 3200 and 2800 ms, one right crash, one
// reachable fall and three finish sequences. The tests below depend on these counts and lengths,
// so a change here must be carried into their expected values.
Script Full()
{
  return Script({{SkierAnimation::Standing, 0, 2000},
                 {0x101, 2000, 1000},
                 {0x109, 3000, 1000},
                 {SkierAnimation::StartPush, 4000, 1200},
                 {SkierAnimation::Finish, 6000, 3000},
                 {0x501, 9000, 3000},
                 {0x502, 12000, 2000},
                 {SkierAnimation::CrashLeft, 20000, 3200},
                 {0x1201, 24000, 2800},
                 {SkierAnimation::CrashRight, 28000, 3000},
                 {SkierAnimation::Fall, 32000, 2600},
                 {0x1222, 36000, 2600}});  // 0x1221 missing: the fall family ends at one
}

TEST(SkierPose, LookupsTakeTheFirstSequenceOfAnId)
{
  // Id 7 is listed twice, and the entry at 100 ms lasting 40 answers both lookups. For an absent
  // id the duration is 0 but the start is -1, because 0 is a valid start time.
  Script script({{7, 100, 40}, {7, 500, 80}});
  EXPECT_EQ(script.times.GetDuration(7), 40);
  EXPECT_EQ(script.times.GetStartTime(7), 100);
  EXPECT_EQ(script.times.GetDuration(8), 0);
  EXPECT_EQ(script.times.GetStartTime(8), -1);
  sAnimationScript empty;
  EXPECT_EQ(empty.GetStartTime(7), -1);
}

TEST(SkierPose, FamiliesAreCountedUpToTheNextFamily)
{
  Script script = Full();
  SkierPose pose;
  sSetRandomSeed(5);
  pose.CountFamilies(&script.times);
  EXPECT_EQ(pose.familySize[0], 2);
  EXPECT_EQ(pose.familySize[1], 1);
  EXPECT_EQ(pose.familySize[2], 1);
  EXPECT_EQ(pose.finishCount, 3);
  // The member each family plays first is checked only for being a valid index, 0 or 1 for the
  // left crashes and 0 for the other two families.
  for (int f = 0; f < 3; f++) {
    EXPECT_GE(pose.familyNext[f], 0);
    EXPECT_LT(pose.familyNext[f], pose.familySize[f]);
  }
  // Seventeen left crashes in a row: the count stops where the right
  // border's family begins.
  std::vector<Sequence> many;
  // The ids run from CrashLeft + 0 to CrashLeft + 16. The last of them is the right family's first
  // id, so it counts there as one member and not as a further left crash.
  for (int i = 0; i < 17; i++)
    many.push_back({SkierAnimation::CrashLeft + i, i * 1000, 500});
  Script crowded(many);
  pose.CountFamilies(&crowded.times);
  EXPECT_EQ(pose.familySize[0], SkierPose::kMaxCrashFamily);
  EXPECT_EQ(pose.familySize[1], 1);
}

TEST(SkierPose, CrashMembersTakeTurnsAndSetTheCrashLength)
{
  Script script = Full();
  SkierPose pose;
  pose.CountFamilies(&script.times);
  // Fixes the starting member so that the turns are known: 1, then back to 0 at the family size of
  // 2, then 1 and 0 again.
  pose.familyNext[0] = 1;
  const int expected[4][2] = {{1, 2800}, {0, 3200}, {1, 2800}, {0, 3200}};
  for (const auto& e : expected) {
    // Without clearing, the sequence still playing would keep Choose from starting the next
    // member.
    pose.Clear();
    pose.Choose(4, true, 0, false);
    EXPECT_EQ(pose.crashAnimation, e[0]);
    EXPECT_EQ(pose.current, SkierAnimation::CrashLeft + e[0]);
    // A crash counts as 100 ms shorter than its sequence: 2800 gives 2700 and 3200 gives 3100.
    EXPECT_EQ(pose.crashLength, e[1] - 100);
    EXPECT_EQ(pose.remaining, e[1] - 100);
    EXPECT_EQ(pose.endTime, pose.startTime + pose.remaining);
  }
  // Still playing: nothing changes.
  pose.Choose(4, true, 1, false);
  EXPECT_EQ(pose.current, SkierAnimation::CrashLeft);
  // The replay shows no new crash.
  pose.Clear();
  pose.Choose(6, true, 1, true);
  EXPECT_EQ(pose.current, 0);
  // An unknown side.
  pose.Clear();
  EXPECT_FATAL(pose.Choose(4, true, 3, false), "unknown crash direction!\n");
}

TEST(SkierPose, ScriptWithoutACrashFamilyStillEndsTheRun)
{
  Script script({{SkierAnimation::Standing, 0, 2000}});
  SkierPose pose;
  pose.CountFamilies(&script.times);
  // With no sequence to play, current stays 0, yet each side still gets a nonzero crash length
  // from the fixed fallback.
  for (int side = 0; side < 3; side++) {
    pose.Clear();
    pose.Choose(4, true, side, false);
    EXPECT_EQ(pose.crashLength, SkierPose::kEmptyCrashMs) << side;
    EXPECT_EQ(pose.current, 0);
  }
  // No finish sequence either: the finish stands.
  pose.ChooseFinish(false, 2);
  // -1 stands for no finish sequence, and phase 5 then falls back to Standing.
  EXPECT_EQ(pose.finishAnimation, -1);
  pose.Clear();
  pose.Choose(5, false, 0, false);
  EXPECT_EQ(pose.current, SkierAnimation::Standing);
}

TEST(SkierPose, PhasesPickTheirSequences)
{
  Script script = Full();
  SkierPose pose;
  pose.CountFamilies(&script.times);
  pose.Clear();
  pose.Choose(0, false, 0, false);
  EXPECT_EQ(pose.current, SkierAnimation::Standing);
  EXPECT_EQ(pose.remaining, 2000);
  pose.Clear();
  pose.Choose(2, false, 0, false);
  EXPECT_EQ(pose.current, SkierAnimation::StartPush);
  // Set directly instead of through ChooseFinish, so the expected id is exactly Finish + 2.
  pose.finishAnimation = 2;
  pose.Clear();
  pose.Choose(5, false, 0, false);
  EXPECT_EQ(pose.current, SkierAnimation::Finish + 2);
  pose.Clear();
  pose.Choose(4, false, 0, false);
  EXPECT_EQ(pose.current, 0);  // running keeps what it has
  // Ready: mostly one of the nine variants.
  sSetRandomSeed(11);
  int variants = 0;
  for (int i = 0; i < 200; i++) {
    pose.Clear();
    pose.Choose(1, false, 0, false);
    bool variant = pose.current >= SkierAnimation::StandingVariant && pose.current < SkierAnimation::StandingVariant + 9;
    EXPECT_TRUE(variant || pose.current == SkierAnimation::Standing);
    variants += variant ? 1 : 0;
  }
  // Wide bounds for 200 draws: more than 140 must be variants, and fewer than 195 means plain
  // Standing has to turn up at least six times.
  EXPECT_GT(variants, 140);
  EXPECT_LT(variants, 195);
  // Time handed to the painter.
  pose.Play(SkierAnimation::Standing);
  // Play starts the time at 0 and Advance adds to it. A cleared pose reports 1, so 0 does not mean
  // that nothing is playing.
  EXPECT_EQ(pose.AnimationTime(), 0);
  pose.Advance(500);
  EXPECT_EQ(pose.AnimationTime(), 500);
  pose.Clear();
  EXPECT_EQ(pose.AnimationTime(), 1);
}

TEST(SkierPose, FinishAnimationFollowsThePlace)
{
  Script script = Full();
  SkierPose pose;
  pose.CountFamilies(&script.times);
  sSetRandomSeed(3);
  // Repeated because the choice may vary between calls. Only the range is checked, 0 to 2 for the
  // three finish sequences, not which animation a given place receives.
  for (int i = 0; i < 50; i++) {
    for (int place : {-1, 0, 5}) {
      pose.ChooseFinish(false, place);
      EXPECT_GE(pose.finishAnimation, 0);
      EXPECT_LT(pose.finishAnimation, 3);
    }
    pose.ChooseFinish(true, 0);
    EXPECT_GE(pose.finishAnimation, 0);
    EXPECT_LT(pose.finishAnimation, 3);
  }
}

}  // namespace
