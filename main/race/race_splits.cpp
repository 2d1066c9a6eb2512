/*
 * Keeps a sorted top five for each checkpoint: Clear must run first, because Record takes driver
 * -1 as the end of the used entries.
 */
#include "main/race/race_splits.hpp"

#include "base/core/debug.hpp"

void SplitTables::Clear()
{
  for (auto& table : tables)
    for (SplitEntry& entry : table) {
      entry.result.Clear();
      entry.driverId = -1;
      entry.older = 1;
    }
}

int SplitTables::Record(int checkpoint, int32_t time, int32_t misses, int32_t driverId)
{
  if (checkpoint < 0 || checkpoint >= kSplitTables)
    sFatal("unknown checkpoint!\n");
  SplitEntry* table = tables[checkpoint];
  // Done even when the time misses the table, which then has no newest entry.
  for (int i = 0; i < kSplitPlaces; i++)
    table[i].older = 1;
  int place = 0;
  while (place < kSplitPlaces && table[place].driverId != -1 && table[place].result.time <= time)
    place++;
  if (place < kSplitPlaces) {
    // Runs from the bottom up so that no entry is overwritten before it has moved down.
    for (int i = kSplitPlaces - 1; i > place; i--)
      table[i] = table[i - 1];
    table[place].result.Set(time, misses);
    table[place].driverId = driverId;
    table[place].older = 0;
  }
  last[checkpoint].Set(time, misses);
  return place;
}
