/*
 * Draws meshes at placed spots and along placed paths, and a chain of glare billboards from a
 * given sun position. Init resolves mesh ids to table indexes and borrows pointers into the
 * placements the manager owns, so it has to run before Paint. Calc only adds up milliseconds;
 * Paint turns that time into matrices for FxMan::DrawMesh. The sun glare has no clock and queues
 * its own geometry with the engine instead.
 */
#include "base/fx/fx_placed_effects.hpp"

#include "base/core/color.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_track.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

int MeshOrFatal(FxMan* owner, uint32_t id)
{
  int index = owner->GetMesh(id);
  if (index == 0)
    sFatal("FxMan->GetMesh(%05x): mesh not found!\n", id);
  return index;
}

sFMatrix WithPosition(const sMatrix33& rotation, const sFVector& position)
{
  sFMatrix m;
  m.Identity();
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      m.m[r][c] = rotation.m[r][c];
  m.m[3][0] = position.x;
  m.m[3][1] = position.y;
  m.m[3][2] = position.z;
  return m;
}

sMatrix33 RotationOf(const sFMatrix& m)
{
  sMatrix33 r;
  for (int row = 0; row < 3; row++)
    for (int c = 0; c < 3; c++)
      r.m[row][c] = m.m[row][c];
  return r;
}

// Positions sit in the fourth row, so points multiply from the left and the product applies a
// first, then b. The result is written while a and b are still being read, so out must be neither
// of them.
void Multiply(const sMatrix33& a, const sMatrix33& b, sMatrix33& out)
{
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
}

}  // namespace

// ---- mesh instances

bool FxMeshInstancesEffect::Init()
{
  meshIndex = owner->GetMesh(kMeshId);
  if (meshIndex == 0)
    return false;
  count = owner->FindPlacements(kId, &transforms);
  return true;
}

void FxMeshInstancesEffect::Paint()
{
  sMatrix33 halfTurn;
  halfTurn.SetRotation(kPi, 0.0f, 0.0f);
  for (int i = 0; i < count; i++) {
    sMatrix33 rotation;
    // The half turn is the second factor, so it acts after the placed rotation. The position is
    // taken over unchanged, so the mesh turns in place.
    Multiply(RotationOf(transforms[i]), halfTurn, rotation);
    sFMatrix m = WithPosition(rotation, {transforms[i].m[3][0], transforms[i].m[3][1], transforms[i].m[3][2]});
    owner->DrawMesh(meshIndex, &m, lightSelector, 0.0f, -1);
  }
}

void FxMeshInstancesEffect::Calc(int ms)
{
  elapsed += ms;
}

// ---- four-part objects

bool FxLodMeshEffect::Init()
{
  const sFMatrix* transforms = nullptr;
  int placed = owner->FindPlacements(kId, &transforms);
  // Leaving before the lookup lets a level without these objects do without their meshes, whose
  // absence is fatal below.
  if (placed == 0)
    return false;
  for (int k = 0; k < kParts; k++)
    meshIndex[k] = MeshOrFatal(owner, kMeshId + uint32_t(k));
  if (placed > kObjects)
    sDPrintF("FxLodMeshEffect: %d objects placed, %d drawn\n", placed, kObjects);
  count = std::min(placed, kObjects);
  for (int i = 0; i < count; i++) {
    Object& object = objects[i];
    for (int k = 0; k < 2; k++) {
      // Own phases and speeds keep the objects from swinging in step. Speeds run from 0.5 *
      // 0.00005 = 0.000025 to 2 * 0.00005 = 0.0001 radians per ms, so a full swing lasts about 63
      // to 251 seconds.
      object.phase[k] = sFRandom(2.0f * kPi);
      object.speed[k] = (0.5f + sFRandom(1.5f)) * 0.00005f;
    }
    sFVector at{transforms[i].m[3][0], transforms[i].m[3][1], transforms[i].m[3][2]};
    for (int k = 0; k < kParts; k++) {
      object.rotation[k].Identity();
      object.position[k] = at;
    }
    object.position[2].y += 1.4f;
  }
  return true;
}

// Parts 0 and 3 keep the identity rotation from Init. Part 1 swings up to 2 radians either way;
// part 2 tilts up to 1 radian first and is then carried round by that swing.
void FxLodMeshEffect::Paint()
{
  float t = float(elapsed);
  for (int i = 0; i < count; i++) {
    Object& object = objects[i];
    object.rotation[1].SetRotation(2.0f * std::sin(t * object.speed[0] + object.phase[0]), 0.0f, 0.0f);
    sMatrix33 tilt;
    tilt.SetRotation(0.0f, std::sin(t * object.speed[1] + object.phase[1]), 0.0f);
    Multiply(tilt, object.rotation[1], object.rotation[2]);
    object.position[3] = object.position[0];
    // Row 1 of a rotation is where the y axis ends up, so part 3 stays 1200 units along part 2's
    // axis, measured from the placed spot and not from the raised part 2.
    object.position[3].AddScaled({object.rotation[2].m[1][0], object.rotation[2].m[1][1], object.rotation[2].m[1][2]},
                                 1200.0f);
    for (int k = 0; k < kParts; k++) {
      sFMatrix m = WithPosition(object.rotation[k], object.position[k]);
      owner->DrawMesh(meshIndex[k], &m, lightSelector, 0.0f, -1);
    }
  }
}

void FxLodMeshEffect::Calc(int ms)
{
  elapsed += ms;
}

// ---- path animations

FxPathAnimEffect::FxPathAnimEffect()
{
  for (auto& group : timers)
    for (float& timer : group)
      timer = kTimerStart;
}

// The last step comes back to g: with only groups 2 and 6 filled, 2 gives 6 and 6 gives 2. When no
// group has paths, g is returned too.
int FxPathAnimEffect::NextWithPaths(int g) const
{
  for (int step = 1; step <= kGroups; step++) {
    int next = (g + step) % kGroups;
    if (groups[next].pathCount > 0)
      return next;
  }
  return g;
}

bool FxPathAnimEffect::Init()
{
  groupsWithPaths = 0;
  for (int g = 0; g < kGroups; g++) {
    Group& group = groups[g];
    group.meshCount = 0;
    while (group.meshCount < kTimers) {
      // A group's mesh ids must be numbered without gaps, as the first missing one ends the list:
      // group 2 asks for 0xF2200, 0xF2201 and so on.
      int index = owner->GetMesh(kMeshId + uint32_t(g) * 256 + uint32_t(group.meshCount));
      if (index == 0)
        break;
      group.meshes[group.meshCount++] = index;
    }
    int paths = owner->FindPaths(kId + uint32_t(g) * 256, &group.paths);
    if (paths > kTimers)
      sDPrintF("FxPathAnimEffect: group %d has %d paths, %d drawn\n", g, paths, kTimers);
    // A group without meshes counts as having no paths, which keeps the modulo by meshCount in
    // Paint from dividing by zero.
    group.pathCount = group.meshCount > 0 ? std::min(paths, kTimers) : 0;
    if (group.pathCount > 0)
      groupsWithPaths++;
  }
  current = sRandom(kGroups);
  if (groups[current].pathCount == 0)
    current = NextWithPaths(current);
  // With a single filled group this is 1, so Calc does not advance the same timers twice in one
  // step.
  atOnce = std::min(groupsWithPaths, 2);
  return true;
}

void FxPathAnimEffect::Calc(int ms)
{
  if (!enabled)
    return;
  elapsed += ms;
  int g = current;
  for (int n = 0; n < atOnce; n++, g = NextWithPaths(g))
    for (int j = 0; j < groups[g].pathCount; j++)
      timers[g][j] += float(ms);
}

// Track 2 maps u to t2, then tracks 4 and 5 map t2 to the position time t0 and the angle time t1.
// Each result is component 1; a missing or one-component track passes its input through, so
// without all three everything is read at u.
sFMatrix FxPathAnimEffect::Evaluate(FxPath& path, float u)
{
  auto second = [&](int slot, float at, float fallback) {
    float out[FxTrack::kMaxComponents] = {0.0f, fallback};
    if (path.tracks[slot] && path.tracks[slot]->components >= 2)
      path.tracks[slot]->EvalAtTime(out, at);
    return out[1];
  };
  float t2 = second(2, u, u);
  float t0 = second(4, t2, t2);
  float t1 = second(5, t2, t2);
  path.runtime[0] = t0;
  path.runtime[1] = t1;
  path.runtime[2] = t2;
  float position[FxTrack::kMaxComponents] = {};
  float angles[FxTrack::kMaxComponents] = {};
  if (path.tracks[0])
    path.tracks[0]->EvalAtTime(position, t0);
  if (path.tracks[1])
    path.tracks[1]->EvalUniform(angles, t1);
  sMatrix33 rotation;
  rotation.SetRotation(angles[0], angles[1], angles[2]);
  // Track 3 is a point to look at and replaces the angles of track 1, unless it coincides with the
  // position and gives no direction.
  if (path.tracks[3]) {
    float target[FxTrack::kMaxComponents] = {};
    path.tracks[3]->EvalAtTime(target, t2);
    sFVector direction{target[0] - position[0], target[1] - position[1], target[2] - position[2]};
    if (direction.Dot(direction) > 1e-12f) {
      rotation.SetDirection(direction);
      rotation.GetRotation(angles[0], angles[1], angles[2]);
      rotation.SetRotation(angles[0], angles[1], angles[2]);
    }
  }
  return WithPosition(rotation, {position[0], position[1], position[2]});
}

void FxPathAnimEffect::Paint()
{
  if (!enabled)
    return;
  int g = current;
  for (int n = 0; n < groupsWithPaths; n++, g = NextWithPaths(g)) {
    Group& group = groups[g];
    for (int j = 0; j < group.pathCount; j++) {
      FxPath& path = *group.paths[j];
      if (path.length <= 0.0f)
        continue;  // a path of length 0 has nowhere to go
      // Timers are in ms and length in seconds: 2500 ms on length 5 gives u = 0.5. Past the end
      // the timer restarts and the mesh is left out of this one Paint. After a reset to
      // kTimerStart, 10000 ms on length 4 gives 2.5, so that path begins with the next Paint.
      float u = timers[g][j] * 0.001f / path.length;
      if (u > 1.0f) {
        timers[g][j] = 0.0f;
        continue;
      }
      sFMatrix m = Evaluate(path, u);
      owner->DrawMesh(group.meshes[j % group.meshCount], &m, lightSelector, 0.0f, -1);
    }
  }
}

// Without placements no group has paths, so the current group stays.
void FxPathAnimEffect::Restart()
{
  if (groupsWithPaths > 0)
    current = NextWithPaths(current);
  for (auto& group : timers)
    for (float& timer : group)
      timer = kTimerStart;
}

// ---- sun glare

FxSunGlareEffect::FxSunGlareEffect(const float* sun)
{
  if (!sun)
    return;
  enabled = 1;
  for (int i = 0; i < 3; i++)
    position[i] = sun[i];
}

FxSunGlareEffect::~FxSunGlareEffect()
{
  for (sGeometry*& geometry : geometries_)
    sRelease(geometry);
}

bool FxSunGlareEffect::Init()
{
  const sSpriteHandler* sprites = owner->Sprites();
  if (!sprites)
    return false;
  for (int i = 0; i < kSprites; i++) {
    materials_[i] = sprites->Material(3 + i);
    if (!materials_[i])
      return false;
    // Drawn outside the sprite handler, which compiles its materials only
    // for its own quads.
    if (sEng && sEng->HasDevice())
      sMaterial::PrepareShader(materials_[i]);
  }
  for (sGeometry*& geometry : geometries_)
    geometry = sNEW(sGeometry);
  return true;
}

void FxSunGlareEffect::PostInit()
{
  std::span<const uint32_t> data;
  if (owner->Table().Find(1, 0x1800, &data) && !data.empty())
    tint = data[0];
}

// The factor is 1 / 0.7, so strength 0 gives 160 at the centre and 0.7 or more gives 0. Strength
// 0.02 at d = 0.5 gives 0.68 * 1.4285715 * 0.5 * 160, rounded down to 77.
int FxSunGlareEffect::Brightness(float strength, float d)
{
  if (d >= 1.0f)
    return 0;
  float c = std::min(strength, 0.7f);
  return sFloorToInt((0.7f - c) * 1.4285715f * (1.0f - d) * 160.0f);
}

void FxSunGlareEffect::Paint()
{
  if (!enabled || !sEng)
    return;
  const sViewport& view = owner->GetPaintView();
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(view, nullptr);
  transform.UpdateModelView();
  sFVector sun{position[0], position[1], position[2]};
  sFVector screen;
  // A sun behind the camera does not project: nothing to draw.
  if (!transform.Project(sun, screen))
    return;
  distance = std::hypot(screen.x - 0.5f, screen.y - 0.5f);
  if (distance >= 1.0f)
    return;
  uint32_t e = uint32_t(std::clamp(Brightness(strength, distance), 0, 255));
  uint32_t colour = sColorMul(0xFF000000u | e << 16 | e << 8 | e, tint);
  static sBillboard billboards[7];
  billboards[0].Init(sun, 1.5f * std::sqrt(sun.Dot(sun)), colour);
  sFVector axis{view.rotation.m[2][0], view.rotation.m[2][1], view.rotation.m[2][2]};
  sFVector eye = view.position;
  eye.AddScaled(axis, -500.0f);
  sFVector v;
  v.SetSub(eye, sun);
  // The six glares sit at 0.75, 0.82 and so on up to 1.10 of the way from the sun to the shifted
  // eye.
  sFVector at = sun;
  at.AddScaled(v, 0.75f);
  // Neighbours in the chain get different materials: the first three go to slots 1, 3 and 5, the
  // next to 2, 4 and 6. Slots 1-2, 3-4 and 5-6 share a material through first and counts below, so
  // these tables must change together.
  const int slots[6] = {1, 3, 5, 2, 4, 6};
  const float sizes[6] = {0.5f, 2.0f, -0.5f, 0.0f, 1.0f, -0.4f};
  for (int k = 0; k < 6; k++) {
    billboards[slots[k]].Init(at, sizes[k] * 80.0f + 100.0f, colour);
    at.AddScaled(v, 0.07f);
  }
  sFMatrix identity;
  identity.Identity();
  const int first[kSprites] = {0, 1, 3, 5}, counts[kSprites] = {1, 2, 2, 2};
  for (int i = 0; i < kSprites; i++) {
    geometries_[i]->Begin();
    geometries_[i]->AddCameraBillboards(billboards + first[i], counts[i]);
    geometries_[i]->End();
    sEng->AddJob(geometries_[i], materials_[i], &identity);
  }
}
