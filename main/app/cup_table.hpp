#pragma once
// The cup table "gamedata/alpin_cups_u.txt": every event of the leagues'
// series, read into the records the league's calendar takes.
//
// Columns of a row: name (string, not kept), league (0 to 2), discipline
// (0 to 3), text (string, not kept), venue (0 to 17), day (1 to 31), month
// (1 to 12), special-event flag (0 or 1). The first row is the header.

#include "main/app/league_system.hpp"
#include "main/app/race_event.hpp"

class TextTokenizer;

constexpr int kCupRecords = 120;
extern const char* const kCupTableFile;

struct CupTable {
  // Grouped by league, then by discipline; in file order within a group.
  EventHeader events[kCupRecords];
  int count;
  // The records of each league and discipline.
  int counts[kLeagues][kLeagueSeries];
};

// Reads an opened cup table. A row with a field of the wrong kind or a
// value outside its range is refused, and so is every row behind the
// first 120 taken; each is named in the debug output. Returns the number
// of rows refused; `damaged` receives those among them with a field
// missing or of the wrong kind.
int ReadCupTable(TextTokenizer& tokens, CupTable& table, int* damaged = nullptr);
