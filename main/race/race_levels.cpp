/*
 * Turns a venue and discipline into a level number, a level number into a level name, and a venue
 * into its lighting flags and nation. The tables are tied together by position alone, so
 * reordering one means reordering its partners.
 */
#include "main/race/race_levels.hpp"

#include "base/core/debug.hpp"
#include "main/race/physics_setup.hpp"

namespace {

// Level numbers by venue, in the order downhill, super-G, giant slalom,
// slalom; the venues of each discipline are those of the race setup's
// venue lists.
constexpr int8_t kLevelTable[kRaceVenues][kDisciplineCount] = {
    {0, 1, 2, 3},     {-1, -1, 4, 5},   {-1, -1, 6, -1},  {7, 8, 9, 10},   {11, -1, -1, -1}, {12, -1, -1, -1},
    {13, 14, -1, -1}, {15, 16, -1, 17}, {-1, -1, 18, 19}, {20, 21, -1, -1}, {-1, -1, -1, 22}, {-1, -1, -1, 23},
    {-1, -1, -1, 24}, {-1, -1, 25, -1}, {26, -1, -1, -1}, {27, 28, -1, -1}, {29, -1, -1, 30}, {-1, -1, 31, -1},
};

// Indexed by the numbers in kLevelTable: venue 7 in slalom gives 17, which is "level/skarn_sl"
// here.
constexpr const char* kLevelNames[kRaceLevels] = {
    "level/aare_dh",    "level/aare_sg",    "level/aare_gs",    "level/aare_sl",    "level/orval_gs",
    "level/orval_sl",   "level/brisan_gs",  "level/mirn_dh",    "level/mirn_sg",    "level/mirn_gs",
    "level/mirn_sl",    "level/tarven_dh",  "level/quell_dh",   "level/hollm_dh",   "level/hollm_sg",
    "level/skarn_dh",   "level/skarn_sg",   "level/skarn_sl",   "level/sereine_gs", "level/sereine_sl",
    "level/dravel_dh",  "level/dravel_sg",  "level/zirm_sl",    "level/alpvenn_sl", "level/glimmer_sl",
    "level/nordkar_gs", "level/orwin_dh",   "level/firnhal_dh", "level/firnhal_sg", "level/kraehen_dh",
    "level/kraehen_sl", "level/morgen_gs",
};

// Rows follow the venue order of kLevelTable. SetPhase adds the nation to kNationFlags to pick the
// venue's flag picture.
constexpr VenueLook kVenueLooks[kRaceVenues] = {
    {{0, 0}, 0}, {{0, 0}, 1}, {{0, 0}, 2}, {{0, 0}, 0}, {{0, 0}, 3}, {{0, 1}, 4}, {{0, 0}, 5}, {{0, 0}, 6}, {{0, 0}, 2},
    {{0, 0}, 7}, {{1, 0}, 0}, {{1, 0}, 1}, {{1, 1}, 3}, {{0, 0}, 8}, {{0, 0}, 4}, {{0, 0}, 1}, {{0, 0}, 6}, {{0, 1}, 5},
};

}  // namespace

int RaceLevelNumber(int venue, int discipline)
{
  if (venue < 0 || venue >= kRaceVenues || discipline < 0 || discipline >= kDisciplineCount)
    return -1;
  return kLevelTable[venue][discipline];
}

const char* RaceLevelName(int level)
{
  // The -1 of a missing course fails this test too, so RaceLevelNumber's result can be passed in
  // unchecked and comes back as null.
  return level >= 0 && level < kRaceLevels ? kLevelNames[level] : nullptr;
}

const VenueLook& RaceVenueLook(int venue)
{
  sVERIFY(venue >= 0 && venue < kRaceVenues);
  return kVenueLooks[venue];
}
