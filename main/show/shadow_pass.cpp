#include "main/show/shadow_pass.hpp"

#include "base/core/memory.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_states.hpp"
#include "base/gfx/texture.hpp"
#include "main/show/skier_shadow.hpp"

namespace {

// Multiplies the target: the texture plus the vertex grey, so that white
// stays white and black comes out as the grey.
constexpr int kTexturePlusColour = 21;
constexpr uint32_t kMultiply = 0x3;
constexpr int kLaidOrder = 5;
// Lifted off the snow against depth fighting.
constexpr float kLift = 0.03f;

struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

}  // namespace

bool ShadowPass::Init(bool large)
{
  Exit();
  if (!sEng || !sEng->HasDevice())
    return false;
  sTexture* target = sNEW(sTexture);
  const int size = large ? kLarge : kSmall;
  if (!target->CreateRenderTarget(size, size, 1, TF_QUIET) || !target->device) {
    target->Release();
    return false;
  }
  target_ = target;
  // Lit by nothing but black: the figure in black whatever its lights.
  figure_ = sNEW(sMaterial);
  figure_->shadingMode = 1;
  figure_->flags = MF_CULLNONE | MF_LIGHTMATERIAL;
  figure_->emissive = 0xFF000000u;
  laid_ = sNEW(sMaterial);
  laid_->shadingMode = kTexturePlusColour;
  laid_->flags = kMultiply | MF_CULLNONE | MF_NOZWRITE;
  laid_->texParam[0] = LW_LINEAR | LW_CLAMP;
  laid_->drawPriority = kLaidOrder;
  laid_->SetTexture(0, target_);
  quad_ = sNEW(sGeometry);
  return true;
}

void ShadowPass::Exit()
{
  sRelease(quad_);
  sRelease(laid_);
  sRelease(figure_);
  sRelease(target_);
}

int ShadowPass::Size() const
{
  return target_ ? target_->width : 0;
}

sViewport ShadowPass::ViewAbove(const sFVector& point)
{
  sViewport view;
  view.Init();
  // A quarter turn about x: the view looks down its -z, which is the
  // world's down, and the picture's up is the world's -z.
  view.rotation.Identity();
  view.rotation.m[1][1] = 0.0f;
  view.rotation.m[1][2] = -1.0f;
  view.rotation.m[2][1] = 1.0f;
  view.rotation.m[2][2] = 0.0f;
  view.position = {point.x, point.y + kHalf * kZoom, point.z};
  view.farPlane = kFar;
  view.zoomX = view.zoomY = kZoom;
  view.clearColour = 0xFFFFFFFFu;
  view.clearFlags = 3;
  view.fog = 0;
  return view;
}

sFMatrix ShadowPass::CastMatrix(const sFVector& light, float height)
{
  // x' = x - (y - height) lx / ly, the same for z.
  sFMatrix m;
  m.Identity();
  const float ax = -light.x / light.y, az = -light.z / light.y;
  m.m[1][0] = ax;
  m.m[1][2] = az;
  m.m[3][0] = -ax * height;
  m.m[3][2] = -az * height;
  return m;
}

void ShadowPass::Render(const sFVector& skis, const sFVector& light, const Figure& figure)
{
  if (!Ready())
    return;
  const sViewport view = ViewAbove(skis);
  sEng->BeginView(view, target_);
  figure(view, CastMatrix(light, skis.y), figure_);
  sEng->EndView();
}

void ShadowPass::Paint(const ShadowSpot& spot, const sFVector& normal)
{
  if (!Ready() || normal.y <= 0.0f)
    return;
  const uint8_t grey = uint8_t(255 - (spot.colour >> 24));
  const uint32_t colour = 0xFF000000u | grey * 0x010101u;
  // The corners across x and z, their heights on the terrain's plane; the
  // target's top row lies at the smaller z.
  Vertex quad[4];
  const float corner[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 4; i++) {
    const float dx = corner[i][0] * kHalf, dz = corner[i][1] * kHalf;
    const float dy = -(normal.x * dx + normal.z * dz) / normal.y;
    quad[i] = {spot.centre.x + dx, spot.centre.y + dy + kLift, spot.centre.z + dz, colour,
               (corner[i][0] + 1.0f) * 0.5f, (corner[i][1] + 1.0f) * 0.5f};
  }
  quad_->Begin();
  quad_->AddQuads24(quad, 1);
  quad_->End();
  sFMatrix identity;
  identity.Identity();
  sEng->AddJob(quad_, laid_, &identity);
}
