#pragma once
// The race's venue and level tables: which level file holds the course of
// each venue and discipline, the 32 level names, and each venue's lighting
// flags and nation.

#include <cstdint>

constexpr int kRaceVenues = 18;
constexpr int kRaceLevels = 32;
constexpr int kLevelNameSize = 80;

// The level number of a venue's course of a discipline; -1 when the venue
// has none or either value lies outside the table.
int RaceLevelNumber(int venue, int discipline);
// "level/<venue>_dh" and so on; null for a number outside 0 to 31.
const char* RaceLevelName(int level);

struct VenueLook {
  uint8_t lighting[2];  // the two lighting flags (a night and a dusk race)
  uint8_t nation;
};
// The look of venue 0 to 17; a venue outside the table is fatal.
const VenueLook& RaceVenueLook(int venue);
