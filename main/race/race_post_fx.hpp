#pragma once
// The race's post-processing values: six groups of three (highlight, add,
// copy and grey colours, blur offsets and blur alphas) with their defaults,
// offsets and tweak flags, and the brightness and darkness at the skier
// that follow the light along the course.

#include <cstdint>

class RenderTargetCompositor;

constexpr int kPostFxGroups = 6;

struct PostFxValues {
  enum Group { HighlightColor, AddColor, CopyColor, GrayColor, BlurVal, BlurAlpha };
  static const char* const kNames[kPostFxGroups];

  float brightness;  // at the skier, 0 to 1
  float darkness;    // smoothed
  float darknessSum;
  float darknessRatio;
  float current[kPostFxGroups][3];
  float defaults[kPostFxGroups][3];
  float offsets[kPostFxGroups][3];
  unsigned char tweak[kPostFxGroups];

  // The defaults; brightness, darkness and the sum 0; no tweaking.
  void Init();
  // One tick: `light` at the skier (0 to 255) and at the two gates ahead.
  void Update(float light, float lightAhead0, float lightAhead1);
  // A tweaked group takes its first value moved by the wheel (0 to 2).
  void Tweak(int wheel);
  // The passes of a frame: the highlight (through the grey colour when it
  // is not black) into slot 2, a blur of slot 2 (through slot 3) for each
  // blur offset above 0.01, its copy into the back buffer and the scene
  // over it. Slot 0 holds the scene, 1 the back buffer.
  void Compose(RenderTargetCompositor& compositor) const;
  // A group's three values as a colour, each x 255.
  uint32_t Colour(int group, uint32_t alpha = 0xFF) const;
};
