// The league records drawn into a HUD or menu table: an event's results,
// a series' standings and a league's overall standings, one page of
// twelve rows at a time.
#include "base/core/format.hpp"
#include "base/core/types.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/event_series.hpp"
#include "main/app/league_system.hpp"
#include "main/app/race_event.hpp"
#include "main/app/table_widget.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>

namespace {

constexpr int kPageRows = 12;
constexpr int kNationTexts = 591;
constexpr int kVenueTexts = 462;
constexpr int kDisqualifiedGates = 99;
// Place, name, nation, then one or two value columns.
constexpr float kPlaceWidth = 40, kNameWidth = 230, kNationWidth = 60;
constexpr float kTableX = 80, kTableY = 96, kTableWidth = 640, kHeaderHeight = 32;

void FormatRaceTime(char16_t* out, int size, int ms)
{
  sSPrintFW(out, size, u"%d:%02d:%02d", ms / 60000, ms / 1000 % 60, ms / 10 % 100);
}

// The frame of a page: title, columns, the rows of the page.
int SetUpPage(TableWidget& table, const char16_t* title, int valueColumns, int page)
{
  int columns = 3 + valueColumns;
  table.Setup(columns, kPageRows, 1);
  table.SetRect(kTableX, kTableY, kTableWidth, kHeaderHeight + 29.5f * kPageRows);
  table.SetHeaderHeight(kHeaderHeight);
  table.SetColumnWidth(0, kPlaceWidth);
  table.SetColumnWidth(1, kNameWidth);
  table.SetColumnWidth(2, kNationWidth);
  table.PrintHeader(nullptr, title, 0, 0);
  return std::clamp(page, 0, 3) * kPageRows;
}

// Place, name and nation of a row; the driver's row is highlighted for a
// player.
int PrintDriver(TableWidget& table, int row, int place, int id)
{
  const DriverRecord* driver = sMenu ? sMenu->FindDriver(id) : nullptr;
  int flags = TC_FONT_B | (driver && driver->human ? TC_PLAYER : 0);
  char16_t text[64];
  sSPrintFW(text, sCountOf(text), u"%d.", place + 1);
  table.PrintCell(nullptr, row, 0, text, 0, 0, flags | TC_RIGHT);
  if (driver) {
    sSPrintFW(text, sCountOf(text), u"%s %s", driver->firstName, driver->lastName);
    table.PrintCell(nullptr, row, 1, text, 0, 0, flags);
    table.PrintCell(nullptr, row, 2, GetText(kNationTexts + driver->nation), 0, 0, flags | TC_CENTRED);
  }
  return flags;
}

// A run's time, "-" for a disqualified run, nothing without a time.
void PrintTime(TableWidget& table, int row, int column, int ms, int missedGates, int flags)
{
  char16_t text[32] = {};
  if (missedGates == kDisqualifiedGates)
    sSPrintFW(text, sCountOf(text), u"-");
  else if (ms > 0)
    FormatRaceTime(text, sCountOf(text), ms);
  table.PrintCell(nullptr, row, column, text, 0, 0, flags | TC_RIGHT);
}

// One page of a ranking of 48 (ids -1 for empty places) with its points.
void DrawRanking(TableWidget& table, int page, const char16_t* title, const int32_t* ids, const int32_t* points,
                 bool pulse)
{
  int first = SetUpPage(table, title, 1, page);
  for (int row = 0; row < kPageRows; row++) {
    int place = first + row;
    if (ids[place] < 0)
      continue;
    int flags = PrintDriver(table, row, place, ids[place]);
    char16_t text[32];
    sSPrintFW(text, sCountOf(text), u"%d", points[place]);
    table.PrintCell(nullptr, row, 3, text, 0, 0, flags | TC_RIGHT);
  }
  table.Draw(pulse);
}

}  // namespace

void RaceEvent::DrawResults(TableWidget& table, int page, const char16_t* title, bool bothRuns, bool pulse,
                            int pass) const
{
  int first = SetUpPage(table, title, bothRuns ? 3 : 1, page);
  // The entries that hold a driver, in their order, a page at a time.
  int place = 0;
  for (const ResultEntry& entry : entries) {
    if (entry.id < 0)
      continue;
    int row = place - first;
    if (row >= kPageRows)
      break;
    if (row >= 0) {
      int flags = PrintDriver(table, row, place, entry.id);
      const RunResult& run1 = entry.runs[1];
      const RunResult& run2 = entry.runs[2];
      if (bothRuns) {
        PrintTime(table, row, 3, run1.time, run1.missedGates, flags);
        PrintTime(table, row, 4, run2.time, run2.missedGates, flags);
        PrintTime(table, row, 5, run1.time + run2.time, std::max(run1.missedGates, run2.missedGates), flags);
      } else {
        const RunResult& run = entry.runs[std::clamp(pass, 0, kEventRuns - 1)];
        PrintTime(table, row, 3, run.time, run.missedGates, flags);
      }
    }
    place++;
  }
  table.Draw(pulse);
}

int RaceEvent::ShownPlace(int id) const
{
  int place = 0;
  for (const ResultEntry& entry : entries) {
    if (entry.id == id)
      return place;
    place += entry.id >= 0;
  }
  return -1;
}

void EventSeries::DrawStandings(TableWidget& table, int page, const char16_t* title, bool special, bool pulse) const
{
  DrawRanking(table, page, title, special ? specialIds : regularIds, special ? specialPoints : regularPoints, pulse);
}

void League::DrawOverallStandings(TableWidget& table, int page, const char16_t* title, bool pulse) const
{
  DrawRanking(table, page, title, overallIds, overallPoints, pulse);
}

bool League::DrawEventInfo(int position, TableWidget& table, int page, bool bothRuns, bool pulse, int pass)
{
  int seriesIndex = 0;
  bool special = false;
  const RaceEvent* event = NthEventByDate(position, &seriesIndex, &special);
  if (!event)
    return false;
  char16_t title[128];
  sSPrintFW(title, sCountOf(title), u"%s (%s)", GetText(kVenueTexts + event->venue),
            series[seriesIndex].Name(special ? 1 : 0));
  event->DrawResults(table, page, title, bothRuns, pulse, pass);
  return true;
}
