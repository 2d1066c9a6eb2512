#pragma once
// The FX manager's content: the effect placements of every level (trees in
// belts beside the courses, spectators at the finish and some gates, flags,
// display boards, placed meshes, a burst point, animation paths and the
// race's points), the static and bone mesh banks of the effects, their two
// sprite banks and the spectators' animation script. Our own procedural
// art; the placements come from a seed of their own, so the courses do not
// change with them.

#include "tools/content/race_banks.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

class FxPlacements;
struct sFMatrix;
struct sFVector;
class LevelData;

// The placements of a level: one for every course of it.
FxPlacements* MakeLevelPlacements(const LevelData& level, uint32_t seed);
// True when the stream reads back as placements that hold trees and
// spectators. Makes a broker when none runs.
bool CheckLevelPlacements(const uint8_t* data, size_t size);

// The effect banks and the audience script, by archive name.
extern const RaceBank kFxBanks[];
extern const int kFxBankCount;
extern const char kAudienceScript[];
// Every bank of kFxBanks, then the script. Makes a broker when none runs.
std::vector<NamedBank> MakeFxFiles();
// The bank of that name; null when it is none of the effect banks.
const RaceBank* FindFxBank(const char* name);
// True when the data reads back as the bank with every mesh, bone and
// sprite the effects ask for. Makes a broker when none runs.
bool CheckFxBank(const RaceBank& bank, const uint8_t* data, size_t size);

// Upright at the point, facing along the horizontal direction (its z
// axis): how the level's placed things stand.
sFMatrix Placed(const sFVector& at, const sFVector& facing);

// The groups of placed paths and the meshes of each.
constexpr int kPathGroups = 3;
// The stretches of course in the snow guns' mist (placements 0x1600, two
// a course at a third and two thirds of its length) that the race's fog
// thickens in.
constexpr int kCourseSpots = 7;
