// The skier physics.
//
// How the skier moves:
// - The body rides 0.7 m above its skis. Every running tick each ski is
//   re-seated beside the body (0.13 m to each side, 0.4 x stance + 0.3
//   below), moved by its own velocity, and the body is put back above the
//   midpoint of the skis. Tucking lowers the stance.
// - A ski's frame is rebuilt every tick: its heading turns about the
//   vertical by 1.5 x the steering torque (positive steering turns towards
//   the side row, the skier's right), the frame is laid onto the snow
//   through three terrain heights, 0.1 m and 0.7 m ahead of the binding and
//   0.7 m beside it, and the ski is put on its edge by 1.5 x the steering
//   value plus its chatter.
// - Gravity is a fall of 10 m/s^2, and 0.0001 turns 1 m/s^2 into metres per
//   tick per tick: on the snow the skier is pulled along the part of that
//   fall that lies in the slope (0.0001 x contact, plus 2e-6 per km/h of
//   speed, which lets speed build on steep ground), in the air straight
//   down. The tuck adds a push along the ski of 0.02 km/h per tick x the
//   effective tuck, which fades with speed.
// - Carving: each tick the velocity turns towards the ski's heading by the
//   forward share of the grip blend (a tenth, more while sliding with lean,
//   less with edge grip), and a velocity at an angle to the ski loses speed
//   by the steering friction. The snow turns a ski that slides at an angle
//   to its path back towards it by 6% of the angle a tick, so a skid stays
//   a skid and never becomes a spin; with the edge grip of a tuck at speed
//   the path follows the skis only slowly. The lean input that scales the
//   sliding share is the lean, the integrated steering torque.
// - The replay sample of a tick holds the body after its move, so the
//   replay ends on the finish line.
// - The smoothed amount of action E brakes (it is the snowplough), the
//   distance factor fades the wind out within 50 m of the finish. A bounce
//   off a border knocks the lean sideways by its strength (the pending lean
//   impulse, which dies away by a tenth a tick).
// Speed levels off by discipline through the drag laws, so a downhill on
// the generated courses runs at about 100-130 km/h and a slalom at 40-60.
#include "main/race/skier_physics.hpp"

#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/core/rounding.hpp"
#include "base/core/scalar.hpp"
#include "base/sys/input.hpp"
#include "base/sys/system.hpp"
#include "main/app/game_input.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_frame.hpp"

#include <cmath>
#include <cstring>

using namespace SkierFrame;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kGravity = 10.0f;       // m/s^2
constexpr float kPerSecondSquared = 0.0001f;  // 1 m/s^2 in m per tick per tick
constexpr float kMinStep = 0.02f;       // 7.2 km/h
constexpr float kCrashKmh = 35.0f;
constexpr int kStartPushMs = 1000;
constexpr float kSlipReturn = 0.06f;  // of the angle between a ski and its path, a tick

// Steering gains by discipline: torque, steering value.
constexpr float kGain[kDisciplineCount][2] = {{2.3e-7f, 1.1e-6f}, {3e-7f, 1.11e-6f}, {4e-7f, 1.14e-6f}, {6e-7f, 1.2e-6f}};
// Decay of the tuck-speed value by discipline.
constexpr float kTuckSpeedDecay[kDisciplineCount] = {0.88f, 0.82f, 0.7f, 0.65f};
// Edge grip g x a + b by discipline.
constexpr float kGrip[kDisciplineCount][2] = {{0.1f, 0.0f}, {0.085f, 0.015f}, {0.075f, 0.025f}, {0.075f, 0.025f}};

}  // namespace

void SkiState::Init(SkierPhysics* skier, LevelData* levelData, const sFVector& point, const sMatrix33& bodyFrame)
{
  std::memset(this, 0, sizeof *this);
  owner = skier;
  level = levelData;
  stance = 1.0f;
  frame = bodyFrame;
  restPosition = point;
  restFrame = bodyFrame;
  position = point;
  position.AddScaled(Row(bodyFrame, 1), -(0.4f * stance + 0.3f));
  previousPosition = position;
  track = previousTrack = position;
  contact = 1.0f;
}

SkierPhysics::SkierPhysics() = default;

SkierPhysics::~SkierPhysics() { Free(); }

void SkierPhysics::Free()
{
  replay.Free();
  model = nullptr;
  if (gates)
    sFreeMem(gates);
  gates = nullptr;
  gateCount = 0;
}

void SkierPhysics::Init(PhysicsRace* newRace, LevelData* newLevel, Course* newCourse,
                        const sAnimationScript* animations)
{
  Free();
  race = newRace;
  level = newLevel;
  course = newCourse;
  overlay = 0;
  optionFlag = 0;
  replay.Allocate();
  gateCount = course->nodeCount;
  gates = static_cast<GateRecord*>(sAllocMem(sizeof(GateRecord) * size_t(gateCount > 0 ? gateCount : 1), "physics", __LINE__));
  if (!gates)
    sFatal("physics: out of memory\n");
  BuildGates();

  for (int i = 0; i < course->pointCount; i++)
    course->points[i].position.y = level->HeightAt(course->points[i].position);
  for (int j = 0; j < course->nodeCount; j++) {
    CourseNode& node = course->nodes[j];
    node.position = Lerp(course->points[node.poleA].position, course->points[node.poleB].position, 0.5f);
  }
  course->start.y = level->HeightAt(course->start);
  level->CalcNormal(course->start);
  sFVector toFirst;
  toFirst.SetSub(course->nodeCount > 0 ? course->nodes[0].position : course->start, course->start);
  toFirst.Normalize();
  sFVector ahead = course->start;
  ahead.AddScaled(toFirst, 1.5f);
  ahead.y = level->HeightAt(ahead);
  sFVector forward, side;
  forward.SetSub(ahead, course->start);
  forward.Normalize();
  side.SetCross(forward, level->normal);
  side.Normalize();
  SetRow(course->startOrientation, 0, forward);
  SetRow(course->startOrientation, 1, level->normal);
  SetRow(course->startOrientation, 2, side);

  pose = SkierPose();
  pose.animations = animations;
  PlaceAtStart();
  std::memset(developer, 0, sizeof developer);
}

void SkierPhysics::BuildGates()
{
  int difference = 0, counter = 0;
  for (int j = 0; j < gateCount; j++) {
    CourseNode& node = course->nodes[j];
    CoursePoint& a = course->points[node.poleA];
    CoursePoint& b = course->points[node.poleB];
    GateRecord& gate = gates[j];
    std::memset(&gate, 0, sizeof gate);
    gate.poleA = a.position;
    gate.poleB = b.position;
    gate.centre = j == gateCount - 1 ? Lerp(a.position, b.position, 0.5f) : node.aim;
    sFVector across;
    across.SetSub(a.position, b.position);
    across.y = 0.0f;
    across.Normalize();
    SetRow(gate.frame, 0, across);
    sFVector up;
    up.Set(0.0f, 1.0f, 0.0f);
    SetRow(gate.frame, 1, up);
    SetRow(gate.frame, 2, SideOf(across));
    gate.index = j;
    gate.counting = 1;
    gate.checkpoint = node.checkpoint;
    // Gate colours: a node that is no gate has uncoloured poles.
    if (node.gateKind == CourseNode::kNoGate) {
      a.poleKind = b.poleKind = 0;
      gate.counting = 0;
    } else {
      if (a.poleKind != b.poleKind)
        difference++;
      if (difference < 2)
        counter++;
      if (difference >= 2)
        difference = 0;
    }
    node.colourFlag = counter % 2 ? 0 : 1;
  }
}

void SkierPhysics::PlaceAtStart()
{
  for (int j = 0; j < gateCount; j++)
    gates[j].betweenPoles = 0;
  sFVector fromGate;
  fromGate.SetSub(course->start, gateCount > 0 ? gates[0].centre : course->start);
  courseDirection.SetNormalized(fromGate);
  smoothedCourseDirection = courseDirection;
  nextGate = 0;
  steering = torque = steerValue = 0.0f;
  amountB = amountC = amountE = effort = 0.0f;
  smoothedB = smoothedC = smoothedE = smoothedEffort = 0.0f;
  tuck = tuckFollower = effectiveTuck = tuckSpeed = leanImpulse = 0.0f;
  smoothedTorque = lean = previousLean = smoothedSteer = roll = 0.0f;
  leanVector.Clear();
  leanDrift.Clear();
  startPush = 0.0f;
  startPushTimer = 0;
  std::memset(actions, 0, sizeof actions);
  std::memset(controls, 0, sizeof controls);
  crashed = crashStarted = 0;
  crashSide = 0;
  crashTime = 0;
  finished = 0;
  runTime = 0;
  runAborted = 0;
  replay.Clear();
  pose.Clear();
  pose.crashLength = 0;
  pose.finishAnimation = -1;
  borderContact = 1.0f;
  borderContactFlag = 0;
  runOutVelocity.Clear();
  Place(course->start, course->startOrientation);
}

void SkierPhysics::Place(const sFVector& at, const sMatrix33& frame)
{
  orientation = frame;
  sFVector up = Row(frame, 1);
  sFVector feet = at;
  feet.AddScaled(up, -kBodyHeight);
  feet.y = level->HeightAt(feet);
  position = feet;
  position.AddScaled(up, kBodyHeight);
  previousPosition = position;
  velocity.Clear();
  speed = 0.0f;
  sFVector side = Row(frame, 2);
  for (int i = 0; i < 2; i++) {
    sFVector point = position;
    point.AddScaled(side, i == 0 ? -kSkiSpacing : kSkiSpacing);
    skis[i].Init(this, level, point, frame);
  }
  courseCentre = Lerp(skis[0].position, skis[1].position, 0.5f);
  TurnAboutForward(crashAttitude, orientation, -kPi * 0.5f);
}

void SkierPhysics::PlaceSki(SkiState& ski, float side)
{
  sFVector point = position;
  point.AddScaled(Row(orientation, 2), side * kSkiSpacing);
  ski.restPosition = point;
  ski.restFrame = orientation;
  ski.stance = 1.0f - 0.35f * tuckFollower;
  ski.position = point;
  ski.position.AddScaled(Row(orientation, 1), -(0.4f * ski.stance + 0.3f));
}

void SkierPhysics::SetPhase(int newRacePhase)
{
  racePhase = newRacePhase;
  timeInPhase = 0;
  switch (newRacePhase) {
    case 0:
      Place(course->start, course->startOrientation);
      pose.Clear();
      break;
    case 1:
      Place(course->start, course->startOrientation);
      if (race->humanDriver)
        pose.Clear();
      crashStarted = 0;
      break;
    case 2:
      pose.Play(SkierAnimation::Start);
      Place(course->start, course->startOrientation);
      break;
    case 8:
    case 9:
      Place(course->start, course->startOrientation);
      break;
    case 3: {
      startFlag = 1;
      int third = sFloorToInt(sPhysicsSetup.hudValue * 3.0f);
      startVariant = 2 - (third < 0 ? 0 : third > 2 ? 2 : third);
      break;
    }
    default:
      break;
  }
  switch (sPhysicsSetup.phase) {
    case PhysicsCountdown:
      startPush = 0.0f;
      startPushTimer = 0;
      runOutVelocity.Clear();
      pose.Clear();
      break;
    case PhysicsRunning:
      for (SkiState& ski : skis)
        ski.velocity = runOutVelocity;
      velocity = runOutVelocity;
      leanVector.Clear();
      leanDrift.Clear();
      runningOrientation = orientation;
      startPushTimer = kStartPushMs;
      startPush = 1.0f;
      break;
    case PhysicsRunOut: {
      pose.ChooseFinish(race->networkRace, race->place);
      const GateRecord& last = gates[gateCount - 1];
      // The gate frame turned by -90 degrees: facing down the course.
      sFVector forward;
      forward.Set(last.frame.m[0][2], 0.0f, -last.frame.m[0][0]);
      sFVector up;
      up.Set(0.0f, 1.0f, 0.0f);
      sMatrix33 frame;
      Build(frame, forward, up);
      Place(last.centre, frame);
      runOutDirection = forward;
      runOutSpeed = sPhysicsSetup.slalom ? 0.17f : 0.2f;
      runOutVelocity = forward;
      runOutVelocity.Scale(runOutSpeed);
      break;
    }
    case PhysicsReplay: {
      replay.Start();
      sMatrix33 frame;
      Build(frame, replay.samples[0].rows[0], replay.samples[0].rows[1]);
      Place(replay.samples[0].position, frame);
      finished = 0;
      break;
    }
    default:
      break;
  }
}

void SkierPhysics::Key(uint32_t key)
{
  if (race->inputBlocked)
    return;
  uint32_t code = StripKeyModifiers(key);
  if (code == 10)
    overlay = 1;
  if (code == (10 | sKey::Release))
    overlay = 0;
  if (sPhysicsSetup.inputMode != 0)
    for (int i = 0; i < kControls; i++) {
      uint32_t bound = uint32_t(sPhysicsSetup.keys[i]);
      if (GameInput::IsKeyPress(code, bound))
        controls[i] = 1;
      else if (code == (bound | sKey::Release))
        controls[i] = 0;
    }
  if (race->autopilot)
    for (int i = 0; i < 4; i++) {
      if (code == uint32_t(0x10026 + i))
        developer[i] = 1;
      else if (code == (uint32_t(0x10026 + i) | sKey::Release))
        developer[i] = 0;
    }
}

float SkierPhysics::AutoSteer() const
{
  int target = nextGate + 1 < gateCount ? nextGate + 1 : nextGate;
  const sFVector& goal = gates[target].centre;
  sFVector to;
  to.SetSub(goal, position);
  float distance = to.Length();
  if (distance < 0.5f)
    return 0.0f;
  sFVector toward = Horizontal(to);
  toward.Normalize();
  sFVector side = Horizontal(Row(orientation, 2));
  side.Normalize();
  return Clamp(distance, 0.0f, 40.0f) * 0.025f * side.Dot(toward) * 160000.0f;
}

void SkierPhysics::SteerAndLean(int phase)
{
  const PhysicsSetup& setup = sPhysicsSetup;
  int discipline = setup.discipline;
  if (discipline < 0 || discipline >= kDisciplineCount)
    sFatal("unknown discipline\n");
  float push = startPush * -0.7f + 1.0f;  // (1 - push) x 0.7 + 0.3
  float gain1 = kGain[discipline][0] * push;
  float gain2 = kGain[discipline][1] * push;
  float response = (1.0f - setup.steerSpeed * 0.5f) * (0.6f - tuckFollower * 0.2f);

  bool input = phase == PhysicsRunning && !crashed;
  std::memset(actions, 0, sizeof actions);
  if (input) {
    if (setup.inputMode == 0) {
      static constexpr int kBitAction[5] = {ActionC, ActionB, ActionA, ActionD, ActionE};
      for (int bit = 0; bit < 5; bit++)
        actions[kBitAction[bit]] = (inputBits_ >> bit) & 1;
      steering = steering * 0.8f + analog_ * 0.2f;
    } else {
      for (int i = ActionA; i < kControls; i++)
        actions[i] = controls[i];
      float target = (controls[PositiveSteer] ? 65536.0f : 0.0f) - (controls[NegativeSteer] ? 65536.0f : 0.0f);
      steering = steering * 0.9f + target * 0.1f;
    }
    if (race->autopilot)
      steering = AutoSteer();
  }
  torque = steering * response * gain1;
  steerValue = steering * gain2;
  if (phase == PhysicsReplay) {
    playback_ = replay.Play();
    torque = playback_.torque;
    steerValue = playback_.steering;
    static constexpr int32_t kFlagAction[5] = {ReplayFlag::ActionA, ReplayFlag::ActionB, ReplayFlag::ActionC,
                                               ReplayFlag::ActionD, ReplayFlag::ActionE};
    for (int i = 0; i < 5; i++)
      actions[ActionA + i] = (playback_.flags & kFlagAction[i]) ? 1 : 0;
    crashed = (playback_.flags & ReplayFlag::Crashed) ? 1 : 0;
  }

  // Legs: B and C each raise their amount while held alone.
  float air = skis[0].airborne ? 1.0f : 0.0f;
  float* amounts[2] = {&amountB, &amountC};
  bool held[2] = {actions[ActionB] && !actions[ActionC], actions[ActionC] && !actions[ActionB]};
  for (int i = 0; i < 2; i++) {
    if (held[i]) {
      float raise = 0.2f * (1.0f - 0.8f * air);
      *amounts[i] += raise;
      effort += raise;
    } else {
      *amounts[i] -= 0.2f;
      effort -= 0.1f;
    }
    *amounts[i] = Clamp(*amounts[i], 0.0f, 1.0f);
  }
  effort = Clamp(effort, 0.0f, 1.0f);
  smoothedB = smoothedB * 0.95f + amountB * 0.05f;
  smoothedC = smoothedC * 0.95f + amountC * 0.05f;
  smoothedEffort = smoothedEffort * 0.8f + effort * 0.2f;
  amountE = Clamp(amountE + (actions[ActionE] ? 0.1f : -0.05f), 0.0f, 1.0f);
  smoothedE = smoothedE * 0.9f + amountE * 0.1f;

  // The tuck, its follower and what it is worth at speed.
  if (actions[ActionA]) {
    tuck += 0.02f;
    leanImpulse = Clamp(leanImpulse, -1.0f, 1.0f) * 0.9f;
  } else {
    tuck -= 0.02f;
  }
  tuck = Clamp(tuck, 0.0f, 1.0f);
  tuckFollower += Clamp((tuck - tuckFollower) * 0.1f, -0.1f, 0.1f);
  effectiveTuck = tuckFollower * (1.0f - sFMin(skis[0].speed * 0.004f, 0.9f));
  sFVector leftForward = Row(skis[0].frame, 0);
  sFVector leftDirection = skis[0].velocity;
  leftDirection.Normalize();
  float along = skis[0].velocity.Dot(skis[0].velocity) > 0.0f ? leftDirection.Dot(leftForward) : 1.0f;
  tuckSpeed = (tuckSpeed + (1.0f - along) * tuckFollower * skis[0].speed) * kTuckSpeedDecay[discipline];

  // Lean follows the torque, the body roll the steering value.
  smoothedTorque = torque * 0.08f + smoothedTorque * 0.92f;
  previousLean = lean;
  lean = (smoothedTorque + lean + leanImpulse * 0.01f) * 0.97f;
  leanImpulse *= 0.9f;
  smoothedSteer = (0.05f - 0.02f * tuckFollower) * steerValue + (0.95f + 0.02f * tuckFollower) * smoothedSteer;
  float rollTarget = Clamp(13.0f * smoothedSteer, -1.0f, 1.0f);
  roll += Clamp((std::fabs(steerValue) + 0.07f) * (rollTarget - roll), -0.028f, 0.028f);
}

void SkierPhysics::Step(int elapsed, int tick, uint32_t inputBits, float analog)
{
  (void)elapsed;  // every step is one tick of `tick` ms
  PhysicsSetup& setup = sPhysicsSetup;
  int phase = setup.phase;
  std::memset(&setup.events, 0, sizeof setup.events);
  inputBits_ = inputBits;
  analog_ = analog;
  SteerAndLean(phase);

  previousPosition = position;
  switch (phase) {
    case PhysicsCountdown: {
      float s = Clamp(float(timeInPhase - 820) / 3100.0f, 0.0f, 1.0f);
      float e = 1.0f - (1.0f - std::sin(s)) * (1.0f - std::sin(s));
      startPush = e;
      runOutVelocity = Row(orientation, 0);
      runOutVelocity.Scale((0.15f - setup.runUpSpeed * 0.05f - (1.0f - setup.hudValue) * 0.05f) * e);
      position.Add(runOutVelocity);
      SettleBody(runOutVelocity, 1.0f);
      break;
    }
    case PhysicsRunning:
    case PhysicsReplay:
      Run(phase);
      break;
    case PhysicsRunOut:
      RunOut();
      break;
    default:
      break;
  }

  velocity.SetSub(position, previousPosition);
  speed = velocity.Length();
  timeInPhase += tick;
  startPushTimer = startPushTimer > tick ? startPushTimer - tick : 0;
  if (phase == PhysicsRunning) {
    startPush = float(startPushTimer) / float(kStartPushMs);
    runTime = timeInPhase;
  }
  Chatter();
  if (crashed)
    crashTime += tick;
  FollowCourse();
  if (phase == PhysicsRunning || phase == PhysicsReplay)
    JudgeGates(phase);
  pose.Advance(tick);
}

void SkierPhysics::SettleBody(const sFVector& ahead, float distance)
{
  position.y = level->HeightAt(position) + kBodyHeight;
  sFVector heading = Horizontal(ahead);
  if (heading.Dot(heading) <= 1e-12f)
    heading = Horizontal(Row(orientation, 0));
  heading.Normalize();
  sFVector front = position;
  front.AddScaled(heading, distance);
  front.y = level->HeightAt(front) + kBodyHeight;
  sFVector forward;
  forward.SetSub(front, position);
  level->CalcNormal(position);
  Build(orientation, forward, level->normal);
  for (int i = 0; i < 2; i++) {
    PlaceSki(skis[i], i == 0 ? -1.0f : 1.0f);
    skis[i].frame = orientation;
  }
  courseCentre = Lerp(skis[0].position, skis[1].position, 0.5f);
}

void SkierPhysics::Run(int phase)
{
  leanVector.Scale(0.9f);
  leanVector.AddScaled(velocity, 0.1f);
  sFVector drift;
  drift.SetSub(velocity, leanVector);
  leanDrift.Scale(0.96f);
  leanDrift.AddScaled(drift, 0.04f);
  BorderCollisions();
  PlaceSki(skis[0], -1.0f);
  PlaceSki(skis[1], 1.0f);
  float toFinish = HorizontalDistance(position, gates[gateCount - 1].centre);
  float distanceFactor = Clamp((toFinish - 50.0f) * 0.02f, 0.0f, 1.0f);
  for (SkiState& ski : skis)
    IntegrateSki(ski, lean, effectiveTuck, smoothedE, 1.0f, distanceFactor);

  // The body above the midpoint of the skis, turned as their average and,
  // in the first second of the run, still partly as it stood at the start.
  courseCentre = Lerp(skis[0].position, skis[1].position, 0.5f);
  float s = Clamp(float(timeInPhase) * 0.001f, 0.0f, 1.0f);
  sFVector rows[2];
  for (int r = 0; r < 2; r++) {
    sFVector average = Lerp(Row(skis[0].frame, r), Row(skis[1].frame, r), 0.5f);
    rows[r] = Lerp(Row(runningOrientation, r), average, s);
  }
  Build(orientation, rows[0], rows[1]);
  position = courseCentre;
  position.AddScaled(Row(orientation, 1), 0.4f * skis[0].stance + 0.3f);
  if (phase == PhysicsRunning)
    RecordSample();
  if (phase == PhysicsReplay) {
    position = playback_.position;
    orientation.m[0][0] = playback_.rows[0].x, orientation.m[0][1] = playback_.rows[0].y, orientation.m[0][2] = playback_.rows[0].z;
    orientation.m[1][0] = playback_.rows[1].x, orientation.m[1][1] = playback_.rows[1].y, orientation.m[1][2] = playback_.rows[1].z;
    sFVector side;
    side.SetCross(playback_.rows[0], playback_.rows[1]);
    SetRow(orientation, 2, side);
    leanVector = playback_.lean;
  }
}

void SkierPhysics::RunOut()
{
  int t = timeInPhase;
  float angle = 0.0f;
  float damping = 1.0f;
  if (t >= 800 && t < 2000) {
    float u = float(t - 800) / 1200.0f;
    angle = (1.0f - std::cos(2.0f * kPi * u)) * -0.5f;
    damping = 0.996f;
  } else if (t >= 2500 && t < 5000) {
    float u = float(t - 2500) * 0.0004f;
    angle = (1.0f - std::cos(2.0f * kPi * u)) * 0.5f;
    damping = 0.993f;
  } else if (t >= 5000) {
    damping = 0.993f;
  }
  runOutSpeed *= damping;
  runOutVelocity = Turn(runOutDirection, angle);
  runOutVelocity.Scale(runOutSpeed);
  position.Add(runOutVelocity);
  SettleBody(runOutVelocity, 3.0f);
}

void SkierPhysics::IntegrateSki(SkiState& ski, float leanArg, float tuckArg, float eAmount, float runOutFactor,
                                float distanceFactor)
{
  const PhysicsSetup& setup = sPhysicsSetup;
  bool simple = race->autopilot != 0;
  ski.previousPosition = ski.position;

  // Clearance and the shares of snow and air.
  float ground = level->HeightAt(ski.position);
  float clearance = ski.position.y - ground;
  ski.penetration = clearance < 0.0f ? -clearance : 0.0f;
  clearance = Clamp(clearance, 0.0f, 0.3f);
  float air = clearance / 0.3f;
  float contact = 1.0f - air;
  ski.smoothedAir = ski.smoothedAir * 0.96f + air * 0.04f;
  float smoothedContact = 1.0f - ski.smoothedAir;
  ski.contact = contact;
  ski.clearance = clearance;

  // The ski's frame: turned by the steering, laid onto the snow, on edge.
  sFVector heading = Horizontal(Row(ski.frame, 0));
  if (heading.Dot(heading) <= 1e-12f)
    heading = Horizontal(Row(orientation, 0));
  heading.Normalize();
  // A ski that slides at an angle to its path is turned back towards it.
  float slip = 0.0f;
  sFVector path = Horizontal(ski.velocity);
  if (path.Dot(path) > 1e-8f) {
    path.Normalize();
    slip = std::atan2(SideOf(heading).Dot(path), heading.Dot(path));
  }
  heading = Turn(heading, 1.5f * torque + kSlipReturn * slip);
  sFVector across = SideOf(heading);
  sFVector tip1 = ski.position, tip2 = ski.position, beside = ski.position;
  tip1.AddScaled(heading, 0.1f);
  tip2.AddScaled(heading, 0.7f);
  beside.AddScaled(across, 0.7f);
  tip1.y = level->HeightAt(tip1);
  tip2.y = level->HeightAt(tip2);
  beside.y = level->HeightAt(beside);
  sFVector along, sideways, normal;
  along.SetSub(tip2, tip1);
  sideways.SetSub(beside, tip1);
  normal.SetCross(sideways, along);
  sMatrix33 flat;
  Build(flat, along, normal);
  TurnAboutForward(ski.frame, flat, 1.5f * steerValue + 0.1f * ski.chatterOffset);
  sFVector forward = Row(flat, 0);
  sFVector up = Row(flat, 1);
  sFVector side = Row(ski.frame, 2);

  sFVector v = ski.velocity;
  float kmh = v.Length() * 360.0f;
  sFVector inAir = v;
  inAir.y -= 0.0003f;
  inAir.Scale(0.998f + 0.001f * tuckFollower);
  if (air >= 0.99f) {
    ski.vertical.y -= 0.001f;
    ski.vertical.Scale(0.999f);
    v = inAir;
    ski.airborne = 1;
    ski.airTime = ski.airTime + 10 > 1000 ? 1000 : ski.airTime + 10;
    ski.maxClearance = sFMax(ski.maxClearance, clearance);
  } else {
    ski.airborne = 0;
    // The fall of 10 m/s^2: the part in the slope on the snow, straight
    // down for the share in the air; the tuck's push; the wind.
    sFVector fall;
    fall.Set(0.0f, -kGravity, 0.0f);
    sFVector slope = fall;
    slope.AddScaled(up, -fall.Dot(up));
    sFVector pushed = v;
    pushed.AddScaled(slope, kPerSecondSquared * contact + 2e-6f * kmh);
    pushed.y -= kGravity * kPerSecondSquared * (1.0f - smoothedContact);
    pushed.AddScaled(forward, tuckArg * 0.02f * contact / 360.0f);
    pushed.AddScaled(race->wind, 5e-6f * distanceFactor);

    float length = pushed.Length();
    sFVector onSnow = pushed;
    if (length > 1e-9f) {
      sFVector unit = pushed;
      unit.Scale(1.0f / length);
      float alongPart = unit.Dot(forward);
      if (alongPart > 0.0f) {
        int discipline = setup.discipline;
        float g = Clamp(tuckSpeed * 0.05f - 0.4f, 0.0f, 0.9f);
        float grip = g * kGrip[discipline][0] + kGrip[discipline][1];
        float sidePart = unit.Dot(side);
        float share = Clamp((std::fabs(sidePart) - 0.05f) * 3.0f, 0.0f, 0.3f) * std::fabs(leanArg) * 0.25f;
        onSnow = forward;
        onSnow.Scale(length * (share * 0.95f + 0.1f - grip));
        onSnow.AddScaled(unit, length * (grip + 0.9f - share));
        onSnow.Scale(1.0f - (1.0f - alongPart) * (setup.steerFriction * 0.15f + 0.001f));
        ski.edgeGrip = grip;
        ski.slide = side;
        ski.slide.Scale(length * sidePart);
      } else {
        onSnow = unit;
        onSnow.Scale(length * 0.99f * (1.0f + alongPart * 0.001f));
        ski.slide = onSnow;
      }
    }
    v = onSnow;
    v.Scale(contact);
    v.AddScaled(inAir, air);
  }

  if (crashed) {
    float stop = 1.0f - Clamp(float(crashTime - 2000) * 5e-6f, 0.0f, 0.99f);
    v.Scale(0.993f * stop);
    ski.vertical.Scale(0.993f * stop);
  }

  // Drag of air and snow, by discipline (one law for the test drive).
  kmh = v.Length() * 360.0f;
  float d, loss;
  if (simple) {
    d = Clamp(kmh - 30.0f, 0.0f, 400.0f);
    loss = d * d * 2e-7f;
  } else if (setup.slalom) {
    d = Clamp(kmh - 27.0f, 0.0f, 200.0f);
    loss = d * d * d * 4e-8f;
  } else {
    d = Clamp(kmh - 30.0f, 0.0f, 200.0f);
    loss = d * d * 2.2e-7f;
  }
  float f = Clamp(d * 0.01f, 0.0f, 1.0f);
  float factor = Clamp(1.0f - loss, 0.5f, 1.0f);
  factor -= (1.0f - tuckFollower) * f * 0.0001f;
  factor -= f * setup.friction * 0.001f;
  factor -= float(timeInPhase) * f * setup.runFriction * 1e-8f;
  factor -= eAmount * 0.003f;
  factor = Clamp(factor, 0.0f, 1.0f) * runOutFactor;
  v.Scale(factor);
  ski.vertical.Scale(0.98f);

  // Never to a standstill on the course: at least 7.2 km/h towards the
  // gate after the next one.
  if (!simple && !crashed && v.Length() < kMinStep) {
    sVERIFY(gateCount >= 3);
    int k = nextGate < gateCount - 2 ? nextGate : gateCount - 2;
    sFVector onward;
    onward.SetSub(course->nodes[k + 1].aim, course->nodes[k].aim);
    onward.Normalize();
    v = onward;
    v.Scale(kMinStep);
  }

  ski.position.Add(v);
  ski.position.Add(ski.vertical);
  float below = level->HeightAt(ski.position);
  if (ski.position.y < below) {
    ski.position.y = below;
    float into = v.Dot(up);
    if (into < 0.0f)
      v.AddScaled(up, -into);
    if (ski.vertical.y < 0.0f)
      ski.vertical.y = 0.0f;
  }
  ski.velocity = v;
  sFVector step;
  step.SetSub(ski.position, ski.previousPosition);
  ski.speed = step.Length() * 360.0f;
  // The tail leaves the track, further back the firmer the ski stands.
  ski.previousTrack = ski.track;
  ski.track = ski.position;
  ski.track.AddScaled(forward, -(0.3f + 0.4f * smoothedContact));
}

void SkierPhysics::BorderCollisions()
{
  const PhysicsSetup& setup = sPhysicsSetup;
  if (gateCount < kMinGates)
    sFatal("PHYSIC: need at least 7 gates!\n");
  // Seven nodes from three before the next gate; with seven gates the
  // window is all of them.
  int last = gateCount - 8 > 0 ? gateCount - 8 : 0;
  int first = nextGate - 3 < 0 ? 0 : nextGate - 3 > last ? last : nextGate - 3;
  float reach = 2.5f - Clamp(float(crashTime) * 0.001f, 0.0f, 1.5f);
  float lowest = 1.0f;
  for (int j = first; j < first + 7 && j < gateCount; j++) {
    const CourseNode& node = course->nodes[j];
    for (int s = 0; s < 2; s++) {
      const BorderStrip& strip = s == 0 ? node.left : node.right;
      for (int i = 0; i < strip.segments && i < BorderStrip::kMaxSegments; i++) {
        const sFVector& a = strip.samples[i];
        sFVector segment = Horizontal(strip.samples[i + 1]);
        segment.x -= a.x;
        segment.z -= a.z;
        float length = std::hypot(segment.x, segment.z);
        float rx = position.x - a.x, rz = position.z - a.z;
        sFVector unit;
        float e = 0.0f, distance;
        if (length > 1e-6f) {
          unit.Set(segment.x / length, 0.0f, segment.z / length);
          e = rx * unit.x + rz * unit.z;
          distance = std::fabs(rx * unit.z - rz * unit.x);
        } else {
          unit.Set(0.0f, 0.0f, 0.0f);
          distance = std::hypot(rx, rz);
        }
        if (e < 0.0f)
          distance -= e;
        else if (e > length)
          distance += e - length;
        distance *= reach;
        if (distance >= kPi * 0.5f)
          continue;
        float h = std::sin(std::sin(distance) * kPi * 0.5f);
        lowest = sFMin(lowest, h);
        // Away from the border is towards the gate it lines.
        sFVector away;
        if (length > 1e-6f) {
          away = SideOf(unit);
          if ((node.aim.x - a.x) * away.x + (node.aim.z - a.z) * away.z < 0.0f)
            away.Negate();
        } else {
          away.Set(-rx, 0.0f, -rz);
          away.Negate();
          away.Normalize();
        }
        if (unit.Dot(velocity) < 0.0f)
          unit.Negate();
        sFVector bounce = unit;
        bounce.Add(away);
        bounce.Normalize();
        bounce.Scale(10.0f);
        sFVector ahead = position;
        ahead.Add(bounce);
        bounce.y = level->HeightAt(ahead) - level->HeightAt(position);
        bounce.Normalize();
        if (h < 0.9f && !crashed && skis[0].speed > kCrashKmh && setup.phase != PhysicsRunOut) {
          StartCrash(s);
          Bounce(bounce, away, 1.0f - h * 0.1f, 0.05f, true);
        } else {
          Bounce(bounce, away, 1.0f - h, 0.05f, false);
        }
      }
    }
  }
  // The kept value follows the tick's lowest contact; a contact that eases
  // off without parting is flagged.
  borderContactFlag = lowest >= borderContact && lowest < 0.98f ? 1 : 0;
  borderContact = lowest;

  if (!crashed && race->poleHit && !setup.slalom && setup.phase == PhysicsRunning) {
    if (sRandom(100) > 75)
      StartCrash(2);
    race->poleHit = 0;
  }
}

void SkierPhysics::Bounce(const sFVector& direction, const sFVector& away, float strength, float friction, bool turn)
{
  strength = Clamp(strength, 0.0f, 1.0f);
  for (SkiState& ski : skis) {
    sFVector off = direction;
    off.Scale(ski.velocity.Length() * (1.0f - friction));
    ski.velocity = Lerp(ski.velocity, off, strength);
  }
  leanImpulse += strength * away.Dot(Row(orientation, 2));
  if (turn) {
    Build(orientation, direction, Row(orientation, 1));
    for (SkiState& ski : skis)
      ski.frame = orientation;
    runningOrientation = orientation;
  }
}

void SkierPhysics::StartCrash(int side)
{
  crashed = crashStarted = 1;
  crashTime = 0;
  crashSide = side;
  race->crashHitMs = 0;
  race->crashStrength = 1.0f;
  // The crash sequence and with it the length of the crashed run are
  // chosen at once, so the race never reads the length of an older crash.
  pose.Clear();
  pose.Choose(racePhase, true, side, false);
}

void SkierPhysics::Chatter()
{
  float factor = DisciplineFactor();
  for (SkiState& ski : skis) {
    int draw = sRandom(1000);
    if (draw < 50 && ski.chatter < 0.02f) {
      float amount = sFRandom(0.4f) + 0.05f;
      ski.chatter += amount * Clamp((1.002f - ski.edgeGrip) * factor * ski.contact * sFMin(ski.speed * 0.01f, 1.0f), 0.0f, 1.0f);
    }
    ski.chatter *= 0.92f;
    ski.chatterOffset = -0.9f * ski.chatterOffset + ski.chatter;
  }
}

void SkierPhysics::FollowCourse()
{
  if (gateCount == 0)
    return;
  int g = nextGate;
  const sFVector& from = g > 0 ? gates[g - 1].centre : course->start;
  const sFVector& to = gates[g].centre;
  const sFVector& after = gates[g + 1 < gateCount ? g + 1 : g].centre;
  sFVector through = Horizontal(to), onward = Horizontal(after);
  through.x -= from.x, through.z -= from.z;
  onward.x -= to.x, onward.z -= to.z;
  float squared = through.Dot(through);
  float t = squared > 1e-9f ? ((position.x - from.x) * through.x + (position.z - from.z) * through.z) / squared : 1.0f;
  float w = std::sin(Clamp(t, 0.0f, 1.0f) * kPi * 0.5f);
  through.Normalize();
  if (onward.Dot(onward) > 1e-9f)
    onward.Normalize();
  else
    onward = through;
  courseDirection = Lerp(through, onward, w);
  courseDirection.Normalize();
  float keep = sPhysicsSetup.slalom ? 0.99f : 0.985f;
  smoothedCourseDirection = Lerp(courseDirection, smoothedCourseDirection, keep);
  paintDot = Row(orientation, 0).Dot(courseDirection);
}

bool SkierPhysics::CrossedGateLine(GateRecord& gate) const
{
  float ax = gate.poleA.x, az = gate.poleA.z;
  float bx = gate.poleB.x, bz = gate.poleB.z;
  float px = position.x, pz = position.z;
  float qx = previousPosition.x, qz = previousPosition.z;
  float vx = velocity.x, vz = velocity.z;
  if (!((bz - az) * (px - ax) < (bx - ax) * (pz - az)))
    return false;
  if (vz * (ax - qx) < vx * (az - qz) && vz * (bx - qx) > vx * (bz - qz))
    gate.betweenPoles = 1;
  return true;
}

void SkierPhysics::JudgeGates(int phase)
{
  // The last gate is judged once: after the finish nothing is.
  if (finished || gateCount == 0)
    return;
  GateRecord& gate = gates[nextGate];
  if (!CrossedGateLine(gate))
    return;
  PhysicsEvents& events = sPhysicsSetup.events;
  if (phase == PhysicsRunning && gate.counting) {
    if (!gate.betweenPoles)
      events.gateMissed = 1;
    else if (gate.checkpoint)
      events.split = 1;
  }
  events.gatePassed = 1;
  const sFVector& aim = course->nodes[nextGate].aim;
  events.toAim[0] = aim.x - position.x;
  events.toAim[1] = aim.y - position.y;
  events.toAim[2] = aim.z - position.z;
  nextGate++;
  if (nextGate >= gateCount) {
    events.finish = 1;
    nextGate = gateCount - 1;
    finished = 1;
  }
}

void SkierPhysics::RecordSample()
{
  static constexpr int32_t kControlFlag[kControls] = {ReplayFlag::PositiveSteer, ReplayFlag::NegativeSteer,
                                                      ReplayFlag::ActionA, ReplayFlag::ActionB, ReplayFlag::ActionC,
                                                      ReplayFlag::ActionD, ReplayFlag::ActionE};
  ReplaySample sample;
  sample.position = position;
  sample.rows[0] = Row(orientation, 0);
  sample.rows[1] = Row(orientation, 1);
  sample.lean = leanVector;
  int32_t flags = crashed ? ReplayFlag::Crashed : 0;
  flags |= controls[PositiveSteer] ? kControlFlag[PositiveSteer] : 0;
  flags |= controls[NegativeSteer] ? kControlFlag[NegativeSteer] : 0;
  for (int i = ActionA; i < kControls; i++)
    flags |= actions[i] ? kControlFlag[i] : 0;
  sample.flags = flags;
  sample.torque = torque;
  sample.steering = steerValue;
  replay.Record(sample);
}

void SkierPhysics::UpdateAnimation()
{
  int phase = sPhysicsSetup.phase;
  if (phase <= PhysicsOff || phase > PhysicsReplay)
    return;
  if (phase == PhysicsStanding || phase == 2 || phase == PhysicsRunOut)
    pose.Choose(racePhase, crashStarted, crashSide, false);
  else if (crashed)
    pose.Choose(racePhase, crashStarted, crashSide, phase == PhysicsReplay);
}
