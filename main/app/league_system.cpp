// Least form until the league unit lands: the standings are not kept yet.
#include "main/app/league_system.hpp"

void EventSeries::ComputeStandings(int) {}
