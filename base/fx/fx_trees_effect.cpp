#include "base/fx/fx_trees_effect.hpp"

#include "base/core/color.hpp"
#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/profiler.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_impostor_scenery.hpp"
#include "base/fx/fx_man.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kTreeHeight = -5.1f;  // where the tree stands below the atlas camera's aim

// The bent vertices: position, colour, one texture pair.
constexpr uint32_t kSwayFlags = GF_DIFFUSE | GF_ONE_PAIR | sKindFlags(GK_TRIANGLES);
constexpr int kSwayWords = 6;
constexpr int kLitWords = 9;  // position, the two sway weights and a spare word, colour, u, v
constexpr int kMostVertices = 2048, kMostTriangles = 2048;
constexpr int kDepthBuckets = 64;

void Blend(sFVector& axis, const sFVector& level, float w)
{
  axis.x += w * (level.x - axis.x);
  axis.y += w * (level.y - axis.y);
  axis.z += w * (level.z - axis.z);
  axis.Normalize();
}

}  // namespace

namespace tree_sway {

float Saw(float v)
{
  float f = v + 49152.0f;
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  bits &= 0xFF8001FFu;
  std::memcpy(&f, &bits, 4);
  return f - 32769.0f;
}

// Matrix 0 is the object's, matrix 1 holds the wind vector, its speed and
// the wind's time (ms); the user data are the part's geometry and the
// sway geometry.
void PaintJob(sRenderJob* job)
{
  PerfBegin(PERF_HANDLER1);
  const auto* source = static_cast<const sGeometry*>(job->userObject);
  auto* out = static_cast<sGeometry*>(job->userList);
  int vertices = source->vertexCount, triangles = source->indexCount / 3;
  // The part's own copy of its vertices is read (kept in memory), not its
  // place in a device buffer.
  sVERIFY(source->vertices && vertices > 0 && vertices < kMostVertices && triangles < kMostTriangles);
  sVERIFY(source->vertexWords >= kLitWords);
  const float* wind = &job->matrices[1].m[0][0];
  const float speed = wind[3];
  const int time = int(uint16_t(sFloorToInt(wind[4])));
  const float px = float((time * 229) & 0x1FFFF) / 65536.0f;
  const float py = float((time * 104) & 0x1FFFF) / 65536.0f;
  const float pz = float((time * 146) & 0x1FFFF) / 65536.0f;
  sFMatrix camera;
  sEng->GetCameraMatrix(camera, 1);
  out->Lock(vertices, triangles * 3, kSwayFlags);
  float* bent = reinterpret_cast<float*>(out->vertices);
  float depth[kMostVertices];
  const float* in = reinterpret_cast<const float*>(source->vertices);
  for (int v = 0; v < vertices; v++, in += source->vertexWords, bent += kSwayWords) {
    float x = in[0], y = in[1], z = in[2], w1 = in[3], b = speed * in[4];
    bent[0] = x + wind[0] * w1 + b * Wave(Saw(x * 6.047888f + px));
    bent[1] = y + wind[1] * w1 - speed * w1 * 0.3f + b * Wave(Saw(y * 9.867606f + py));
    bent[2] = z + wind[2] * w1 + b * Wave(Saw(z * 5.4112678f + pz));
    std::memcpy(&bent[3], &in[6], 12);
    depth[v] = bent[0] * camera.m[0][2] + bent[1] * camera.m[1][2] + bent[2] * camera.m[2][2] + camera.m[3][2];
  }
  // Far triangles first: 64 buckets by the sum of their depths, the last
  // added of a bucket first.
  int heads[kDepthBuckets];
  int next[kMostTriangles];
  std::fill(std::begin(heads), std::end(heads), -1);
  const uint16_t* indices = source->indices;
  for (int t = 0; t < triangles; t++) {
    float sum = depth[indices[3 * t]] + depth[indices[3 * t + 1]] + depth[indices[3 * t + 2]];
    int k = std::clamp(sFloorToInt(2.0f * (sum - 36.0f)), 0, kDepthBuckets - 1);
    next[t] = heads[k];
    heads[k] = t;
  }
  uint16_t* sorted = out->indices;
  for (int k = kDepthBuckets - 1; k >= 0; k--)
    for (int t = heads[k]; t >= 0; t = next[t]) {
      std::memcpy(sorted, &indices[3 * t], 6);
      sorted += 3;
    }
  out->UnlockAll(true);
  out->ReleaseBuffers();
  PerfEnd(PERF_HANDLER1);
}

}  // namespace tree_sway

FxTreesEffect::FxTreesEffect(const sLightSet* lightTemplate)
{
  if (lightTemplate) {
    light_ = *lightTemplate;
    lit_ = true;
  }
}

FxTreesEffect::~FxTreesEffect()
{
  sRelease(sway_);
}

uint32_t FxTreesEffect::ColourOf(uint32_t stored)
{
  int g = (3 * int((stored >> 16) & 0xFF) + 5 * int((stored >> 8) & 0xFF) + 2 * int(stored & 0xFF)) >> 3;
  switch (colourMode) {
  case 0:
    return stored;
  case 1:
    return sColorBlend(colourB, colourA, std::clamp(g, 0, 255));
  case 3:
    return sColorBlend(colourB, colourA, sRandom(256));
  default: {
    int o = std::clamp(g - 8 - sRandom(24), 0, 255);
    int w = std::clamp(g * 4, 0, 256);
    uint32_t grey = sColorScale(0xFFB3B3B3, 320);
    uint32_t varied = uint32_t(sRandom(8) + 120) << 16 | uint32_t(sRandom(8) + 120) | 0x8000;
    return sColorScale(sColorBlend(varied, grey, w), o * 2) | 0xFF000000;
  }
  }
}

bool FxTreesEffect::Init()
{
  if (!FxTakePlaced(*owner, kId, kept, instances_))
    return false;
  for (sBillboard& tree : instances_) {
    float s = sFRandom(6.0f);
    sFVector at = tree.position;
    at.y += (s + 8.0f) * 0.9f;
    tree.InitCell(at, s + 8.0f, ColourOf(tree.colour), sRandom(4));
  }
  impostor::Thin(instances_, kept);
  static const int kAtlas[3] = {512, 1024, 2048};
  if (textureDetail < 0 || textureDetail > 2)
    sFatal("FXMAN_TREES: illegal texture detail\n");
  renderer_.Init(int(instances_.size()), 8192, 3072.0f, 0.1f);
  if (sEng && sEng->HasDevice())
    renderer_.InitTargets(kAtlas[textureDetail], kAtlas[textureDetail], 6 + textureDetail, 2, basePriority, 2, 2);
  if (lit_)
    sway_ = sNEW(sGeometry);
  for (int j = 0; j < kQuadrants; j++) {
    uint32_t id = kMeshId + uint32_t(kind * 16 + j);
    meshes_[j] = owner->GetMesh(id);
    if (meshes_[j] == 0)
      sFatal("FxMan->GetMesh(%05x): mesh not found!\n", id);
    if (lit_)
      PrepareMesh(meshes_[j]);
    boxMin_[j] = {1e8f, 1e8f, 1e8f};
    boxMax_[j] = {-1e8f, -1e8f, -1e8f};
    const FxMeshEntry& entry = owner->Mesh(meshes_[j]);
    for (const sStaticPart* part = entry.parts; part; part = part->next) {
      if (part->box < 0 || part->box >= entry.staticPainter->BoxCount())
        continue;
      const sStaticBox& box = entry.staticPainter->Box(part->box);
      boxMin_[j] = {std::min(boxMin_[j].x, box.min.x), std::min(boxMin_[j].y, box.min.y), std::min(boxMin_[j].z, box.min.z)};
      boxMax_[j] = {std::max(boxMax_[j].x, box.max.x), std::max(boxMax_[j].y, box.max.y), std::max(boxMax_[j].z, box.max.z)};
    }
  }
  return true;
}

// The level's light baked into the vertex colours: ambient plus the first
// light by the normal; the material then draws them unlit. The normal's
// first two words then hold the sway weights: how far the wind bends the
// point (growing with its height squared) and how much it shakes (with its
// distance from the trunk).
void FxTreesEffect::PrepareMesh(int index)
{
  sFVector toLight = light_.directions[0];
  toLight.Scale(-1.0f);
  if (toLight.Dot(toLight) > 0.0f)
    toLight.Normalize();
  auto channel = [](uint32_t colour, int shift) { return float((colour >> shift) & 0xFF) / 255.0f; };
  for (sStaticPart* part = owner->Mesh(index).parts; part; part = part->next) {
    sGeometry* geometry = part->geometry;
    if (!geometry || !geometry->vertices)
      continue;
    sVERIFY(geometry->vertexWords >= kLitWords);
    for (int v = 0; v < geometry->vertexCount; v++) {
      float* vertex = reinterpret_cast<float*>(geometry->vertices) + size_t(v) * size_t(geometry->vertexWords);
      sFVector normal{vertex[3], vertex[4], vertex[5]};
      float nl = std::max(0.0f, normal.Dot(toLight));
      uint32_t colour;
      std::memcpy(&colour, &vertex[6], 4);
      uint32_t lit = colour & 0xFF000000;
      for (int shift : {0, 8, 16}) {
        float c = (channel(light_.ambient, shift) + nl * channel(light_.lightColours[0], shift)) * channel(colour, shift);
        lit |= uint32_t(std::clamp(c * 255.0f, 0.0f, 255.0f)) << shift;
      }
      std::memcpy(&vertex[6], &lit, 4);
      vertex[3] = vertex[1] * vertex[1] * 0.0033333334f;
      vertex[4] = std::sqrt(vertex[0] * vertex[0] + vertex[2] * vertex[2]) * 0.033333333f;
    }
    geometry->keepMemory = 1;
    if (part->material) {
      part->material->flags &= ~0x84u;
      sMaterial::PrepareShader(part->material);
    }
  }
}

sViewport FxTreesEffect::AtlasCamera(const sViewport& paintView, float d, float e)
{
  sFVector a = FxRow(paintView.rotation, 2);
  sFVector h{a.z, 0.0f, -a.x};
  if (h.Dot(h) < 1e-12f)
    h = FxRow(paintView.rotation, 0);
  h.Normalize();
  sFVector up{0.0f, 1.0f, 0.0f};
  sFVector third;
  third.SetCross(h, up);
  float w = std::fabs(paintView.rotation.m[1][1]);
  sFVector axes[3] = {FxRow(paintView.rotation, 0), FxRow(paintView.rotation, 1), a};
  const sFVector level[3] = {h, up, third};
  sViewport camera;
  camera.Init();
  for (int k = 0; k < 3; k++) {
    Blend(axes[k], level[k], w);
    camera.rotation.m[k][0] = axes[k].x;
    camera.rotation.m[k][1] = axes[k].y;
    camera.rotation.m[k][2] = axes[k].z;
  }
  camera.position = axes[2];
  camera.position.Scale(17.0f);
  camera.zoomX = 3.0f / (1.0f - d);
  camera.zoomY = 2.7f / (1.0f - e);
  camera.nearPlane = 1.0f;
  camera.farPlane = 64.0f;
  return camera;
}

// How far the trees reach toward the quadrant's edges: the corners of the
// boxes (scaled by 0.75) as this camera sees them. Corners that do not
// project are skipped; the squash stays at most 0.99.
void FxTreesEffect::MeasureSquash(const sViewport& camera)
{
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(camera, nullptr);
  transform.SetObjectPosition(0.0f, kTreeHeight, 0.0f);
  transform.UpdateModelView();
  float x = 0.0f, y = 0.0f;
  for (int j = 0; j < kQuadrants; j++)
    for (int corner = 0; corner < 8; corner++) {
      sFVector p{corner & 1 ? boxMax_[j].x : boxMin_[j].x, corner & 2 ? boxMax_[j].y : boxMin_[j].y,
                 corner & 4 ? boxMax_[j].z : boxMin_[j].z};
      p.Scale(0.75f);
      sFVector screen;
      if (!transform.Project(p, screen))
        continue;
      x = std::max(x, std::fabs(screen.x - 0.5f));
      y = std::max(y, std::fabs(screen.y - 0.5f));
    }
  widthSquash = std::min(1.0f - std::clamp(2.0f * x, 0.0f, 1.0f), 0.99f);
  heightSquash = std::min(1.0f - std::clamp(2.0f * y, 0.0f, 1.0f), 0.99f);
}

void FxTreesEffect::DrawSwaying(int index, const sFMatrix& stand, float f)
{
  const FxWindState& wind = owner->Wind();
  for (const sStaticPart* part = owner->Mesh(index).parts; part; part = part->next) {
    if (!part->geometry || !part->material)
      continue;
    sVERIFY(part->geometry->vertexCount > 0 && part->geometry->vertices);
    sRenderJob* job = sEng->AllocJob(2);
    job->kind = RJ_CALLBACK;
    job->callback = tree_sway::PaintJob;
    job->material = part->material;
    job->lightSelector = lightSelector;
    job->matrices[0] = stand;
    float* w = &job->matrices[1].m[0][0];
    std::fill(w, w + 16, 0.0f);
    w[0] = wind.wind[0] * f;
    w[1] = wind.wind[1] * f;
    w[2] = wind.wind[2] * f;
    w[3] = wind.speed * f;
    w[4] = float(wind.time);
    job->userObject = part->geometry;
    job->userList = sway_;
  }
}

// The four tree versions, one per quadrant of the target, as the atlas
// camera sees them; lit trees sway, each quadrant's a little less.
void FxTreesEffect::DrawCells(sTexture* target, const sViewport& camera)
{
  sFMatrix stand;
  stand.Identity();
  stand.m[3][1] = kTreeHeight;
  sEng->ClearTarget(target, 0, 3);
  for (int i = 0; i < kQuadrants; i++) {
    sViewport quadrant = impostor::CellView(camera, i >= 2 ? 0.5f : 0.0f, i % 2 ? 0.5f : 0.0f, 0.5f, 0.5f);
    if (!sEng->BeginView(quadrant, target, nullptr))
      continue;
    owner->SetPaintView(&quadrant);
    if (lit_)
      DrawSwaying(meshes_[i], stand, 1.0f - float(i) * 0.2f);
    else
      owner->DrawMesh(meshes_[i], &stand, lightSelector, 0.0f, -1);
    sEng->EndView();
    owner->SetPaintView(nullptr);
  }
}

void FxTreesEffect::PrePaint()
{
  if (renderer_.Disabled() || !renderer_.Atlas() || int(instances_.size()) <= kFewest)
    return;
  // Measured with the camera unsquashed, so that the squash does not feed
  // back into itself from frame to frame, then drawn squashed.
  MeasureSquash(AtlasCamera(owner->GetPaintView(), 0.0f, 0.0f));
  sViewport camera = AtlasCamera(owner->GetPaintView(), widthSquash, heightSquash);
  redraw = 0;
  DrawCells(renderer_.Atlas(), camera);
  renderer_.BuildLevels();
}

void FxTreesEffect::Paint()
{
  renderer_.tilt = tilt;
  renderer_.tiltFactor = tiltFactor;
  if (int(instances_.size()) > kFewest)
    renderer_.Paint(instances_.data(), int(instances_.size()), 7.0f, 2.5f, widthSquash, heightSquash);
}
