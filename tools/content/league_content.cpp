#include "tools/content/league_content.hpp"

#include "main/app/race_setup.hpp"
#include "tools/content/text_content.hpp"

#include <string>

namespace {

// Our own venues, by venue number.
const char16_t* const kVenueNames[18] = {
    u"Kandrell Pass", u"Ashvale",      u"Brennmoor",   u"Coldwater Ridge", u"Dunmarrow",  u"Eskerfell",
    u"Frostholm",     u"Glimmerpeak",  u"Hollin Crag", u"Iselmark",        u"Juniper Bowl", u"Korrin Notch",
    u"Lunvale",       u"Mirrenhorn",   u"Norrask",     u"Orvel Summit",    u"Pellandor",  u"Quillby Slope",
};
const char16_t* const kDisciplineNames[4] = {u"Downhill", u"Super-G", u"Giant slalom", u"Slalom"};
const char16_t* const kLevelNames[3] = {u"League 1", u"League 2", u"League 3"};

// Seconds of a run: the base time of each discipline, the gaps of each
// level (the higher the level, the closer the field), and how much of the
// gaps a discipline takes.
constexpr double kBaseSeconds[4] = {118.0, 86.0, 68.0, 52.0};
constexpr double kGapLow[3] = {2.5, 1.5, 0.5};
constexpr double kGapHigh[3] = {9.0, 6.0, 3.5};
constexpr double kGapShare[4] = {1.0, 0.8, 0.6, 0.5};

// The cups: regular events per series in each league, and the cup names.
constexpr int kRegularEvents[3] = {5, 7, 8};
const char16_t* const kCupNames[3] = {u"Frostline Cup", u"Silverpine Tour", u"Summit Crown"};

// The season's days from 20 November, three days apart; the special events
// from 10 March, two days apart.
struct Date {
  int day, month;
};
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

Date AddDays(Date date, int days)
{
  date.day += days;
  while (date.day > kMonthDays[date.month - 1]) {
    date.day -= kMonthDays[date.month - 1];
    date.month = date.month % 12 + 1;
  }
  return date;
}

std::u16string Widen(const std::string& text)
{
  return std::u16string(text.begin(), text.end());
}

void CupRow(DataTableWriter& table, int league, int discipline, int venue, Date date, bool special,
            const std::u16string& name)
{
  table.String(name);
  table.Integer(league);
  table.Integer(discipline);
  table.String(kVenueNames[venue]);
  table.Integer(venue);
  table.Integer(date.day);
  table.Integer(date.month);
  table.Integer(special ? 1 : 0);
  table.EndRecord();
}

}  // namespace

std::vector<uint8_t> MakeTimeTable()
{
  DataTableWriter table;
  for (const char16_t* column : {u"venue", u"discipline", u"level", u"split 1", u"split 2", u"base", u"gap low",
                                 u"gap high", u"venue name", u"discipline name", u"level name"})
    table.String(column);
  table.EndRecord();
  for (int venue = 0; venue < 18; venue++)
    for (int discipline = 0; discipline < 4; discipline++)
      for (int level = 0; level < 3; level++) {
        // Each venue a little longer or shorter than the next.
        double base = kBaseSeconds[discipline] + ((venue * 37) % 13 - 6) * 0.9;
        table.Integer(venue);
        table.Integer(discipline);
        table.Integer(level);
        table.Decimal(base * (0.30 + 0.01 * (venue % 5)), 2);
        table.Decimal(base * (0.62 + 0.01 * (venue % 4)), 2);
        table.Decimal(base, 2);
        table.Decimal(kGapLow[level] * kGapShare[discipline], 2);
        table.Decimal(kGapHigh[level] * kGapShare[discipline], 2);
        table.String(kVenueNames[venue]);
        table.String(kDisciplineNames[discipline]);
        table.String(kLevelNames[level]);
        table.EndRecord();
      }
  return table.Bytes();
}

std::vector<uint8_t> MakeCupTable()
{
  DataTableWriter table;
  for (const char16_t* column : {u"name", u"league", u"discipline", u"venue name", u"venue", u"day", u"month",
                                 u"special"})
    table.String(column);
  table.EndRecord();
  for (int league = 0; league < 3; league++)
    for (int discipline = 0; discipline < 4; discipline++) {
      VenueList venues;
      venues.Init(discipline);
      std::u16string cup = std::u16string(kCupNames[league]) + u" " + kDisciplineNames[discipline];
      // The disciplines take turns through the season.
      for (int i = 0; i < kRegularEvents[league]; i++) {
        Date date = AddDays({20, 11}, 3 * (4 * i + discipline));
        int venue = venues.list[(i + 2 * league) % venues.count];
        CupRow(table, league, discipline, venue, date, false, cup + u" " + Widen(std::to_string(i + 1)));
      }
      Date final = AddDays({10, 3}, 2 * discipline);
      CupRow(table, league, discipline, venues.list[(league + 3) % venues.count], final, true, cup + u" Final");
    }
  return table.Bytes();
}
