/*
 * Turns the border records of the course nodes and of the level's free lines into vertex strips
 * and hands them to the engine as geometry jobs. The constructor sizes the buffers for the worst
 * case, so building a frame allocates nothing here. Paint runs BuildStrips, which picks a detail
 * step per record and appends its vertices, and then QueueStrips, which passes them to the
 * geometries. The two share stripCount and vertexCount, so the build must come first, and
 * sRaceView must already hold the frame's view.
 */
#include "main/race/course_border_effect.hpp"

#include "base/core/debug.hpp"
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/gs_material.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/gfx/material.hpp"
#include "main/race/camera.hpp"
#include "main/race/level_data.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Mixes the four bytes separately, the top one like the others. Adding 0.5 before the cut to int
// rounds to nearest: 0 and 255 at t 0.5 give 127.5 and come out as 128.
uint32_t MixColour(uint32_t a, uint32_t b, float t)
{
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
    out |= uint32_t(std::clamp(int(ca + (cb - ca) * t + 0.5f), 0, 255)) << shift;
  }
  return out;
}

// Blend and test words of the four materials: fogged; the course borders
// alpha-blended without depth writes, the free lines opaque with the
// alpha test at 96; the second of each pair shows the other face.
constexpr uint32_t kMaterialFlags[4] = {0x4111, 0x4911, 0x4500, 0x4D00};

// The strip materials: texture times vertex colour, filtered and clamped;
// the course borders wear the sprite bank's first texture.
sMaterial* StripMaterial(uint32_t flags, sTexture* texture)
{
  sMaterial* material = sNEW(sMaterial);
  material->shadingMode = 3;
  material->flags = flags;
  material->SetTexture(0, texture);
  material->texParam[0] = 0x300;
  material->BuildGSMtrl(false);
  material->gsRecord->alphaTestValue[0] = 32;
  material->ReleaseDeviceState();
  return material;
}

}  // namespace

CourseBorderEffect::CourseBorderEffect(sSpriteHandler* spriteBank, Course* course, LevelData* level)
    : sprites(spriteBank), course_(course), level_(level)
{
  sVERIFYMSG(course->nodeCount < kMaxRecords, "gameeffect: too many course nodes for the border");
  sVERIFYMSG(level->freeStripCount < kMaxRecords, "gameeffect: too many border lines");
  for (int set = 0; set < kSets; set++) {
    // An empty set still gets room for one record. A record needs at most 16 pairs of 24-byte
    // vertices, 768 bytes, and BuildStrips relies on that room because it never checks for the end
    // of the buffer.
    int records = std::max(RecordCount(set), 1);
    vertices[set] = static_cast<BorderVertex*>(sALLOC(size_t(records) * kMaxPoints * 2 * sizeof(BorderVertex)));
    strips[set] = static_cast<StripRange*>(sALLOC(size_t(records) * sizeof(StripRange)));
    geometries[set] = sNEW(sGeometry);
  }
  // Without a bank, or without a first material in it, the texture stays null and the border
  // materials are built untextured.
  sMaterial* first = sprites ? sprites->Material(0) : nullptr;
  sTexture* texture = first ? first->textures[0] : nullptr;
  for (int i = 0; i < 4; i++)
    materials[i] = StripMaterial(kMaterialFlags[i], i < 2 ? texture : nullptr);
  geometries[LeftSet]->PrepareMaterial(materials[0]);
  geometries[RightSet]->PrepareMaterial(materials[0]);
  geometries[FreeSet]->PrepareMaterial(materials[2]);
}

CourseBorderEffect::~CourseBorderEffect()
{
  for (int set = 0; set < kSets; set++) {
    sFreeMem(vertices[set]);
    sFreeMem(strips[set]);
    sRelease(geometries[set]);
  }
  for (sMaterial*& material : materials)
    sRelease(material);
}

int CourseBorderEffect::RecordCount(int set) const
{
  return set == FreeSet ? level_->freeStripCount : course_->nodeCount;
}

const BorderStrip& CourseBorderEffect::Record(int set, int index) const
{
  switch (set) {
    case LeftSet:
      return course_->nodes[index].left;
    case RightSet:
      return course_->nodes[index].right;
    default:
      return level_->freeStrips[index];
  }
}

// The blend stays 0 in the nearer half of a band and climbs toward 1 at its far edge, where the
// step doubles. At 150 the step is 2 and f is 54 / 96 = 0.5625, so the blend is 0.125. From 576 on
// nothing morphs.
int CourseBorderEffect::StepAt(float v, float& blend)
{
  int step;
  float f;
  if (v < 96.0f) {
    step = 1;
    f = v / 96.0f;
  } else if (v < 192.0f) {
    step = 2;
    f = (v - 96.0f) / 96.0f;
  } else if (v < 384.0f) {
    step = 4;
    f = (v - 192.0f) / 192.0f;
  } else if (v < 576.0f) {
    step = 8;
    f = (v - 384.0f) / 192.0f;
  } else {
    blend = 0.0f;
    return 16;
  }
  blend = f < 0.5f ? 0.0f : (f - 0.5f) * 2.0f;
  sVERIFY(blend <= 1.1f);
  return step;
}

int CourseBorderEffect::BuildStrip(int set, const BorderStrip& record, int step, float blend, BorderVertex* out) const
{
  int count = std::clamp(int(record.segments) + 1, 1, kMaxPoints);
  // The points at the step, and always the last one.
  int index[kMaxPoints];
  int taken = 0;
  for (int i = 0; i < count; i += step)
    index[taken++] = i;
  // With 10 points and step 4 the loop takes 0, 4 and 8, and this adds 9, so the strip keeps its
  // full length. Step 1 may take all 16 points but then adds none, so the index array cannot
  // overflow.
  if (index[taken - 1] != count - 1)
    index[taken++] = count - 1;
  sVERIFY(taken >= 1);
  int flags = record.variant;
  bool low = (flags & 16) != 0;
  float height = set == FreeSet ? 1.25f : low ? 1.5f : 2.5f;
  float range = set == FreeSet ? 0.125f : 0.25f;
  float v0 = set == FreeSet ? float(flags & 7) * 0.125f : float(flags & 3) * 0.25f;
  // A low strip shows 0.125 less of the texture at its top.
  float vTop = v0 + (low ? 0.125f : 0.0f);
  for (int j = 0; j < taken; j++) {
    int i = index[j];
    sFVector at = record.samples[i];
    uint32_t colour = uint32_t(record.materials[i]);
    // A point the next step drops moves toward the midpoint of its
    // neighbours; a last point without a neighbour one step on stays.
    if ((j & 1) && j + 1 < taken && index[j + 1] == i + step && blend > 0.0f) {
      // With points 0, 4, 8 and 9, point 4 moves toward the middle of 0 and 8. The neighbours
      // stand at even places in the index list and do not morph, so their raw samples are their
      // drawn positions.
      const sFVector& a = record.samples[index[j - 1]];
      const sFVector& b = record.samples[index[j + 1]];
      sFVector mid;
      mid.SetSum(a, b);
      mid.Scale(0.5f);
      at.Blend(mid, blend);
      uint32_t mixed = MixColour(uint32_t(record.materials[index[j - 1]]), uint32_t(record.materials[index[j + 1]]), 0.5f);
      colour = MixColour(colour, mixed, blend);
    }
    // u counts samples, not taken points, so the texture keeps its place when the step changes.
    // The right borders run it backwards.
    float u = set == RightSet ? -float(i) : float(i);
    out[2 * j] = {at.x, at.y, at.z, colour, u, v0 + range};
    out[2 * j + 1] = {at.x, at.y + height, at.z, colour, u, vTop};
  }
  return taken;
}

void CourseBorderEffect::Paint()
{
  BuildStrips();
  QueueStrips();
}

void CourseBorderEffect::BuildStrips()
{
  const sFVector& eye = sRaceView.position;
  for (int set = 0; set < kSets; set++) {
    stripCount[set] = 0;
    vertexCount[set] = 0;
    for (int r = 0; r < RecordCount(set) - 1; r++) {
      const BorderStrip& record = Record(set, r);
      if (record.segments < 1)
        continue;
      sFVector apart;
      apart.SetSub(record.start, eye);
      float blend;
      int step = StepAt(apart.Length(), blend);
      int pairs = BuildStrip(set, record, step, blend, vertices[set] + vertexCount[set]);
      // The range must be stored before vertexCount grows, because the old count is the strip's
      // first vertex.
      strips[set][stripCount[set]++] = {vertexCount[set], pairs};
      vertexCount[set] += 2 * pairs;
    }
  }
}

void CourseBorderEffect::QueueStrips()
{
  if (!sEng || !sEng->HasDevice())
    return;  // a headless race
  for (int set = 0; set < kSets; set++) {
    if (stripCount[set] == 0)
      continue;
    sGeometry* geometry = geometries[set];
    geometry->Begin();
    for (int i = 0; i < stripCount[set]; i++)
      geometry->AddGrid24(vertices[set] + strips[set][i].first, 2, strips[set][i].pairs, 2);
    geometry->End();
  }
  sFMatrix identity;
  identity.Identity();
  for (int face = 0; face < 2; face++)
    for (int set = 0; set < kSets; set++)
      if (stripCount[set] > 0)
        sEng->AddJob(geometries[set], materials[(set == FreeSet ? 2 : 0) + face], &identity);
}
