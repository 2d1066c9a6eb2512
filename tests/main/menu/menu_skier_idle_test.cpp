// The menu skier's idle animation: it comes back to standing after every
// move, and its animation time runs through the current sequence.
#include "base/core/random.hpp"
#include "main/menu/gui/menu_skier_idle.hpp"

#include <gtest/gtest.h>

namespace {

// Four sequences of 20 frames at 25 ms a frame: 500 ms each.
constexpr const char* kScript = "0x100 0 20\n0x101 22 42\n0x102 44 64\n0x103 66 86\n";

TEST(MenuSkierIdle, AMoveIsFollowedByStandingAndTheTimeStaysInItsSequence)
{
  sSetRandomSeed(7);
  MenuSkierIdle idle;
  ASSERT_TRUE(idle.script.ParseText(kScript));
  for (int round = 0; round < 200; round++) {
    int32_t current = idle.Current();
    ASSERT_GE(current, MenuSkierIdle::kBase);
    ASSERT_LT(current, MenuSkierIdle::kBase + 4);
    int32_t start = idle.script.GetStartTime(current);
    int32_t end = start + idle.script.GetDuration(current);
    EXPECT_GE(idle.AnimationTime(), start);
    EXPECT_LE(idle.AnimationTime(), end);
    idle.Tick(100);
    if (idle.Current() != current && current > MenuSkierIdle::kBase) {
      EXPECT_EQ(idle.Current(), MenuSkierIdle::kBase) << "a move ends standing";
    }
  }
}

TEST(MenuSkierIdle, WithoutAScriptTheTimeStaysAtZero)
{
  MenuSkierIdle idle;
  for (int i = 0; i < 5; i++) {
    idle.Tick(10);
    EXPECT_EQ(idle.AnimationTime(), 0);
  }
}

}  // namespace
