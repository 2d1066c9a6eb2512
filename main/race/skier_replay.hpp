#pragma once
// The recording of a run and its replay: one sample of the skier every 8
// ticks, at most 2048 (a longer run keeps rewriting the last one), played
// back interpolated between the samples.

#include "base/core/vector.hpp"

#include <cstdint>

// One sample of the skier.
struct ReplaySample {
  sFVector position;
  sFVector rows[2];  // body orientation rows 0 and 1
  sFVector lean;
  int32_t flags;     // ReplayFlag bits
  float torque;
  float steering;
};

namespace ReplayFlag {
constexpr int32_t NegativeSteer = 0x1;
constexpr int32_t PositiveSteer = 0x2;
constexpr int32_t ActionA = 0x4;
constexpr int32_t ActionB = 0x8;
constexpr int32_t ActionC = 0x10;
constexpr int32_t ActionD = 0x20;
constexpr int32_t ActionE = 0x40;
constexpr int32_t Crashed = 0x100;
}  // namespace ReplayFlag

class SkierReplay {
public:
  static constexpr int kSamples = 2048;
  static constexpr int kTicksPerSample = 8;
  // A run of more samples than this is replayed from this tick on.
  static constexpr int kSkipTicks = 200;

  SkierReplay() = default;
  ~SkierReplay() { Free(); }
  SkierReplay(const SkierReplay&) = delete;
  SkierReplay& operator=(const SkierReplay&) = delete;

  // The buffer, zeroed, so that a short run never plays samples it did not
  // write.
  void Allocate();
  void Free();
  // A new run: nothing recorded.
  void Clear();
  // The sample of a running tick.
  void Record(const ReplaySample& sample);
  // Starts the playback over every sample written (the last one of a short
  // group too, so that the replay reaches the finish line), from tick 0 or,
  // after more than 200 samples, from tick 200.
  void Start();
  // The sample of the next replay tick, interpolated; the replay has ended
  // once it reaches the last sample.
  ReplaySample Play();

  ReplaySample* samples = nullptr;
  int32_t tick = 0;   // recording or playback tick
  int32_t count = 0;  // samples to play
  uint8_t ended = 0;  // the replay is over; the race moves to the next starter
};
