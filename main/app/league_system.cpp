// Least form until the league unit lands.
#include "main/app/league_system.hpp"

#include "base/core/debug.hpp"
#include "base/core/word_cursor.hpp"

LeagueSystem sLeagues;

namespace {

constexpr uint32_t kSystemEnd = 0xAABBCCDD;
constexpr uint32_t kLeagueEnd = 0xBBAABBAA;
constexpr uint32_t kSeriesEnd = 0xDDFFEEFF;
constexpr int kLeagues = 3, kSeries = 4, kEvents = 15, kEntries = 48;
constexpr int kEntryWords = 8;

// A cleared event: 48 empty entries (id -1, runs 0), the int 0, then
// discipline, league, special flag, month, venue, day.
void WriteClearedEvent(sWordWriter& w)
{
  w.Int(1);
  for (int i = 0; i < kEntries; i++) {
    w.Int(-1);
    for (int k = 1; k < kEntryWords; k++)
      w.Int(0);
  }
  w.Int(0);
  w.Int(-1);
  w.Int(-1);
  w.Int(0);
  w.Int(-1);
  w.Int(-1);
  w.Int(-1);
}

bool SkipEvent(sWordReader& r)
{
  return r.Int() == 1 && r.Skip((kEntries * kEntryWords + 7) * 4);
}

bool SkipSeries(sWordReader& r)
{
  if (r.Int() != 1)
    return false;
  int count = r.Int();
  int events = r.Int();
  if (count < 0 || count > kEvents + 1 || events < 0 || events > kEvents)
    return false;
  for (int i = 0; i < events + 1; i++)
    if (!SkipEvent(r))
      return false;
  return r.Skip(kEntries * 4 * 4) && r.Word() == kSeriesEnd && r.Ok();
}

bool SkipLeague(sWordReader& r)
{
  if (r.Int() != 2)
    return false;
  for (int s = 0; s < kSeries; s++)
    if (!SkipSeries(r))
      return false;
  return r.Skip((1 + kEntries * 2) * 4) && r.Word() == kLeagueEnd && r.Ok();
}

}  // namespace

bool EventSeries::AddDriver(int)
{
  return true;
}

void EventSeries::ComputeStandings(int) {}

void LeagueSystem::Reset()
{
  current_ = -1;
  UpdateTexts();
}

void LeagueSystem::ClearResults() {}

void LeagueSystem::SelectLeague(int league)
{
  sVERIFY(league >= 0 && league < kLeagues);
  current_ = league;
}

void LeagueSystem::UpdateTexts() {}

bool LeagueSystem::Read(sWordReader& r)
{
  if (r.Int() != 1)
    return false;
  for (int l = 0; l < kLeagues; l++)
    if (!SkipLeague(r))
      return false;
  return r.Word() == kSystemEnd && r.Ok();
}

void LeagueSystem::Write(sWordWriter& w) const
{
  w.Int(1);
  for (int l = 0; l < kLeagues; l++) {
    w.Int(2);
    for (int s = 0; s < kSeries; s++) {
      w.Int(1);
      w.Int(0);
      w.Int(kEvents);
      for (int e = 0; e < kEvents + 1; e++)
        WriteClearedEvent(w);
      // Standings: regular points, special points, regular id, special id.
      for (int i = 0; i < kEntries; i++) {
        w.Int(0);
        w.Int(0);
        w.Int(-1);
        w.Int(-1);
      }
      w.Word(kSeriesEnd);
    }
    w.Int(0);
    // Overall standings: points, id.
    for (int i = 0; i < kEntries; i++) {
      w.Int(0);
      w.Int(-1);
    }
    w.Word(kLeagueEnd);
  }
  w.Word(kSystemEnd);
}
