/*
 * Computes interleaved sine samples: both generators size the buffer first, then derive each phase
 * from the frame index and round the sample in SineAt.
 */
#include "tools/content/tone_generator.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;

int16_t SineAt(double phase, double gain)
{
  return int16_t(std::lround(std::sin(phase) * gain));
}

}  // namespace

std::vector<int16_t> MakeTone(int frames, int channels, int rate, float hz, int amplitude)
{
  std::vector<int16_t> pcm(size_t(frames) * size_t(channels));
  for (int i = 0; i < frames; i++) {
    int16_t value = SineAt(kTwoPi * hz * i / rate, amplitude);
    for (int c = 0; c < channels; c++)
      pcm[size_t(i) * channels + c] = value;
  }
  return pcm;
}

std::vector<int16_t> MakeTune(const std::vector<float>& notes, int noteFrames, int channels, int rate, int amplitude)
{
  std::vector<int16_t> pcm(notes.size() * size_t(noteFrames) * size_t(channels));
  // At most a quarter of the note or 1/200 second, 220 frames at a rate of 44100. It is at least 1
  // because the envelope divides by it.
  const int fade = std::max(1, std::min(noteFrames / 4, rate / 200));
  size_t at = 0;
  for (float hz : notes) {
    for (int i = 0; i < noteFrames; i++) {
      double envelope = std::min({1.0, double(i) / fade, double(noteFrames - 1 - i) / fade});
      double gain = hz > 0 ? amplitude * envelope : 0.0;
      for (int c = 0; c < channels; c++) {
        // A fifth is the frequency ratio 3:2, so 440 Hz on the left goes with 660 Hz on the right.
        double pitch = c == 1 ? hz * 1.5 : hz;
        pcm[at++] = SineAt(kTwoPi * pitch * i / rate, gain);
      }
    }
  }
  return pcm;
}
