/*
 * Builds the start list in reverse of the given order, then sorts it by first-run time so that the
 * second run can start partway in.
 */
#include "main/race/race_start_list.hpp"

#include <algorithm>

namespace {

// A first run without a time sorts as the slowest.
constexpr int kNoTime = 99999999;

int SortTime(const StartListEntry& entry)
{
  return entry.first.time > 0 ? entry.first.time : kNoTime;
}

}  // namespace

int ResultSlotOfPass(int pass)
{
  return pass > 1 ? pass - 1 : 0;
}

int EventRunOfPass(int pass)
{
  return pass;
}

int FillStartList(StartListEntry* list, DriverRecord* const* startOrder, int starters)
{
  int count = std::clamp(starters, 0, kStartListSize);
  // The first null pointer ends the list, even if drivers follow it.
  for (int i = 0; i < count; i++)
    if (!startOrder[i]) {
      count = i;
      break;
    }
  for (int i = 0; i < kStartListSize; i++) {
    list[i].driver = i < count ? startOrder[count - 1 - i] : nullptr;
    list[i].first.Clear();
    list[i].second.Clear();
  }
  return count;
}

int OrderSecondRun(StartListEntry* list, int count)
{
  std::stable_sort(list, list + count,
                   [](const StartListEntry& a, const StartListEntry& b) { return SortTime(a) > SortTime(b); });
  // With 48 entries the second run starts at index 18; with 30 or fewer it starts at 0.
  return std::max(0, count - kSecondRunStarters);
}
