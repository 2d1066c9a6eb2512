// The race camera on a generated level: which fly-by cameras the intro
// shows and when it asks for the Ready phase (also with a lagging network
// vote and with no cameras at all), the countdown's blend into the chase
// view, the finish anchor on the terrain, and a proper rotation in the
// global view after every phase's shots.
#include "main/race/camera.hpp"

#include "tests/main/race/race_fixture.hpp"

#include <cmath>
#include <set>
#include <vector>

namespace {

std::vector<int> gRequests;

void RecordRequest(Game*, int32_t phase)
{
  gRequests.push_back(phase);
}

class CameraTest : public RacePartsTest {
protected:
  void SetUp() override
  {
    RacePartsTest::SetUp();
    gRequests.clear();
    view_.requestPhase = RecordRequest;
    camera_.race = &view_;
  }
  void TearDown() override
  {
    camera_.Exit();
    if (saved_) {
      level_.flyByCount = savedCount_;
      level_.flyByKeyCounts = savedKeyCounts_;
      level_.flyByKeys = savedKeys_;
    }
    RacePartsTest::TearDown();
  }
  // Replaces the level's fly-by cameras by n of two keys, one second
  // apart; camera c stands at x = 1000 + 100 c.
  void Cameras(int n)
  {
    saved_ = true;
    savedCount_ = level_.flyByCount;
    savedKeyCounts_ = level_.flyByKeyCounts;
    savedKeys_ = level_.flyByKeys;
    keys_.assign(size_t(n) * 2, FlyByKey{});
    keyPointers_.assign(size_t(n), nullptr);
    keyCounts_.assign(size_t(n), 2);
    for (int c = 0; c < n; c++) {
      for (int k = 0; k < 2; k++) {
        FlyByKey& key = keys_[size_t(c * 2 + k)];
        key.position.Set(1000.0f + 100.0f * float(c), 300.0f, float(k) * 10.0f);
        key.angles.Set(0.3f, -0.2f, 0.0f);
        key.zoom.Set(1.3f, 1.3f, 1.3f);
        key.time = float(k);
      }
      keyPointers_[size_t(c)] = &keys_[size_t(c * 2)];
    }
    level_.flyByCount = n;
    level_.flyByKeyCounts = keyCounts_.data();
    level_.flyByKeys = keyPointers_.data();
  }
  void Begin(int discipline)
  {
    physics_.Free();
    Start(discipline);
    camera_.Init(nullptr, &physics_, &level_, course_);
  }
  void Phase(int phase)
  {
    view_.phase = phase;
    camera_.SetPhase(phase);
  }
  // Runs the intro until it asks for a phase (at most `ticks`); the
  // cameras it showed, in order, by their x position.
  std::vector<int> Intro(int ticks)
  {
    std::vector<int> shown;
    for (int t = 0; t < ticks && gRequests.empty(); t++) {
      camera_.Calc(10, 10);
      int c = int(std::lround((camera_.position.x - 1000.0f) / 100.0f));
      if (shown.empty() || shown.back() != c)
        shown.push_back(c);
    }
    return shown;
  }
  static void ExpectProperRotation(const sMatrix33& m)
  {
    sFVector rows[3];
    for (int r = 0; r < 3; r++)
      rows[r].Set(m.m[r][0], m.m[r][1], m.m[r][2]);
    for (int r = 0; r < 3; r++) {
      EXPECT_NEAR(rows[r].Length(), 1.0f, 1e-4f);
      EXPECT_NEAR(rows[r].Dot(rows[(r + 1) % 3]), 0.0f, 1e-4f);
    }
    sFVector cross;
    cross.SetCross(rows[0], rows[1]);
    EXPECT_NEAR(cross.Dot(rows[2]), 1.0f, 1e-4f);
  }

  RaceView view_;
  Camera camera_;
  bool saved_ = false;
  int32_t savedCount_ = 0;
  int32_t* savedKeyCounts_ = nullptr;
  FlyByKey** savedKeys_ = nullptr;
  std::vector<FlyByKey> keys_;
  std::vector<FlyByKey*> keyPointers_;
  std::vector<int32_t> keyCounts_;
};

TEST_F(CameraTest, IntroShowsAtMostThreeDistinctCamerasThenAsksForReady)
{
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    Cameras(n);
    Begin(Downhill);
    gRequests.clear();
    Phase(0);
    std::vector<int> shown = Intro(20000);
    ASSERT_EQ(gRequests, std::vector<int>{1});
    EXPECT_EQ(int(shown.size()), std::min(3, n));
    std::set<int> distinct(shown.begin(), shown.end());
    EXPECT_EQ(distinct.size(), shown.size());
    for (int c : shown) {
      EXPECT_GE(c, 0);
      EXPECT_LT(c, n);
    }
    EXPECT_FLOAT_EQ(sRaceView.zoomX, 1.3f);
    camera_.Exit();
    level_.flyByCount = savedCount_;
    level_.flyByKeyCounts = savedKeyCounts_;
    level_.flyByKeys = savedKeys_;
    saved_ = false;
  }
}

TEST_F(CameraTest, IntroWithoutCamerasTurnsAtTheOriginAndNeverEndsByItself)
{
  Cameras(0);
  Begin(Downhill);
  Phase(0);
  for (int t = 0; t < 6000; t++)
    camera_.Calc(10, 10);
  EXPECT_TRUE(gRequests.empty());
  sFVector origin = {0.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(sRaceView.position.x, 0.0f);
  EXPECT_FLOAT_EQ(sRaceView.position.z, 0.0f);
  EXPECT_NEAR(sRaceView.position.y, level_.HeightAt(origin) + 1.0f, 1e-4f);
  // The view of the last tick turned by its clock x 0.0001.
  sMatrix33 expected;
  expected.SetRotation(59990.0f * 0.0001f, 0.0f, 0.0f);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      EXPECT_NEAR(sRaceView.rotation.m[r][c], expected.m[r][c], 1e-4f);
  // Ready's fly-by modes show the same view; nothing divides by the count.
  Phase(1);
  for (int t = 0; t < 3000; t++)
    camera_.Calc(10, 10);
  ExpectProperRotation(sRaceView.rotation);
}

TEST_F(CameraTest, MoreThanEightFlyByCamerasStopTheIntro)
{
  Cameras(9);
  Begin(Downhill);
  EXPECT_FATAL(Phase(0), "Assertion");
}

TEST_F(CameraTest, LaggingNetworkVoteRepeatsTheFlyBy)
{
  Cameras(2);
  Begin(Downhill);
  view_.netSession = true;
  view_.pass = 1;
  view_.agreedVote = 0;
  Phase(0);
  std::vector<int> shown = Intro(2000);
  EXPECT_TRUE(gRequests.empty());
  // Two cameras of about a second each, over and over.
  ASSERT_GE(shown.size(), 8u);
  for (size_t i = 2; i < shown.size(); i++)
    EXPECT_EQ(shown[i], shown[i - 2]);
  view_.agreedVote = 1;
  Intro(1000);
  EXPECT_EQ(gRequests, std::vector<int>{1});
}

TEST_F(CameraTest, CountdownBlendsFromTheStartShotIntoTheChaseView)
{
  Begin(GiantSlalom);
  Phase(2);
  for (int t = 0; t <= 200; t++)
    camera_.Calc(10, 10);
  sFVector start = camera_.position;
  Phase(3);
  camera_.Calc(10, 10);
  // The first countdown tick is the finished start shot.
  EXPECT_NEAR(camera_.position.x, start.x, 0.02f);
  EXPECT_NEAR(camera_.position.y, start.y, 0.02f);
  EXPECT_NEAR(camera_.position.z, start.z, 0.02f);
  EXPECT_NEAR(sRaceView.zoomX, 1.5f, 1e-5f);
  for (int t = 1; t < 400; t++) {
    camera_.Calc(10, 10);
    ExpectProperRotation(sRaceView.rotation);
  }
  sFVector end = camera_.position;
  sMatrix33 endRotation = camera_.rotation;
  EXPECT_NEAR(sRaceView.zoomX, 1.0f, 1e-5f);
  // The running phase goes on from where the blend ended.
  Phase(4);
  camera_.Calc(10, 10);
  EXPECT_NEAR(camera_.position.x, end.x, 0.02f);
  EXPECT_NEAR(camera_.position.y, end.y, 0.02f);
  EXPECT_NEAR(camera_.position.z, end.z, 0.02f);
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      EXPECT_NEAR(camera_.rotation.m[r][c], endRotation.m[r][c], 0.01f);
  // The chase view stands behind the skier, looking the way the skier faces.
  sFVector behind;
  behind.SetSub(camera_.position, physics_.position);
  sFVector forward = {physics_.orientation.m[0][0], 0.0f, physics_.orientation.m[0][2]};
  EXPECT_LT(behind.x * forward.x + behind.z * forward.z, 0.0f);
  EXPECT_GT(behind.y, 0.0f);
}

TEST_F(CameraTest, FinishAnchorStandsOnTheTerrain)
{
  Begin(Downhill);
  for (uint32_t seed = 1; seed <= 12; seed++) {
    sSetRandomSeed(seed);
    Phase(5);
    EXPECT_NEAR(camera_.finishAnchor.y, level_.HeightAt(camera_.finishAnchor) + 0.3f, 1e-3f);
    const GateRecord& last = physics_.gates[physics_.gateCount - 1];
    sFVector apart;
    apart.SetSub(camera_.finishAnchor, last.centre);
    apart.y = 0.0f;
    float expected = camera_.finishVariant == 0 ? std::sqrt(100.0f + 36.0f) : 30.0f;
    EXPECT_GE(apart.Length(), expected - 0.01f);
  }
}

TEST_F(CameraTest, EveryPhaseWritesAProperRotation)
{
  Begin(Slalom);
  for (int phase : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(phase);
    Phase(phase);
    for (int t = 0; t < 700; t++) {
      camera_.Calc(10, 10);
      ExpectProperRotation(sRaceView.rotation);
      if (HasFailure())
        return;
    }
    EXPECT_FLOAT_EQ(sRaceView.position.x, camera_.position.x);
    EXPECT_FLOAT_EQ(sRaceView.zoomX, sRaceView.zoomY);
  }
  view_.computerStarter = true;
  Phase(1);
  for (int t = 0; t < 300; t++)
    camera_.Calc(10, 10);
  ExpectProperRotation(sRaceView.rotation);
}

TEST_F(CameraTest, ReplaySpotsLieOutsideTheGatesOnTheTerrain)
{
  Begin(Downhill);
  ASSERT_GT(camera_.spotCount, 0);
  for (int i = 0; i < camera_.spotCount; i++) {
    const sDistanceRecord& spot = camera_.spots[i];
    sFVector at = {spot.x, spot.y, spot.z};
    EXPECT_NEAR(spot.y, level_.HeightAt(at), 1e-3f);
    int node = int(spot.user);
    EXPECT_GE(node, 1);
    EXPECT_LT(node, course_->nodeCount - 1);
    if (i > 0) {
      EXPECT_LE(camera_.spots[i - 1].key, spot.key);
    }
  }
}

}  // namespace
