/*
 * Turns a crowd of instances into a few batches of blended billboards, using depth buckets in
 * place of a sort. Init sizes the arrays and InitTargets makes the textures, materials and
 * batches; both must have run before Paint. In a frame the owner draws level 0, BuildLevels
 * shrinks it step by step, and Paint computes the band limits, chains the instances into buckets,
 * copies them out far to near and queues one run per band. Band i samples level i / 2, and odd
 * bands fade, which ties the limits, the materials and the runs together.
 */
#include "base/draw/impostor_renderer.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/platform_state.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace impostor {

// With 2 levels, 100 buckets, s 20, divisor 2 and far fraction 0.75 the limits are 0, 15, 20, 75,
// 100: level 0 alone, the cross-fade, level 1 alone, the fade-out.
void BandLimits(int levels, int buckets, float s, float divisor, float farFraction, int* limits)
{
  int n = 2 * levels + 1;
  sVERIFY(levels >= 1 && levels <= kMaxLevels && buckets >= n);
  limits[0] = 0;
  for (int k = 1; k < levels; k++) {
    limits[2 * k - 1] = sFloorToInt(s * 0.75f);
    limits[2 * k] = sFloorToInt(s);
    s *= divisor;
  }
  limits[2 * levels - 1] = sFloorToInt(float(buckets) * farFraction);
  limits[2 * levels] = buckets;
  // The first pass pushes limits up, the second pulls them back under the bucket count, so no band
  // is empty. In the example above, s 200 gives 0, 150, 200, 75, 100, then 0, 150, 200, 201, 100
  // and at last 0, 97, 98, 99, 100.
  for (int i = 1; i < n; i++)
    if (limits[i] <= limits[i - 1])
      limits[i] = limits[i - 1] + 1;
  limits[n - 1] = buckets;
  for (int i = n - 2; i >= 0; i--)
    if (limits[i] >= limits[i + 1])
      limits[i] = limits[i + 1] - 1;
}

int BucketOf(float depth, float bucketsPerUnit, int buckets)
{
  // Floor, not a cast: a depth of -0.5 buckets must give -1, where truncation would put an
  // instance behind the eye into bucket 0.
  int bucket = sFloorToInt(depth * bucketsPerUnit);
  return bucket >= 0 && bucket < buckets ? bucket : -1;
}

uint32_t FadeAlpha(float depth, float start, float end)
{
  // Halfway through the band this gives 255 - 128 = 127; at the end it gives -1, which the clamp
  // lifts to 0. The lower bound on the width avoids a division by zero.
  float alpha = 255.0f - (depth - start) * 256.0f / std::max(end - start, 1e-6f);
  return uint32_t(std::clamp(sFloorToInt(alpha), 0, 255));
}

int OrderByBands(sBillboard* instances, int count, const sFVector& axis, float eyeDepth, float perUnit,
                 const int* limits, int levels, float depthRange, int* heads, int* next, sBillboard* out,
                 BandRun* runs)
{
  int buckets = limits[2 * levels];
  std::fill(heads, heads + buckets, -1);
  for (int i = 0; i < count; i++) {
    float depth = eyeDepth - axis.Dot(instances[i].position);
    // The float's bits go into the spare word unchanged, so the copies carry their depth along for
    // the fade and for Paint's nearest depth.
    std::memcpy(&instances[i].reserved, &depth, 4);
    int bucket = BucketOf(depth, perUnit, buckets);
    if (bucket < 0)
      continue;
    // Each bucket is a chain through next, with new instances put in front. Within one bucket the
    // order is therefore the reverse of the input, not by depth.
    next[i] = heads[bucket];
    heads[bucket] = i;
  }
  int queued = 0, runCount = 0;
  for (int band = 2 * levels - 1; band >= 0; band--) {
    int first = queued;
    float start = float(limits[band]) * depthRange / float(buckets);
    float end = float(limits[band + 1]) * depthRange / float(buckets);
    for (int bucket = limits[band + 1] - 1; bucket >= limits[band]; bucket--)
      for (int node = heads[bucket]; node >= 0; node = next[node]) {
        sBillboard& copy = out[queued++] = instances[node];
        if (band % 2 == 1) {
          float depth;
          std::memcpy(&depth, &copy.reserved, 4);
          // Only the copy's alpha byte is replaced; the caller's instance keeps its colour.
          copy.colour = FadeAlpha(depth, start, end) << 24 | (copy.colour & 0xFFFFFF);
        }
      }
    // Bands without copies give no run, so a run has at least one copy, and Paint can index its
    // last one.
    if (queued > first)
      runs[runCount++] = {band, first, queued - first};
  }
  return runCount;
}

int DrawnOf(int count, int used)
{
  // Rounds up to whole batches, then cuts to those left: 10000 billboards with 70 batches used
  // need 3 but get 2, so 8192 are drawn. The rest, at the near end of the run, are left out.
  int batches = std::min((count + kBatch - 1) / kBatch, std::max(kGeometries - used, 0));
  return std::min(count, batches * kBatch);
}

void Thin(std::vector<sBillboard>& instances, int32_t kept)
{
  // The product is taken in 64 bits because a count times a 16.16 fraction soon passes 32. A kept
  // value of 32768 leaves 50 of 101 instances.
  size_t keep = size_t((int64_t(instances.size()) * kept) >> 16);
  while (instances.size() > keep) {
    size_t victim = size_t(sRandom(int(instances.size())));
    instances[victim] = instances.back();
    instances.pop_back();
  }
}

sViewport CellView(const sViewport& camera, float left, float top, float width, float height)
{
  sViewport cell = camera;
  cell.x0 = left;
  cell.y0 = top;
  cell.x1 = left + width;
  cell.y1 = top + height;
  cell.clearFlags = 0;
  return cell;
}

}  // namespace impostor

using namespace impostor;

namespace {

// The band materials draw both faces: the billboards' corners run
// clockwise on screen.
constexpr uint32_t kNoCulling = 0x8;
// The level copies: opaque, both faces, no depth test or write, no alpha
// test.
constexpr uint32_t kCopyFlags = 0x78;

sMaterial* NewMaterial(int shading, uint32_t flags)
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = shading;
  material->flags = flags;
  return material;
}

}  // namespace

ImpostorRenderer::~ImpostorRenderer()
{
  Release();
}

void ImpostorRenderer::Init(int capacity, int buckets, float depthRange, float farFraction)
{
  if (disabled_)
    return;
  sVERIFY(capacity >= 0 && buckets > 0 && depthRange > 0.0f);
  capacity_ = capacity;
  buckets_ = buckets;
  depthRange_ = depthRange;
  farFraction_ = farFraction;
  heads_.assign(size_t(buckets), -1);
  next_.assign(size_t(capacity), -1);
  out_.assign(size_t(capacity), sBillboard{});
}

void ImpostorRenderer::InitTargets(int width, int height, int levels, int divisor, int basePriority, int across,
                                   int down)
{
  // The pointers below are overwritten without a release, so a second call needs Release first.
  sVERIFY(levels >= 1 && levels <= kMaxLevels && divisor >= 1 && across >= 1 && down >= 1);
  levelCount_ = levels;
  divisor_ = divisor;
  cellWidth_ = 1.0f / float(across);
  cellHeight_ = 1.0f / float(down);
  for (sGeometry*& batch : batches_)
    batch = sNEW(sGeometry);
  for (int level = 0; level < levels; level++) {
    sTexture* target = levels_[level] = sNEW(sTexture);
    // The target is already stored in levels_, so on failure Release frees it together with all
    // made before it.
    if (!target->CreateRenderTarget(std::max(width, 1), std::max(height, 1), 1, TF_QUIET) || !target->device) {
      Release();
      disabled_ = true;
      return;
    }
    // The device may give a smaller target than asked for.
    width = target->width / divisor;
    height = target->height / divisor;
  }
  for (int level = 1; level < levels; level++) {
    copies_[level] = sNEW(sGeometry);
    sMaterial* copy = copyMaterials_[level] = NewMaterial(2, kCopyFlags);
    copy->texParam[0] = 256;
    copy->SetTexture(0, levels_[level - 1]);
  }
  int bands = 2 * levels;
  for (int i = 0; i < bands; i++) {
    // With 2 levels, band 0 shows level 0, band 1 mixes levels 0 and 1, and band 2 shows level 1.
    // Band 3 is odd too but has no further level to mix in, so it fades by alpha alone.
    bool crossFade = i % 2 == 1 && i != bands - 1;
    sMaterial* material = bandMaterials_[i] = NewMaterial(crossFade ? 25 : 3, 0x4101 | kNoCulling);
    material->drawPriority = bands + basePriority - i;
    material->texParam[0] = material->texParam[1] = 256;
    if (crossFade) {
      material->SetTexture(0, levels_[i / 2 + 1]);
      material->SetTexture(1, levels_[i / 2]);
    } else {
      material->SetTexture(0, levels_[i / 2]);
    }
  }
}

// A quad over the whole target in an orthographic view, textured by the
// level before, opaque and without depth.
void ImpostorRenderer::BuildLevels()
{
  if (disabled_)
    return;
  struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  static const Vertex kQuad[4] = {{-0.5f, 0.5f, 0, 0xFFFFFFFF, 0, 0}, {0.5f, 0.5f, 0, 0xFFFFFFFF, 1, 0},
                                  {-0.5f, -0.5f, 0, 0xFFFFFFFF, 0, 1}, {0.5f, -0.5f, 0, 0xFFFFFFFF, 1, 1}};
  sViewport flat;
  flat.Init();
  flat.position = sFVector{0.0f, 0.0f, 10.0f};
  flat.orthographic = 1;
  flat.zoomX = flat.zoomY = 1000.0f;
  // No clear is needed, as the opaque quad covers every pixel.
  flat.clearFlags = 0;
  sFMatrix identity;
  identity.Identity();
  // The order must rise, since each level is read from the one just drawn. A level whose view
  // cannot begin is skipped without an EndView.
  for (int level = 1; level < levelCount_; level++) {
    if (!sEng->BeginView(flat, levels_[level], nullptr))
      continue;
    copies_[level]->Begin();
    copies_[level]->AddQuads24(kQuad, 1);
    copies_[level]->End();
    sEng->AddJob(copies_[level], copyMaterials_[level], &identity);
    sEng->EndView();
  }
}

// The four corners shared by every billboard: upright (across the view
// and the vertical) for a level camera, in the view plane when looking
// straight down, blended by the camera's tilt.
void ImpostorRenderer::Corners(const float camera[4][4], float d, float e, sFVector out[4]) const
{
  sFVector right{camera[0][0], camera[0][1], camera[0][2]};
  sFVector up{camera[1][0], camera[1][1], camera[1][2]};
  sFVector across{camera[2][2], 0.0f, -camera[2][0]};
  sFVector vertical{0.0f, 1.0f, 0.0f};
  // Looking straight down, this vector has no length and cannot be normalised; up.y is then near 0
  // as well, so its weight below vanishes.
  if (across.Dot(across) > 1e-12f)
    across.Normalize();
  if (up.y < 0.0f) {
    across.Scale(-1.0f);
    vertical.Scale(-1.0f);
  }
  // A level camera has up.y 1 and gets fully upright billboards, or, with tilt set and the factor
  // at 0.5, ones halfway to the view plane.
  float w = std::fabs(up.y) * (tilt ? tiltFactor : 1.0f);
  sFVector r, u;
  for (int k = 0; k < 3; k++) {
    const float* plane[2] = {&right.x, &up.x};
    const float* upright[2] = {&across.x, &vertical.x};
    (&r.x)[k] = (plane[0][k] + w * (upright[0][k] - plane[0][k])) * (1.0f - d);
    (&u.x)[k] = (plane[1][k] + w * (upright[1][k] - plane[1][k])) * (1.0f - e);
  }
  // The order is upper right, upper left, lower right, lower left.
  out[0].SetSum(r, u);
  out[1].SetSub(u, r);
  out[2].SetSub(r, u);
  out[3].SetSum(r, u);
  out[3].Scale(-1.0f);
}

void ImpostorRenderer::DrawBand(const BandRun& run, const sFVector corners[4])
{
  // The cell is inset by one texel of the band's larger level, so that filtering does not pick up
  // neighbouring cells. With a width of 1024 and 4 cells across, u runs from about 0.001 to 0.249.
  float texel = 1.0f / float(std::max(levels_[run.band / 2]->width, 1));
  const float rect[4] = {texel, texel, cellWidth_ - texel, cellHeight_ - texel};
  sFMatrix identity;
  identity.Identity();
  int drawn = DrawnOf(run.count, batchesUsed_);
  for (int first = 0; first < drawn; first += kBatch) {
    // The counter runs on across the bands of one Paint, and DrawnOf keeps it within kGeometries.
    sGeometry* geometry = batches_[batchesUsed_++];
    geometry->Begin();
    geometry->AddBillboards(out_.data() + run.first + first, std::min(kBatch, drawn - first), rect, corners);
    geometry->End();
    sEng->AddJob(geometry, bandMaterials_[run.band], &identity);
  }
}

void ImpostorRenderer::Paint(sBillboard* instances, int count, float objectSize, float quality, float d, float e)
{
  // Set before the early return, so that a disabled renderer reports nothing drawn rather than old
  // values.
  nearest_ = 10000.0f;
  queued_ = 0;
  if (disabled_ || !sEng || levelCount_ == 0)
    return;
  sVERIFY(count <= capacity_);
  batchesUsed_ = 0;
  sFMatrix camera;
  sEng->GetCameraMatrix(camera, 0);
  // Row 2 points against the view, so eyeDepth minus an instance's projection on it is positive in
  // front of the camera.
  sFVector axis{camera.m[2][0], camera.m[2][1], camera.m[2][2]};
  sFVector eye{camera.m[3][0], camera.m[3][1], camera.m[3][2]};
  float eyeDepth = axis.Dot(eye);
  float perUnit = float(buckets_) / depthRange_;
  // Squash of at most 0.99 keeps the billboards from vanishing.
  sFVector corners[4];
  Corners(camera.m, std::min(d, 0.99f), std::min(e, 0.99f), corners);

  // The depth at which an object's size on screen matches its cell's height in level 0, turned
  // into buckets. Width 1000, zoom 1 and size 10 over a cell of 128 texels give 78.125 units, or
  // 156.25 buckets at 2 per unit. A higher quality moves the level changes farther away.
  float s = float(sPlatform.deviceWidth) * sEng->GetCurrentView().zoomX * objectSize /
            (float(levels_[0]->height) * cellHeight_) * perUnit * quality;
  BandLimits(levelCount_, buckets_, s, float(divisor_), farFraction_, limits_);

  BandRun runs[2 * kMaxLevels];
  int runCount = OrderByBands(instances, count, axis, eyeDepth, perUnit, limits_, levelCount_, depthRange_,
                              heads_.data(), next_.data(), out_.data(), runs);
  queued_ = 0;
  for (int i = 0; i < runCount; i++) {
    DrawBand(runs[i], corners);
    queued_ += runs[i].count;
    // Runs come far to near, so the last one's value stays. It is exact only to a bucket's width,
    // as a bucket is not sorted.
    std::memcpy(&nearest_, &out_[size_t(runs[i].first + runs[i].count - 1)].reserved, 4);
  }
}

void ImpostorRenderer::Release()
{
  for (sTexture*& level : levels_)
    sRelease(level);
  for (sMaterial*& material : bandMaterials_)
    sRelease(material);
  for (sMaterial*& material : copyMaterials_)
    sRelease(material);
  for (sGeometry*& copy : copies_)
    sRelease(copy);
  for (sGeometry*& batch : batches_)
    sRelease(batch);
  heads_ = {};
  next_ = {};
  out_ = {};
  capacity_ = 0;
  // With no levels Paint returns early and BuildLevels has nothing to loop over, so both may still
  // be called.
  levelCount_ = 0;
}
