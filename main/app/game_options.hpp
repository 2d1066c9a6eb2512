#pragma once
// GameOptions: the detail settings, the volumes and the language the
// player chose.

#include <cstdint>

class sWordReader;
class sWordWriter;

// One of the nine detail words: an int, except the fourth, which is a float.
union DetailWord {
  int32_t i;
  float f;
};
constexpr int kDetailWords = 9;
constexpr int kDetailFloatWord = 3;
constexpr int kDetailPresets = 4;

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
  // detail[0] is the preset (0 custom, 1 to 4 a row of the preset table);
  // detail[1] to detail[8] are the custom values.
  DetailWord detail[kDetailWords];
  VolumeBlock volume;
  int32_t language;  // 0 German, 1 English
  uint8_t flags[4];

  void SetDefaults();
  // The nine detail words that reach the race: the preset's row, or the
  // record's own words (the first being the 0) with preset 0.
  void RaceDetail(DetailWord out[kDetailWords]) const;

  // The options record: version 3, then part 1 (version 4: the nine detail
  // words), part 2 (version 3: language and the four flags as bits), part 3
  // (version 2: volumes and on flags). The reader takes every older form;
  // a preset outside 0 to 4 or a language other than 0 or 1 fails.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};
