#pragma once
// A sound engine for tests: started in pull mode (no device; the test reads
// the mixed output), a driven millisecond clock, and the debug lines
// recorded.

#include "base/core/memory.hpp"
#include "base/sys/sound_engine.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "tests/base/sys/recording_app.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class SoundTest : public ::testing::Test {
protected:
  static inline uint32_t now = 0;
  static uint32_t Now() { return now; }

  RecordingApp app;
  AppScope appScope{&app};
  sSoundEngine* engine = nullptr;

  // `start` false leaves the engine as with sound switched off.
  void MakeEngine(bool start)
  {
    now = 100000;
    platform::SetClockSource(Now);
    platform::audio::SetPullMode(true);
    engine = sNEW(sSoundEngine);
    sSound = engine;
    if (start)
      engine->Start();
  }
  void SetUp() override { MakeEngine(true); }
  void TearDown() override
  {
    if (engine)
      engine->Kill();
    sDelete(engine);
    sSound = nullptr;
    platform::audio::SetPullMode(false);
    platform::SetClockSource(nullptr);
  }

  // The next `frames` frames of output, interleaved left/right.
  std::vector<int16_t> Pull(int frames)
  {
    std::vector<int16_t> out(size_t(frames) * 2);
    platform::audio::Pull(out.data(), frames);
    return out;
  }
};
