#pragma once
// The effects that put meshes and lights at the placed spots of a race
// level: mesh instances, four-variant meshes, path animations, timed bursts
// and the sun glare. For now each holds the settings the race gives it and
// reads back and draws nothing.

#include "base/fx/fx_effect.hpp"

#include <cstdint>

// One static mesh at every placed transform.
class FxMeshInstancesEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1200;
  static constexpr uint32_t kMeshId = 0xF1200;

  bool Init() override;

  uint32_t id = kId;
  uint32_t meshId = kMeshId;
  int meshIndex = 0;
};

// A four-part object whose parts turn slowly at every placed transform.
class FxLodMeshEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1400;
  static constexpr uint32_t kMeshId = 0xF1400;
  static constexpr int kParts = 4;

  bool Init() override;

  uint32_t id = kId;
  int meshIndex[kParts] = {};
};

// Up to eight groups of meshes moving along the animation paths.
class FxPathAnimEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x2000;
  static constexpr uint32_t kMeshId = 0xF2000;
  static constexpr int kGroups = 8;
  static constexpr int kTimers = 8;
  static constexpr float kTimerStart = 10000.0f;

  FxPathAnimEffect();
  bool Init() override;
  // Moves to the next group with paths and resets every timer.
  void Restart();

  uint32_t id = kId;
  uint32_t meshId = kMeshId;
  int groupsWithPaths = 0;  // the object count the race sounds read
  int current = 0;
  uint8_t enabled = 1;  // the active byte the race sounds read
  float timers[kGroups][kTimers];
};

// Timed bursts in the sky near a placed point.
class FxBurstEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1300;

  bool Init() override;

  uint32_t id = kId;
  uint8_t enabled = 1;  // set by the race every frame
};

// A bright billboard at the sun and a chain of glares toward the camera.
class FxSunGlareEffect : public FxEffect {
public:
  // Enabled when a sun position is given.
  explicit FxSunGlareEffect(const float* position);
  bool Init() override;

  uint8_t enabled = 0;
  float position[3] = {-100.0f, 2000.0f, 100.0f};
  float strength = 0.02f;  // set by the race from the haze
  uint32_t tint = 0xFFFFFFFF;
};
