/*
 * Animates cloth flags on swinging poles and submits them for drawing. Init finds the placed
 * transforms through the owning manager, so the effect has to be added there beforehand, and
 * builds one cloth per transform it keeps. Calc merely adds up time; the cloth moves in Paint,
 * where each flag is stepped with the manager's current wind, turned into a shaded grid and
 * followed by its pole mesh. Step also sets the swing angle that PoleMatrix reads, so it has to
 * run first.
 */
#include "base/fx/fx_flag_effect.hpp"

#include "base/core/color.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfPi = 1.57079633f;
constexpr float kMaxStretch = 0.3f;  // the largest component between row neighbours

}  // namespace

uint32_t FxClothShade(uint32_t dark, uint32_t lit, const sFVector& normal, const sFVector& direction)
{
  // The absolute value lights both faces of the cloth alike. The normal is not unit length: a
  // square 0.3 by 0.3 quad gives 0.09 times 13.333333, or 1.2, which head-on to a unit direction
  // would weigh 307 without the clamp.
  int s = std::clamp(sFloorToInt(std::fabs(normal.Dot(direction)) * 256.0f), 0, 256);
  return sColorBlend(lit, dark, s);
}

FxFlagCloth::FxFlagCloth(const sFMatrix& placed, const sLightSet& lightSet) : light(lightSet)
{
  geometry = sNEW(sGeometry);
  orientation.SetFromMatrix(placed);
  position = {placed.m[3][0], placed.m[3][1] + 1.1f, placed.m[3][2]};
  swingSpeed = sFRandom(0.002f) + 0.0005f;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c < kColumns; c++)
      points[r * kColumns + c] = {float(c) * 0.3f, 5.0f - float(r) * 0.3f, 0.0f};
}

FxFlagCloth::~FxFlagCloth()
{
  sRelease(geometry);
}

void FxFlagCloth::Step(int t, const float wind[3], Vertex out[kRows * kColumns])
{
  windStep = {0.025f * wind[0], -0.05f, 0.025f * wind[2]};
  float ms = float(t);
  // Upright is pi/2, and the pole leans at most 0.9 radians either way from it.
  swing = std::sin(ms * swingSpeed) * 0.9f + kHalfPi;
  poleTop = {0.0f, 5.0f * std::sin(swing), 5.0f * std::cos(swing)};
  poleTop.Rotate(orientation);
  for (int r = 0; r < kRows; r++) {
    sFVector* row = &points[r * kColumns];
    row[0] = poleTop;
    // Row 0 sits at 0.94 of the pole's length and row 7 at 0.52, so rows are 0.3 units apart on
    // the 5-unit pole. Column 0 is set afresh on each call; the other columns carry on from where
    // the last call left them.
    row[0].AddScaled(poleTop, -0.06f * float(r + 1));
    float fr = float(r);
    sFVector gust{std::sin(fr + 0.01f * ms), std::sin(fr + 0.02f * ms), std::sin(fr + 0.03f * ms)};
    for (int c = 1; c < kColumns; c++) {
      row[c].Add(windStep);
      row[c].AddScaled(gust, float(c) * 0.001f);
      sFVector d;
      // Columns are settled outward from the pole, so each point is measured against a neighbour
      // already in its final place. The limit is on the largest component: a gap of (0.6, 0.2, 0)
      // is halved to (0.3, 0.1, 0), keeping its direction.
      d.SetSub(row[c], row[c - 1]);
      float largest = d.MaxAbs();
      if (largest > kMaxStretch) {
        row[c] = row[c - 1];
        row[c].AddScaled(d, kMaxStretch / largest);
      }
    }
  }
  // Lit from the normal of each quad; the first row and column take their
  // neighbours' colours.
  uint32_t dark = light.ambient | 0xFF000000, lit = light.lightColours[0] | 0xFF000000;
  for (int r = 0; r < kRows; r++)
    for (int c = 0; c < kColumns; c++) {
      int i = r * kColumns + c;
      Vertex& v = out[i];
      v = {points[i].x + position.x, points[i].y + position.y, points[i].z + position.z, 0,
           float(c) * 0.09090909f, float(r) * 0.14285715f};
      if (r == 0 || c == 0)
        continue;
      sFVector above, previous, normal;
      above.SetSub(points[i - kColumns], points[i]);
      previous.SetSub(points[i - 1], points[i]);
      normal.SetCross(above, previous);
      normal.Scale(13.333333f);
      v.colour = FxClothShade(dark, lit, normal, light.directions[0]);
    }
  // Column 0 comes before row 0, because the corner vertex copies row 1, column 0, which this loop
  // fills.
  for (int r = 1; r < kRows; r++)
    out[r * kColumns].colour = out[r * kColumns + 1].colour;
  for (int c = 0; c < kColumns; c++)
    out[c].colour = out[kColumns + c].colour;
}

sFMatrix FxFlagCloth::PoleMatrix() const
{
  sMatrix33 lean, rotation;
  lean.SetRotation(0.0f, swing - kHalfPi, 0.0f);
  rotation.Mul(lean, orientation);
  sFMatrix matrix;
  matrix.Set(rotation, position);
  return matrix;
}

sLightSet FxClothLight(const sLightSet* lightTemplate)
{
  sLightSet light;
  light.Init();
  if (lightTemplate) {
    light.ambient = lightTemplate->ambient;
    light.lightColours[0] = lightTemplate->lightColours[0];
    light.directions[0] = lightTemplate->directions[0];
    light.Prepare();
  }
  return light;
}

FxFlagEffect::FxFlagEffect(const sLightSet* lightTemplate) : light(FxClothLight(lightTemplate)) {}

FxFlagEffect::~FxFlagEffect()
{
  for (FxFlagCloth*& cloth : cloths)
    sDelete(cloth);
}

bool FxFlagEffect::Init()
{
  const sFMatrix* transforms = nullptr;
  int placed = owner->FindPlacements(kId, &transforms);
  if (placed == 0)
    return false;
  meshIndex = owner->GetMesh(kMeshId);
  if (meshIndex == 0)
    return false;
  if (placed > kFlags)
    sDPrintF("FxFlagEffect: %d flags placed, %d drawn\n", placed, kFlags);
  count = std::min(placed, kFlags);
  for (int i = 0; i < count; i++)
    cloths[i] = sNEW(FxFlagCloth, transforms[i], light);
  SetFlagPictures(14, 18);
  return true;
}

int FxFlagEffect::SetFlagPictures(int first, int second)
{
  for (int i = 0; i < count; i++)
    cloths[i]->picture = sRandom(100) < 35 ? first : second;
  return count;
}

// A cloth whose picture the sprite bank does not hold is left out; its
// pole is drawn.
void FxFlagEffect::Paint()
{
  const sSpriteHandler* sprites = owner->Sprites();
  if (count && !sprites)
    sFatal("FXMAN:FLAG: no material found!\n");
  // The vertices already include the flag's position, so the grid needs no transform of its own.
  sFMatrix identity;
  identity.Identity();
  for (int i = 0; i < count; i++) {
    FxFlagCloth& cloth = *cloths[i];
    sMaterial* material = sprites->Material(cloth.picture);
    FxFlagCloth::Vertex vertices[FxFlagCloth::kRows * FxFlagCloth::kColumns];
    // Stepped even when the picture is missing, since the pole still needs its new swing angle.
    cloth.Step(elapsed, owner->Wind().wind, vertices);
    if (material) {
      cloth.geometry->Begin();
      cloth.geometry->AddGrid24(vertices, FxFlagCloth::kColumns, FxFlagCloth::kRows, FxFlagCloth::kColumns);
      cloth.geometry->End();
      sEng->AddJob(cloth.geometry, material, &identity);
    }
    sFMatrix pole = cloth.PoleMatrix();
    owner->DrawMesh(meshIndex, &pole, lightSelector, 0.0f, -1);
  }
}

void FxFlagEffect::Calc(int ms)
{
  elapsed += ms;
}
