/*
 * Supplies one constant table of animation sequences, built on the first call and shared by every
 * later caller.
 */
#include "main/race/race_skier_animations.hpp"

namespace {

// The rows run without gaps: the second number is the second plus the third of the row before, as
// in 2000 + 1600 = 3600. Changing a length means shifting all rows after it.
const AnimationTimes::Sequence kSequences[] = {
    {SkierAnimation::Standing, 0, 2000},       {0x101, 2000, 1600},     {0x102, 3600, 1600},
    {0x103, 5200, 1600},                       {0x104, 6800, 1600},     {0x105, 8400, 1600},
    {0x106, 10000, 1600},                      {0x107, 11600, 1600},    {0x108, 13200, 1600},
    {0x109, 14800, 1600},                      {SkierAnimation::Start, 16400, 2400},
    {SkierAnimation::StartPush, 18800, 1200},  {SkierAnimation::Finish, 20000, 3000},
    {0x501, 23000, 3000},                      {0x502, 26000, 3000},
    {SkierAnimation::CrashLeft, 29000, 3200},  {0x1201, 32200, 2800},
    {SkierAnimation::CrashRight, 35000, 3000}, {SkierAnimation::Fall, 38000, 2600},
};

}  // namespace

const AnimationTimes& RaceSkierAnimations()
{
  static const AnimationTimes times{kSequences, int(sizeof kSequences / sizeof kSequences[0])};
  return times;
}
