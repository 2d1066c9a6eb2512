/*
 * Both fades share one position, elapsed, which a fade-in moves up from 0 and a fade-out moves
 * down from its full length, so one formula serves both. FadeIn and FadeOut only start a fade,
 * Update moves it, and alpha follows when ComputeColour runs. The pulse has its own clock, total.
 */
#include "main/app/fader.hpp"

#include <algorithm>

namespace {

constexpr int kUnitMs = 500;
constexpr float kPi = 3.14159265f;

}  // namespace

void Fader::Init(uint32_t colour, const FaderUnits* units)
{
  fadingIn = fadingOut = 0;
  elapsed = timer = 0;
  fadeOutUnits = units ? units->fadeOut : 1;
  fadeInUnits = units ? units->fadeIn : 1;
  currentUnits = units ? units->current : 0;
  baseColour = currentColour = colour;
}

uint32_t Fader::FadeIn()
{
  if (!fadingIn) {
    elapsed = timer = 0;
    fadingIn = 1;
    fadingOut = 0;
    currentColour = baseColour;
    currentUnits = fadeInUnits;
  }
  return currentColour;
}

uint32_t Fader::FadeOut()
{
  if (!fadingOut) {
    elapsed = fadeOutUnits * kUnitMs;
    timer = 0;
    fadingOut = 1;
    fadingIn = 0;
    currentColour = baseColour;
    currentUnits = fadeOutUnits;
  }
  return currentColour;
}

void Fader::Update(int elapsedMs)
{
  // At the end timer becomes -1 but the flag stays set, so asking for the same fade again does not
  // restart it.
  if (fadingIn && timer != -1) {
    timer += elapsedMs;
    elapsed += elapsedMs;
    if (elapsed >= fadeInUnits * kUnitMs) {
      elapsed = fadeInUnits * kUnitMs;
      timer = -1;
    }
  } else if (fadingOut && timer != -1) {
    elapsed -= elapsedMs;
    timer += elapsedMs;
    if (elapsed < 0) {
      elapsed = 0;
      timer = -1;
    }
  } else {
    timer = -1;
  }
}

uint32_t Fader::ComputeColour()
{
  // A fader that never started a fade has no length to divide by.
  int length = currentUnits * kUnitMs;
  if (length <= 0) {
    currentColour = baseColour;
    return currentColour;
  }
  // 64 bits, as elapsed x 65536 overflows an int from 32768 ms on. At 250 of 500 ms share is
  // 32768, turning alpha 255 into 127.
  int64_t share = 65536 - (int64_t(elapsed) * 65536) / length;
  share = std::clamp<int64_t>(share, 0, 65536);
  uint32_t alpha = uint32_t((int64_t(baseColour >> 24) * share) >> 16);
  currentColour = (baseColour & 0x00FFFFFF) | alpha << 24;
  return currentColour;
}

void PulseFader::Init(uint32_t colour)
{
  Fader::Init(colour);
  total = 0;
  pulse = kPi;
  // Must precede FadeIn, which copies it into currentUnits.
  fadeInUnits = 1;
  FadeIn();
  ComputeColour();
}

void PulseFader::Update(int elapsedMs)
{
  total += elapsedMs;
  // The clamp holds the pulse at its end value once d reaches pi.
  float d = std::clamp(float(total) * 0.005f, 0.0f, kPi);
  if (mode == 1)
    pulse = (kPi - d) * (kPi - d);
  else if (mode == 2)
    pulse = d * d;
  Fader::Update(elapsedMs);
}

void PulseFader::SetMode(int newMode)
{
  if (newMode != mode) {
    total = 0;
    mode = newMode;
    return;
  }
  if (mode == 1)
    FadeOut();
  else
    FadeIn();
  ComputeColour();
}
