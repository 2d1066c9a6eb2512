/*
 * Works out the race camera on each call of Calc and publishes it in the global sRaceView. Init
 * ties the camera to one skier, level and course, SetPhase prepares clocks, zoom and random
 * choices for a race phase, and Calc picks the view method that belongs to the current phase. The
 * view methods derive the pose mostly from shotClock; Calc then squares up the rotation, writes
 * the view and advances the clocks last. Row 2 of the camera's rotation points from the subject
 * back to the camera, so adding it to the position moves the camera away.
 */
#include "main/race/camera.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "main/race/level_data.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"

#include <algorithm>
#include <cmath>

sViewport sRaceView;

namespace {

constexpr float kPi = 3.14159265f;

// The rotation `rows` turned by a yaw and a pitch in its own frame.
sMatrix33 Turned(const sMatrix33& rows, float yaw, float pitch)
{
  sMatrix33 turn;
  turn.SetRotation(yaw, pitch, 0.0f);
  sMatrix33 out;
  out.Mul(turn, rows);
  return out;
}

sFVector Row(const sMatrix33& m, int row)
{
  return {m.m[row][0], m.m[row][1], m.m[row][2]};
}

void SetRow(sMatrix33& m, int row, const sFVector& v)
{
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
}

// Forward normalised, side = up x forward, up = forward x side.
void Rebuild(sMatrix33& m)
{
  // Keeps the direction of row 2 and uses the old up only to fix the roll, so the two must not be
  // parallel, or side would have no length. The new up needs no normalising, being the cross
  // product of two perpendicular unit vectors.
  sFVector forward = Row(m, 2), up = Row(m, 1), side;
  forward.Normalize();
  side.SetCross(up, forward);
  side.Normalize();
  up.SetCross(forward, side);
  SetRow(m, 0, side);
  SetRow(m, 1, up);
  SetRow(m, 2, forward);
}

float Clamp01(float v)
{
  return std::clamp(v, 0.0f, 1.0f);
}

float RandomParameter()
{
  // A draw of 32768 gives 32. The wide range shifts the phases of SideView's sines, so that each
  // shot moves differently.
  return float(sRandom(65536)) / 1024.0f;
}

}  // namespace

// The null matters: BuildSpots calls Exit first, which frees whatever spots points to.
Camera::Camera() : spots(nullptr) {}

// The physics keeps forward in row 0 and up in row 1, while the camera's frames want side, up and
// forward. The rows are reordered here, and the views that use the skier's frame start from the
// result.
sMatrix33 Camera::SkierRows() const
{
  sFVector forward = Row(physics->orientation, 0);
  sFVector up = Row(physics->orientation, 1);
  sFVector side;
  side.SetCross(up, forward);
  sMatrix33 rows;
  SetRow(rows, 0, side);
  SetRow(rows, 1, up);
  SetRow(rows, 2, forward);
  return rows;
}

// Height of the camera above the snow 20 units ahead of the skier, at most 8. With the camera at
// 105 and the snow ahead at 92, the 13 is cut to 8. There is no lower limit: rising ground ahead
// can make it negative.
float Camera::ChaseHeight() const
{
  sFVector ahead = physics->position;
  ahead.AddScaled(Row(physics->orientation, 0), 20.0f);
  return std::min(8.0f, position.y - level->HeightAt(ahead));
}

void Camera::Init(Game* newGame, SkierPhysics* newPhysics, LevelData* newLevel, Course* newCourse)
{
  // The race pointer is not among the arguments; it has to be set before Init, since Reset already
  // reads it.
  sVERIFY(race);
  game = newGame;
  physics = newPhysics;
  level = newLevel;
  course = newCourse;
  rotation = Turned(SkierRows(), kPi * 0.5f, 0.0f);
  position = physics->position;
  position.AddScaled(Row(rotation, 2), 2.0f);
  position.Add(Row(rotation, 1));
  WriteView();
  // Needs the position set above: the chase height is measured from it, and it becomes the start
  // of the first velocity.
  Reset();
  yawOffset = distanceOffset = 0.0f;
  BuildSpots();
  spotOffset = sFRandom(0.15f);
  lastSpot = -1;
  perFrame = 1;
}

void Camera::Reset()
{
  if (!race->computerStarter)
    heightAbove = ChaseHeight();
  // Makes the next velocity count from here, so that an earlier jump of the camera doesn't show up
  // in it.
  previousPosition = position;
}

void Camera::Exit()
{
  // May be called repeatedly. With the counts at 0, ReplayView turns to the views that ride along
  // with the skier.
  if (spots)
    sFreeMem(spots);
  spots = nullptr;
  spotCount = 0;
  spotsPresent = 0;
}

void Camera::BuildSpots()
{
  Exit();
  int nodes = course->nodeCount;
  // At most nodes - 2 spots are stored, so one record per node is enough; the max keeps the size
  // above zero for an empty course.
  spots = static_cast<sDistanceRecord*>(sALLOC(size_t(std::max(nodes, 1)) * sizeof(sDistanceRecord)));
  sFVector anchor = nodes > 0 ? course->nodes[0].position : sFVector{0.0f, 0.0f, 0.0f};
  // The first and last nodes are left out because the turn at a node is worked out from both of
  // its neighbours.
  for (int i = 1; i < nodes - 1; i++) {
    const CourseNode& node = course->nodes[i];
    sFVector apart;
    apart.SetSub(node.position, anchor);
    // The anchor moves only when a spot is taken, which spaces the spots out. On a straight course
    // with nodes 30 apart, those at 30, 60 and 90 are skipped, 120 is taken, and the next one is
    // 240.
    if (apart.Length() <= 100.0f)
      continue;
    // The gate point on the inside of the course's turn, 1.5 further out.
    const sFVector& a = course->points[node.poleA].position;
    const sFVector& b = course->points[node.poleB].position;
    sFVector into, outOf, turn, side;
    into.SetSub(node.position, course->nodes[i - 1].position);
    outOf.SetSub(course->nodes[i + 1].position, node.position);
    into.Normalize();
    outOf.Normalize();
    // The change of direction points to the inside of the bend, and side points from pole b to
    // pole a, so a dot product of 0 or more means that a is the inner one. On a straight stretch
    // it is 0 and a is taken.
    turn.SetSub(outOf, into);
    side.SetSub(a, b);
    bool takeA = side.Dot(turn) >= 0.0f;
    sFVector spot = takeA ? a : b;
    sFVector out;
    out.SetSub(spot, takeA ? b : a);
    out.Normalize();
    spot.AddScaled(out, 1.5f);
    // Read after the shift, so the height belongs to the final place.
    spot.y = level->HeightAt(spot);
    sDistanceRecord& record = spots[spotCount++];
    record.x = spot.x;
    record.y = spot.y;
    record.z = spot.z;
    record.key = 0.0f;
    // Sorting reorders the records, so the node's number travels along and lets ReplayView
    // recognise a spot.
    record.user = uint32_t(i);
    anchor = node.position;
  }
  spotsPresent = spotCount > 0;
  const sFVector& at = physics->position;
  SortByDistance(spots, spotCount, at.x, at.y, at.z, sDISTANCE_SELECTION);
}

void Camera::ReadyShot(int mode, int ms)
{
  readyMode = mode;
  shotTimeLeft = ms;
  // Lies between -0.5 and 0.5, unlike RandomParameter's range, because mode 3 uses it as an angle
  // around the side view. The clock is not touched; callers that need it at 0 reset it themselves.
  shotParameter = sFRandom(1.0f) - 0.5f;
}

void Camera::SetPhase(int phase)
{
  switch (phase) {
    case 0: {
      flyByIndex = 0;
      shotClock = 0;
      zoom = 1.3f;
      int cameras = level->flyByCount;
      flyByCount = 0;
      if (cameras > 0) {
        // Guards both the keys and flyByOrder, which are filled up to this count.
        sVERIFY(cameras <= kMaxFlyBys);
        float keys[kMaxFlyBys];
        for (int i = 0; i < cameras; i++) {
          keys[i] = float(sRandom(101));
          flyByOrder[i] = i;
        }
        // Sorting the random keys carries the camera numbers along, which shuffles them. The intro
        // then plays the first flyByCount of the order.
        SortKeysWithCompanion(reinterpret_cast<uint32_t*>(flyByOrder), keys, cameras, false);
        flyByCount = std::min(kFlyByShots, cameras);
        FlyBy(flyByOrder[0]);
      }
      break;
    }
    case 1:
      zoom = 1.6f;
      shotClock = 0;
      if (!race->computerStarter) {
        shotParameter = RandomParameter();
        int r = sRandom(100);
        // A draw above 65 opens with mode 3, 33 to 65 with mode 1, and anything lower with the
        // side view, about a third each.
        if (r > 65) {
          ReadyShot(3, 2000);
        } else if (r >= 33) {
          ReadyShot(1, 4000);
        } else {
          readyMode = 0;
          shotTimeLeft = 3000 + 1000 * sRandom(4);
          shotParameter = RandomParameter();
        }
        // Without fly-by cameras there is nothing to wrap at.
        if (level->flyByCount > 0)
          flyByIndex = (flyByIndex + 1) % level->flyByCount;
      }
      break;
    case 2:
      zoom = 1.5f;
      shotClock = 0;
      break;
    case 3:
      shotClock = 0;
      // Starts the smoothed height from the camera's present place, so the chase pitch doesn't
      // begin with a leftover value.
      heightAbove = ChaseHeight();
      break;
    case 4:
      zoom = 1.3f;
      break;
    case 5: {
      finishVariant = sRandom(2);
      shotClock = 0;
      secondClock = sRandom(32768);
      // Takes the last gate as the finish, so the skier must have at least one gate.
      const GateRecord& gate = physics->gates[physics->gateCount - 1];
      sFVector direction = Row(gate.frame, 2), side = Row(gate.frame, 0);
      finishAnchor = gate.centre;
      if (finishVariant == 1) {
        finishAnchor.AddScaled(direction, -30.0f - float(sRandom(26)));
        // A draw of 0.5 gives -4.8. The top tenth of the draws would come out between 0 and 1.2,
        // too near the middle, and is moved to 7 on the other side.
        float s = (sFRandom(1.0f) - 0.9f) * 12.0f;
        if (s > 0.0f)
          s = 7.0f;
        finishAnchor.AddScaled(side, s);
      } else {
        randomFactor = sFRandom(1.0f);
        finishAnchor.AddScaled(direction, -10.0f);
        finishAnchor.AddScaled(side, -6.0f);
      }
      // Comes after all the shifts, so the height fits the spot where the camera ends up.
      finishAnchor.y = level->HeightAt(finishAnchor) + 0.3f;
      break;
    }
    case 6: {
      const sFVector& at = physics->position;
      SortByDistance(spots, spotCount, at.x, at.y, at.z, sDISTANCE_SELECTION);
      shotClock = sRandom(4096) * 16;
      secondClock = sRandom(32768);
      // No spot carries node -1, so the first replay frame with spots always draws a new kind of
      // view.
      lastSpot = -1;
      break;
    }
    case 8:
    case 9: {
      shotClock = sRandom(4096) * 256;
      // A valid course has at least seven gates; a shorter one takes its first node.
      int nodes = course->nodeCount;
      // With 10 nodes the draw picks an inner one, never the first or the last; below three nodes
      // there is no inner one and node 0 is used.
      int node = nodes >= 3 ? 1 + sRandom(nodes - 2) : 0;
      resultsSpot = course->nodes[node].position;
      resultsSpot.y = level->HeightAt(resultsSpot) + 1.5f;
      zoom = 1.3f;
      break;
    }
    default:
      break;
  }
}

bool Camera::FlyBy(int camera)
{
  int keys = level->flyByKeyCounts[camera];
  const FlyByKey* path = level->flyByKeys[camera];
  float time = float(shotClock) * 0.001f;
  // False leaves the camera where it was and tells the caller that this path is over: with a last
  // key at 4.0 seconds, a clock of 4100 ms ends it. The count and the pointer are tested before
  // the last key is read.
  if (keys < 1 || !path || time > path[keys - 1].time)
    return false;
  FlyByKey pose = path[0];
  pose.time = time;
  level->FlyByPose(camera, pose);
  position = pose.position;
  rotation.SetRotation(pose.angles.x, pose.angles.y, pose.angles.z);
  zoom = pose.zoom.x;
  return true;
}

void Camera::TurningView(float yaw)
{
  // Stands in for the fly-bys of a level without cameras: one unit above the snow at the level's
  // origin, turning by 1 radian in 10 seconds as called here.
  sFVector origin = {0.0f, 0.0f, 0.0f};
  position.Set(0.0f, level->HeightAt(origin) + 1.0f, 0.0f);
  rotation.SetRotation(yaw, 0.0f, 0.0f);
}

void Camera::IntroFlyBy()
{
  if (flyByCount == 0) {
    TurningView(float(shotClock) * 0.0001f);
    return;
  }
  if (FlyBy(flyByOrder[flyByIndex]))
    return;
  flyByIndex++;
  shotClock = 0;
  if (flyByIndex >= flyByCount) {
    flyByIndex = 0;
    // The intro ends when every player of a network race has voted for
    // this pass; the view keeps the last camera's end until then.
    if (!race->netSession || race->agreedVote >= race->pass) {
      race->requestPhase(game, 1);
      return;
    }
  }
  // The clock is back at 0, so the next path's beginning is shown in this same frame and no frame
  // repeats the old pose.
  FlyBy(flyByOrder[flyByIndex]);
}

void Camera::ReadyView(int tick)
{
  sMatrix33 skier = SkierRows();
  const sFVector& at = physics->position;
  bool ended = false;
  switch (readyMode) {
    case 0:
      SideView();
      zoom = 1.6f;
      break;
    case 1:
      zoom = 3.0f;
      rotation = Turned(skier, -kPi * 0.5f, 0.0f);
      position = at;
      position.AddScaled(Row(skier, 1), 0.7f);
      position.AddScaled(Row(skier, 0), 2.4f);
      // Over the shot's 4000 ms this runs from -1.6 to +1.6, a slow slide past the skier that is
      // centred at half time.
      position.AddScaled(Row(rotation, 0), float(2000 - shotTimeLeft) * 0.0008f);
      break;
    case 3:
      zoom = 7.0f;
      rotation = Turned(skier, shotParameter * 1.5f - kPi * 0.5f, 0.0f);
      position = at;
      position.AddScaled(Row(skier, 1), 0.4f);
      // Backs off from 15 units, reaching 21 after 2000 ms.
      position.AddScaled(Row(rotation, 2), float(shotClock) * 0.003f + 15.0f);
      if (race->startPanel)
        position.AddScaled(Row(skier, 2), 0.35f);
      break;
    default:  // 2 and 4: the level's fly-by cameras in turn
      if (level->flyByCount == 0) {
        TurningView(float(shotClock) * 0.0001f);
      } else if (!FlyBy(flyByOrder[flyByIndex])) {
        // The path is finished: the next camera is shown at once from its start, and ended lets
        // the mode change below.
        flyByIndex = (flyByIndex + 1) % level->flyByCount;
        shotClock = 0;
        FlyBy(flyByOrder[flyByIndex]);
        ended = true;
      }
      break;
  }
  // Counted down after the view, since mode 1 places the camera by the time left.
  shotTimeLeft -= tick;
  // Without cameras the fly-by modes end by their time.
  bool flyByMode = readyMode == 2 || readyMode == 4;
  // Fly-by modes with cameras last until their path ends, all others until their time is used up.
  // With 10 ms left and a tick of 20, the shot changes now.
  if ((flyByMode && level->flyByCount > 0) ? !ended : shotTimeLeft > 0)
    return;
  switch (readyMode) {
    case 0:
      ReadyShot(1, 4000);
      break;
    case 1:
      readyMode = 2;
      // Counts only on a level without cameras; otherwise the path decides how long the mode
      // lasts.
      shotTimeLeft = 2000;
      shotClock = 0;
      break;
    case 2:
      ReadyShot(3, 2000);
      shotClock = 0;
      break;
    case 3:
      readyMode = 4;
      shotTimeLeft = 3000 + sRandom(3001);
      shotParameter = RandomParameter();
      shotClock = 0;
      break;
    default:
      readyMode = 0;
      shotTimeLeft = 3000 + 1000 * sRandom(4);
      shotParameter = RandomParameter();
      shotClock = 0;
      break;
  }
}

void Camera::StartShot(float k)
{
  // As k goes from 0 to 1 the camera closes in from 3.0 to 0.3 units, looking across the skier's
  // frame from a fixed angle.
  rotation = Turned(SkierRows(), kPi * 0.5f, 0.2f);
  position = physics->position;
  position.AddScaled(Row(rotation, 0), 0.15f);
  position.AddScaled(Row(rotation, 2), (1.0f - k) * 2.7f + 0.3f);
  position.AddScaled(Row(rotation, 1), 1.3f);
}

void Camera::CountdownView()
{
  float k = std::min(float(shotClock) / 3920.0f, 1.0f);
  // This is the pose in which the shot before the countdown ends, so the blend begins without a
  // jump. It has to be saved before ChaseView overwrites position and rotation.
  StartShot(1.0f);
  sFVector from = position;
  sMatrix33 fromRows = rotation;
  ChaseView();
  position.Blend(from, 1.0f - k);
  for (int row = 0; row < 3; row++) {
    sFVector a = Row(fromRows, row), b = Row(rotation, row);
    a.Scale(1.0f - k);
    a.AddScaled(b, k);
    a.Normalize();
    SetRow(rotation, row, a);
  }
  // Rows mixed one by one are no longer perpendicular, so the frame is squared up again.
  Rebuild(rotation);
  // Runs from the 1.5 that SetPhase gave the previous phase to 1, replacing the zoom ChaseView has
  // just set.
  zoom = (1.0f - k) * 1.5f + k;
}

void Camera::ChaseView()
{
  float k = Clamp01(float(shotClock) * 0.0003f);
  if (race->lookFlag && !race->otherLookKey) {
    yawOffset += race->wheel * 0.01f;
    distanceOffset += race->mouseY * 0.01f;
  }
  float kmh = physics->speed * 360.0f;
  // Nothing is added up to 200; from there the cosine eases in without a kink, adding 0.15 at 950
  // and 0.3 at 1700, where it stops.
  zoom = (race->wideView ? 0.75f : 1.0f) + (1.0f - std::cos(Clamp01((kmh - 200.0f) * 0.00066666666f) * kPi)) * 0.15f;
  bool slalom = sPhysicsSetup.slalom != 0;
  sFVector direction = Row(physics->orientation, 0);
  // Reversed because row 2 of the camera points backwards. Adding part of the direction of travel
  // changes nothing when the skier runs straight, but swings the camera when he slides sideways.
  direction.Negate();
  sFVector moving = physics->velocity;
  // A skier standing still has no direction to normalise.
  if (moving.Dot(moving) > 1e-9f) {
    moving.Normalize();
    direction.AddScaled(moving, slalom ? 0.6f : 0.3f);
  }
  // Flattened so that the slope doesn't tilt the view; the pitch comes from the height alone.
  direction.y = 0.0f;
  direction.Normalize();
  // Moves 1% of the way per call, so a height of 2 with a goal of 8 becomes 2.06. This keeps bumps
  // in the snow from shaking the pitch, but ties the pace to the call rate.
  heightAbove = 0.99f * heightAbove + 0.01f * ChaseHeight();
  float pitch = 0.4f + 0.02f * heightAbove;
  float distance = slalom ? 2.2f : 1.9f;
  if (race->wideView) {
    distance = 1.5f;
    pitch += 0.1f;
  }
  float lift = 0.0f;
  // Puts the camera at the skier himself; after a crash the outside distance applies again.
  if (race->skierOption && !physics->crashed) {
    distance = 0.0f;
    lift = 0.15f;
  }
  sMatrix33 base;
  base.SetDirection(direction);
  rotation = Turned(base, yawOffset, pitch);
  float lean = physics->lean;
  // Full when upright, zero at a lean of 1 or -1. At lean 0.5, discipline 0 and k at 1 it is
  // 0.175, which gives a sideways shift of 0.0875. The factor k fades it in over the first 3.3
  // seconds.
  float share = (1.0f - std::fabs(lean)) * (0.35f + 0.1f * float(sPhysicsSetup.discipline)) * k;
  position = physics->position;
  position.AddScaled(Row(rotation, 2), distance + distanceOffset);
  position.y += lift + share;
  position.AddScaled(Row(rotation, 0), lean * share);
}

void Camera::SideView()
{
  float p = shotParameter;
  float clock = float(shotClock);
  // Two slow sines of unequal period swing the view by up to 0.5 radians around the side, so the
  // motion doesn't visibly repeat.
  float yaw = 0.3f * std::sin(p * 0.3f + clock * 0.00023255814f + 1.432479f) +
              0.2f * std::sin(clock * 0.00012820512f + p * 0.5f + 2.113443f) - kPi * 0.5f;
  sMatrix33 skier = SkierRows();
  rotation = Turned(skier, yaw, 0.0f);
  // Stays between -1 and 1, so the distance below lies between 0.6 and 4.6.
  float d = 0.4f * std::sin(p + clock * 0.00018518518f) + 0.6f * std::sin(clock * 0.00011235955f + p * 0.13f + 23.34f);
  position = physics->position;
  position.AddScaled(Row(rotation, 0), 1.5f);
  position.AddScaled(Row(rotation, 2), 2.6f + 2.0f * d);
  position.AddScaled(Row(skier, 0), -0.1f * (d + 0.7f));
  if (race->startPanel)
    position.AddScaled(physics->velocity, 0.2f * d + 0.35f);
}

void Camera::FinishView()
{
  const sFVector& skier = physics->position;
  const GateRecord& gate = physics->gates[physics->gateCount - 1];
  float clock = float(shotClock);
  if (finishVariant == 1) {
    float c = float(secondClock);
    // The unsteady aim starts at 2.1 and settles to 0.1 within the first second.
    float weight = 2.0f * Clamp01((1000.0f - clock) * 0.001f) + 0.1f;
    sFVector look = skier;
    look.y += 0.5f;
    look.x += (std::sin(c * 0.0045f) + std::sin(c * 0.0031f)) * weight;
    look.y += (std::sin(c * 0.0019f) + std::sin(c * 0.0034f)) * weight;
    look.z += (std::sin(c * 0.0021f) + std::sin(c * 0.0013f)) * weight;
    position = finishAnchor;
    LookAt(look);
    sFVector apart;
    apart.SetSub(skier, position);
    zoom = std::clamp(apart.Length() * 0.1f - 20.0f, 0.2f, 10.0f);
    return;
  }
  position = finishAnchor;
  // The best three runs keep the camera standing.
  if (race->bestPlace < 0 || race->bestPlace > 2)
    position.AddScaled(Row(gate.frame, 2), -0.006f * clock);
  // Taken after the drift, so the camera follows the ground instead of sinking into it.
  position.y = level->HeightAt(position) + 0.2f;
  LookAt(skier);
  // The growth per millisecond is capped at 0.0007. A factor of 0.5 gives 0.0004, hence a zoom of
  // 2.9 after one second.
  zoom = 2.5f + clock * std::min(0.0007f, randomFactor * 0.0008f);
}

void Camera::ReplayView()
{
  const sFVector& skier = physics->position;
  if (spotCount > 0) {
    SortByDistance(spots, spotCount, skier.x, skier.y, skier.z, sDISTANCE_SELECTION);
    int nearest = int(spots[0].user);
    // The view is drawn anew only when another spot becomes the nearest, so it doesn't flicker
    // between kinds from frame to frame. Of the draws, 0 to 69 give the standing camera, 70 to 84
    // kind 1 and the rest kind 2.
    if (nearest != lastSpot) {
      lastSpot = nearest;
      spotOffset = sFRandom(0.25f);
      int r = sRandom(101);
      if (r < 70) {
        replayKind = 0;
        shotClock = sRandom(4096) * 16;
        secondClock = sRandom(32768);
      } else {
        replayKind = r < 85 ? 1 : 2;
      }
    }
  }
  if (replayKind == 0 && spotCount > 0) {
    const sDistanceRecord& spot = spots[0];
    sFVector toward = {skier.x - spot.x, 0.0f, skier.z - spot.z};
    toward.Normalize();
    position.Set(spot.x, spot.y, spot.z);
    position.AddScaled(toward, 0.4f);
    position.y = level->HeightAt(position) + 1.0f;
    float c = float(secondClock);
    sFVector look = skier;
    look.x += std::sin(c * 0.0011f) * 0.15f;
    look.y += std::sin(c * 0.0017f) * 0.1f;
    look.z += std::sin(c * 0.0013f) * 0.15f;
    LookAt(look);
    // The key comes from the sort at the top of this method, so the zoom follows the skier's
    // distance: an offset of 0.1 and a key of 20 give 3.5.
    zoom = spotOffset * spot.key + 1.5f;
    return;
  }
  // Rides along with the skier. Kind 0 ends up here too when the course has no spots.
  sMatrix33 rows = SkierRows();
  position = skier;
  position.y += 0.4f;
  if (replayKind == 2) {
    rotation = Turned(rows, -1.87f, 0.0f);
    position.AddScaled(Row(rotation, 2), sPhysicsSetup.slalom ? 2.4f : 1.8f);
  } else {
    rotation = Turned(rows, 1.2f, 0.1f);
    position.AddScaled(Row(rotation, 0), 0.3f - physics->lean * 0.5f);
    position.AddScaled(Row(rotation, 2), 1.0f);
  }
  zoom = 1.8f;
}

void Camera::LookAt(const sFVector& target)
{
  // Position must be set before the call and differ from the target, or there is no direction to
  // turn to.
  sFVector back;
  back.SetSub(position, target);
  rotation.SetDirection(back);
}

void Camera::Calc(int, int tick)
{
  // A computer's start is shown from the side whatever the phase.
  if (race->computerStarter) {
    SideView();
  } else {
    switch (race->phase) {
      case 0:
        IntroFlyBy();
        break;
      case 1:
        ReadyView(tick);
        break;
      case 2: {
        float clock = float(std::min(shotClock, 2000));
        // A sine ease that starts fast and slows down: 1000 ms gives about 0.71, and from 2000 ms
        // on it stays at exactly 1, where CountdownView picks up.
        StartShot(shotClock > 1999 ? 1.0f : std::sin(clock * 0.0005f * kPi * 0.5f));
        break;
      }
      case 3:
        CountdownView();
        break;
      case 5:
        FinishView();
        break;
      case 6:
        ReplayView();
        break;
      case 8:
      case 9:
        position = resultsSpot;
        rotation.SetRotation(float(shotClock) * 0.00003f, 0.0f, 0.0f);
        break;
      default:
        ChaseView();
        break;
    }
  }
  Rebuild(rotation);
  WriteView();
  // The distance moved since the previous call, not a speed per second.
  velocity.SetSub(position, previousPosition);
  previousPosition = position;
  shotClock += tick;
  secondClock += tick;
}

void Camera::WriteView()
{
  sRaceView.rotation = rotation;
  sRaceView.position = position;
  sRaceView.zoomX = sRaceView.zoomY = zoom;
}
