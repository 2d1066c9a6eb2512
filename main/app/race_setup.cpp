/*
 * Puts a race description into its starting state, draws its random conditions and looks up which
 * venues suit a discipline. The venue lists handed out point into constant tables here, so they
 * stay valid for the whole run and nobody frees them. RaceSetup::Init leaves venueLists, language
 * and volume as they were.
 */
#include "main/app/race_setup.hpp"

#include "base/core/random.hpp"
#include "base/core/types.hpp"
#include "base/gfx/engine.hpp"

namespace {

// The venues that have a course for each discipline.
constexpr int kDownhill[] = {0, 3, 4, 5, 6, 7, 9, 14, 15, 16};
constexpr int kSuperG[] = {0, 3, 6, 7, 9, 15};
constexpr int kGiantSlalom[] = {0, 1, 2, 3, 8, 13, 17};
constexpr int kSlalom[] = {0, 1, 3, 7, 8, 10, 11, 12, 16};

struct VenueRow {
  const int* list;
  int count;
};
constexpr VenueRow kVenueLists[4] = {
    {kDownhill, sCountOf(kDownhill)},
    {kSuperG, sCountOf(kSuperG)},
    {kGiantSlalom, sCountOf(kGiantSlalom)},
    {kSlalom, sCountOf(kSlalom)},
};

}  // namespace

void RaceConditions::Randomize()
{
  values[0] = sFRandom(100);
  values[1] = sFRandom(20) - 15;
  // Cutting to a whole number first gives steps of a hundredth: a draw of 0.437 becomes 43, then
  // 0.43.
  values[2] = float(int(sFRandom(1) * 100)) * 0.01f;
  values[3] = sFRandom(6.2831855f);
  values[4] = sFRandom(6);
  values[5] = sFRandom(2);
}

void VenueList::Init(int discipline)
{
  const VenueRow& row = kVenueLists[discipline >= 1 && discipline <= 3 ? discipline : 0];
  list = row.list;
  count = row.count;
  position = 0;
}

void RaceSetup::Init(int raceMode)
{
  mode = raceMode;
  venue = discipline = value4 = eventIndex = 0;
  setup[0] = 1;
  setup[1] = 0;
  setup[2] = 1;
  setup[3] = 1;
  for (DriverRecord*& driver : startOrder)
    driver = nullptr;
  detail[0].i = (sEng ? sEng->GetShaderLevel() : 0) + 2;
  for (int i = 1; i < kDetailWords; i++)
    detail[i].i = 1;
  // Must follow the loop, which would overwrite this word with the integer 1.
  detail[kDetailFloatWord].f = 1.0f;
  cupKind = 0;
  cup = nullptr;
  for (float& value : conditions.values)
    value = 0;
  value17a = 0;
  value17b = -1;
  raceKeys.SetDefaults(0);
  // Training is mode 3 and is caught here, so the range below covers 1, 2 and 4; other modes leave
  // starters unchanged.
  if (raceMode == RM_NONE || raceMode == RM_TRAINING)
    starters = 1;
  else if (raceMode >= 1 && raceMode <= 4)
    starters = kStarters;
  value11 = 0;
  autopilot = 0;
}
