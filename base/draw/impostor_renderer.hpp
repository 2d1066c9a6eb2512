#pragma once
// ImpostorRenderer: draws very many small objects (trees, spectators) as
// camera-facing billboards textured from a render-to-texture atlas. The
// owner renders its meshes into the cells of the atlas (level 0) each
// frame and, through BuildLevels, into each smaller level; Paint
// buckets the instances by depth (no sort), splits the depth range into
// bands that use ever smaller levels, cross-fades between them, fades the
// far end out and queues the billboards far to near.

#include "base/core/vector.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/viewport.hpp"

#include <cstdint>
#include <vector>

class sGeometry;
class sMaterial;
class sTexture;

namespace impostor {

constexpr int kMaxLevels = 8;
constexpr int kBatch = 4096;     // billboards in one draw command
constexpr int kGeometries = 72;  // the most batches a frame draws

// The 2 x levels + 1 band limits in buckets: 0; for each further level a
// cross-fade from 0.75 s to s, s growing by the divisor each level; the
// far fade-out from buckets x far fraction; the bucket count. Then made
// strictly increasing from the front and from the back. The bucket count
// must be at least 2 x levels + 1.
void BandLimits(int levels, int buckets, float s, float divisor, float farFraction, int* limits);
// The bucket of a depth, -1 when outside 0 .. buckets - 1.
int BucketOf(float depth, float bucketsPerUnit, int buckets);
// The alpha of an instance in a fading band: 255 at its start, falling to
// 0 at its end.
uint32_t FadeAlpha(float depth, float start, float end);

// The copies of one band in the output, far to near.
struct BandRun {
  int band;
  int first, count;
};
// Buckets the instances by depth (eye depth - axis . position, stored in
// each one's spare word), drops those outside the buckets and copies the
// rest into out band by band from the farthest, each band from its last
// bucket, fading the odd bands' alpha. Heads must hold the buckets, next
// the instances. The runs of the bands that got copies; their count.
int OrderByBands(sBillboard* instances, int count, const sFVector& axis, float eyeDepth, float perUnit,
                 const int* limits, int levels, float depthRange, int* heads, int* next, sBillboard* out,
                 BandRun* runs);
// How many of count billboards are drawn in batches of kBatch when used
// of the frame's kGeometries batches are gone.
int DrawnOf(int count, int used);

// Removes random instances, the last moved into each hole, until the kept
// fraction (16.16) of them remains.
void Thin(std::vector<sBillboard>& instances, int32_t kept);
// The camera drawing into one cell of an atlas: its rectangle in fractions
// of the target, the target left as it is.
sViewport CellView(const sViewport& camera, float left, float top, float width, float height);

}  // namespace impostor

class ImpostorRenderer {
public:
  ImpostorRenderer() = default;
  ~ImpostorRenderer();
  ImpostorRenderer(const ImpostorRenderer&) = delete;
  ImpostorRenderer& operator=(const ImpostorRenderer&) = delete;

  // The instance arrays: capacity instances, the depth buckets over the
  // depth range, the far fade-out from farFraction of it.
  void Init(int capacity, int buckets, float depthRange, float farFraction);
  // The atlas levels (each divided by the divisor), their materials and
  // the band materials; a target that cannot be made disables the
  // renderer. Needs the device.
  void InitTargets(int width, int height, int levels, int divisor, int basePriority, int across, int down);
  // Each smaller level a filtered copy of the one before, once the owner
  // has drawn level 0.
  void BuildLevels();
  // Queues the instances (their spare word gets their depth): object size
  // and quality set where the bands change level; d and e squash the
  // billboards' width and height (at most 0.99).
  void Paint(sBillboard* instances, int count, float objectSize, float quality, float d, float e);
  void Release();

  bool Disabled() const { return disabled_; }
  sTexture* Atlas() const { return levels_[0]; }
  int LevelCount() const { return levelCount_; }
  sTexture* Level(int level) const { return levels_[level]; }
  // The depth of the nearest instance drawn in the last Paint (10000 when
  // none).
  float Nearest() const { return nearest_; }
  // The billboards queued by the last Paint, far to near.
  int Queued() const { return queued_; }

  uint8_t tint = 0;  // set by the owner every frame
  uint8_t tilt = 0;
  float tiltFactor = 0.5f;

private:
  void Corners(const float camera[4][4], float d, float e, sFVector out[4]) const;
  void DrawBand(const impostor::BandRun& run, const sFVector corners[4]);

  sTexture* levels_[impostor::kMaxLevels] = {};
  sGeometry* batches_[impostor::kGeometries] = {};
  sMaterial* bandMaterials_[2 * impostor::kMaxLevels] = {};
  sMaterial* copyMaterials_[impostor::kMaxLevels] = {};  // level k - 1 for level k
  sGeometry* copies_[impostor::kMaxLevels] = {};
  int limits_[2 * impostor::kMaxLevels + 1] = {};
  int capacity_ = 0;
  int buckets_ = 0;
  int levelCount_ = 0;
  int divisor_ = 2;
  float cellWidth_ = 1.0f, cellHeight_ = 1.0f;
  float depthRange_ = 1.0f;
  float farFraction_ = 0.75f;
  float nearest_ = 10000.0f;
  int queued_ = 0;
  int batchesUsed_ = 0;
  bool disabled_ = false;
  // Sized by Init, so that Paint allocates nothing.
  std::vector<int> heads_;  // per bucket: the first instance, -1 none
  std::vector<int> next_;   // per instance: the next of its bucket
  std::vector<sBillboard> out_;
};
