#pragma once
// How the skier model is posed and which of its parts are painted: the
// per-discipline part table with its hide bits and the equipment parts,
// and the pose tables baked from the animation script. SkierPhysics's
// posing (skier_posing.cpp) builds on them.

#include <cstdint>

struct DriverRecord;

namespace SkierParts {
constexpr int kSlots = 16;
constexpr uint32_t kHideWithOption = 0x1000;  // hidden with the option flag in phases 3 and 4, not crashed
constexpr uint32_t kHideCrashed = 0x100;      // hidden once crashed
constexpr int kNone = 255;
constexpr uint32_t kKeyBase = 0xA100;
}  // namespace SkierParts

// The table's word of a discipline's slot.
uint32_t SkierPartWord(int discipline, int slot);
// The sub-mesh key a slot paints, 0 when it paints nothing: hidden by its
// bits, no part, or an equipment part of the driver (parts 1, 12, 13, 14).
// `second` asks for part 12's second part.
uint32_t SkierPartKey(int discipline, int slot, bool option, bool crashed, int racePhase, const DriverRecord* driver,
                      bool second);

// The pose tables: skiing families blended by ProceduralPose, one entry
// per discipline each (the lean family has a mirrored one too), and the
// countdown stance of every discipline.
namespace SkierPoses {
constexpr int32_t Lean = 0x2000;       // + discipline
constexpr int32_t Tuck = 0x2010;       // + discipline
constexpr int32_t Legs = 0x2020;       // + discipline
constexpr int32_t Countdown = 0x2030;  // every discipline
}  // namespace SkierPoses
