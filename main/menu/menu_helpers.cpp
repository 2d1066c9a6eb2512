// The helpers that several menu screens share: the track, conditions and
// skier panels, the wax rating, the level of a profile's points, the
// options copied into a race, the starters of a single race, the page
// control of the paged tables, the language of the menu's tables and the
// standings page of a driver.
#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/types.hpp"
#include "main/app/league_system.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int64_t kOne = 65536;  // 1.0 in 16.16

int64_t Fixed(float value)
{
  return sFloorToInt(value * float(kOne));
}

int64_t Distance(int64_t a, int64_t b)
{
  return a > b ? a - b : b - a;
}

constexpr int kPages = 4;
constexpr int kPageRows = 12;

// The page (0 to 3) of the first of the 48 places whose id is the
// driver's, when there is a list to search; the page passed in must be
// one.
template <class IdAt>
bool FindPage(bool listGiven, int& page, int id, IdAt idAt)
{
  sVERIFY(page >= 0 && page < kPages);
  for (int place = 0; listGiven && place < kEventEntries; place++)
    if (idAt(place) == id) {
      page = place / kPageRows;
      return true;
    }
  return false;
}

}  // namespace

void Menu::DrawTrackPanel(int& discipline, int& venue)
{
  StepTrackDiscipline(race, discipline, venue, 0);
  if (!gui)
    return;
  // The selectors of the discipline and of the venue on the headings'
  // lines of their rows, right of the pictures.
  constexpr int kDisciplineSelector = 40, kVenueSelector = 41;
  constexpr float kSelectorX = 600;
  const std::initializer_list<int> rows = kTrackPanelRows;
  int chosen = discipline;
  gui->Selector(kDisciplineSelector, chosen, kDisciplines, kSelectorX, RowTop(kTrackPanel, rows, 0) + 14, 4);
  if (chosen != discipline)
    StepTrackDiscipline(race, discipline, venue, chosen - discipline);
  VenueList& list = race.venueLists[discipline];
  int position = list.position;
  gui->Selector(kVenueSelector, position, list.count, kSelectorX, RowTop(kTrackPanel, rows, 1) + 14, 4);
  if (position != list.position)
    StepTrackVenue(race, discipline, venue, position - list.position);
  DrawPanelItems(*gui, TrackPanelItems(*this, discipline, venue));
}

void Menu::DrawConditionsPanel(const Panel92& panel)
{
  if (gui)
    DrawPanelItems(*gui, ConditionsPanelItems(*this, panel));
}

// In 16.16 fixed point, each division an integer one, computed in 64 bits
// (a 16.16 quotient moves its dividend 16 bits up). Wax types of kind 1
// form one family, all others the second; each family is judged by how far
// its mean temperature and humidity lie from the weather's and how far its
// share lies from the one the snow mix asks for (the snow mix for the
// first family, the rest for the second).
float Menu::RateWaxForWeather(const WaxMix& mix) const
{
  int64_t snow = 0, amount[2] = {}, temperature[2] = {}, humidity[2] = {};
  for (int k = 0; k < kWaxTypes && k < int(waxTypes.size()); k++) {
    const WaxType& wax = waxTypes[size_t(k)];
    int64_t a = Fixed(std::clamp(mix.Weight(k), 0.0f, 1.0f));
    int family = wax.kind == 1 ? 0 : 1;
    snow += a * (wax.snow + 2) / 6;
    amount[family] += a;
    temperature[family] += a * (wax.temperature + 15) / 20;
    humidity[family] += a * (wax.humidity - 1) / 2;
  }
  const float* weather = mix.conditions.values;
  int64_t t = Fixed((weather[kTemperatureCondition] + 15.0f) * 0.05f);
  int64_t h = Fixed(weather[kHumidityCondition] * 0.01f);
  int64_t m = std::clamp<int64_t>(Fixed(weather[kSnowMixCondition]), 0, kOne);
  const int64_t share[2] = {m, kOne - m};
  int64_t rating = kOne - (kOne - snow) / 2;
  for (int family = 0; family < 2; family++) {
    int64_t a = amount[family];
    int64_t dt = a ? Distance(temperature[family] * kOne / a, t) : kOne;
    int64_t dh = a ? Distance(humidity[family] * kOne / a, h) : kOne;
    int64_t da = a ? Distance(a, share[family]) : 0;
    rating -= share[family] * (dt / 2 + dh / 3) / kOne + da / 2;
  }
  return rating < 0 ? 0.0f : float(rating) / float(kOne);
}

int Menu::GetLevel(int value) const
{
  const std::vector<LevelRecord>& levels = careerTables.levels;
  int level = 0;
  while (level + 1 < int(levels.size()) && value >= levels[size_t(level) + 1].threshold)
    level++;
  return level;
}

void Menu::CopyOptionsToRace()
{
  data.options.RaceDetail(race.detail);
  race.volume = data.options.volume;
  race.raceKeys = data.keys[KeyBindings::RaceSet];
}

void Menu::StartCupDrivers(int group)
{
  EventSeries* series = race.cup;
  int place = 0;
  for (; place < std::min(cupDriverCount, int(kCupDrivers)); place++) {
    DriverRecord* driver = &cupDrivers[place];
    driver->rating = 0.7f + sFRandom(0.2f);
    race.startOrder[place] = driver;
    series->AddDriver(driver->id);
  }
  for (; place < kStarters; place++) {
    DriverRecord* driver = FindDriver(group * 100 + 100 + place);
    race.startOrder[place] = driver;
    series->AddDriver(driver->id);
  }
}

void Menu::SetLanguage(int language)
{
  careerTables.SetLanguage(language);
  infoTexts.Select(language);
  ::SetLanguage(language);
  race.language = language;
}

bool Menu::FindOverallStandingsPage(const League* league, int& page, int id)
{
  return FindPage(league, page, id, [&](int place) { return league->overallIds[place]; });
}

bool Menu::FindEventResultPage(const RaceEvent* event, int& page, int id)
{
  return FindPage(event, page, id, [&](int place) { return event->entries[place].id; });
}

bool Menu::FindSeriesStandingsPage(const EventSeries* series, int& page, bool special, int id)
{
  return FindPage(series, page, id,
                  [&](int place) { return special ? series->specialIds[place] : series->regularIds[place]; });
}

void Menu::DrawPageControl(int& page)
{
  constexpr int kBackKind = 104, kOnKind = 102, kPageFormat = 339;
  gui->Panel(22, 16, 427, 408, 34);
  if (gui->FixedButton(kBackKind, nullptr, 378, 536, 32, 32, false) & MenuGui::kClicked)
    page--;
  if (gui->FixedButton(kOnKind, nullptr, 418, 536, 32, 32, false) & MenuGui::kClicked)
    page++;
  page = std::clamp(page, 0, kPages - 1);
  char16_t line[64];
  sSPrintFW(line, int(sCountOf(line)), GetText(kPageFormat), page + 1, kPages);
  gui->Text(line, 480, 540, 200, 25, 0xd000002);
}
