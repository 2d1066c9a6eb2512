#pragma once
// The millisecond clock, in place of the multimedia timer. Tests drive it.

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; wraps after 2^32 ms.
uint32_t NowMs();
// Replaces the clock (tests); null restores the real one.
void SetClockSource(uint32_t (*source)());
// Asks for (or releases) a 1 ms timer resolution; nothing to do here.
void BeginTimerPeriod();
void EndTimerPeriod();
void SleepMs(uint32_t ms);

}  // namespace platform
