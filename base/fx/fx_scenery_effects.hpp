#pragma once
// The scenery effects that stand along a race course: spectators, waving
// flags and display boards. For now each holds the settings the race
// gives it and reads back, takes its meshes from the manager and draws
// nothing.

#include "base/fx/fx_effect.hpp"
#include "base/gfx/light.hpp"

#include <cstdint>

class mFont;

// Spectators: eight animated spectator meshes shown as billboards.
class FxAudienceEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1301;
  static constexpr int kPlayers = 8;
  // The crowd distance when the effect has no target.
  static constexpr float kNoTargetDistance = 400.0f;

  // The animation script of the spectators.
  explicit FxAudienceEffect(const char* animationFile);
  bool Init() override;

  // How far the nearest spectators stand from the target point.
  float CrowdDistance() const { return hasTarget ? targetDistance : kNoTargetDistance; }

  const char* animationFile;
  uint32_t id = kId;
  int mode = 0;
  int crowdLevel = 0;
  float look[4] = {};        // the direction the crowd looks to
  float target[3] = {};      // the race's target point
  uint8_t hasTarget = 0;
  float targetDistance = kNoTargetDistance;
  uint32_t renderFlags = 0;
};

// Waving flags: a pole and a cloth with one of the effect sprites on it
// at every placed transform.
class FxFlagEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1000;
  static constexpr uint32_t kMeshId = 0xF1000;
  static constexpr int kFlags = 16;

  explicit FxFlagEffect(const sLightSet* light);
  bool Init() override;
  // The first nation's flag among the effect sprites.
  static constexpr int kNationFlags = 12;

  // Gives every flag the first nation's flag with probability 35 in 100,
  // else the second's.
  void SetFlagNations(int first, int second);

  uint32_t id = kId;
  uint32_t meshId = kMeshId;
  int meshIndex = 0;
  int flagCount = kFlags;
  int pictures[kFlags] = {};
  sLightSet light = {};
  uint32_t lightSelector = 0x80000003;
};

// Display boards: banners between two poles showing the racer's name, the
// venue and fixed texts.
class FxDisplayBoardEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x1100;
  static constexpr uint32_t kMeshId = 0xF1100;
  static constexpr int kTexts = 10;

  // The font of the texts, the race's list of ten text pointers (first and
  // last name, venue, seven fixed texts), read whenever the board is drawn.
  FxDisplayBoardEffect(mFont* font, const char16_t* const* texts, const sLightSet* light);
  bool Init() override;
  void PrePaint() override;

  mFont* font;
  const char16_t* const* texts;
  uint32_t id = kId;
  uint32_t meshId = kMeshId;
  int meshIndex = 0;
  uint8_t redraw = 0;  // set by the race; the next PrePaint draws the texts and clears it
  uint8_t ready = 0;   // set by Init
  sLightSet light = {};
};
