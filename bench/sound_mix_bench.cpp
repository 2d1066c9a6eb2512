// The cost of one second of sound: 32 voices at mixed rates, volumes and
// pans plus one music stream decoded by the sound thread's pass, against
// the second of real time it must take less than. Items are output frames.
#include "base/core/memory.hpp"
#include "base/sys/sound_bank.hpp"
#include "base/sys/sound_engine.hpp"
#include "platform/audio.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/tone_generator.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSecond = 44100;
constexpr int kBlock = 1024;

void MixOneSecond(benchmark::State& state)
{
  platform::audio::SetPullMode(true);
  sSoundEngine* engine = sNEW(sSoundEngine);
  engine->Start();
  // Eight looping samples of four voices each, mono and stereo, at rates
  // that need resampling.
  std::vector<std::vector<int16_t>> samples;
  for (int slot = 0; slot < 8; slot++) {
    int channels = 1 + slot % 2;
    int rate = slot % 3 == 0 ? 44100 : slot % 3 == 1 ? 22050 : 32000;
    samples.push_back(MakeTone(rate / 2, channels, rate, 200.0f + 50.0f * slot, 4000));
    const std::vector<int16_t>& pcm = samples.back();
    engine->CreateSample(slot, pcm.data(), int(pcm.size() * 2), 4 | sSAMPLE_LOOP | (channels == 2 ? sSAMPLE_STEREO : 0u), rate, 0);
    for (int voice = 0; voice < 4; voice++)
      engine->PlaySample(slot, voice == 3 ? rate + 1000 : 0, -300 * voice, (voice - 1) * 0x4000);
  }
  std::vector<uint8_t> track = MakeMusicTrack(3.0f, 1);
  engine->OpenStreamChannel(0, true, true, 44100);
  engine->OpenStream(0, track.data(), int(track.size()));
  std::vector<int16_t> out(kBlock * 2);
  for (auto _ : state) {
    for (int done = 0; done < kSecond; done += kBlock) {
      platform::audio::Pull(out.data(), std::min(kBlock, kSecond - done));
      engine->ServiceStream();
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSecond);
  engine->CloseStreamChannel(0);
  engine->Kill();
  sDelete(engine);
}

// Real time: one second of output per second.
void RealTime(benchmark::State& state)
{
  for (auto _ : state)
    state.SetIterationTime(1.0);
  state.SetItemsProcessed(state.iterations() * kSecond);
}

}  // namespace

BENCHMARK(MixOneSecond)->Name("Mix/ours")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(RealTime)->Name("Mix/ref:realtime")->UseManualTime()->Iterations(1);

BENCHMARK_MAIN();
