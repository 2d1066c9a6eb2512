#include "main/app/time_table.hpp"

#include "base/core/debug.hpp"
#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/table_row.hpp"

#include <cstring>

const char* const kTimeTableFile = "gamedata/timetable_u.txt";
sTimeTable* sTimeTab = nullptr;

namespace {

bool InTable(int venue, int discipline, int level)
{
  return venue >= 0 && venue < kTimeVenues && discipline >= 0 && discipline < kTimeDisciplines && level >= 0 &&
         level < kTimeLevels;
}

}  // namespace

sTimeTable::~sTimeTable()
{
  sDPrintF("... deleting sTimeTable\n");
}

void sTimeTable::Build()
{
  tokens_.Open(kTimeTableFile);
  Read(tokens_);
  tokens_.Close();
  sDPrintF("timetable size = %d\n", int(sizeof values_));
}

void sTimeTable::Read(TextTokenizer& tokens)
{
  std::memset(values_, 0, sizeof values_);
  tokens.SkipRecord();  // the header
  TableRow row(tokens);
  while (row.Begin() && !row.Empty()) {
    int venue = 0, discipline = 0, level = 0;
    float values[kTimeValues];
    bool read = row.Int(venue) && row.Int(discipline) && row.Int(level);
    for (float& value : values)
      read = read && row.Decimal(value);
    // Whatever its values, a damaged record is never taken for the end.
    if (!read)
      sFatal("Probleme beim Einlesen des Timetables! (%s)\n", kTimeTableFile);
    if (InTable(venue, discipline, level))
      std::memcpy(values_[venue][discipline][level], values, sizeof values);
    else
      sDPrintF("timetable: no place for venue %d, discipline %d, level %d\n", venue, discipline, level);
    row.End();
  }
}

const float* sTimeTable::Get(int venue, int discipline, int level) const
{
  sVERIFY(InTable(venue, discipline, level));
  return values_[venue][discipline][level];
}

float sTimeTable::GetValue(int venue, int discipline, int level, int index) const
{
  sVERIFY(index >= 0 && index < kTimeValues);
  return Get(venue, discipline, level)[index];
}

// The finish lies between base + gap low (F = 0: the upper talent bound and
// the highest draw) and base + gap high (F = 1); the splits keep the table's
// proportion to the base time. Equal bounds put every talent in the middle,
// and an entry without a base time gives splits of 0, where the division
// would give no number at all.
RunTimes DriverRecord::ComputeRunTimes(int venue, int discipline, int level, float lower, float upper) const
{
  sVERIFY(sTimeTab);
  const float* entry = sTimeTab->Get(venue, discipline, level);
  float talent = float(talents.values[discipline]);
  float draw = sFRandom(50);
  float t = upper != lower ? (talent - lower) / (upper - lower) : 0.5f;
  float f = 1 - (draw + 250 * t) / 300;
  float base = entry[TV_BASE] * 1000;
  float gapLow = entry[TV_GAP_LOW] * 1000;
  float gapHigh = entry[TV_GAP_HIGH] * 1000;
  RunTimes times;
  times.finish = base + gapLow + (gapHigh - gapLow) * f;
  times.split1 = base > 0 ? entry[TV_SPLIT1] * 1000 / base * times.finish : 0;
  times.split2 = base > 0 ? entry[TV_SPLIT2] * 1000 / base * times.finish : 0;
  times.id = id;
  return times;
}
