#include "platform/clock.hpp"

#include <SDL.h>

namespace platform {

namespace {
uint32_t (*gSource)() = nullptr;
}

uint32_t NowMs()
{
  return gSource ? gSource() : uint32_t(SDL_GetTicks64());
}

void SetClockSource(uint32_t (*source)())
{
  gSource = source;
}

// SDL's clock has millisecond resolution already.
void BeginTimerPeriod() {}
void EndTimerPeriod() {}

void SleepMs(uint32_t ms)
{
  SDL_Delay(ms);
}

}  // namespace platform
