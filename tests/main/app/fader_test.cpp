// Faders: fade lengths, the alpha they give, restarts, and the pulse.
#include "main/app/fader.hpp"
#include "tests/support/harness.hpp"

namespace {

// The alpha is the colour's top byte: 0xC0123456 gives 0xC0.
uint32_t Alpha(uint32_t colour)
{
  return colour >> 24;
}

TEST(Fader, FadeInGoesFromTheBaseAlphaToTransparent)
{
  Fader f;
  FaderUnits units{1, 2, 0};
  f.Init(0xC0123456, &units);
  f.FadeIn();
  // The steps add up to 0, 250, 500, 999, 1000 and 1100. With these units the fade lasts 1000, so
  // at 250 three quarters of 0xC0 are left, 0x90. At 999 the alpha already rounds down to 0 while
  // the timer still runs; -1 means no fade is running.
  const struct {
    int step;
    uint32_t alpha;
    int timer;
  } steps[] = {{0, 0xC0, 0}, {250, 0x90, 250}, {250, 0x60, 500}, {499, 0x00, 999}, {1, 0x00, -1}, {100, 0x00, -1}};
  for (const auto& s : steps) {
    f.Update(s.step);
    uint32_t colour = f.ComputeColour();
    EXPECT_EQ(Alpha(colour), s.alpha) << f.elapsed;
    EXPECT_EQ(colour & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(f.timer, s.timer) << f.elapsed;
  }
}

TEST(Fader, FadeInCalledEveryFrameDoesNotRestart)
{
  Fader f;
  f.Init(0xFF000000);
  f.FadeIn();
  for (int frame = 0; frame < 5; frame++) {
    f.Update(100);
    f.FadeIn();
  }
  // A restart in each frame would hold this at 0. The call after the fade has ended does not start
  // it again either.
  EXPECT_EQ(f.elapsed, 500);
  EXPECT_EQ(f.timer, -1);
  EXPECT_EQ(Alpha(f.ComputeColour()), 0u);
}

TEST(Fader, FadeOutReturnsToTheBaseAlphaAndEndsAFadeIn)
{
  Fader f;
  f.Init(0x80FFFFFF);
  f.FadeIn();
  f.Update(200);
  f.FadeOut();
  EXPECT_EQ(f.fadingIn, 0);
  EXPECT_EQ(Alpha(f.ComputeColour()), 0u);
  f.Update(250);
  // Half of the 500 has passed, so half of 0x80 is reached.
  EXPECT_EQ(Alpha(f.ComputeColour()), 0x40u);
  f.Update(250);
  EXPECT_EQ(f.timer, 500) << "at exactly 0 the fade has not yet fallen below";
  f.Update(1);
  EXPECT_EQ(f.timer, -1);
  EXPECT_EQ(Alpha(f.ComputeColour()), 0x80u);
}

TEST(Fader, ColourBeforeAnyFadeIsTheBaseColour)
{
  Fader f;
  EXPECT_EQ(f.ComputeColour(), 0xFF0000FFu);
  f.Init(0x11223344);
  f.Update(10);
  EXPECT_EQ(f.timer, -1);
  EXPECT_EQ(f.ComputeColour(), 0x11223344u);
}

TEST(PulseFader, PulseRisesAndFallsBetweenZeroAndPiSquared)
{
  PulseFader p;
  p.Init(0xFF000000);
  EXPECT_FLOAT_EQ(p.pulse, 3.14159265f);
  // Init leaves the pulse at pi and already rising, before any mode is set.
  EXPECT_EQ(p.fadingIn, 1);
  p.SetMode(2);
  p.Update(100);
  // The rising pulse is (time / 200) squared: 100 gives 0.5 squared. It reaches pi squared at 200
  // * pi, about 628.3, and is held there.
  EXPECT_NEAR(p.pulse, 0.25f, 1e-5);
  p.Update(529);  // 629 ms: past 628.3
  EXPECT_NEAR(p.pulse, 9.8696f, 1e-3);
  p.Update(1000);
  EXPECT_NEAR(p.pulse, 9.8696f, 1e-3) << "stays there";

  p.SetMode(1);
  // A change of mode starts the time anew, so the fall begins at the top value.
  EXPECT_EQ(p.total, 0);
  p.Update(0);
  EXPECT_NEAR(p.pulse, 9.8696f, 1e-3);
  p.Update(700);
  EXPECT_NEAR(p.pulse, 0.0f, 1e-6);

  p.SetMode(1);  // the same mode again fades out
  EXPECT_EQ(p.fadingOut, 1);
  p.SetMode(3);
  p.SetMode(3);  // any other mode fades in
  EXPECT_EQ(p.fadingIn, 1);
}

}  // namespace
