/*
 * Draws what lies on the course into the landscape's lightmap tiles: the groomed segments between
 * course lines, the fences' traces on the ground, and the shadows of audience and trees. Init
 * turns the course's start and nodes into lines and makes the materials and one set of geometries
 * per slot. For each tile CourseLandscape calls PaintTile, which refills the slot's geometries
 * with what lies near and queues them over the cell's lightmap. The lines point into the course
 * and the billboard lists are borrowed, so both must live until Exit.
 */
#include "main/show/course_landscape.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/spline.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "main/race/level_data.hpp"
#include "main/show/skier_shadow.hpp"

#include <algorithm>
#include <cmath>

namespace {

using TileVertex = Landscape::TileVertex;

constexpr uint32_t kStripFlags = 57;  // alpha-blended, both faces, no depth test or writes
constexpr uint32_t kLevelFlags = 58;  // the same, added
constexpr uint32_t kTextureWord = 768;
// Over the lightmap of the cell, which its own jobs draw at layer 0.
constexpr int8_t kOverLightmap = 1;
constexpr int kSegmentSamples = 9;
// The picture rows of the fence traces (v at the fence, v outward) and of
// the shadows (their start and end along the light).
constexpr float kTallFenceV[2] = {0.25f, 0.0f};
constexpr float kLowFenceV[2] = {0.375f, 0.25f};
constexpr float kShadowV[2] = {0.5f, 1.0f};

// The horizontal unit vector the light travels along.
sFVector LightAcross()
{
  // Height is dropped before the scaling, so the length is 1 on the ground; this needs a light
  // that isn't vertical.
  sFVector light{SkierShadow::kLight.x, 0.0f, SkierShadow::kLight.z};
  light.Scale(1.0f / light.Length());
  return light;
}

sFVector Flat(const sFVector& a, const sFVector& b)
{
  return sFVector{b.x - a.x, 0.0f, b.z - a.z};
}

}  // namespace

// Venue 3 with discipline 2 gives 33 + 14 = 47, shifted to 5 and masked to entry 1.
uint32_t TileDressing::LineColour(int venue, int discipline)
{
  return kLineColours[((venue * 11 + discipline * 7) >> 3) & 3];
}

int TileDressing::MaterialSprite(int material, int venue, int discipline)
{
  // The groomed course of the four segment geometries, shifted by venue
  // and discipline.
  constexpr int kCourseSnow[4] = {3, 7, 8, 9};
  // Venue 3 with discipline 2 gives j = 31 >> 2 = 7, so materials 1, 10, 11 and 12 take sprites 9,
  // 3, 7 and 8. The offsets differ modulo 4, so no two of them share a picture; with j = 0 the
  // mask turns -1 into 3.
  const int j = (venue * 7 + discipline * 5) >> 2;
  switch (material) {
  case 1: return kCourseSnow[j & 3];
  case 10: return kCourseSnow[(j + 1) & 3];
  case 11: return kCourseSnow[(j + 2) & 3];
  case 12: return kCourseSnow[(j - 1) & 3];
  case 0:
  case 7: return 10;
  case 8: return 11;
  case 9: return 12;
  case 2: return 0;
  case 6: return -1;  // untextured
  default: return 4;   // 3 to 5: the fences and shadows
  }
}

uint32_t TileDressing::LevelQuadColour(const sFColor& c)
{
  // A channel of 0.5 becomes 128 + 96 = 224. From 0.625 on it stays at 255, and 0 still gives 96.
  auto channel = [](float v) { return uint32_t(std::clamp(int(v * 256.0f) + 96, 0, 255)); };
  return kLevelQuadAlpha << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

void TileDressing::Init(const DressingSetup& setup)
{
  Exit();
  setup_ = setup;
  const Course& course = *setup.course;
  sVERIFYMSG(course.nodeCount < 255 && setup.freeStrips < 255, "course dressing: too many course nodes or lines");
  const uint32_t colour = LineColour(setup.venue, setup.discipline);
  // The fence kind is drawn once here and not per tile, so a fence crossing several tiles has the
  // same height in each.
  auto add = [&](const sFVector& start, const BorderStrip* left, const BorderStrip* right) {
    sVERIFYMSG(lineCount_ < kMaxLines, "course dressing: too many course lines");
    lines_[lineCount_++] = {start, colour, (sRandom(2) + 2) * 64, left, right};
  };
  add(course.start, nullptr, nullptr);
  for (int i = 0; i < course.nodeCount; i++)
    add(course.nodes[i].position, &course.nodes[i].left, &course.nodes[i].right);
  for (auto& slot : geometries_)
    for (sGeometry*& geometry : slot)
      geometry = sNEW(sGeometry);
  for (int i = 0; i < kGeometries; i++) {
    sMaterial* m = materials_[i] = sNEW(sMaterial);
    const int sprite = MaterialSprite(i, setup.venue, setup.discipline);
    m->flags = i == kLevelGeometry ? kLevelFlags : kStripFlags;
    m->shadingMode = i == kLevelGeometry ? 1 : 3;
    m->drawPriority = i == kLevelGeometry ? 1 : i == 8 ? 2 : 0;
    m->texParam[0] = kTextureWord;
    if (sprite >= 0 && sprite < setup.spriteCount)
      m->SetTexture(0, setup.sprites[sprite]);
  }
  levelQuadColour_ = LevelQuadColour(setup.levelColour);
}

void TileDressing::Exit()
{
  for (auto& slot : geometries_)
    for (sGeometry*& geometry : slot)
      sRelease(geometry);
  // PaintTile takes an empty materials_[0] as the sign that nothing is set up.
  for (sMaterial*& material : materials_)
    sRelease(material);
  lineCount_ = 0;
  setup_ = DressingSetup();
}

bool TileDressing::SegmentNear(int line, const sFVector& centre, float reach) const
{
  // Both lines need side points, so line must be at least 1. The test is a box that ignores
  // height: corners with x from 10 to 30 and a reach of 94 accept a centre.x from -84 to 124.
  const sFVector* corners[4] = {&lines_[line].left->start, &lines_[line].right->start,
                                &lines_[line + 1].left->start, &lines_[line + 1].right->start};
  float x0 = corners[0]->x, x1 = x0, z0 = corners[0]->z, z1 = z0;
  for (const sFVector* p : corners) {
    x0 = std::min(x0, p->x), x1 = std::max(x1, p->x);
    z0 = std::min(z0, p->z), z1 = std::max(z1, p->z);
  }
  return x0 - reach <= centre.x && centre.x <= x1 + reach && z0 - reach <= centre.z && centre.z <= z1 + reach;
}

void TileDressing::AddSegment(int line, sGeometry* geometry) const
{
  // The neighbours stay among the lines that have side points.
  auto keys = [&](int index, float* out) {
    index = std::clamp(index, 1, lineCount_ - 1);
    const sFVector& l = lines_[index].left->start;
    const sFVector& r = lines_[index].right->start;
    const float values[6] = {l.x, l.y, l.z, r.x, r.y, r.z};
    std::copy(values, values + 6, out);
  };
  float previous[6], first[6], second[6], next[6];
  keys(line - 1, previous);
  keys(line, first);
  keys(line + 1, second);
  keys(line + 2, next);
  sFVector apart;
  apart.SetSub(lines_[line + 1].start, lines_[line].start);
  const float length = apart.Length();
  // Whole repeats let the picture meet itself where the next segment starts v at 0 again. A length
  // of exactly 80 takes 3, one of 40 takes 2.
  const float repeat = length > 80.0f ? 4.0f : length > 40.0f ? 3.0f : 2.0f;
  const uint32_t colour = lines_[line].colour;
  TileVertex strip[kSegmentSamples * 2];
  for (int k = 0; k < kSegmentSamples; k++) {
    float at[6];
    const float t = float(k) / float(kSegmentSamples - 1);
    sSplineTCB(at, 6, t, previous, first, second, next, 0.0f, 0.0f, 0.0f);
    strip[2 * k] = {at[0], at[1], at[2], colour, 0.0f, t * repeat};
    strip[2 * k + 1] = {at[3], at[4], at[5], colour, 1.0f, t * repeat};
  }
  geometry->AddGrid24(strip, 2, kSegmentSamples, 2);
}

void TileDressing::AddFence(const BorderStrip& side, const BorderStrip& other, int kind, sGeometry* geometry) const
{
  const int n = side.segments;
  // The strip has room for kMaxSegments + 1 samples; a larger count would run past it.
  if (n < 1 || n > BorderStrip::kMaxSegments)
    return;
  const bool low = kind >= kLowFence;
  const float height = low ? 0.5f * kFenceHeight : kFenceHeight;
  const float* v = low ? kLowFenceV : kTallFenceV;
  // Away from the course: from the other side toward this one.
  const sFVector away = Flat(other.start, side.start);
  TileVertex strip[(BorderStrip::kMaxSegments + 1) * 2];
  for (int s = 0; s <= n; s++) {
    const sFVector& p = side.samples[s];
    sFVector along = Flat(side.samples[std::max(s - 1, 0)], side.samples[std::min(s + 1, n)]);
    sFVector out{along.z, 0.0f, -along.x};
    const float length = out.Length();
    // Neighbouring samples at the same spot give no direction. Nothing has been added yet, so the
    // whole fence is left out.
    if (length <= 0.0f)
      return;
    // An along of (0, 2) in x and z turns into an out of (2, 0). The dot product with away picks
    // the sign, and dividing by the length 2 makes it height long. It lies flat, at the sample's
    // own y.
    out.Scale((out.x * away.x + out.z * away.z < 0.0f ? -height : height) / length);
    const float u = float(s) / float(n);
    strip[2 * s] = {p.x, p.y, p.z, 0xFFFFFFFF, u, v[0]};
    strip[2 * s + 1] = {p.x + out.x, p.y, p.z + out.z, 0xFFFFFFFF, u, v[1]};
  }
  geometry->AddGrid24(strip, 2, n + 1, 2);
}

void TileDressing::AddShadow(const sFVector& from, float length, float width, uint32_t alpha, sGeometry* geometry)
{
  static const sFVector kAlong = LightAcross();
  // With the light along z, a width of 2 puts the corners 1 to either side in x. The quad stays
  // level at from.y.
  const sFVector across{-kAlong.z * 0.5f * width, 0.0f, kAlong.x * 0.5f * width};
  const sFVector to{from.x + kAlong.x * length, from.y, from.z + kAlong.z * length};
  const uint32_t colour = alpha << 24 | 0xFFFFFF;
  const TileVertex quad[4] = {
      {from.x - across.x, from.y, from.z - across.z, colour, 0.0f, kShadowV[0]},
      {from.x + across.x, from.y, from.z + across.z, colour, 1.0f, kShadowV[0]},
      {to.x - across.x, to.y, to.z - across.z, colour, 0.0f, kShadowV[1]},
      {to.x + across.x, to.y, to.z + across.z, colour, 1.0f, kShadowV[1]},
  };
  geometry->AddQuads24(quad, 1);
}

void TileDressing::PaintTile(const sFVector& centre, float size, int slot)
{
  sVERIFY(slot >= 0 && slot < kSlots);
  if (!materials_[0])
    return;
  sGeometry** geometry = geometries_[slot];
  for (int i = 0; i < kGeometries; i++)
    geometry[i]->Begin();
  for (int line = 1; line + 1 < lineCount_; line++) {
    if (!SegmentNear(line, centre, size + 30.0f))
      continue;
    AddSegment(line, geometry[kSegmentGeometries[((line - 1) >> 4) & 3]]);
    const Line& l = lines_[line];
    AddFence(*l.left, *l.right, l.kind, geometry[kFenceGeometry]);
    // The sides are swapped here, so that each fence is laid away from the other.
    AddFence(*l.right, *l.left, l.kind, geometry[kFenceGeometry]);
  }
  auto near = [&](const sBillboard& b, float reach) {
    const float dx = b.position.x - centre.x, dz = b.position.z - centre.z;
    return dx * dx + dz * dz < reach * reach;
  };
  if (setup_.audience)
    for (const sBillboard& b : *setup_.audience)
      if (near(b, size + 3.0f))
        AddShadow(b.position, kAudienceShadow, kAudienceWidth, b.colour >> 24, geometry[kAudienceGeometry]);
  // A tree casts its shadow when it stands more than half opaque: the
  // billboard's alpha is its weight (faded, thinned-out trees cast none).
  if (setup_.trees)
    for (const sBillboard& b : *setup_.trees)
      if ((b.colour >> 24) > 0x80 && near(b, size + 30.0f))
        AddShadow(b.position, kTreeShadow, kTreeWidth, b.colour >> 24, geometry[kTreeGeometry]);
  const float h = 0.5f * kLevelQuad, y = centre.y - 0.5f;
  const TileVertex quad[4] = {
      {centre.x - h, y, centre.z - h, levelQuadColour_, 0.0f, 0.0f},
      {centre.x + h, y, centre.z - h, levelQuadColour_, 1.0f, 0.0f},
      {centre.x - h, y, centre.z + h, levelQuadColour_, 0.0f, 1.0f},
      {centre.x + h, y, centre.z + h, levelQuadColour_, 1.0f, 1.0f},
  };
  geometry[kLevelGeometry]->AddQuads24(quad, 1);
  sFMatrix tile;
  tile.Identity();
  for (int i = 0; i < kGeometries; i++) {
    geometry[i]->End();
    // The vertices are already placed in the world, so the matrix is the identity; the level
    // quad's job gets none. Empty geometries are queued too.
    sEng->AddJob(geometry[i], materials_[i], i == kLevelGeometry ? nullptr : &tile)->layer = kOverLightmap;
  }
}

// The tile number serves as the slot, so it must lie below kSlots. Without a dressing nothing is
// added to the tile.
void CourseLandscape::OnPaintTile(const sFVector& centre, float size, int tile)
{
  if (dressing)
    dressing->PaintTile(centre, size, tile);
}
