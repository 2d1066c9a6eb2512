#pragma once
// The records that describe the next race: `RaceConditions` (the weather
// and snow values drawn before each race), `VenueList` (the venues that
// have a course for a discipline) and `RaceSetup`, which the menus fill and
// the race reads.

#include "main/app/game_options.hpp"
#include "main/app/key_bindings.hpp"

#include <cstdint>

struct DriverRecord;
struct EventSeries;

// Race modes.
enum RaceMode : int {
  RM_NONE = 0,
  RM_CAREER = 1,
  RM_SINGLE = 2,  // a single race or quick start; a cup when a series is set
  RM_TRAINING = 3,
  RM_NETWORK = 5,
};

constexpr int kStarters = 48;

struct RaceConditions {
  float values[6];
  // Draws the six values in order: 0 to 100; -15 to +5; 0.00 to 0.99 in
  // steps of 0.01; an angle 0 to 2 pi; 0 to 6; 0 to 2.
  void Randomize();
};

struct VenueList {
  const int* list;
  int count;
  int position;
  // The list of a discipline (any value outside 1 to 3 picks downhill);
  // position 0.
  void Init(int discipline);
};

struct RaceSetup {
  // The detail words the race reads: the load quality (0..2, also the
  // landscape's lightmap quality) and the post-processing option (2: the
  // render-target chain; any but 0: the landscape draws without lightmaps).
  static constexpr int kLoadQualityWord = 1;
  // The landscape-detail option (0 to 3; any but 0 renders 64 lightmaps a
  // frame).
  static constexpr int kLandscapeDetailWord = 2;
  static constexpr int kPostFxWord = 5;

  int32_t mode;
  int32_t venue;
  int32_t discipline;
  int32_t value4;  // the race copies it into PhysicsSetup word 3, which nothing reads yet
  int32_t starters;
  int32_t eventIndex;
  int32_t setup[4];  // Init values 1, 0, 1, 1; the last is the driver class
  int32_t language;
  int32_t autopilot;  // the physics steers to the next gate when set
  DriverRecord* startOrder[kStarters];
  int32_t value11;  // cleared by Init; nothing reads it yet
  VenueList venueLists[4];
  DetailWord detail[kDetailWords];
  // Copied from the options by the race-start screens; zero (silent) until
  // then, so that a race started without one reads no stray memory.
  VolumeBlock volume{};
  // The cup kind and the cup being raced (a single race of a cup).
  int32_t cupKind;
  EventSeries* cup;
  RaceConditions conditions;
  int32_t value17a;  // 0 and -1 after Init; nothing reads them yet
  int32_t value17b;
  KeyBindings raceKeys;

  void Init(int raceMode);
};
