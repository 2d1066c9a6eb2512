#pragma once
// FxFlagEffect: the waving flags of a race level. A pole stands at every
// placed transform (group 0x1000, at most 16) with a cloth of 8 rows by 12
// columns of points hanging from it that the wind pushes and that keeps
// its shape by limited distances between neighbours. Each cloth shows one
// effect sprite.

#include "base/core/matrix.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/gfx/light.hpp"

#include <cstdint>

class sGeometry;

// A vertex of a cloth's grid.
struct FxClothVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// A cloth quad's colour from its (unnormalised) normal: from the dark
// colour when edge-on to the light to the lit one facing it, the facing
// |normal . direction| times 256 as the weight.
uint32_t FxClothShade(uint32_t dark, uint32_t lit, const sFVector& normal, const sFVector& direction);

// A light set of the template's ambient, first light and direction
// (prepared), or an empty one without a template.
sLightSet FxClothLight(const sLightSet* lightTemplate);

// One flag's cloth, relative to its position: column 0 hangs along the
// pole.
struct FxFlagCloth {
  static constexpr int kRows = 8, kColumns = 12;
  using Vertex = FxClothVertex;

  FxFlagCloth(const sFMatrix& placed, const sLightSet& light);
  ~FxFlagCloth();
  FxFlagCloth(const FxFlagCloth&) = delete;
  FxFlagCloth& operator=(const FxFlagCloth&) = delete;

  // Moves the cloth to time t (ms) in the wind and fills its vertices,
  // placed at the position.
  void Step(int t, const float wind[3], Vertex out[kRows * kColumns]);
  // The pole's matrix: leaning with the swing, at the position.
  sFMatrix PoleMatrix() const;

  sGeometry* geometry;
  sFVector position;
  sMatrix33 orientation;
  sLightSet light;
  sFVector windStep = {};
  float swing = 0.0f;
  float swingSpeed;  // per ms
  int picture = 0;   // of the effect sprites
  sFVector poleTop = {};
  sFVector points[kRows * kColumns];
};

class FxFlagEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1000;
  static constexpr uint32_t kMeshId = 0xF1000;
  static constexpr int kFlags = 16;
  // The first nation's flag among the effect sprites.
  static constexpr int kNationFlags = 12;

  // With a light template the cloths are shaded by its colours and
  // direction.
  explicit FxFlagEffect(const sLightSet* lightTemplate);
  ~FxFlagEffect() override;
  bool Init() override;
  void Paint() override;
  void Calc(int ms) override;

  // Gives every flag the first picture with probability 35 in 100, else
  // the second; the flag count.
  int SetFlagPictures(int first, int second);

  int meshIndex = 0;
  int elapsed = 0;
  int count = 0;  // at most kFlags; more placed are ignored
  FxFlagCloth* cloths[kFlags] = {};
  sLightSet light;
  uint32_t lightSelector = 0x80000003;
};
