// The skier physics on the race-sized generated level: gates built from the
// course, the gate-line test, missed gates, splits and the finish judged
// once, bounces and crashes at the borders, falls after pole hits, the
// seven-gate window, the replay from its samples, the keys, and how the
// skier rides (tucking is faster, steering carves, a push off the start).
#include "main/race/skier_physics.hpp"

#include "base/sys/input.hpp"
#include "tests/main/race/race_fixture.hpp"

#include <cmath>
#include <vector>

namespace {

class PhysicsTest : public RacePartsTest {
protected:
  // The physics on a discipline's course at the start, its poses baked.
  void Start(int discipline)
  {
    RacePartsTest::Start(discipline);
    physics_.BakePoses(nullptr);
  }
  void Phase(int racePhase)
  {
    sPhysicsSetup.phase = racePhase <= 2 ? PhysicsStanding : racePhase;
    physics_.SetPhase(racePhase);
  }
  void Step()
  {
    physics_.Step(10, 10, 0, 0.0f);
    physics_.UpdateAnimation();
  }
  // The heading of the course into a gate, horizontal.
  sFVector Into(int gate) const
  {
    const sFVector& from = gate > 0 ? physics_.gates[gate - 1].centre : physics_.course->start;
    sFVector d;
    d.Set(physics_.gates[gate].centre.x - from.x, 0.0f, physics_.gates[gate].centre.z - from.z);
    d.Normalize();
    return d;
  }
  // Running, `back` metres before a gate, `aside` metres to the skier's
  // side of its centre, moving along the course at `speed` m per tick.
  void RunAt(int gate, float back, float aside, float speed)
  {
    Phase(4);
    sFVector d = Into(gate);
    sFVector side;
    side.Set(-d.z, 0.0f, d.x);
    sFVector at = physics_.gates[gate].centre;
    at.AddScaled(d, -back);
    at.AddScaled(side, aside);
    at.y = level_.HeightAt(at) + 0.7f;
    sMatrix33 frame;
    frame.m[0][0] = d.x, frame.m[0][1] = 0.0f, frame.m[0][2] = d.z;
    frame.m[1][0] = 0.0f, frame.m[1][1] = 1.0f, frame.m[1][2] = 0.0f;
    frame.m[2][0] = side.x, frame.m[2][1] = 0.0f, frame.m[2][2] = side.z;
    physics_.Place(at, frame);
    physics_.runningOrientation = frame;
    physics_.nextGate = gate;
    physics_.gates[gate].betweenPoles = 0;
    // Mid-course: the push off the start is long over.
    physics_.startPushTimer = 0;
    physics_.startPush = 0.0f;
    physics_.timeInPhase = 20000;
    for (SkiState& ski : physics_.skis) {
      ski.velocity = d;
      ski.velocity.Scale(speed);
      ski.speed = speed * 360.0f;
    }
  }
  // Steps until the next gate is passed (at most `most` ticks); the events
  // of that tick.
  PhysicsEvents UntilPassed(int most)
  {
    for (int t = 0; t < most; t++) {
      Step();
      if (sPhysicsSetup.events.gatePassed)
        return sPhysicsSetup.events;
    }
    ADD_FAILURE() << "no gate passed";
    return sPhysicsSetup.events;
  }
};

TEST_F(PhysicsTest, DisciplineFactorByDiscipline)
{
  const float factors[4] = {1.0f, 0.8f, 0.35f, 0.2f};
  for (int d = 0; d < 4; d++) {
    sPhysicsSetup.Init(d);
    EXPECT_EQ(sPhysicsSetup.slalom, d == Slalom ? 1 : 0);
    EXPECT_EQ(DisciplineFactor(), factors[d]);
  }
  sPhysicsSetup.Init(4);
  EXPECT_FATAL(DisciplineFactor(), "unknown discipline\n");
  sPhysicsSetup.Init(-1);
  EXPECT_FATAL(DisciplineFactor(), "unknown discipline\n");
}

TEST_F(PhysicsTest, GatesAreBuiltFromTheCourse)
{
  Start(GiantSlalom);
  const Course& course = level_.courses[GiantSlalom];
  ASSERT_EQ(physics_.gateCount, course.nodeCount);
  for (int j = 0; j < physics_.gateCount; j++) {
    const GateRecord& gate = physics_.gates[j];
    const CourseNode& node = course.nodes[j];
    EXPECT_EQ(gate.index, j);
    EXPECT_EQ(gate.counting, node.gateKind == CourseNode::kNoGate ? 0 : 1);
    EXPECT_EQ(gate.checkpoint, node.checkpoint);
    // Row 0 runs from pole B to pole A, row 2 is its horizontal normal.
    EXPECT_NEAR(gate.frame.m[0][0], (gate.poleA.x - gate.poleB.x) / std::hypot(gate.poleA.x - gate.poleB.x, gate.poleA.z - gate.poleB.z), 1e-5f);
    EXPECT_EQ(gate.frame.m[0][1], 0.0f);
    EXPECT_EQ(gate.frame.m[2][0], -gate.frame.m[0][2]);
    // Poles stand on the snow; the node sits between them.
    const CoursePoint& a = course.points[node.poleA];
    EXPECT_FLOAT_EQ(a.position.y, level_.HeightAt(a.position));
    EXPECT_NEAR(node.position.x, (a.position.x + course.points[node.poleB].position.x) * 0.5f, 1e-3f);
    if (node.gateKind == CourseNode::kNoGate) {
      EXPECT_EQ(a.poleKind, 0);
    }
  }
  // The last gate's centre is the midpoint of its poles; the others aim.
  const GateRecord& last = physics_.gates[physics_.gateCount - 1];
  EXPECT_FLOAT_EQ(last.centre.x, (last.poleA.x + last.poleB.x) * 0.5f);
  EXPECT_FLOAT_EQ(physics_.gates[3].centre.x, course.nodes[3].aim.x);
  // Gates of alternating pole colours alternate their colour flags.
  for (int j = 3; j < physics_.gateCount; j++)
    EXPECT_NE(course.nodes[j].colourFlag, course.nodes[j - 1].colourFlag) << j;
  // The start faces the first gate, upright on the slope.
  const sMatrix33& start = course.startOrientation;
  sFVector toFirst;
  toFirst.SetSub(course.nodes[0].position, course.start);
  toFirst.y = 0.0f;
  toFirst.Normalize();
  EXPECT_GT(start.m[0][0] * toFirst.x + start.m[0][2] * toFirst.z, 0.99f);
  EXPECT_GT(start.m[1][1], 0.9f);
}

TEST_F(PhysicsTest, GateLineAndPoles)
{
  Start(Downhill);
  // A gate across the x axis, the course running towards -x: pole A on
  // the -z side.
  GateRecord gate{};
  gate.poleA.Set(0.0f, 0.0f, -4.0f);
  gate.poleB.Set(0.0f, 0.0f, 4.0f);
  struct Case {
    float qx, qz, px, pz;  // previous and current body position
    bool crossed, between;
  };
  const Case cases[] = {
      {2.0f, 0.0f, 1.0f, 0.0f, false, false},    // before the line
      {0.5f, 1.0f, -0.5f, 1.0f, true, true},     // through the gate
      {0.5f, 6.0f, -0.5f, 6.0f, true, false},    // past pole B
      {0.5f, -5.0f, -0.5f, -5.0f, true, false},  // past pole A
      {-3.0f, 9.0f, -3.0f, 10.0f, true, false},  // long past, beside the gate
  };
  for (const Case& c : cases) {
    gate.betweenPoles = 0;
    physics_.previousPosition.Set(c.qx, 0.0f, c.qz);
    physics_.position.Set(c.px, 0.0f, c.pz);
    physics_.velocity.SetSub(physics_.position, physics_.previousPosition);
    EXPECT_EQ(physics_.CrossedGateLine(gate), c.crossed) << c.px << "," << c.pz;
    EXPECT_EQ(gate.betweenPoles, c.between ? 1 : 0) << c.px << "," << c.pz;
  }
}

TEST_F(PhysicsTest, GatesPassedMissedAndSplit)
{
  Start(Downhill);
  const Course& course = level_.courses[Downhill];
  int checkpoint = 0;
  while (!course.nodes[checkpoint].checkpoint)
    checkpoint++;
  float width = 12.0f;
  struct Case {
    int gate;
    float aside;
    int missed, split;
  };
  const Case cases[] = {
      {5, 0.0f, 0, 0},                       // through a gate
      {5, width * 0.5f + 1.5f, 1, 0},        // beside it
      {checkpoint, 1.0f, 0, 1},              // through a checkpoint: a split
      {checkpoint, -width * 0.5f - 1.5f, 1, 0},  // beside it: missed, no split
      {1, width * 0.5f + 2.0f, 0, 0},        // beside a node that is no gate
  };
  for (const Case& c : cases) {
    RunAt(c.gate, 1.0f, c.aside, 0.3f);
    PhysicsEvents events = UntilPassed(20);
    EXPECT_EQ(events.gateMissed, c.missed) << c.gate << " " << c.aside;
    EXPECT_EQ(events.split, c.split) << c.gate << " " << c.aside;
    EXPECT_EQ(physics_.nextGate, c.gate + 1);
    // The vector from the body to the gate's aim point.
    EXPECT_NEAR(events.toAim[0], course.nodes[c.gate].aim.x - physics_.position.x, 1e-3f);
  }
}

TEST_F(PhysicsTest, FinishIsJudgedOnce)
{
  Start(Slalom);
  int last = physics_.gateCount - 1;
  // Through the last gate beside its poles: missed and finished once.
  RunAt(last, 1.0f, 5.0f, 0.2f);
  PhysicsEvents events = UntilPassed(20);
  EXPECT_EQ(events.finish, 1);
  EXPECT_EQ(events.gateMissed, 1);
  EXPECT_EQ(physics_.nextGate, last);
  // Later ticks past the line judge nothing again, crashed or not.
  physics_.crashed = 1;
  for (int t = 0; t < 100; t++) {
    Step();
    EXPECT_EQ(sPhysicsSetup.events.finish + sPhysicsSetup.events.gateMissed + sPhysicsSetup.events.split, 0);
  }
}

TEST_F(PhysicsTest, BordersBounceSlowSkiersAndCrashFastOnes)
{
  Start(GiantSlalom);
  const int gate = 10;
  const CourseNode& node = level_.courses[GiantSlalom].nodes[gate];
  sFVector toLeft;
  toLeft.SetSub(node.left.start, physics_.gates[gate].centre);
  float border = std::hypot(toLeft.x, toLeft.z);
  // Just inside the left border, heading for it at a slant.
  struct Case {
    float kmh;
    bool crash;
  };
  for (const Case& c : {Case{20.0f, false}, Case{80.0f, true}}) {
    Start(GiantSlalom);
    float side = (toLeft.x * -Into(gate).z + toLeft.z * Into(gate).x) > 0.0f ? 1.0f : -1.0f;
    RunAt(gate, 6.0f, side * (border - 1.2f), c.kmh / 360.0f);
    sFVector d = Into(gate);
    for (SkiState& ski : physics_.skis) {
      ski.velocity.Set(d.x - d.z * side * 0.5f, 0.0f, d.z + d.x * side * 0.5f);
      ski.velocity.Normalize();
      ski.velocity.Scale(c.kmh / 360.0f);
    }
    float closest = 1.0f;
    int crashTick = -1;
    for (int t = 0; t < 200 && !physics_.crashed; t++) {
      Step();
      closest = std::fmin(closest, physics_.borderContact);
      if (physics_.crashed)
        crashTick = t;
    }
    EXPECT_LT(closest, 1.0f) << c.kmh;  // the border was touched
    EXPECT_EQ(physics_.crashed, c.crash ? 1 : 0) << c.kmh;
    if (c.crash) {
      EXPECT_EQ(physics_.crashSide, 0);
      EXPECT_EQ(race_.crashHitMs, 0);
      EXPECT_EQ(race_.crashStrength, 1.0f);
      // The crash sequence and the crashed run's length are known at once.
      EXPECT_EQ(physics_.pose.current, SkierAnimation::CrashLeft + physics_.pose.crashAnimation);
      EXPECT_GT(physics_.pose.crashLength, 0);
      EXPECT_GE(crashTick, 0);
      // A crashed skier slides to a stop.
      for (int t = 0; t < 1000; t++)
        Step();
      EXPECT_LT(physics_.speed * 360.0f, 5.0f);
      EXPECT_EQ(physics_.crashTime, 10010);
    } else {
      // Bounced back into the course.
      sFVector fromGate;
      fromGate.SetSub(physics_.position, physics_.gates[gate].centre);
      EXPECT_LT(std::fabs(fromGate.x * -d.z + fromGate.z * d.x), border);
    }
  }
}

TEST_F(PhysicsTest, PoleHitsMakeFallsOutsideSlalom)
{
  Start(SuperG);
  RunAt(8, 20.0f, 0.0f, 0.25f);
  sSetRandomSeed(99);
  int falls = 0;
  for (int i = 0; i < 400; i++) {
    race_.poleHit = 1;
    physics_.crashed = physics_.crashStarted = 0;
    Step();
    EXPECT_EQ(race_.poleHit, 0);
    if (physics_.crashed) {
      falls++;
      EXPECT_EQ(physics_.crashSide, 2);
    }
  }
  // A draw above 75 of 100: about a quarter.
  EXPECT_GT(falls, 60);
  EXPECT_LT(falls, 140);
  // Slalom poles bend: no draw, no fall, the report stays.
  Start(Slalom);
  RunAt(8, 5.0f, 0.0f, 0.1f);
  race_.poleHit = 1;
  Step();
  EXPECT_EQ(race_.poleHit, 1);
  EXPECT_EQ(physics_.crashed, 0);
}

TEST_F(PhysicsTest, SevenGatesAreEnoughAndSixAreNot)
{
  Course& course = level_.courses[Slalom];
  int nodes = course.nodeCount;
  // Keep the last seven gates.
  course.nodes += nodes - 7;
  course.nodeCount = 7;
  Start(Slalom);
  Phase(3);
  for (int t = 0; t < 393; t++)
    Step();
  Phase(4);
  for (int t = 0; t < 50; t++)
    Step();  // the border window holds nodes 0..6
  EXPECT_EQ(physics_.crashed, 0);
  course.nodes += 1;
  course.nodeCount = 6;
  Start(Slalom);
  Phase(4);
  EXPECT_FATAL(Step(), "PHYSIC: need at least 7 gates!\n");
  course.nodes -= nodes - 6;
  course.nodeCount = nodes;
}

TEST_F(PhysicsTest, ReplayPlaysTheRecordedSamples)
{
  Start(GiantSlalom);
  race_.autopilot = 1;
  Phase(3);
  for (int t = 0; t < 393; t++)
    Step();
  Phase(4);
  std::vector<sFVector> positions;
  for (int t = 0; t < 2003; t++) {
    Step();
    positions.push_back(physics_.position);
  }
  Phase(6);
  // 2003 ticks leave 251 samples, the last of three ticks; playback starts
  // at tick 200.
  EXPECT_EQ(physics_.replay.count, 251);
  EXPECT_EQ(physics_.replay.tick, 200);
  for (int t = 200; !physics_.replay.ended; t++) {
    Step();
    if (t % 8 == 0) {
      // On a sample's tick the body is the sample: the last tick of its group.
      size_t recorded = size_t(t / 8 * 8 + 7 < 2003 ? t / 8 * 8 + 7 : 2002);
      EXPECT_FLOAT_EQ(physics_.position.x, positions[recorded].x) << t;
      EXPECT_FLOAT_EQ(physics_.position.z, positions[recorded].z) << t;
    }
    ASSERT_LT(t, 2100);
  }
  EXPECT_FLOAT_EQ(physics_.position.x, positions.back().x);

  // Five ticks: one sample, played once, nothing from an older run.
  Start(GiantSlalom);
  Phase(4);
  for (int t = 0; t < 5; t++)
    Step();
  sFVector last = physics_.position;
  Phase(6);
  EXPECT_EQ(physics_.replay.count, 1);
  EXPECT_EQ(physics_.replay.tick, 0);
  Step();
  EXPECT_TRUE(physics_.replay.ended);
  EXPECT_FLOAT_EQ(physics_.position.x, last.x);
}

TEST_F(PhysicsTest, KeysFollowTheBindings)
{
  Start(Downhill);
  const uint32_t right = uint32_t(HeadlessRace::kRaceKeys[0]);
  const uint32_t tuck = uint32_t(HeadlessRace::kRaceKeys[2]);
  struct Case {
    uint32_t key;
    int control;
    uint8_t held;
  };
  const Case cases[] = {
      {right, SkierPhysics::PositiveSteer, 1},
      {right | sKey::Release, SkierPhysics::PositiveSteer, 0},
      {tuck | 0x40000, SkierPhysics::ActionA, 1},  // a held shift is stripped
      {tuck | sKey::Repeat, SkierPhysics::ActionA, 1},
      {tuck | sKey::Release | 0x100000, SkierPhysics::ActionA, 0},
  };
  for (const Case& c : cases) {
    physics_.Key(c.key);
    EXPECT_EQ(physics_.controls[c.control], c.held) << std::hex << c.key;
  }
  // Blocked input reaches nothing; input mode 0 ignores the steer keys.
  race_.inputBlocked = true;
  physics_.Key(right);
  EXPECT_EQ(physics_.controls[SkierPhysics::PositiveSteer], 0);
  race_.inputBlocked = false;
  sPhysicsSetup.inputMode = 0;
  physics_.Key(right);
  EXPECT_EQ(physics_.controls[SkierPhysics::PositiveSteer], 0);
  // Developer keys only for the test drive; key 10 shows the overlay.
  physics_.Key(0x10026);
  EXPECT_EQ(physics_.developer[0], 0);
  race_.autopilot = 1;
  physics_.Key(0x10027);
  EXPECT_EQ(physics_.developer[1], 1);
  physics_.Key(0x10027 | sKey::Release);
  EXPECT_EQ(physics_.developer[1], 0);
  physics_.Key(10);
  EXPECT_EQ(physics_.overlay, 1);
}

TEST_F(PhysicsTest, TuckingIsFasterAndSteeringCarves)
{
  // Straight down the first part of the downhill, with and without the tuck.
  float speeds[2];
  for (int tucked = 0; tucked < 2; tucked++) {
    Start(Downhill);
    race_.autopilot = 1;
    Phase(3);
    for (int t = 0; t < 393; t++)
      Step();
    Phase(4);
    if (tucked)
      physics_.Key(uint32_t(HeadlessRace::kRaceKeys[2]));
    for (int t = 0; t < 3000; t++)
      Step();
    speeds[tucked] = physics_.speed * 360.0f;
  }
  EXPECT_GT(speeds[1], speeds[0] + 2.0f);
  EXPECT_GT(speeds[0], 90.0f);

  // A held steer key turns the path towards the skier's side and costs
  // speed; the path follows the skis.
  Start(GiantSlalom);
  RunAt(10, 0.0f, 0.0f, 60.0f / 360.0f);
  sFVector before = physics_.skis[0].velocity;
  float side = 0.0f;
  physics_.Key(uint32_t(HeadlessRace::kRaceKeys[0]));
  for (int t = 0; t < 50; t++)
    Step();
  sFVector after = physics_.velocity;
  side = before.x * after.z - before.z * after.x;  // turned towards (-z, x) of the old path
  float turned = std::atan2(side, before.x * after.x + before.z * after.z);
  EXPECT_GT(turned, 0.2f);
  float straightSpeed;
  {
    Start(GiantSlalom);
    RunAt(10, 0.0f, 0.0f, 60.0f / 360.0f);
    for (int t = 0; t < 50; t++)
      Step();
    straightSpeed = physics_.speed;
  }
  EXPECT_LT(after.Length(), straightSpeed);
}

TEST_F(PhysicsTest, StartPushRunOutAndTheMinimumSpeed)
{
  Start(SuperG);
  Phase(3);
  sFVector start = physics_.position;
  for (int t = 0; t < 393; t++)
    Step();
  // The push of the countdown: 0.15 - 0.4 x 0.05 - 0.5 x 0.05 at full
  // strength, 1 - (1 - sin 1)^2 of it.
  float full = (0.15f - 0.4f * 0.05f - 0.5f * 0.05f) * (1.0f - (1.0f - std::sin(1.0f)) * (1.0f - std::sin(1.0f)));
  EXPECT_NEAR(physics_.runOutVelocity.Length(), full, 1e-5f);
  sFVector moved;
  moved.SetSub(physics_.position, start);
  EXPECT_GT(moved.Length(), 10.0f);
  Phase(4);
  EXPECT_NEAR(physics_.skis[0].velocity.Length(), full, 1e-5f);

  // At a standstill on the course the skier is pushed on at 7.2 km/h.
  RunAt(12, 10.0f, 0.0f, 0.0f);
  for (SkiState& ski : physics_.skis)
    ski.velocity.Clear();
  Step();
  EXPECT_GE(physics_.skis[0].velocity.Length(), 0.0199f);

  // The run-out: from the last gate down the course, slowing down.
  Phase(5);
  const GateRecord& last = physics_.gates[physics_.gateCount - 1];
  EXPECT_NEAR(physics_.position.x, last.centre.x, 1e-3f);
  sFVector down = Into(physics_.gateCount - 1);
  EXPECT_GT(physics_.orientation.m[0][0] * down.x + physics_.orientation.m[0][2] * down.z, 0.9f);
  EXPECT_NEAR(physics_.runOutVelocity.Length(), 0.2f, 1e-6f);
  for (int t = 0; t < 600; t++)
    Step();
  EXPECT_LT(physics_.speed, 0.2f * 0.5f);
}

}  // namespace
