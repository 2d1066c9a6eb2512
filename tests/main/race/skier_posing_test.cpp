// The skier model posed by the physics: the skiing pose baked from the
// script equals the model animated at the same time, the tracked points sit
// on the skis, and the part table's hide bits and equipment parts choose
// the sub-meshes painted.
#include "base/draw/bone_painter.hpp"
#include "base/gfx/viewport.hpp"
#include "main/app/driver_record.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/skier_physics.hpp"
#include "main/race/skier_posing.hpp"
#include "tests/main/race/race_fixture.hpp"
#include "tools/content/skeleton_content.hpp"

#include <cmath>
#include <cstdio>

namespace {

class SkierPosing : public RacePartsTest {
protected:
  void SetUp() override
  {
    RacePartsTest::SetUp();
    ASSERT_TRUE(animations_.ParseText(MakeSkierScript().c_str()));
    model_ = MakeSkierModel();
    Start(Downhill);
    physics_.BakePoses(model_);
    view_.Init();
  }
  void TearDown() override
  {
    physics_.Free();
    model_->Release();
    RacePartsTest::TearDown();
  }

  sBonePainter* model_ = nullptr;
  sViewport view_;
};

// Leaning fully to one side, upright and without the legs' share, the
// skiing pose is the lean sequence's first or last frame: the bones' local
// matrices of the model animated at that frame's time.
TEST_F(SkierPosing, BakedPoseEqualsAnimateAtTheSameTime)
{
  const int32_t id = SkierPoses::Lean + Downhill;
  const int32_t start = animations_.GetStartTime(id);
  const int32_t last = animations_.GetDuration(id) / 40;
  ASSERT_GT(last, 0);
  sPhysicsSetup.phase = PhysicsRunning;
  physics_.effectiveTuck = 0.0f;
  physics_.timeInPhase = 0;
  for (float lean : {-1.0f, 1.0f}) {
    physics_.lean = lean;
    physics_.ProceduralPose(&view_);
    const int32_t time = start + (lean < 0 ? 0 : last) * 40;
    model_->Animate(time, 0, time, nullptr);
    for (int b = 0; b < SkierPhysics::kPoseBones; b++) {
      sFMatrix want;
      model_->GetLocalMatrix(physics_.poseBones[b], want);
      for (int r = 0; r < 4; r++)
        for (int c = 0; c < 3; c++)
          EXPECT_NEAR(physics_.poseMatrices[b].m[r][c], want.m[r][c], 1e-4f)
              << "lean " << lean << " bone " << b << " row " << r << " column " << c;
    }
  }
}

// Standing at the start, the four tracked points are the two skis' back
// and front ends (left, right, left, right): on the snow, the fronts ahead
// of the backs, the skis a stance apart, the backs moved by -0.3 and the
// fronts by +0.4 along the body's side row for the snow effects.
TEST_F(SkierPosing, TrackedPointsSitOnTheSkis)
{
  sPhysicsSetup.phase = PhysicsStanding;
  physics_.UpdatePose(&view_);
  ASSERT_EQ(physics_.trackedValid, 1);
  const sMatrix33& f = physics_.bodyFrame;
  float along[4], aside[4], up[4];
  for (int t = 0; t < SkierPhysics::kTrackedPoints; t++) {
    sFVector d;
    d.SetSub(physics_.trackedPoints[t], physics_.bodyPosition);
    along[t] = d.x * f.m[0][0] + d.y * f.m[0][1] + d.z * f.m[0][2];
    up[t] = d.x * f.m[1][0] + d.y * f.m[1][1] + d.z * f.m[1][2];
    aside[t] = d.x * f.m[2][0] + d.y * f.m[2][1] + d.z * f.m[2][2];
    std::printf("tracked %x: along %.3f up %.3f aside %.3f\n", SkierPhysics::kTrackedIds[t], along[t], up[t],
                aside[t]);
    EXPECT_LT(std::fabs(up[t]), 0.1f) << t;
  }
  for (int end : {0, 2}) {
    EXPECT_GT(aside[end] - aside[end + 1], 0.1f) << "the left ski on the left, end " << end;
    EXPECT_LT(aside[end] - aside[end + 1], 0.5f) << end;
  }
  for (int ski : {0, 1}) {
    EXPECT_GT(along[ski + 2] - along[ski], 1.0f) << "front ahead of back, ski " << ski;
    EXPECT_NEAR(aside[ski + 2] - aside[ski], 0.7f, 0.05f) << ski;
  }
}

struct PartCase {
  const char* what;
  int slot;
  bool option, crashed;
  int racePhase;
  int suit, glove, boot;  // equipment items
  bool second;
  uint32_t key;
};

using SkierParts = BrokerTest;

TEST_F(SkierParts, HideBitsAndEquipmentChooseTheSubMesh)
{
  const PartCase cases[] = {
      {"head", 0, false, false, 4, 0, 0, 0, false, 0xA100},
      {"head hidden by the option while running", 0, true, false, 4, 0, 0, 0, false, 0},
      {"head hidden by the option in the countdown", 0, true, false, 3, 0, 0, 0, false, 0},
      {"head shown by the option in the finish", 0, true, false, 5, 0, 0, 0, false, 0xA100},
      {"head shown by the option once crashed", 0, true, true, 4, 0, 0, 0, false, 0xA100},
      {"pole", 2, false, false, 4, 0, 0, 0, false, 0xA122},
      {"pole gone once crashed", 2, false, true, 4, 0, 0, 0, false, 0},
      {"pole kept by the option", 2, true, false, 4, 0, 0, 0, false, 0xA122},
      {"ski", 4, false, false, 4, 0, 0, 0, false, 0xA130},
      {"ski hidden by the option", 4, true, false, 4, 0, 0, 0, false, 0},
      {"ski gone once crashed", 4, false, true, 4, 0, 0, 0, false, 0},
      {"legs of suit 0", 8, false, false, 4, 0, 0, 0, false, 0xA101},
      {"legs of suit 3", 8, false, false, 4, 3, 0, 0, false, 0xA102},
      {"pelvis", 9, false, false, 4, 0, 0, 0, false, 0xA103},
      {"glove 0", 10, false, false, 4, 0, 0, 0, false, 0xA100 + 100},
      {"glove 0, second part", 10, false, false, 4, 0, 0, 0, true, 0xA100 + 101},
      {"glove 1, second part", 10, false, false, 4, 0, 1, 0, true, 0xA100 + 103},
      {"arm of boot 0", 11, false, false, 4, 0, 0, 0, false, 0xA100 + 128},
      {"other arm of boot 0", 12, false, false, 4, 0, 0, 0, false, 0xA100 + 129},
      {"arm of boot 1", 11, false, false, 4, 0, 0, 1, false, 0xA100 + 131},
      {"other arm of boot 2", 12, false, false, 4, 0, 0, 5, false, 0xA100 + 134},
      {"no second part outside the gloves", 11, false, false, 4, 0, 0, 0, true, 0},
      {"empty slot", 13, false, false, 4, 0, 0, 0, false, 0},
  };
  for (const PartCase& c : cases) {
    DriverRecord driver;
    driver.Reset();
    driver.equipment[0].item = c.suit;
    driver.equipment[4].item = c.glove;
    driver.equipment[6].item = c.boot;
    for (int discipline = 0; discipline < 4; discipline++)
      EXPECT_EQ(SkierPartKey(discipline, c.slot, c.option, c.crashed, c.racePhase, &driver, c.second), c.key)
          << c.what << ", discipline " << discipline;
  }
  // Every key the table can choose is a sub-mesh of the generated skier.
  sBonePainter* model = MakeSkierModel();
  for (const PartCase& c : cases)
    EXPECT_TRUE(c.key == 0 || model->HasSubMesh(c.key)) << c.what;
  model->Release();
}

}  // namespace
