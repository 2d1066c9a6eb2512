/*
 * Follows the course's pole points around the skier, detects poles brushed or hit, and paints the
 * poles and gate markers. Two arrays work together: points is reordered by distance from the
 * tracker, while states stays in course order and is reached through each record's user index.
 * Init must run before the rest, since it allocates both arrays and sets the pointers the other
 * methods read. Each frame Paint moves the tracker, sorts, tests the nearest point for contact,
 * then chooses and paints. Each tick Calc only advances the clocks that the contact test and the
 * painting use.
 */
#include "main/race/game_effect.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/rounding.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/static_painter.hpp"
#include "base/gfx/engine.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kPoleFlags = 0x80000004;
constexpr uint32_t kMarkerFlags = 0x80000001;

// Allocates at least one element, so a count of zero still gives a block that can be freed. The
// elements are zeroed bytewise and no constructor runs, so T must be a plain struct for which all
// zeros is a valid start.
template <typename T>
T* NewCleared(int count)
{
  void* block = sALLOC(size_t(std::max(count, 1)) * sizeof(T));
  std::memset(block, 0, size_t(std::max(count, 1)) * sizeof(T));
  return static_cast<T*>(block);
}

// Height is ignored, so a skier in the air above a pole counts as being at it.
float HorizontalDistance(const sFVector& a, float x, float z)
{
  float dx = a.x - x, dz = a.z - z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void GameEffect::Init(SkierPhysics* newPhysics, LevelData* newLevel, Course* newCourse, sViewport* newView)
{
  // Frees the arrays of an earlier Init, so Init can be repeated. It also clears animatedPole,
  // which therefore has to be assigned after Init.
  Exit();
  physics = newPhysics;
  level = newLevel;
  course = newCourse;
  view = newView;
  pointCount = course->pointCount;
  points = NewCleared<sDistanceRecord>(pointCount);
  states = NewCleared<TrackerPointState>(pointCount);
  for (int i = 0; i < pointCount; i++) {
    const sFVector& at = course->points[i].position;
    points[i].x = at.x;
    points[i].y = at.y;
    points[i].z = at.z;
    // Sorting moves the records, so each carries its course index; states and course->points are
    // looked up with it, not with the position in points.
    points[i].user = uint32_t(i);
  }
  hitCount = 0;
  // Comes last because Reset places the tracker from physics or view and sorts the records filled
  // above.
  Reset();
}

// The slalom flag selects the set of pole keys here, so it must be set before this call; a later
// change of the flag does not swap the meshes.
void GameEffect::LoadMeshes(sStaticPainter* bank)
{
  bank_ = bank;
  uint32_t poleKeys = sPhysicsSetup.slalom ? kSlalomPoleKeys : kPoleKeys;
  for (int i = 0; i < kPoleMeshes; i++) {
    poleParts_[i] = bank->TakeParts(poleKeys + uint32_t(i), 0xFFFFFFFFu);
    sVERIFYMSG(poleParts_[i], "gameeffect: a pole mesh is missing");
  }
  for (int i = 0; i < kMarkers; i++) {
    markerParts_[i] = bank->TakeParts(kMarkerKeys + uint32_t(i), 0xFFFFFFFFu);
    sVERIFYMSG(markerParts_[i], "gameeffect: a gate marker mesh is missing");
  }
}

void GameEffect::Reset()
{
  if (states)
    std::memset(states, 0, size_t(pointCount) * sizeof(TrackerPointState));
  PlaceTracker();
  // Overrides what PlaceTracker has just worked out, so the sort after a reset is the full one.
  movedFar = 1;
  Sort();
  previousTracker = tracker;
  total = 0;
  softHitSound = hardHit = eventFlag = 0;
  strength = 1.0f;
  nearest = 10.0f;
}

void GameEffect::Exit()
{
  animatedPole = nullptr;
  if (points)
    sFreeMem(points);
  if (states)
    sFreeMem(states);
  points = nullptr;
  states = nullptr;
  pointCount = 0;
  poleCount = 0;
}

// In the phases listed the tracker is the skier, otherwise the viewpoint. A change between the two
// can be a long jump, and movedFar tells Sort about it.
void GameEffect::PlaceTracker()
{
  sFVector old = tracker;
  switch (sPhysicsSetup.phase) {
    case 2:
    case PhysicsCountdown:
    case PhysicsRunning:
    case PhysicsReplay:
      tracker = physics->position;
      break;
    default:
      tracker = view->position;
      break;
  }
  sFVector moved;
  moved.SetSub(tracker, old);
  movedFar = moved.Length() > 100.0f;
}

void GameEffect::Sort()
{
  // The incremental sort builds on the previous order, which suits small steps; after a jump of
  // more than 100 units the selection sort is used instead.
  int kind = movedFar ? sDISTANCE_SELECTION : sDISTANCE_INCREMENTAL;
  SortByDistance(points, pointCount, tracker.x, tracker.y, tracker.z, kind);
  nearestPoint = pointCount > 0 ? int32_t(points[0].user) : -1;
}

void GameEffect::Calc(int, int tick)
{
  total += tick;
  // Only the nearest point's animation runs. The clock also counts while the pole is untouched,
  // which does no harm because Contact sets it to 0 at the touch.
  if (nearestPoint >= 0)
    states[nearestPoint].animationTime += tick;
  if (physics->nextGate < physics->gateCount) {
    const CourseNode& node = course->nodes[physics->gates[physics->nextGate].index];
    states[node.poleA].nearTime += tick;
    states[node.poleB].nearTime += tick;
  }
}

void GameEffect::UpdateContacts(sViewport* newView)
{
  view = newView;
  PlaceTracker();
  Sort();
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(*view, nullptr);
  sFVector contact = physics->position;
  sFVector forward = {physics->orientation.m[0][0], physics->orientation.m[0][1], physics->orientation.m[0][2]};
  // The tested point lies ahead of the skier by a distance that grows with speed: at speed 20 it
  // is 20 x 0.03 + 0.1 = 0.7 units.
  contact.AddScaled(forward, physics->speed * 0.03f + 0.1f);
  if (pointCount > 0)
    Contact(contact, transform);
  previousTracker = contact;
}

// Tests an upright box 0.2 wide and 2 high at the point. It works on a copy, so the caller's
// transform keeps its object placement.
bool GameEffect::Visible(const sTransformSet& transform, const sFVector& point) const
{
  sTransformSet at = transform;
  sMatrix33 identity;
  identity.Identity();
  at.SetObject(identity, point);
  at.UpdateModelView();
  sFVector min = {-0.1f, 0.0f, -0.1f}, max = {0.1f, 2.0f, 0.1f};
  return at.ClassifyBox(min, max) != 0;
}

// Runs one pole's contact through touched, hit and contactOver. The flags last until Reset, so a
// pole reacts once per run. While the contact lasts, strength holds the smallest distance so far,
// and the contact ends when the distance grows again.
void GameEffect::Contact(const sFVector& contact, const sTransformSet& transform)
{
  bool slalom = sPhysicsSetup.slalom != 0;
  const sDistanceRecord& record = points[0];
  TrackerPointState& state = states[record.user];
  // Slalom distances are stretched by 1.5, so the touch limit of 1.3 below is about 0.87 real
  // units, against 0.9 otherwise.
  float d = HorizontalDistance(contact, record.x, record.z) * (slalom ? 1.5f : 1.0f);
  if (!state.touched)
    nearest = std::min(nearest, d);
  if (d < (slalom ? 1.3f : 0.9f) && !state.touched) {
    // The side the skier passes on: the movement crossed with the point's offset.
    sFVector movement, offset;
    movement.SetSub(contact, previousTracker);
    offset.Set(record.x - contact.x, 0.0f, record.z - contact.z);
    float side = movement.z * offset.x - movement.x * offset.z;
    state.touched = 1;
    // The start time selects a section of the animation: 0 or 2000 by side, plus 6000 for a low
    // poleValue, so 8000 when both apply. A hit below replaces it with 4000.
    state.animationStart = (side < 0.0f ? 2000 : 0) + (poleValue < 0.3f ? 6000 : 0);
    state.animationTime = 0;
    strength = d;
  }
  if (!state.touched || state.contactOver)
    return;
  sFVector at = {record.x, record.y, record.z};
  if (!state.hit && Visible(transform, at)) {
    if (slalom && d < 1.2f) {
      state.hit = 1;
      state.animationStart = 4000;
      hardHit = 1;
      // A fixed strength instead of d: a slalom hit at d = 0.8 already exceeds 0.3, so the contact
      // ends in this same call.
      strength = 0.3f;
      hitCount++;
    } else if (!slalom && d < 0.2f) {
      state.hit = 1;
      state.animationStart = 4000;
      strength = d;
      hardHit = eventFlag = 1;
      physics->race->poleHit = 1;
      total = 0;
      hitCount++;
    }
  }
  if (d > strength) {
    state.contactOver = 1;
    // A hit has already raised hardHit, so the soft sound is left to poles that were only brushed.
    if (!state.hit) {
      softHitSound = 1;
      total = 0;
    }
  } else if (!state.hit) {
    strength = d;
  }
  // Full bend up to 0.4, then falling evenly to 0 at 0.9; d = 0.65 gives 1 - 0.25 x 2 = 0.5. The
  // maximum is kept, so the pole does not straighten as the skier leaves.
  float bend = d < 0.4f ? 1.0f : d < 0.9f ? 1.0f - (d - 0.4f) * 2.0f : 0.0f;
  state.bend = std::max(state.bend, bend);
}

GameEffect::PoleMesh GameEffect::ChoosePoleMesh(float distance, int pointKind)
{
  int pair = distance < 40.0f ? NearA : distance < 80.0f ? MidA : FarA;
  // Relies on each B mesh directly following its A mesh in the enum, and on poleParts_ being
  // filled in that order.
  return PoleMesh(pair + (pointKind == 2 ? 1 : 0));
}

void GameEffect::ChoosePoles(const sTransformSet& transform)
{
  poleCount = 0;
  // Starts at 1 because PaintPoles handles the nearest point itself. Stopping at the first key
  // above 200 relies on the ascending order left by Sort.
  for (int i = 1; i < pointCount && poleCount < kMaxPoles; i++) {
    const sDistanceRecord& record = points[i];
    sFVector at = {record.x, record.y, record.z};
    if (Visible(transform, at))
      poles[poleCount++] = {int32_t(record.user), ChoosePoleMesh(record.key, course->points[record.user].poleKind)};
    if (record.key > 200.0f)
      break;
  }
}

void GameEffect::Paint(sViewport* newView)
{
  // Comes before the device test, so contacts and pole choices are also worked out in a headless
  // race.
  UpdateContacts(newView);
  sTransformSet transform;
  transform.Init();
  transform.SetFromViewport(*view, nullptr);
  ChoosePoles(transform);
  // Without a device (a headless race) nothing is queued.
  if (!bank_ || !sEng || !sEng->HasDevice())
    return;
  PaintPoles(transform);
  if (sPhysicsSetup.raceWords[0] && sPhysicsSetup.phase != PhysicsReplay)
    PaintMarkers(transform);
}

void GameEffect::PlacePole(sTransformSet& transform, int point)
{
  // The pole stands in its gate's frame; a point of no gate upright.
  sMatrix33 frame;
  frame.Identity();
  for (int g = 0; g < physics->gateCount; g++) {
    const CourseNode& node = course->nodes[physics->gates[g].index];
    if (node.poleA == point || node.poleB == point) {
      frame = physics->gates[g].frame;
      break;
    }
  }
  transform.SetObject(frame, course->points[point].position);
  transform.UpdateModelView();
}

void GameEffect::PaintPole(sTransformSet& transform, const PoleChoice& pole)
{
  PlacePole(transform, pole.point);
  bank_->PaintParts(&transform, poleParts_[pole.mesh], kPoleFlags);
}

// A touched pole plays its contact animation from its start (the side, a
// hit, a weak pole) and then stands still; an untouched one stands at time
// 0.
void GameEffect::PaintAnimatedPole(sTransformSet& transform, int point)
{
  const TrackerPointState& state = states[point];
  // Holding the time at kContactMs - 40 freezes the last pose. A pole touched on the 2000 side and
  // 100 ms into its contact is shown at time 2100.
  int32_t into = std::clamp(state.animationTime, 0, kContactMs - 40);
  int32_t time = state.touched ? state.animationStart + into : 0;
  animatedPole->Animate(time, 0, time, nullptr);
  PlacePole(transform, point);
  int kindB = course->points[point].poleKind == 2 ? 1 : 0;
  animatedPole->Paint(&transform, kAnimatedPoleKeys + uint32_t((sPhysicsSetup.slalom ? 2 : 0) + kindB), 1,
                      nullptr, -1);
}

// The nearest point is the animated pole's, or its near mesh without one.
void GameEffect::PaintPoles(sTransformSet& transform)
{
  if (pointCount > 0) {
    const sDistanceRecord& nearest = points[0];
    if (Visible(transform, sFVector{nearest.x, nearest.y, nearest.z})) {
      if (animatedPole)
        PaintAnimatedPole(transform, int(nearest.user));
      else
        PaintPole(transform, {int32_t(nearest.user), ChoosePoleMesh(0.0f, course->points[nearest.user].poleKind)});
    }
  }
  for (int i = 0; i < poleCount; i++)
    PaintPole(transform, poles[i]);
}

void GameEffect::Mark(sTransformSet& transform, int point, Marker marker)
{
  int kind = course->points[point].poleKind;
  if (kind != 1 && kind != 2)
    return;
  sMatrix33 identity;
  identity.Identity();
  transform.SetObject(identity, course->points[point].position);
  transform.UpdateModelView();
  // Kind 1 takes the marker passed in and kind 2 the one after it, so the two kinds of each marker
  // must be neighbours in the enum.
  bank_->PaintParts(&transform, markerParts_[marker + kind - 1], kMarkerFlags);
}

void GameEffect::PaintMarkers(sTransformSet& transform)
{
  int current = physics->nextGate;
  if (current >= physics->gateCount)
    return;
  const GateRecord& gate = physics->gates[current];
  const CourseNode& node = course->nodes[gate.index];
  // The gate's normal turned the way the course runs through it (the
  // normal's side follows which pole is A).
  sFVector forward = {gate.frame.m[2][0], 0.0f, gate.frame.m[2][2]};
  // The first gate takes its direction from the second. With a single gate run stays zero, the
  // product is 0 and the normal is not turned.
  sFVector run = {0.0f, 0.0f, 0.0f};
  if (current > 0)
    run.SetSub(gate.centre, physics->gates[current - 1].centre);
  else if (physics->gateCount > 1)
    run.SetSub(physics->gates[1].centre, gate.centre);
  if (forward.x * run.x + forward.z * run.z < 0.0f)
    forward.Scale(-1.0f);
  for (int pole : {node.poleA, node.poleB}) {
    // A point behind the skier along the course is passed.
    sFVector ahead;
    ahead.SetSub(course->points[pole].position, physics->position);
    float along = ahead.x * forward.x + ahead.z * forward.z;
    Mark(transform, pole, along < 0.0f ? PassedKind1 : AheadKind1);
  }
  if (current + 1 < physics->gateCount) {
    const CourseNode& next = course->nodes[physics->gates[current + 1].index];
    Mark(transform, next.poleA, NextKind1);
    Mark(transform, next.poleB, NextKind1);
  }
}

int GameEffect::LightAtSkier() const
{
  // The gate before the next one is the last passed. Before the first gate this is -1, which
  // LightOfGate clamps to gate 0.
  return LightOfGate(physics->nextGate - 1);
}

int GameEffect::LightOfGate(int gate) const
{
  int last = physics->gateCount - 1;
  int a = std::clamp(gate, 0, std::max(last, 0));
  int b = std::clamp(gate + 1, 0, std::max(last, 0));
  if (last < 0 || b < a)
    return 255;
  const CourseNode& node = course->nodes[physics->gates[a].index];
  int n = node.lightCount;
  if (n <= 0 || !node.lights)
    return 255;
  sFVector from, to;
  from.SetSum(physics->gates[a].poleA, physics->gates[a].poleB);
  from.Scale(0.5f);
  to.SetSum(physics->gates[b].poleA, physics->gates[b].poleB);
  to.Scale(0.5f);
  float lineX = to.x - from.x, lineZ = to.z - from.z;
  float length = std::sqrt(lineX * lineX + lineZ * lineZ);
  // Stays 1 when both clamped gates are the same, before the first gate or after the last, which
  // selects the table's final entry.
  float w = 1.0f;
  if (length > 0.01f) {
    float px = physics->position.x - from.x, pz = physics->position.z - from.z;
    // The skier's position projected on the line between the gate centres: 0 at the first, 1 at
    // the second, and outside that range before or beyond them.
    w = (px * lineX + pz * lineZ) / (length * length);
  }
  // The table holds brightness 0..255 along the node; both entries stay
  // inside it, whatever w is.
  float place = w * float(n);
  int i = std::clamp(sFloorToInt(place), 0, n - 1);
  int j = std::min(i + 1, n - 1);
  float t = std::clamp(place - float(i), 0.0f, 1.0f);
  // Blends the two neighbouring entries: with n = 4 and w = 0.6, place is 2.4, so entries 2 and 3
  // count 0.6 and 0.4, and values 100 and 200 give 140.
  float light = float(node.lights[i]) * (1.0f - t) + float(node.lights[j]) * t;
  return std::clamp(int(std::lround(light)), 0, 255);
}
