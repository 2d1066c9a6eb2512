#pragma once
// The time table "gamedata/timetable_u.txt": reference times of every
// venue, discipline and level, read once at start, from which computer
// drivers get their split and finish times (DriverRecord::ComputeRunTimes).
//
// A record of the table: venue (0 to 17), discipline (0 to 3), level (0 to
// 2), five decimals with a comma (split reference 1, split reference 2,
// base time, gap low, gap high; seconds), then three strings (comments,
// ignored). The first record is the header.

#include "main/app/text_tokenizer.hpp"

#include <cstdint>

constexpr int kTimeVenues = 18;
constexpr int kTimeDisciplines = 4;
constexpr int kTimeLevels = 3;
constexpr int kTimeValues = 5;
extern const char* const kTimeTableFile;

// The index of each of the five values.
enum TimeValue : int {
  TV_SPLIT1 = 0,
  TV_SPLIT2 = 1,
  TV_BASE = 2,
  TV_GAP_LOW = 3,
  TV_GAP_HIGH = 4,
};

// A computer driver's run: split 1, split 2 and finish in ms, and his id.
struct RunTimes {
  float split1;
  float split2;
  float finish;
  int32_t id;
};

class sTimeTable {
public:
  sTimeTable() = default;
  ~sTimeTable();
  sTimeTable(const sTimeTable&) = delete;
  sTimeTable& operator=(const sTimeTable&) = delete;

  // Clears the table and reads the file from the archives; a missing file
  // or a damaged record is fatal.
  void Build();
  // Reads an opened table into the values (clearing them first). A record
  // that does not parse is the fatal "Probleme beim Einlesen des
  // Timetables!", naming the file; an empty record ends the reading, and so does the end of
  // the text. A record for a venue, discipline or level outside the table
  // is refused (named in the debug output) and the reading goes on.
  void Read(TextTokenizer& tokens);
  // The five values of (venue 0-17, discipline 0-3, level 0-2); an index
  // outside its range is fatal.
  const float* Get(int venue, int discipline, int level) const;
  // One of the five values, with the same checks.
  float GetValue(int venue, int discipline, int level, int index) const;

private:
  float values_[kTimeVenues][kTimeDisciplines][kTimeLevels][kTimeValues] = {};
  TextTokenizer tokens_;
};

// The application's one time table; null before it is built.
extern sTimeTable* sTimeTab;
