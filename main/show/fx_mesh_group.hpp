#pragma once
// FxMeshGroup: the stretches of course the level marks with placements of
// id 0x1600, at most 7. Ours: each stands for a stretch in the mist of the
// snow guns beside the course, 60 m back and 60 m forward along the
// placement's own z axis, both ends on the snow. While the skier runs, the
// nearer he comes to a stretch the more the race's fog thickens around him
// and the brighter the mist's light: fade = clamp(distance x 0.015 - 0.3,
// 0, 1) by his distance to the nearest stretch; at fade 0 the fog's near
// and far distances are 1500 and -1000 (the haze lies on what is near) and
// the light tint is 253, at fade 1 the weather's own fog stands.

#include "base/core/vector.hpp"
#include "main/show/race_fog.hpp"

#include <functional>
#include <span>

struct sFMatrix;

struct MistStretch {
  sFVector ends[2];
  float distance;  // the skier's last distance to it
};

class FxMeshGroup {
public:
  static constexpr uint32_t kId = 0x1600;
  static constexpr int kMost = 7;
  static constexpr float kHalfLength = 60.0f;
  static constexpr float kFadeDistance = 100.0f;  // each stretch's distance until the skier is measured
  static constexpr FogValues kMist{0, 1500.0f, -1000.0f};
  static constexpr int kMistTint = 253;

  // The stretches of the placements, each end snapped to the terrain by
  // `height`; more than kMost is an assertion.
  void Init(std::span<const sFMatrix> placements, const std::function<float(const sFVector&)>& height);
  // Measures the skier's distance to every stretch.
  void Calc(const sFVector& skier);
  // 1 far from every stretch, 0 within 20 of one.
  float Fade() const;
  // The race's fog moved toward the mist's by the fade.
  RaceFog Faded(const RaceFog& fog) const;
  int Count() const { return count_; }
  const MistStretch& Stretch(int i) const { return stretches_[i]; }

private:
  MistStretch stretches_[kMost] = {};
  int count_ = 0;
};
