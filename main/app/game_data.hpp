#pragma once
// GameData: everything the game keeps about its players between runs
// (profiles, career, records, options, key bindings), saved as the save
// game; and `CareerState`, the career in progress.

#include "main/app/driver_record.hpp"
#include "main/app/game_options.hpp"
#include "main/app/key_bindings.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/track_records.hpp"

#include <cstdint>

class sWordReader;
class sWordWriter;

constexpr int kProfiles = 12;

struct CareerState {
  uint8_t active;
  int32_t league;            // 0 to 2, -1 none
  int32_t calendarPosition;  // -1 before the first race
  int32_t currentSlot;       // 0 to 11, into activeIds
  int32_t extra;
  int32_t activeIds[kProfiles];  // profile ids, -1 for a free slot
  RaceConditions conditions;     // not saved: drawn anew at every load

  // Not active, no league, no position, all slots free, new conditions.
  void SetDefaults();
  // Active, position 0, slot 0, all slots free, the league's results
  // cleared, new conditions; the league choice stays.
  void Reset();
  // The first free slot gets the id; with all 12 taken it is fatal.
  int AddPlayer(int profileId);

  // Record version 4; the reader takes versions 1 to 4. A league above 2,
  // an id count above 12 or a slot outside 0 to 11 fails; a league of 0 or
  // more is made current.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};

struct GameData {
  DriverProfile profiles[kProfiles];
  int32_t profileCount;  // the first count profiles are in use
  CareerState career;
  TrackRecords records[2];  // training best times, race records
  GameOptions options;
  uint8_t hints[16];
  KeyBindings keys[2];  // set 0 the race keys, set 1 the menu keys
  int32_t value;  // -1 after SetDefaults; carried through the save game unused
  char names[2][16];  // 8-bit texts
  char address[32];   // the network address, 8-bit

  void SetDefaults();
  // The profile among the first count whose id is the active id of the
  // current slot (the last when several match); null when none.
  DriverProfile* GetCurrentProfile();
  // The lowest id 0 to 11 that no profile uses; 12 when all are taken.
  int FreeProfileId() const;

  // The save game "memcard.raw" (see save_game.hpp). Save returns 0 or the
  // platform's error code; Load returns 0 or -3 and keeps a file it cannot
  // read aside, so that a career is never overwritten in silence.
  int Save(int flag, int slot, int slot2) const;
  int Load();
  // The word stream of version 11; Parse reads versions 1 to 11 and is true
  // when the stream was read whole.
  bool Parse(sWordReader& r);
  void Serialize(sWordWriter& w) const;
};
