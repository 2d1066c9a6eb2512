#include "base/core/profiler.hpp"
#include "base/sys/application.hpp"
#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/clock.hpp"

namespace {
// Logic step length and the most time one frame catches up.
constexpr uint32_t kTickMs = 10;
constexpr int32_t kMaxCatchUpMs = 500;
}  // namespace

void RunFrameTicks()
{
  sPlatformState& p = sPlatform;
  PollKeyboard();
  // Keys go out only while running; a key that quits drops the rest.
  for (int i = 0; i < p.keyCount && p.runState == RS_RUNNING; i++) {
    PerfBegin(PERF_ONKEY);
    sApp->OnKey(p.keyQueue[i]);
    PerfEnd(PERF_ONKEY);
  }
  p.keyCount = 0;
  if (p.runState != RS_RUNNING)
    return;

  uint32_t now = platform::NowMs();
  p.lastRead = now;
  if (now == p.frameClock)
    return;
  p.frameClock = now;
  PerfBegin(PERF_ONFRAME);
  sApp->OnFrame(now);
  PerfEnd(PERF_ONFRAME);

  // The clocks are compared by their signed difference, which stays right
  // across the wrap of the 32-bit millisecond clock.
  if (int32_t(p.frameClock - p.tickClock) > kMaxCatchUpMs)
    p.tickClock = p.frameClock - uint32_t(kMaxCatchUpMs);
  while (int32_t(p.frameClock - p.tickClock) >= int32_t(kTickMs)) {
    PerfBegin(PERF_ONTICK);
    sApp->OnTick(p.tickClock, int(kTickMs));
    PerfEnd(PERF_ONTICK);
    p.tickClock += kTickMs;
  }
  p.mousePressed = 0;
}
