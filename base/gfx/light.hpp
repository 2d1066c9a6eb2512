#pragma once
// Fixed-function lighting in two forms. A light set is four directional
// lights with an ambient colour, kept in slots 1..31 and selected per job
// (the skier, objects, menu models). Light slots 0..63 are single ambient,
// directional, point or spot lights that a job enables by a mask. Choosing
// one form turns the lights of the other off.

#include "base/core/matrix.hpp"

#include <cstdint>

struct sLightSet {
  sFMatrix matrices[4];     // not read by the renderer
  uint32_t colours[4];      // not read by the renderer
  uint32_t ambient;
  uint32_t lightColours[4];  // 0 switches the light off
  sFVector directions[4];
  uint32_t reserved[3];     // not read by the renderer
  sFVector4 reservedVector;
  float reservedFloats[5];
  uint32_t reservedMasks[3];

  void Init();
  // Alpha 0xFF in the ambient and every non-zero light colour, the
  // directions normalised. Call before storing the set.
  void Prepare();
};

enum sLightKind : int { LK_NONE = 0, LK_AMBIENT = 1, LK_DIRECTIONAL = 2, LK_POINT = 3, LK_SPOT = 4 };

struct sLight {
  int kind;
  sFVector position;
  sFVector direction;
  float red, green, blue;
  float unused;
  float intensity;
  float range;
  float innerCone, outerCone;  // radians
  uint32_t reserved[4];
};

constexpr int kLightSetSlots = 32;  // 1..31 usable
constexpr int kLightSlots = 64;

// The light cache: -1 unknown, -2 light slots in use, else the set.
constexpr int kLightsUnknown = -1;
constexpr int kLightSlotsInUse = -2;
// Makes the light cache unknown (every frame end).
void sForgetLights();
// The light cache: the current set, kLightSlotsInUse or kLightsUnknown.
int sCurrentLights();
// Every stored light slot back to kind 0, the count to 0.
void sClearLights();
