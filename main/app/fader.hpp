#pragma once
// Fader and PulseFader turn elapsed milliseconds into the alpha of an
// overlay colour, for fading screens and pulsing highlights. Fades are
// counted in units of 500 ms.

#include <cstdint>

struct FaderUnits {
  int fadeOut;
  int fadeIn;
  int current;
};

struct Fader {
  uint8_t fadingIn = 0;
  uint8_t fadingOut = 0;
  int elapsed = 0;  // ms into the current fade
  int timer = 0;    // ms since the fade started; -1 when none runs
  uint32_t baseColour = 0xFF0000FF;
  uint32_t currentColour = 0xFFFF0000;
  int fadeOutUnits = 1;
  int fadeInUnits = 1;
  int currentUnits = 0;

  // Not fading; units 1, 1, 0 unless given; both colours = `colour`.
  void Init(uint32_t colour, const FaderUnits* units = nullptr);
  // From the base alpha to transparent; a running fade-in goes on.
  uint32_t FadeIn();
  // From transparent to the base alpha; a running fade-out goes on.
  uint32_t FadeOut();
  void Update(int elapsedMs);
  // The base colour with alpha x (1 - elapsed / (current units x 500)), in
  // 16.16 fixed point; with no units the base colour itself.
  uint32_t ComputeColour();
};

// A fader with a pulse value: falling (mode 1) or rising (mode 2) between
// pi squared and 0 over about 628 ms.
struct PulseFader : Fader {
  int total = 0;  // ms since the pulse started
  float pulse = 0;
  int mode = 0;

  // Fader::Init, pulse pi, then a fade-in of one unit.
  void Init(uint32_t colour);
  void Update(int elapsedMs);
  // A new mode restarts the pulse; the same mode again fades out (mode 1)
  // or in (any other).
  void SetMode(int newMode);
};
