/*
 * Turns the placed spectators into billboards that share eight animated pictures. Init takes the
 * placements, gives each a colour, size and random cell, thins them out and loads meshes and
 * script. Calc moves the eight players on; PrePaint poses the meshes, measures how much of a cell
 * they fill and draws them into the atlas; Paint hands the billboards to the renderer with the
 * squash PrePaint left behind. PrePaint must therefore run before Paint in a frame.
 */
#include "base/fx/fx_audience_effect.hpp"

#include "base/core/color.hpp"
#include "base/core/debug.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/fx/fx_impostor_scenery.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/texture.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStandHeight = -0.95f;  // where the spectator stands below the camera's aim
constexpr float kCameraDistance = 3.2f;
constexpr float kZoom = 2.0f;
// Room left around the measured bones (their meshes reach past them).
constexpr float kMargin = 0.12f;

// The horizontal axis across a view axis.
sFVector Across(const sFVector& a)
{
  // At right angles to the view axis: a view along (0, 0, 1) gives (1, 0, 0). Looking straight up
  // or down leaves nothing to normalize, so the x axis stands in.
  sFVector h{a.z, 0.0f, -a.x};
  if (h.Dot(h) < 1e-12f)
    return {1.0f, 0.0f, 0.0f};
  h.Normalize();
  return h;
}

// Upright, with the spectator's right (its x axis) along the horizontal
// part of the direction: a spectator "looking along" the camera's
// horizontal axis faces the camera.
sMatrix33 Facing(const sFVector& direction)
{
  sMatrix33 rotation;
  rotation.Identity();
  sFVector right{direction.x, 0.0f, direction.z};
  // A vertical direction has no horizontal part and keeps the identity.
  if (right.Dot(right) < 1e-12f)
    return rotation;
  right.Normalize();
  const sFVector up{0.0f, 1.0f, 0.0f};
  sFVector front;
  front.SetCross(right, up);
  FxSetRow(rotation, 0, right);
  FxSetRow(rotation, 1, up);
  FxSetRow(rotation, 2, front);
  return rotation;
}

uint32_t SpectatorColour(uint32_t stored)
{
  // A grey of 7 parts green, 2 red and 1 blue: stored 0x804020 gives (448 + 256 + 32) / 10 = 73.
  // The random part makes spectators of one stored colour differ.
  int c = (7 * int((stored >> 8) & 0xFF) + 2 * int((stored >> 16) & 0xFF) + int(stored & 0xFF)) / 10;
  c = std::clamp(c, 0, 255);
  return sColorScale(0x909090, (sRandom(48) + c + 32) * 2) | 0xFF000000;
}

}  // namespace

FxAudienceEffect::FxAudienceEffect(const char* script) : scriptName_(script) {}

bool FxAudienceEffect::Init()
{
  if (!FxTakePlaced(*owner, kId, kept, instances_))
    return false;
  for (sBillboard& spectator : instances_) {
    // Colour and position are read before InitCell sets up the same billboard. The position rises
    // by 0.6 of the size: 0.9 for a size of 1.5.
    uint32_t colour = SpectatorColour(spectator.colour);
    float f = sizeBase + sFRandom(sizeSpread);
    sFVector at = spectator.position;
    at.y += f - f * 0.4f;
    spectator.InitCell(at, f, colour, sRandom(kCells));
  }
  impostor::Thin(instances_, kept);
  static const int kAtlas[3] = {512, 1024, 2048};
  if (resolution < 0 || resolution > 2)
    sFatal("FXMAN_AUDIENCE: unknown audience resolution!\n");
  renderer_.Init(int(instances_.size()), 4096, 1536.0f, 0.75f);
  if (sEng && sEng->HasDevice())
    renderer_.InitTargets(kAtlas[resolution], kAtlas[resolution], 6 + resolution, 2, basePriority, 4, 2);
  for (int i = 0; i < kCells; i++) {
    meshes_[i] = owner->GetMesh(kMeshId + uint32_t(i));
    if (meshes_[i] == 0)
      sFatal("FxMan->GetMesh(%05x): mesh not found!\n", kMeshId + uint32_t(i));
  }
  if (!script_.Load(scriptName_))
    sFatal("FXMAN_AUDIENCE: no animation script %s\n", scriptName_);
  for (sAnimationPlayer& player : players_)
    player.SetGroup(script_, kGroup, -1, 0.25f);
  const sBonePainter* painter = owner->Mesh(meshes_[0]).bonePainter;
  sVERIFY(painter);
  for (int b = 0; b < kBones; b++)
    bones_[b] = painter->FindBone(kBoneIds[b]);
  std::fill(std::begin(cellWidthSquash), std::end(cellWidthSquash), 0.0f);
  std::fill(std::begin(cellHeightSquash), std::end(cellHeightSquash), 0.0f);
  widthSquash = heightSquash = 0.0f;
  calculated_ = true;
  return true;
}

float FxAudienceEffect::CrowdDistance() const
{
  if (renderer_.Disabled() || !renderer_.Atlas())
    return kNoRendererDistance;
  return renderer_.Nearest();
}

sMatrix33 FxAudienceEffect::LookRotation(int look, const float lookVector[3], const sFVector& h)
{
  sFVector along{lookVector[0], lookVector[1], lookVector[2]};
  switch (look) {
  case 0:
    return Facing(along);
  case 1: {
    // The share is taken as radians off a quarter turn: h (1, 0, 0) and the look vector (0, 0, -1)
    // give a share of 0 and an angle of pi / 2. When h points to negative z, just the share's sign
    // counts.
    float v = along.Dot(h);
    if (h.z < 0.0f)
      v = v < 0.0f ? -1.0f : 1.0f;
    sMatrix33 rotation;
    rotation.SetRotation(kPi * 0.5f - v, 0.0f, 0.0f);
    return rotation;
  }
  case 2:
    return Facing(h);
  case 3:
    return Facing({-h.x, -h.y, -h.z});
  default:
    sFatal("FXMAN_AUDIENCE: unknown audience look!\n");
  }
}

float FxAudienceEffect::SquashOf(float largest, bool measured)
{
  if (!measured)
    return 0.0f;
  // The reach is doubled to span both sides of the centre: 0.3 uses 0.72 of the cell with the
  // margin, a squash of 0.28; 0.44 or more gives 0.
  return std::min(1.0f - std::clamp(2.0f * largest + kMargin, 0.0f, 1.0f), 0.99f);
}

sViewport FxAudienceEffect::AtlasCamera(const sViewport& paintView, float width, float height)
{
  sFVector a = FxRow(paintView.rotation, 2);
  a.Normalize();
  sFVector h = Across(a);
  sFVector up;
  up.SetCross(a, h);
  sViewport camera;
  camera.Init();
  FxSetRow(camera.rotation, 0, h);
  FxSetRow(camera.rotation, 1, up);
  FxSetRow(camera.rotation, 2, a);
  camera.position = a;
  camera.position.Scale(kCameraDistance);
  // A squash of 0.28 zooms by 2 / 0.72, about 2.78. The cap keeps the divisor above 0.
  camera.zoomX = kZoom / (1.0f - std::min(width, 0.99f));
  camera.zoomY = kZoom / (1.0f - std::min(height, 0.99f));
  camera.nearPlane = 0.5f;
  camera.farPlane = 16.0f;
  return camera;
}

sFMatrix FxAudienceEffect::ObjectMatrix(const sViewport& camera) const
{
  sFMatrix object;
  object.Set(LookRotation(look, lookVector, FxRow(camera.rotation, 0)), {0.0f, kStandHeight, 0.0f});
  return object;
}

// The cell's squash is measured with the unsquashed camera, so that the
// measurement does not feed back into itself. A bone the mesh lacks is
// left out.
void FxAudienceEffect::Pose(int cell, const sFMatrix& object, const sViewport& camera, bool measure)
{
  owner->DrawMeshAnimated(meshes_[cell], object, lightSelector, float(times_[cell]));
  if (!measure)
    return;
  sBonePainter* painter = owner->Mesh(meshes_[cell]).bonePainter;
  // The bones must be posed before their matrices are read. The translation row of each is
  // projected, with the cell's centre at 0.5, so a bone at (0.2, 0.65) reaches 0.3 across and 0.15
  // down.
  painter->Animate(times_[cell], 0, times_[cell], nullptr);
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(camera, nullptr);
  transform.SetObjectMatrix(object);
  transform.UpdateModelView();
  float x = 0.0f, y = 0.0f;
  bool measured = false;
  for (int bone : bones_) {
    if (bone < 0 || bone >= painter->BoneCount())
      continue;
    sFMatrix matrix;
    painter->GetBoneMatrix(bone, matrix);
    sFVector screen;
    if (!transform.Project({matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]}, screen))
      continue;
    x = std::max(x, std::fabs(screen.x - 0.5f));
    y = std::max(y, std::fabs(screen.y - 0.5f));
    measured = true;
  }
  cellWidthSquash[cell] = SquashOf(x, measured);
  cellHeightSquash[cell] = SquashOf(y, measured);
}

void FxAudienceEffect::DrawCells(sTexture* target, const sViewport& camera, const sFMatrix& object, bool pose,
                                 bool measure)
{
  sViewport unsquashed = AtlasCamera(owner->GetPaintView(), 0.0f, 0.0f);
  sEng->ClearTarget(target, 0, 3);
  for (int i = 0; i < kCells; i++) {
    // The low two bits of i give the column, the next the row: cell 6 starts at (0.5, 0.5).
    sViewport cell = impostor::CellView(camera, float(i & 3) * 0.25f, i & 4 ? 0.5f : 0.0f, 0.25f, 0.5f);
    if (pose && Due(i, frameCounter, updateStride))
      Pose(i, object, unsquashed, measure);
    if (!sEng->BeginView(cell, target, nullptr))
      continue;
    // The view is a local of this pass, so the owner's pointer to it is taken back before the pass
    // ends.
    owner->SetPaintView(&cell);
    owner->DrawMesh(meshes_[i], &object, lightSelector, float(times_[i]), -1);
    sEng->EndView();
    owner->SetPaintView(nullptr);
  }
}

void FxAudienceEffect::PrePaint()
{
  if (renderer_.Disabled() || !renderer_.Atlas() || int(instances_.size()) <= kFewest)
    return;
  sViewport camera = AtlasCamera(owner->GetPaintView(), 0.0f, 0.0f);
  sFMatrix object = ObjectMatrix(camera);
  frameCounter++;
  // A redraw poses every cell whatever the stride; advancing by 0 ms reads the players' times
  // without moving them.
  bool redrawFrame = redraw || firstFrame_;
  if (redrawFrame) {
    redraw = 0;
    firstFrame_ = false;
    frameCounter = 0;
    for (int i = 0; i < kCells; i++) {
      times_[i] = players_[i].Advance(script_, 0);
      Pose(i, object, camera, true);
    }
  }
  // One squash serves the whole atlas, so the smallest is taken and the spectator reaching
  // farthest still fits.
  widthSquash = *std::min_element(std::begin(cellWidthSquash), std::end(cellWidthSquash));
  heightSquash = *std::min_element(std::begin(cellHeightSquash), std::end(cellHeightSquash));
  sViewport squashed = AtlasCamera(owner->GetPaintView(), widthSquash, heightSquash);
  // After a redraw the cells are freshly posed and are just drawn. Otherwise the due ones are
  // posed, and measured again if a Calc has moved the times since the last PrePaint.
  DrawCells(renderer_.Atlas(), squashed, object, !redrawFrame, calculated_);
  renderer_.BuildLevels();
  calculated_ = false;
}

void FxAudienceEffect::Paint()
{
  if (int(instances_.size()) <= kFewest)
    return;
  renderer_.tint = tint;
  renderer_.Paint(instances_.data(), int(instances_.size()), 2.5f, 1.5f, widthSquash, heightSquash);
}

void FxAudienceEffect::Calc(int ms)
{
  // Negative time counts as none.
  for (int i = 0; i < kCells; i++)
    times_[i] = players_[i].Advance(script_, std::max(ms, 0));
  calculated_ = true;
}
