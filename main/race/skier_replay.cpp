/*
 * Records a run into a fixed buffer of samples and plays it back interpolated. Both directions
 * share one cursor, tick, so Clear has to precede a new recording, and Start has to come between
 * the last Record and the first Play. The buffer must be allocated before either.
 */
#include "main/race/skier_replay.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "main/race/skier_frame.hpp"

#include <cstring>

void SkierReplay::Allocate()
{
  Free();
  samples = static_cast<ReplaySample*>(sAllocMem(sizeof(ReplaySample) * kSamples, "physics", __LINE__));
  if (!samples)
    sFatal("physics: out of memory\n");
  std::memset(samples, 0, sizeof(ReplaySample) * kSamples);
  Clear();
}

void SkierReplay::Free()
{
  if (samples)
    sFreeMem(samples);
  samples = nullptr;
}

void SkierReplay::Clear()
{
  tick = 0;
  count = 0;
  ended = 0;
}

void SkierReplay::Record(const ReplaySample& sample)
{
  int index = tick / kTicksPerSample;
  samples[index] = sample;
  // The last sample is rewritten by every later tick.
  if (index < kSamples - 1)
    tick++;
}

void SkierReplay::Start()
{
  // Rounds up so that a partly covered last slot counts: at 4 ticks per sample, 9 ticks would give
  // 3.
  int written = (tick + kTicksPerSample - 1) / kTicksPerSample;
  count = written > kSamples ? kSamples : written;
  tick = count > kSkipTicks ? kSkipTicks : 0;
  ended = 0;
}

ReplaySample SkierReplay::Play()
{
  using SkierFrame::Lerp;
  int i = tick / kTicksPerSample;
  float t = float(tick % kTicksPerSample) / float(kTicksPerSample);
  int last = count > 0 ? count - 1 : 0;
  const ReplaySample& from = samples[i < last ? i : last];
  // Never a sample this run did not write.
  const ReplaySample& to = samples[i + 1 < last ? i + 1 : last];
  ReplaySample sample;
  sample.position = Lerp(from.position, to.position, t);
  for (int r = 0; r < 2; r++) {
    sample.rows[r] = Lerp(from.rows[r], to.rows[r], t);
    // Blending shortens unit rows, to about 0.71 halfway between perpendicular ones, so the length
    // is restored.
    sample.rows[r].Normalize();
  }
  sample.lean = Lerp(from.lean, to.lean, t);
  // Flags are not blended; they hold the earlier sample's value.
  sample.flags = from.flags;
  sample.torque = from.torque + (to.torque - from.torque) * t;
  sample.steering = from.steering + (to.steering - from.steering) * t;
  tick++;
  if (i >= count - 1 || i > kSamples - 1)
    ended = 1;
  return sample;
}
