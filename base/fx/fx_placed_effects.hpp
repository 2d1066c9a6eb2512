#pragma once
// The effects that put meshes and lights at the placed spots of a race
// level: mesh instances, four-part turning objects, meshes flying along
// the placed paths and the sun glare. The meshes are drawn
// with FxMan::DrawMesh at frame 0, layer -1 and light selector 0x80000003.

#include "base/core/matrix.hpp"
#include "base/fx/fx_effect.hpp"

#include <cstdint>
#include <memory>

class sGeometry;
class sMaterial;
struct FxPath;

// One static mesh at every placed transform, turned half round.
class FxMeshInstancesEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1200;
  static constexpr uint32_t kMeshId = 0xF1200;

  bool Init() override;
  void Paint() override;
  void Calc(int ms) override;

  int meshIndex = 0;
  int elapsed = 0;
  int count = 0;
  const sFMatrix* transforms = nullptr;
  uint32_t lightSelector = 0x80000003;
};

// A four-part object whose parts turn slowly at every placed transform.
class FxLodMeshEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1400;
  static constexpr uint32_t kMeshId = 0xF1400;
  static constexpr int kParts = 4;
  static constexpr int kObjects = 16;

  struct Object {
    float phase[2];
    float speed[2];  // per ms
    sMatrix33 rotation[kParts];
    sFVector position[kParts];
  };

  bool Init() override;
  void Paint() override;
  void Calc(int ms) override;

  int meshIndex[kParts] = {};
  int elapsed = 0;
  int count = 0;  // at most kObjects; more placed are ignored
  Object objects[kObjects] = {};
  uint32_t lightSelector = 0x80000003;
};

// Up to eight groups of meshes moving along the placed animation paths,
// two groups at a time.
class FxPathAnimEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x2000;
  static constexpr uint32_t kMeshId = 0xF2000;
  static constexpr int kGroups = 8;
  static constexpr int kTimers = 8;  // paths and meshes of a group
  static constexpr float kTimerStart = 10000.0f;

  struct Group {
    int meshCount = 0;
    int pathCount = 0;  // at most kTimers; more are ignored
    int meshes[kTimers] = {};
    const std::unique_ptr<FxPath>* paths = nullptr;
  };

  FxPathAnimEffect();
  bool Init() override;
  void Paint() override;
  void Calc(int ms) override;
  // Moves to the next group with paths and starts every path again.
  void Restart();
  // The matrix of the path at u (0..1 of its length).
  static sFMatrix Evaluate(FxPath& path, float u);

  int groupsWithPaths = 0;
  int atOnce = 0;
  int current = 0;
  int elapsed = 0;
  Group groups[kGroups];
  uint8_t enabled = 1;  // read by the race sounds
  float timers[kGroups][kTimers];
  uint32_t lightSelector = 0x80000003;

private:
  // The next group with paths after g (g itself when it is the only one);
  // at most kGroups steps.
  int NextWithPaths(int g) const;
};

// A bright billboard at the sun and a chain of six glares toward the
// camera, fading with the sun's distance from the screen centre and with
// the haze.
class FxSunGlareEffect : public FxEffect {
public:
  static constexpr int kSprites = 4;  // effect sprites 3 to 6

  // Enabled when a sun position is given.
  explicit FxSunGlareEffect(const float* position);
  ~FxSunGlareEffect() override;
  bool Init() override;
  void Paint() override;
  void PostInit() override;

  // The grey level of the billboards for a sun at distance d from the
  // screen centre: 0 from 1 on.
  static int Brightness(float strength, float d);

  uint8_t enabled = 0;
  float distance = 0.0f;  // of the sun from the screen centre, last Paint
  float position[3] = {-100.0f, 2000.0f, 100.0f};
  float strength = 0.02f;  // set by the race from the haze
  uint32_t tint = 0xFFFFFFFF;

private:
  sGeometry* geometries_[kSprites] = {};
  sMaterial* materials_[kSprites] = {};
};
