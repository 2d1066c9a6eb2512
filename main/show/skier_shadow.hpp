#pragma once
// SkierShadow: the skier's shadow on the snow, a soft dark blob (sprite 0
// of the effect bank) lying flat on the terrain under the middle of his
// skis, drawn in three passes of decreasing size ((3 - pass) x 0.5 of the
// blob), each a third of the alpha, as particles spanned along the
// terrain's level plane: darkest in the middle, fading out wide.
//
// The height above the ground h = the skis' height - the terrain height -
// 0.02 (not below 0); the shadow moves 1.3 h along the light's direction and
// its alpha is clamp(192 x the race's light, 0, 255). The light falls as in
// the level generator's lightmaps, from the sun at -x, above (the level
// file does not carry the sun). Ours: the middle pass is 1.6 m along the skis and
// 0.9 m across.

#include "base/core/matrix.hpp"
#include "base/core/vector.hpp"

#include <cstdint>

class ParticleSystem;
class sMaterial;

struct ShadowSpot {
  sFVector centre;  // on the snow
  uint32_t colour;  // 0xAA000000
};

// Where the shadow of skis at `skis` (their middle) lies, with the terrain
// at `ground` under them and the race's light (0 to 1).
ShadowSpot ShadowUnder(const sFVector& skis, float ground, float light);

class SkierShadow {
public:
  static constexpr float kLength = 0.8f, kWidth = 0.45f;  // half sizes, m
  static constexpr int kPasses = 3;
  // The light's direction, downward (unit).
  static constexpr sFVector kLight = {0.6f, -0.7141428f, 0.36f};

  void Init(sMaterial* material);
  void Exit();
  // The shadow at the spot, its length along the horizontal `heading`;
  // `view` the race view's world-to-camera matrix.
  void Paint(const sFMatrix& view, const ShadowSpot& spot, const sFVector& heading);

private:
  ParticleSystem* blob_ = nullptr;
};
