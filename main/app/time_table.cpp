// Least form until the league unit lands.
#include "main/app/time_table.hpp"

#include "base/core/debug.hpp"

sTimeTable* sTimeTab = nullptr;

void sTimeTable::Build()
{
  *this = sTimeTable();
}

float sTimeTable::GetValue(int venue, int discipline, int level, int index) const
{
  sVERIFY(venue >= 0 && venue < 18 && discipline >= 0 && discipline < 4 && level >= 0 && level < 3 && index >= 0 &&
          index < 5);
  return values_[venue][discipline][level][index];
}
