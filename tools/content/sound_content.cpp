#include "tools/content/sound_content.hpp"

#include "base/sys/sound_bank.hpp"
#include "tools/content/ogg_encoder.hpp"
#include "tools/content/sound_bank_writer.hpp"
#include "tools/content/tone_generator.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStreamRate = 44100;
constexpr int kSampleRate = 22050;

// The race's looping samples: the wind (0), the skis (15 to 17), the
// ambience (19 to 21, 29 to 36) and the crowd (43 to 46).
bool LoopsInRace(int sample)
{
  return sample == 0 || (sample >= 15 && sample <= 17) || (sample >= 19 && sample <= 21) || (sample >= 29 && sample <= 36) ||
         (sample >= 43 && sample <= 46);
}

// A pentatonic scale over two octaves from A3.
float ScaleNote(int step)
{
  static const int kSemitones[] = {0, 2, 4, 7, 9};
  int octave = step / 5;
  return 220.0f * std::pow(2.0f, float(kSemitones[step % 5] + 12 * octave) / 12.0f);
}

// The notes of a tune from a seed, by a small linear congruential walk.
std::vector<float> Notes(int count, int seed, bool rests)
{
  std::vector<float> notes;
  uint32_t state = uint32_t(seed) * 2654435761u + 1;
  for (int i = 0; i < count; i++) {
    state = state * 1103515245u + 12345u;
    int pick = int((state >> 16) % 11);
    notes.push_back(rests && pick == 10 ? 0.0f : ScaleNote(pick % 10));
  }
  return notes;
}

}  // namespace

std::vector<uint8_t> MakeGameSoundBank()
{
  std::vector<SoundBankSample> samples;
  for (int i = 0; i < 50; i++) {
    bool loop = LoopsInRace(i);
    int frames = loop ? kSampleRate : kSampleRate / 4 + i * 100;
    uint32_t flags = (loop ? sSAMPLE_LOOP | 1 : 4);
    samples.push_back({flags, sSOUND_BANK_UNITY, uint32_t(kSampleRate), MakeTone(frames, 1, kSampleRate, 200.0f + 20.0f * i, 12000)});
  }
  return WriteSoundBank(samples);
}

// The menu's samples 0-7 (clicks and moves), slots 8-10 empty (nothing
// plays them), and 11, the workout's beat: a low tone of a quarter second,
// started again whenever it ends.
std::vector<uint8_t> MakeMenuSoundBank()
{
  std::vector<SoundBankSample> samples;
  for (int i = 0; i < 8; i++)
    samples.push_back({2, sSOUND_BANK_UNITY, uint32_t(kSampleRate), MakeTone(kSampleRate / 8, 1, kSampleRate, 600.0f + 100.0f * i, 10000)});
  for (int i = 8; i < kMenuWorkoutSample; i++)
    samples.push_back({1, sSOUND_BANK_UNITY, uint32_t(kSampleRate), {}});
  samples.push_back({1, sSOUND_BANK_UNITY, uint32_t(kSampleRate), MakeTone(kSampleRate / 4, 1, kSampleRate, 180.0f, 9000)});
  return WriteSoundBank(samples);
}

std::vector<uint8_t> MakeMusicTrack(float seconds, int seed)
{
  const int noteFrames = kStreamRate / 4;
  int count = std::max(1, int(seconds * 4.0f));
  return EncodeOggVorbis(MakeTune(Notes(count, seed, false), noteFrames, 2, kStreamRate, 8000), 2, kStreamRate, 0.3f, seed);
}

std::vector<uint8_t> MakeCommentaryTake(float seconds, int seed)
{
  const int noteFrames = kStreamRate / 10;
  int count = std::max(1, int(seconds * 10.0f));
  return EncodeOggVorbis(MakeTune(Notes(count, seed, true), noteFrames, 1, kStreamRate, 9000), 1, kStreamRate, 0.2f, seed);
}
