#pragma once
// FxTreesEffect: every tree of a race level. Each frame four versions of
// one tree kind, lit by the level's light, are drawn into the quadrants of
// a render-to-texture atlas as the camera sees them; the impostor renderer
// then draws the placed trees (billboard group 0x100) as billboards that
// each show one quadrant.

#include "base/draw/impostor_renderer.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>
#include <vector>

class sGeometry;
class sTexture;
struct sRenderJob;

namespace tree_sway {

// The periodic value in -1..1 of v (period 2, steps of 1/256): v added to
// 49152 in single precision, the sign, exponent and low 9 mantissa bits
// kept, less 32769.
float Saw(float v);
// c^3 - c.
inline float Wave(float c)
{
  return c * c * c - c;
}
// The job's painting: the part's vertices bent by the wind of the job's
// second matrix into the sway geometry, its triangles far to near, drawn.
void PaintJob(sRenderJob* job);

}  // namespace tree_sway

class FxTreesEffect : public FxEffect {
public:
  static constexpr uint32_t kId = 0x100;
  static constexpr uint32_t kMeshId = 0xF0100;
  static constexpr int kQuadrants = 4;
  // With no more instances than this nothing is drawn.
  static constexpr int kFewest = 10;

  // With a light template the tree meshes are lit by its ambient and
  // first light.
  explicit FxTreesEffect(const sLightSet* lightTemplate);
  ~FxTreesEffect() override;
  bool Init() override;
  void PrePaint() override;
  void Paint() override;

  // The atlas camera for a paint view, zoomed by the squash; the tree
  // stands at (0, -5.1, 0) of it.
  static sViewport AtlasCamera(const sViewport& paintView, float d, float e);

  uint8_t redraw = 1;  // cleared by the race at phase changes
  int32_t kept = 0x10000;  // 16.16 fraction of the placed trees kept
  int textureDetail = 0;   // atlas 512, 1024 or 2048
  int kind = 1;            // tree kind 0-2
  int colourMode = 1;
  uint32_t colourA = 0xFF000000, colourB = 0xFFFFFFFF;
  uint32_t lightSelector = 0x80000001;
  uint8_t tilt = 0;
  float tiltFactor = 0.5f;
  int basePriority = 20;
  float widthSquash = 0.0f, heightSquash = 0.0f;

  const ImpostorRenderer& Renderer() const { return renderer_; }
  const std::vector<sBillboard>& Instances() const { return instances_; }

private:
  void PrepareMesh(int index);
  // Each part as a job whose painting bends it in the wind, scaled by f.
  void DrawSwaying(int index, const sFMatrix& stand, float f);
  void DrawCells(sTexture* target, const sViewport& camera);
  void MeasureSquash(const sViewport& camera);
  uint32_t ColourOf(uint32_t stored);

  ImpostorRenderer renderer_;
  sGeometry* sway_ = nullptr;  // receives the bent copy of a part while it is painted
  std::vector<sBillboard> instances_;
  int meshes_[kQuadrants] = {};
  sFVector boxMin_[kQuadrants] = {}, boxMax_[kQuadrants] = {};
  sLightSet light_ = {};
  bool lit_ = false;
};
