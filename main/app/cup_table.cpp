#include "main/app/cup_table.hpp"

#include "base/core/debug.hpp"
#include "main/app/table_row.hpp"
#include "main/app/text_tokenizer.hpp"

const char* const kCupTableFile = "gamedata/alpin_cups_u.txt";

namespace {

bool InRange(int value, int low, int high)
{
  return value >= low && value <= high;
}

enum class RowFault { None, Kind, Range };

// One row's fields in column order: a field missing or of the wrong kind,
// or a value out of its range.
RowFault ReadRow(TableRow& row, EventHeader& event)
{
  int special = 0;
  bool read = row.String() && row.Int(event.league) && row.Int(event.discipline) && row.String() &&
              row.Int(event.venue) && row.Int(event.day) && row.Int(event.month) && row.Int(special);
  event.special = uint8_t(special);
  event.value = 0;
  if (!read)
    return RowFault::Kind;
  bool inRange = InRange(event.league, 0, kLeagues - 1) && InRange(event.discipline, 0, kLeagueSeries - 1) &&
                 InRange(event.venue, 0, 17) && InRange(event.day, 1, 31) && InRange(event.month, 1, 12) &&
                 InRange(special, 0, 1);
  return inRange ? RowFault::None : RowFault::Range;
}

}  // namespace

int ReadCupTable(TextTokenizer& tokens, CupTable& table, int* damaged)
{
  EventHeader rows[kCupRecords];
  int taken = 0, refused = 0;
  if (damaged)
    *damaged = 0;
  tokens.SkipRecord();  // the header
  TableRow row(tokens);
  for (int number = 1; row.Begin(); number++) {
    EventHeader event{};
    RowFault fault = ReadRow(row, event);
    if (fault != RowFault::None) {
      sDPrintF("%s: row %d refused\n", kCupTableFile, number);
      refused++;
      if (damaged && fault == RowFault::Kind)
        ++*damaged;
    } else if (taken == kCupRecords) {
      sDPrintF("%s: row %d is beyond the %d events the calendar holds\n", kCupTableFile, number, kCupRecords);
      refused++;
    } else {
      rows[taken++] = event;
    }
    row.End();
  }
  // The calendar takes the records by league and discipline in turn: a
  // table written in another order still fills the right series.
  table.count = 0;
  for (int l = 0; l < kLeagues; l++)
    for (int s = 0; s < kLeagueSeries; s++) {
      table.counts[l][s] = 0;
      for (int i = 0; i < taken; i++)
        if (rows[i].league == l && rows[i].discipline == s) {
          table.events[table.count++] = rows[i];
          table.counts[l][s]++;
        }
    }
  return refused;
}
