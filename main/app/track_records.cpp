/*
 * Keeps a short ranking of times for each venue and discipline, and fills, extends, stores and
 * draws it. The array has no initial values of its own, so SetDefaults or Read must run before the
 * other methods. Insert relies on the ascending order that SetDefaults creates, and Read lays
 * stored values over fresh defaults.
 */
#include "main/app/track_records.hpp"

#include "base/core/format.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/word_cursor.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/time_table.hpp"
#include "main/menu/menu.hpp"

void FormatRecordTime(float seconds, char16_t* out, int size)
{
  // Cut to the hundredth as the race shows a run, with a thousandth of a
  // hundredth of room: a time whose float lies just below its hundredth
  // (83.07 is 83.0699997) keeps it.
  int hundredths = sFloorToInt(float(double(seconds) * 100.0 + 1e-3));
  if (hundredths < 0)
    hundredths = 0;
  // 83.07 seconds become 8307 hundredths and print as 1:23:07.
  sSPrintFW(out, size, u"%1d:%02d:%02d", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
}

bool TrackRecords::Insert(int driverId, float time, int venue, int discipline)
{
  if (time <= 0.1f || venue < 0 || venue >= kVenues || discipline < 0 || discipline >= kDisciplines)
    return false;
  TrackRecord* list = places[venue][discipline];
  int place = 0;
  // Passing equal times puts the newcomer behind them: 82 entered into 81, 82, 82, 83, 84 gets
  // index 3, 83 moves to the last place and 84 drops out.
  while (place < kRecordPlaces && !(list[place].time > time))
    place++;
  if (place == kRecordPlaces)
    return false;
  // Runs from the end so that each entry is copied before it is overwritten.
  for (int i = kRecordPlaces - 1; i > place; i--)
    list[i] = list[i - 1];
  list[place] = {time, driverId};
  return true;
}

void TrackRecords::SetDefaults(const sTimeTable* times)
{
  for (int v = 0; v < kVenues; v++)
    for (int d = 0; d < kDisciplines; d++) {
      // Index 2 is TV_BASE, in seconds. Each later place adds at least half a second, which keeps
      // the list ascending.
      float current = (times ? times->GetValue(v, d, 1, 2) : 0.0f) + sFRandom(2);
      for (TrackRecord& record : places[v][d]) {
        record.time = current;
        record.driverId = 100 + sRandom(10);
        current = record.time + 0.5f + sFRandom(0.5f);
      }
    }
}

bool TrackRecords::Read(sWordReader& r, const sTimeTable* times)
{
  int version = r.Int();
  if (version < 1 || version > 2)
    return false;
  // The defaults come after the version check, so an unknown version leaves the lists untouched.
  // They supply the driver ids that version 1 lacks and the places that smaller stored dimensions
  // do not cover.
  SetDefaults(times);
  int venues = r.Int(), disciplines = r.Int(), count = r.Int();
  if (venues < 0 || venues > kVenues || disciplines < 0 || disciplines > kDisciplines || count < 0 ||
      count > kRecordPlaces)
    return false;
  for (int v = 0; v < venues; v++)
    for (int d = 0; d < disciplines; d++)
      for (int p = 0; p < count; p++) {
        places[v][d][p].time = r.Float();
        if (version >= 2)
          places[v][d][p].driverId = r.Int();
      }
  // By now the values are already stored, so a false result can leave the lists partly
  // overwritten.
  return r.Ok();
}

void TrackRecords::Write(sWordWriter& w) const
{
  // Version, dimensions and the order of time before id must match what Read expects.
  w.Int(2);
  w.Int(kVenues);
  w.Int(kDisciplines);
  w.Int(kRecordPlaces);
  for (const auto& venue : places)
    for (const auto& discipline : venue)
      for (const TrackRecord& record : discipline) {
        w.Float(record.time);
        w.Int(record.driverId);
      }
}

void TrackRecords::DrawTop3(TableWidget& table, int venue, int discipline, float x, float y) const
{
  if (venue < 0 || venue >= kVenues || discipline < 0 || discipline >= kDisciplines)
    return;
  // Rows as high as the base font's cells at the cells' scale of 0.8; the
  // time's column holds "9:59:99" at that scale.
  constexpr float kWidth = 360, kRow = 30, kPlaceColumn = 44, kTimeColumn = 120;
  table.Setup(3, 3, 1);
  table.SetHeaderHeight(4);
  // Three rows of 30 and the header's 4 make a height of 94.
  table.SetRect(x, y, kWidth, 4 + 3 * kRow);
  table.SetColumnWidth(0, kPlaceColumn);
  table.SetColumnWidth(2, kTimeColumn);
  for (int place = 0; place < 3; place++) {
    const TrackRecord& record = places[venue][discipline][place];
    char16_t text[128];
    sSPrintFW(text, 128, u"%d.", place + 1);
    table.PrintCell(nullptr, place, 0, text, 4, 0, TC_RIGHT);
    // Empties the buffer, which still holds the place number; a driver who is not found then gets
    // a blank name cell.
    text[0] = 0;
    if (const DriverRecord* driver = sMenu ? sMenu->FindDriver(record.driverId) : nullptr)
      sSPrintFW(text, 128, u"%s %s", driver->firstName, driver->lastName);
    table.PrintCell(nullptr, place, 1, text, 4, 0, 0);
    FormatRecordTime(record.time, text, 128);
    table.PrintCell(nullptr, place, 2, text, 0, 0, TC_RIGHT);
  }
  table.Draw(false);
}
