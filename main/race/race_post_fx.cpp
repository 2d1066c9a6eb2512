/*
 * Turns six groups of three values into the blit passes that finish a frame. Init loads the
 * defaults, and Update tracks the light and puts the current values back to those defaults. Tweak
 * then overrides the flagged groups, and Compose reads the result. Tweak therefore has to run
 * after Update to show in the frame.
 */
#include "main/race/race_post_fx.hpp"

#include "base/draw/render_target_compositor.hpp"

#include <algorithm>
#include <cstdint>

const char* const PostFxValues::kNames[kPostFxGroups] = {"HighlightColor", "AddColor", "CopyColor",
                                                         "GrayColor",      "BlurVal",  "BlurAlpha"};

void PostFxValues::Init()
{
  static constexpr float kDefaults[kPostFxGroups] = {0.37f, 1.0f, 0.69f, 0.55f, 1.48f, 0.39f};
  static constexpr float kOffsets[kPostFxGroups] = {0.2f, 1.0f, 1.0f, 0.53f, 1.47f, 0.44f};
  brightness = darkness = darknessSum = darknessRatio = 0.0f;
  for (int g = 0; g < kPostFxGroups; g++) {
    for (int i = 0; i < 3; i++) {
      defaults[g][i] = current[g][i] = kDefaults[g];
      offsets[g][i] = kOffsets[g];
    }
    tweak[g] = 0;
  }
}

void PostFxValues::Update(float light, float lightAhead0, float lightAhead1)
{
  brightness = light / 255.0f;
  // A running average that takes 2% of the target a tick: from 0, a steady target of 1 gives 0.02
  // after one tick.
  darkness = std::clamp(brightness + (lightAhead0 - lightAhead1) * 0.01f, 0.0f, 1.0f) * 0.02f + 0.98f * darkness;
  // Adds up to 50 a tick, nothing from brightness 0.5 up, and leaks 0.8%. In full darkness it
  // starts from 0 and passes 500, where the ratio begins to rise, on the 11th tick.
  darknessSum = (std::clamp(50.0f - brightness * 100.0f, 0.0f, 50.0f) + darknessSum) * 0.992f;
  darknessRatio = std::clamp((darknessSum - 500.0f) * 0.001f, 0.0f, 1.0f);
  // The offsets enter with weight 0: the values stay at their defaults.
  for (int g = 0; g < kPostFxGroups; g++)
    for (int i = 0; i < 3; i++)
      current[g][i] = defaults[g][i];
}

void PostFxValues::Tweak(int wheel)
{
  for (int g = 0; g < kPostFxGroups; g++) {
    if (!tweak[g])
      continue;
    float value = std::clamp(current[g][0] + float(wheel) * 0.001f, 0.0f, 2.0f);
    current[g][0] = current[g][1] = current[g][2] = value;
  }
}

uint32_t PostFxValues::Colour(int group, uint32_t alpha) const
{
  uint32_t rgb = 0;
  // Truncates each value: 0.37 x 255 = 94.35 gives 94.
  for (int i = 0; i < 3; i++)
    rgb = rgb << 8 | uint32_t(std::clamp(current[group][i] * 255.0f, 0.0f, 255.0f));
  return alpha << 24 | rgb;
}

void PostFxValues::Compose(RenderTargetCompositor& compositor) const
{
  if ((Colour(GrayColor) & 0xFFFFFF) != 0) {
    compositor.BlitMode21(3, 0, Colour(HighlightColor));
    compositor.BlitMode23(2, 3, Colour(GrayColor));
  } else {
    compositor.BlitMode21(2, 0, Colour(HighlightColor));
  }
  // Each pass starts from the slot 2 the last one left, so the blurs add up.
  for (int i = 0; i < 3; i++)
    if (current[BlurVal][i] > 0.01f) {
      uint32_t alpha = uint32_t(std::clamp(current[BlurAlpha][i] * 255.0f, 0.0f, 255.0f));
      compositor.BlitOffsetPair(2, 2, 3, current[BlurVal][i], alpha << 24 | 0xFFFFFF);
    }
  compositor.BlitMode3(1, 2, Colour(CopyColor));
  compositor.BlitMode3Alt(1, 0, Colour(AddColor));
}
