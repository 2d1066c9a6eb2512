// The animation recorder: geometry deltas that never drift, interpolated
// playback, the overflow warning, and the memory block with its refusals.
#include "base/draw/animation_recorder.hpp"

#include "base/core/word_cursor.hpp"
#include "tests/support/debug_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

sFQuat Turn(float angle)
{
  sFQuat q;
  q.Set(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2));
  return q;
}

// The true position of tick t: a steady drift with a wobble, so that each
// delta needs a shift and the truncation always leans one way.
sFVector PathAt(int t)
{
  sFVector p;
  p.Set(0.3f * float(t) + 0.05f * std::sin(float(t)), -0.7f * float(t), 2.0f + std::cos(float(t) * 0.1f));
  return p;
}

// Records the path for that many ticks, the phase word the tick's number.
void RecordPath(sAnimationRecorder& recorder, int ticks)
{
  recorder.StartRecording();
  for (int t = 0; t < ticks; t++) {
    const uint32_t phase = uint32_t(t);
    recorder.OnTick(&phase, PathAt(t), Turn(float(t) * 0.01f));
  }
}

// One sample a tick, so every tick is a sample; a delta of up to about 0.7
// (45875 in 16.16) takes a shift of 9, so one sample is off by less than
// 2^9 / 65536. That bound holds at the last of 1000 samples as at the first.
TEST(AnimationRecorder, ThousandSamplesWithoutDrift)
{
  sAnimationRecorder recorder;
  recorder.Init(1000, 1, 1);
  RecordPath(recorder, 1000);
  ASSERT_EQ(recorder.GeometrySamples(), 1000);
  const float bound = 512.0f / 65536.0f;
  for (int t : {0, 1, 500, 998, 999}) {
    sFVector p;
    sFQuat q;
    ASSERT_TRUE(recorder.GetGeometryAt(t, &p, &q));
    const sFVector want = PathAt(t);
    EXPECT_NEAR(p.x, want.x, bound) << t;
    EXPECT_NEAR(p.y, want.y, bound) << t;
    EXPECT_NEAR(p.z, want.z, bound) << t;
    EXPECT_NEAR(q.y, Turn(float(t) * 0.01f).y, 4.0f / 65536.0f) << t;
  }
}

// Samples every 4 ticks: ticks between them are linear blends; playback
// gives the phase words tick by tick and holds at the last.
TEST(AnimationRecorder, PlaybackInterpolatesAndHoldsAtTheEnd)
{
  sAnimationRecorder recorder;
  recorder.Init(16, 4, 2);
  recorder.StartRecording();
  for (int t = 0; t < 9; t++) {
    const uint32_t phases[2] = {uint32_t(t), uint32_t(100 + t)};
    sFVector p;
    p.Set(t < 4 ? 0.0f : 8.0f, 1.0f, 0.0f);
    recorder.OnTick(phases, p, Turn(0.0f));
  }
  DebugCapture capture;
  recorder.Stop();
  EXPECT_TRUE(capture.Saw("9 anim phases and 3 geos recorded.\n"));
  EXPECT_TRUE(capture.Saw("99 of 164 bytes used (60.37%) for 00:00 recording time (00:00).\n")) << capture.Text();

  recorder.StartPlayback();
  uint32_t phases[2];
  sFVector p;
  sFQuat q;
  for (int t = 0; t < 12; t++) {
    ASSERT_TRUE(recorder.GetState(phases, &p, &q));
    const int shown = t < 9 ? t : 8;
    EXPECT_EQ(phases[1], uint32_t(100 + shown));
    const float want = shown < 4 ? 2.0f * float(shown) : 8.0f;
    EXPECT_NEAR(p.x, want, 1e-4f) << t;
  }
  EXPECT_FALSE(recorder.GetGeometryAt(9, &p, &q)) << "past the recording";
  EXPECT_FALSE(recorder.GetGeometryAt(-1, &p, &q));
}

TEST(AnimationRecorder, FullBufferWarnsAndStops)
{
  sAnimationRecorder recorder;
  recorder.Init(3, 2, 0);
  recorder.StartRecording();
  DebugCapture capture;
  sFVector p;
  p.Set(0, 0, 0);
  for (int t = 0; t < 3; t++)
    EXPECT_EQ(recorder.OnTick(nullptr, p, Turn(0.0f)), sAnimationRecorder::kRecording);
  EXPECT_EQ(recorder.OnTick(nullptr, p, Turn(0.0f)), sAnimationRecorder::kIdle);
  EXPECT_TRUE(capture.Saw("[sAnimationRecorder::OnTick] WARNING: Record Buffer Overflow!\n"));
  EXPECT_EQ(recorder.RecordedTicks(), 3);
}

std::vector<uint32_t> Saved(const sAnimationRecorder& recorder)
{
  std::vector<uint32_t> words(256);
  sWordWriter out(words.data(), words.size() * 4);
  EXPECT_TRUE(recorder.Save(out));
  words.resize(out.Written() / 4);
  return words;
}

// A saved block loads into a recorder of the same sizes and plays the same;
// other sizes, a tick count past the maximum, a cut block or a shift the
// encoder never makes give false.
TEST(AnimationRecorder, MemoryBlockRoundTripAndRefusals)
{
  sAnimationRecorder recorder;
  recorder.Init(20, 3, 1);
  RecordPath(recorder, 7);
  const std::vector<uint32_t> words = Saved(recorder);
  ASSERT_EQ(words.size(), 7u + 8u + 7u + 4u + 3u);

  sAnimationRecorder copy;
  copy.Init(20, 3, 1);
  sWordReader in(words.data(), words.size() * 4);
  ASSERT_TRUE(copy.Load(in));
  EXPECT_EQ(Saved(copy), words);
  sFVector a, b;
  sFQuat qa, qb;
  ASSERT_TRUE(recorder.GetGeometryAt(5, &a, &qa));
  ASSERT_TRUE(copy.GetGeometryAt(5, &b, &qb));
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(qa.w, qb.w);

  struct Case {
    const char* what;
    int maxTicks, interval, channels;
    size_t word;
    uint32_t value;
    size_t cut;
  };
  const Case cases[] = {
      {"other maximum", 21, 3, 1, 0, 1, 0},
      {"other interval", 20, 2, 1, 0, 1, 0},
      {"other channels", 20, 3, 2, 0, 1, 0},
      {"version", 20, 3, 1, 0, 2, 0},
      {"ticks past the maximum", 20, 3, 1, 4, 21, 0},
      {"negative ticks", 20, 3, 1, 4, 0xFFFFFFFF, 0},
      {"shift of 200", 20, 3, 1, 22, 200, 0},
      {"cut block", 20, 3, 1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> damaged = words;
    damaged[c.word] = c.value;
    damaged.resize(damaged.size() - c.cut);
    sAnimationRecorder other;
    other.Init(c.maxTicks, c.interval, c.channels);
    sWordReader at(damaged.data(), damaged.size() * 4);
    EXPECT_FALSE(other.Load(at)) << c.what;
  }
}

}  // namespace
