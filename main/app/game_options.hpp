#pragma once
// GameOptions: the settings the player chose. Only the volume block so
// far, which the sound wrapper reads and writes back.

#include <cstdint>

// The volumes (0 to 1) and their on flags; 28 bytes, copied whole into the
// race setup.
struct VolumeBlock {
  float menuEffects, menuMusic, raceEffects, raceCommentary, raceMusic;
  // Menu effects, menu music, race effects, race commentary, race music
  // and one more.
  uint8_t on[6];
};
static_assert(sizeof(VolumeBlock) == 28);

struct GameOptions {
  VolumeBlock volume;
};
