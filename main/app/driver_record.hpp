#pragma once
// The driver records: `DriverRecord`, what every driver of the game (player
// or computer) is made of, and `DriverProfile`, a player's record with the
// career part. Plain records; each reads and writes its save-game record.

#include <cstdint>

class sWordReader;
class sWordWriter;
class ShopCatalog;
struct RunTimes;

// A name field: 60 UTF-16 characters, always terminated.
constexpr int kNameLength = 60;
constexpr int kEquipmentSlots = 11;

// One chosen shop article: the article within its category (0 to 29) and
// its variant (colour).
struct EquipmentChoice {
  int32_t item;
  int32_t variant;

  void CopyFrom(const EquipmentChoice& other) { *this = other; }
  // Record version 1: item, variant; an item outside 0 to 29 fails.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};

// One talent per discipline: downhill, super-G, giant slalom, slalom.
struct DisciplineTalents {
  int32_t values[4];
  void Set(int downhill, int superG, int giantSlalom, int slalom);
};

struct AthleteStats {
  float values[4];
  void Set(float a, float b, float c, float d);
  // All 5.0.
  void Reset();
};

struct DriverRecord {
  uint8_t human;   // 1 a player's driver, 0 a computer driver
  uint8_t marker;  // 255 after every reset and copy
  int32_t id;      // -1 when empty; the range names the owner table
  char16_t firstName[kNameLength];
  char16_t lastName[kNameLength];
  int32_t nation;
  int32_t difficulty;
  EquipmentChoice equipment[kEquipmentSlots];
  DisciplineTalents talents;
  AthleteStats athlete;
  float rating;  // the form value, 0 to 1

  void Reset();
  // Marker 255, the new id; copies names, nation, difficulty, rating,
  // equipment, talents and athlete values; the human byte stays.
  void CopyFrom(const DriverRecord& source, int newId);
  void ClearEquipment();
  // The quality values of eight chosen articles, weighted, times 5 / 200.
  // An article the catalogue does not hold counts 0.
  int EquipmentScore(const ShopCatalog& shop) const;
  // A computer driver's run at (venue, discipline, level) from the time
  // table and his talent for the discipline between the bounds (one random
  // draw); see time_table.hpp.
  RunTimes ComputeRunTimes(int venue, int discipline, int level, float lower, float upper) const;

  // Record version 7 (109 words); the reader takes versions 1 to 7. A name
  // longer than 60 characters fails the read.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};

// Placings of one league: 5 + 5 + 1 bytes.
struct PlacingStats {
  uint8_t bytes[11];
  void Clear();
};

// Cup results of one league: 15 + 15 + 3 bytes.
struct CupStats {
  uint8_t bytes[33];
  void Clear();
};

constexpr int kCalendarPositions = 40;

// A player's profile: a driver record and its career part. The widths,
// defaults and save order of these fields are fixed by the save game; the
// names say what the career screens keep in them:
//   ints     money, points (the level), bet, leagueReached (0-3),
//            sponsorIndex and trainerIndex (0 none), overallRank (index in
//            the league's overall standings, -1 none);
//            racePlace, cupPlace (-1 none), offerIndex, incidentIndex (-1
//            none); waxStock: units of each wax type, at the type's slot
//            (main/menu/career_rules.hpp).
//   bytes    the career byte array: participation 0-39, participationChanged
//            40, the award bytes 41-172 (placing and cups), then 173
//            workoutDone, 174 skiServiceDone, 175 preparationActive, 176
//            offerPending, 177 feeUnpaid, 178 sponsorLost, 179 feePaid, 180
//            sponsorFeeSettled, 181 betPlaced, 182 levelGained, 183 noRaceYet,
//            184 declineDue.
struct DriverProfile : DriverRecord {
  int32_t money, points, bet;
  int32_t racePlace, cupPlace, offerIndex, incidentIndex;
  int32_t leagueReached;
  int32_t waxStock[20];
  int32_t sponsorIndex, overallRank, trainerIndex;  // overallRank 72 after UnlockAll
  // One per calendar position.
  uint8_t participation[kCalendarPositions];
  // Cleared with the flags and never saved.
  uint8_t participationChanged;
  PlacingStats placing[3];
  CupStats cups[3];
  uint8_t workoutDone, skiServiceDone, preparationActive, offerPending, feeUnpaid, sponsorLost,
      feePaid, sponsorFeeSettled, betPlaced, levelGained, noRaceYet, declineDue;

  // The award bytes (0 or 1) of league 0-2, series 0-4 and place 0-2: a
  // title and a podium place in a series' regular ranking, in its special
  // ranking and in the overall ranking. Arguments outside those ranges are
  // clamped, so that no award reaches past its league's bytes.
  uint8_t& SeriesTitle(int league, int series);
  uint8_t& SpecialTitle(int league, int series);
  uint8_t& OverallTitle(int league);
  uint8_t& SeriesPodium(int league, int series, int place);
  uint8_t& SpecialPodium(int league, int series, int place);
  uint8_t& OverallPodium(int league, int place);

  void Reset();
  // Reset, a player's driver with the names of texts 355 and 356, 20 units
  // of the first wax of each list.
  void InitNew();
  void UnlockAll();
  // The first position from `position` up to 39 whose participation flag is
  // set; -1 when none.
  int NextUnlocked(int position) const;

  // Record version 14 (328 words); the reader takes versions 1 to 14. A
  // career value out of its range (leagueReached 0-3, difficulty 0-2, the
  // race and cup places -1 to 47, a bet or a wax stock below 0) fails it.
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;

private:
  bool CareerInRange() const;
};

// Copies a UTF-16 text into a field of `size` characters, cut and always
// terminated.
void CopyName(char16_t* dest, int size, const char16_t* text);
