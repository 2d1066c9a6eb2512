// The course tracker and the course border on a generated level: the gate
// points sorted by distance, brushes and hits of a pole passed at a
// distance (slalom and the other disciplines), the nearest distance kept
// between gates, the pole meshes by distance, the light at the skier, and
// the border's limits, distance steps and strips.
#include "main/race/course_border_effect.hpp"
#include "main/race/game_effect.hpp"

#include "tests/main/race/race_fixture.hpp"
#include "tests/support/harness.hpp"

#include <cmath>

namespace {

class TrackerTest : public RacePartsTest {
protected:
  void TearDown() override
  {
    tracker_.Exit();
    RacePartsTest::TearDown();
  }
  void Begin(int discipline)
  {
    Start(discipline);
    sPhysicsSetup.phase = PhysicsRunning;
    tracker_.Init(&physics_, &level_, course_, &sRaceView);
  }
  // The skier at a point, heading along a horizontal direction, the view
  // 4 m behind and 2 m above it looking the same way.
  void Place(const sFVector& at, const sFVector& heading)
  {
    physics_.position = at;
    physics_.speed = 0.0f;
    physics_.orientation.m[0][0] = heading.x, physics_.orientation.m[0][1] = 0.0f, physics_.orientation.m[0][2] = heading.z;
    physics_.orientation.m[1][0] = 0.0f, physics_.orientation.m[1][1] = 1.0f, physics_.orientation.m[1][2] = 0.0f;
    physics_.orientation.m[2][0] = -heading.z, physics_.orientation.m[2][1] = 0.0f, physics_.orientation.m[2][2] = heading.x;
    sFVector eye = at;
    eye.AddScaled(heading, -4.0f);
    eye.y += 2.0f;
    sRaceView.position = eye;
    sFVector back;
    back.SetSub(eye, at);
    sRaceView.rotation.SetDirection(back);
  }
  // Passes pole A of a gate `aside` metres out from it, 5 cm a frame.
  int PassPole(int node)
  {
    const CourseNode& gate = course_->nodes[node];
    const sFVector& pole = course_->points[gate.poleA].position;
    const sFVector& partner = course_->points[gate.poleB].position;
    sFVector out = {pole.x - partner.x, 0.0f, pole.z - partner.z};
    out.Normalize();
    heading_.Set(-out.z, 0.0f, out.x);
    for (int step = -60; step <= 60; step++) {
      sFVector at = pole;
      at.AddScaled(out, aside_);
      at.AddScaled(heading_, float(step) * 0.05f - 0.1f);
      Place(at, heading_);
      tracker_.UpdateContacts(&sRaceView);
    }
    return gate.poleA;
  }

  GameEffect tracker_;
  float aside_ = 0.0f;
  sFVector heading_ = {};
};

TEST_F(TrackerTest, PointsStaySortedByDistanceFromTheSkier)
{
  Begin(Downhill);
  for (int node : {3, 10, 20}) {
    Place(course_->nodes[node].position, {1.0f, 0.0f, 0.0f});
    tracker_.UpdateContacts(&sRaceView);
    for (int frame = 0; frame < 3; frame++)
      tracker_.UpdateContacts(&sRaceView);
    const sFVector& skier = physics_.position;
    for (int i = 0; i < tracker_.pointCount; i++) {
      const sDistanceRecord& point = tracker_.points[i];
      EXPECT_NEAR(point.key, std::fabs(point.x - skier.x) + std::fabs(point.y - skier.y) + std::fabs(point.z - skier.z),
                  1e-2f);
      if (i > 0) {
        EXPECT_LE(tracker_.points[i - 1].key, point.key);
      }
    }
    EXPECT_EQ(tracker_.nearestPoint, int32_t(tracker_.points[0].user));
    const CourseNode& gate = course_->nodes[node];
    EXPECT_TRUE(tracker_.nearestPoint == gate.poleA || tracker_.nearestPoint == gate.poleB);
  }
}

struct PassCase {
  int discipline;
  float aside;
  bool touched;
  bool hit;
};

TEST_F(TrackerTest, PolePassesTouchAndHitByDistance)
{
  const PassCase cases[] = {
      {Downhill, 0.05f, true, true},   {Downhill, 0.5f, true, false},  {Downhill, 1.2f, false, false},
      {Slalom, 0.5f, true, true},      {Slalom, 0.84f, true, false},   {Slalom, 1.0f, false, false},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "discipline " << c.discipline << " aside " << c.aside);
    physics_.Free();
    tracker_.Exit();
    Begin(c.discipline);
    aside_ = c.aside;
    int pole = PassPole(12);
    const TrackerPointState& state = tracker_.states[pole];
    EXPECT_EQ(state.touched != 0, c.touched);
    EXPECT_EQ(state.hit != 0, c.hit);
    EXPECT_EQ(tracker_.hitCount, c.hit ? 1 : 0);
    EXPECT_EQ(tracker_.hardHit != 0, c.hit);
    // Only the other disciplines' hits make the physics try a fall and
    // raise the commentary's event.
    bool falls = c.hit && c.discipline != Slalom;
    EXPECT_EQ(tracker_.eventFlag != 0, falls);
    EXPECT_EQ(race_.poleHit != 0, falls);
    EXPECT_EQ(tracker_.softHitSound != 0, c.touched && !c.hit);
    if (c.hit) {
      EXPECT_EQ(state.animationStart, 4000);
    } else if (c.touched) {
      EXPECT_TRUE(state.animationStart == 0 || state.animationStart == 2000);
      // The closest approach bends the pole: 1 - (d - 0.4) x 2 for d < 0.9.
      float d = c.aside * (c.discipline == Slalom ? 1.5f : 1.0f);
      float bend = d < 0.4f ? 1.0f : std::max(0.0f, 1.0f - (d - 0.4f) * 2.0f);
      EXPECT_NEAR(state.bend, bend, 0.03f);
    } else {
      // A pole out of reach lowers the nearest distance to the closest approach.
      EXPECT_NEAR(tracker_.nearest, c.aside * (c.discipline == Slalom ? 1.5f : 1.0f), 0.03f);
    }
  }
}

TEST_F(TrackerTest, PassingOnTheOtherSideStartsTheOtherAnimation)
{
  Begin(Downhill);
  aside_ = 0.5f;
  int pole = PassPole(12);
  int32_t first = tracker_.states[pole].animationStart;
  tracker_.Reset();
  // The same pass from the other direction.
  const CourseNode& gate = course_->nodes[12];
  const sFVector& at = course_->points[gate.poleA].position;
  const sFVector& partner = course_->points[gate.poleB].position;
  sFVector out = {at.x - partner.x, 0.0f, at.z - partner.z};
  out.Normalize();
  sFVector back = {out.z, 0.0f, -out.x};
  for (int step = -60; step <= 60; step++) {
    sFVector p = at;
    p.AddScaled(out, 0.5f);
    p.AddScaled(back, float(step) * 0.05f - 0.1f);
    Place(p, back);
    tracker_.UpdateContacts(&sRaceView);
  }
  EXPECT_EQ(tracker_.states[pole].animationStart, 2000 - first);
  // A soft pole adds 6000.
  tracker_.Reset();
  tracker_.poleValue = 0.2f;
  PassPole(12);
  EXPECT_EQ(tracker_.states[pole].animationStart, first + 6000);
}

TEST_F(TrackerTest, NearestDistanceIsKeptBetweenGates)
{
  Begin(Downhill);
  aside_ = 1.5f;
  PassPole(12);
  float kept = tracker_.nearest;
  EXPECT_NEAR(kept, 1.5f, 0.03f);
  // Halfway to the next gate, far from every point.
  sFVector between;
  between.SetSum(course_->nodes[12].position, course_->nodes[13].position);
  between.Scale(0.5f);
  between.AddScaled({-heading_.z, 0.0f, heading_.x}, 15.0f);
  for (int frame = 0; frame < 50; frame++) {
    Place(between, heading_);
    tracker_.UpdateContacts(&sRaceView);
  }
  EXPECT_FLOAT_EQ(tracker_.nearest, kept);
  tracker_.Reset();
  EXPECT_FLOAT_EQ(tracker_.nearest, 10.0f);
}

TEST_F(TrackerTest, PoleMeshesByDistance)
{
  struct {
    float distance;
    int kind;
    GameEffect::PoleMesh mesh;
  } const table[] = {
      {0.0f, 1, GameEffect::NearA},  {39.9f, 2, GameEffect::NearB}, {40.0f, 1, GameEffect::MidA},
      {79.9f, 2, GameEffect::MidB},  {80.0f, 1, GameEffect::FarA},  {500.0f, 2, GameEffect::FarB},
  };
  for (const auto& row : table)
    EXPECT_EQ(GameEffect::ChoosePoleMesh(row.distance, row.kind), row.mesh) << row.distance;
  // What Paint chose: visible points after the nearest, nearest first, no
  // farther than the first beyond 200.
  Begin(Downhill);
  Place(course_->nodes[5].position, {1.0f, 0.0f, 0.0f});
  sRaceView.position.Set(course_->nodes[5].position.x, course_->nodes[5].position.y + 300.0f, course_->nodes[5].position.z);
  sRaceView.rotation.SetRotation(0.0f, 1.5707f, 0.0f);  // looking down
  tracker_.Paint(&sRaceView);
  ASSERT_GT(tracker_.poleCount, 2);
  int beyond = 0;
  for (int i = 0; i < tracker_.poleCount; i++) {
    const GameEffect::PoleChoice& pole = tracker_.poles[i];
    float key = 0.0f;
    for (int p = 0; p < tracker_.pointCount; p++)
      if (int32_t(tracker_.points[p].user) == pole.point)
        key = tracker_.points[p].key;
    EXPECT_EQ(pole.mesh, GameEffect::ChoosePoleMesh(key, course_->points[pole.point].poleKind));
    beyond += key > 200.0f;
  }
  EXPECT_LE(beyond, 1);
}

// The gate's table holds brightness along the node; the skier's place
// along the line to the next gate blends two entries, and his distance
// from that line does not matter.
TEST_F(TrackerTest, LightAtSkierBlendsTheGateTable)
{
  Begin(Downhill);
  int32_t table[2] = {100, 50};
  const GateRecord& a = physics_.gates[4];
  const GateRecord& b = physics_.gates[5];
  CourseNode& node = course_->nodes[a.index];
  int32_t* lights = node.lights;
  int32_t count = node.lightCount;
  node.lights = table;
  node.lightCount = 2;
  physics_.nextGate = 5;
  sFVector from, to;
  from.SetSum(a.poleA, a.poleB);
  from.Scale(0.5f);
  to.SetSum(b.poleA, b.poleB);
  to.Scale(0.5f);
  auto at = [&](float w, float aside) {
    sFVector p = from;
    sFVector line;
    line.SetSub(to, from);
    p.AddScaled(line, w);
    sFVector side = {-line.z, 0.0f, line.x};
    side.Normalize();
    p.AddScaled(side, aside);
    physics_.position = p;
    return tracker_.LightAtSkier();
  };
  EXPECT_EQ(at(0.0f, 0.0f), 100);
  EXPECT_EQ(at(0.25f, 0.0f), 75);
  // Past the table's end stays on its last entry.
  EXPECT_EQ(at(1.0f, 0.0f), 50);
  EXPECT_EQ(at(3.0f, 0.0f), 50);
  EXPECT_EQ(at(0.0f, 10.0f), 100);
  EXPECT_EQ(at(0.25f, -5.0f), 75);
  // The gate ahead reads its own table along its own line: before it, its
  // first entry (the post-processing's light ahead).
  CourseNode& ahead = course_->nodes[b.index];
  int32_t aheadTable[2] = {70, 90};
  int32_t* aheadLights = ahead.lights;
  int32_t aheadCount = ahead.lightCount;
  ahead.lights = aheadTable;
  ahead.lightCount = 2;
  at(0.0f, 0.0f);
  EXPECT_EQ(tracker_.LightOfGate(4), 100);
  EXPECT_EQ(tracker_.LightOfGate(5), 70);
  ahead.lights = aheadLights;
  ahead.lightCount = aheadCount;
  node.lightCount = 0;
  EXPECT_EQ(at(0.5f, 0.0f), 255);
  node.lights = lights;
  node.lightCount = count;
  // At the first gate both gates are one: the table's last entry.
  physics_.nextGate = 0;
  physics_.position = physics_.gates[0].centre;
  const CourseNode& first = course_->nodes[physics_.gates[0].index];
  EXPECT_EQ(tracker_.LightAtSkier(), first.lights[first.lightCount - 1]);
}

TEST_F(TrackerTest, BorderRefusesTooManyNodesOrBorderLines)
{
  Course& course = level_.courses[Downhill];
  int32_t nodes = course.nodeCount;
  course.nodeCount = 255;
  EXPECT_FATAL(CourseBorderEffect(nullptr, &course, &level_), "too many course nodes");
  course.nodeCount = nodes;
  int32_t lines = level_.freeStripCount;
  level_.freeStripCount = 255;
  EXPECT_FATAL(CourseBorderEffect(nullptr, &course, &level_), "too many border lines");
  level_.freeStripCount = lines;
}

TEST_F(TrackerTest, BorderStepsAndBlendsByDistance)
{
  struct {
    float distance;
    int step;
    float blend;
  } const table[] = {
      {0.0f, 1, 0.0f},     {48.0f, 1, 0.0f},     {72.0f, 1, 0.5f},    {96.0f, 2, 0.0f},  {168.0f, 2, 0.5f},
      {192.0f, 4, 0.0f},   {336.0f, 4, 0.5f},    {384.0f, 8, 0.0f},   {528.0f, 8, 0.5f}, {575.9f, 8, 0.999f},
      {576.0f, 16, 0.0f},  {5000.0f, 16, 0.0f},
  };
  for (const auto& row : table) {
    float blend = -1.0f;
    EXPECT_EQ(CourseBorderEffect::StepAt(row.distance, blend), row.step) << row.distance;
    EXPECT_NEAR(blend, row.blend, 2e-3f) << row.distance;
  }
}

TEST_F(TrackerTest, BorderStripsMorphTheirDroppedPoints)
{
  Course& course = level_.courses[Downhill];
  CourseBorderEffect effect(nullptr, &course, &level_);
  BorderStrip record = {};
  record.segments = 14;  // 15 points: the last one at step 2 has no right neighbour
  for (int i = 0; i < 15; i++) {
    record.samples[i].Set(float(i), (i & 1) ? 1.0f : 0.0f, 0.0f);
    record.materials[i] = (i & 1) ? int32_t(0xFF0000FFu) : int32_t(0xFF000000u);
  }
  record.variant = 2;
  BorderVertex out[2 * CourseBorderEffect::kMaxPoints];
  int pairs = effect.BuildStrip(CourseBorderEffect::LeftSet, record, 2, 1.0f, out);
  ASSERT_EQ(pairs, 8);  // points 0, 2, .., 14
  for (int j = 0; j < pairs; j++) {
    const BorderVertex& low = out[2 * j];
    const BorderVertex& high = out[2 * j + 1];
    EXPECT_FLOAT_EQ(low.x, float(2 * j));
    EXPECT_FLOAT_EQ(high.y - low.y, 2.5f);
    EXPECT_FLOAT_EQ(low.u, float(2 * j));
    EXPECT_FLOAT_EQ(low.v, 0.75f);
    EXPECT_FLOAT_EQ(high.v, 0.5f);
  }
  // The last point, odd at step 2, has no neighbour a step on and stays.
  record.samples[14].y = 5.0f;
  effect.BuildStrip(CourseBorderEffect::LeftSet, record, 2, 1.0f, out);
  EXPECT_FLOAT_EQ(out[2 * 7].y, 5.0f);
  record.samples[14].y = 0.0f;
  // At step 1 with a full blend the odd points come down to their neighbours.
  pairs = effect.BuildStrip(CourseBorderEffect::RightSet, record, 1, 1.0f, out);
  ASSERT_EQ(pairs, 15);
  for (int j = 1; j < 14; j += 2) {
    EXPECT_FLOAT_EQ(out[2 * j].y, 0.0f) << j;
    EXPECT_EQ(out[2 * j].colour, 0xFF000000u) << j;
    EXPECT_FLOAT_EQ(out[2 * j].u, -float(j));
  }
  // Half a blend: halfway, colour halfway.
  pairs = effect.BuildStrip(CourseBorderEffect::FreeSet, record, 1, 0.5f, out);
  EXPECT_FLOAT_EQ(out[2].y, 0.5f);
  EXPECT_EQ(out[2].colour, 0xFF000080u);
  EXPECT_FLOAT_EQ(out[3].y - out[2].y, 1.25f);
  EXPECT_FLOAT_EQ(out[2].v, 0.375f);
  // A low strip.
  record.variant = 16;
  effect.BuildStrip(CourseBorderEffect::LeftSet, record, 1, 0.0f, out);
  EXPECT_FLOAT_EQ(out[1].y - out[0].y, 1.5f);
  EXPECT_FLOAT_EQ(out[1].v, 0.125f);
  // The last point of an even count at step 2 keeps its place.
  record.segments = 15;
  record.samples[15].Set(15.0f, 3.0f, 0.0f);
  pairs = effect.BuildStrip(CourseBorderEffect::LeftSet, record, 2, 1.0f, out);
  ASSERT_EQ(pairs, 9);
  EXPECT_FLOAT_EQ(out[2 * 8].x, 15.0f);
  EXPECT_FLOAT_EQ(out[2 * 8].y, 3.0f);
  // Point 14 is odd at step 2, but its right neighbour 15 is no step away.
  EXPECT_FLOAT_EQ(out[2 * 7].y, 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 7].x, 14.0f);
}

TEST_F(TrackerTest, BorderPaintsEveryRecordButTheLast)
{
  Course& course = level_.courses[Downhill];
  CourseBorderEffect effect(nullptr, &course, &level_);
  EXPECT_TRUE(effect.Init());
  sRaceView.position = course.nodes[0].position;
  effect.BuildStrips();
  EXPECT_EQ(effect.stripCount[CourseBorderEffect::LeftSet], course.nodeCount - 1);
  EXPECT_EQ(effect.stripCount[CourseBorderEffect::RightSet], course.nodeCount - 1);
  EXPECT_EQ(effect.stripCount[CourseBorderEffect::FreeSet], level_.freeStripCount - 1);
  // The nearest strip has every point, the farthest the fewest.
  const auto& first = effect.strips[CourseBorderEffect::LeftSet][0];
  EXPECT_EQ(first.pairs, course.nodes[0].left.segments + 1);
  int total = 0;
  for (int i = 0; i < effect.stripCount[CourseBorderEffect::LeftSet]; i++)
    total += 2 * effect.strips[CourseBorderEffect::LeftSet][i].pairs;
  EXPECT_EQ(total, effect.vertexCount[CourseBorderEffect::LeftSet]);
}

}  // namespace
