// The HUD parts the race reads: the two yes/no boxes, the split marks of the
// progress bar, and the sprite bank it cannot go without.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/draw/sprite_handler.hpp"
#include "main/race/skier_physics.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/course_dressing.hpp"
#include "main/show/course_landscape.hpp"
#include "main/show/race_effect.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/race_banks.hpp"

#include <vector>

namespace {

class CockpitTest : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    ClosePackFiles();
  }
  void TearDown() override
  {
    cockpit.Exit();
    ClosePackFiles();
    BrokerTest::TearDown();
  }

  void OpenRaceBanks()
  {
    std::string folder = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    sPackWriter writer;
    for (const NamedBank& bank : MakeRaceBanks())
      writer.Add(bank.name, bank.bytes.data(), bank.bytes.size(), sPackStorage::Stored);
    ASSERT_TRUE(writer.Save((folder + "/banks.pak").c_str()));
    OpenPackFile((folder + "/banks.pak").c_str());
  }

  Cockpit cockpit;
};

TEST_F(CockpitTest, TheSpriteBankMustBeThere)
{
  EXPECT_FATAL(cockpit.Init(nullptr, nullptr), "HUD sprite bank is missing");
  cockpit.Exit();
  OpenRaceBanks();
  cockpit.Init(nullptr, nullptr);
  ASSERT_NE(cockpit.sprites, nullptr);
  EXPECT_EQ(cockpit.sprites->GetRefCount(), 1);
  ASSERT_NE(cockpit.question, nullptr);
  ASSERT_NE(cockpit.pauseBox, nullptr);
  cockpit.Exit();
  EXPECT_EQ(cockpit.question, nullptr);
  EXPECT_EQ(cockpit.sprites, nullptr);
}

TEST_F(CockpitTest, TheBoxesOpenOnTheirDefaultRows)
{
  OpenRaceBanks();
  cockpit.Init(nullptr, nullptr);
  CockpitDialog& pause = *cockpit.pauseBox;
  CockpitDialog& question = *cockpit.question;
  EXPECT_EQ(pause.kind, CockpitDialog::kPauseBox);
  EXPECT_EQ(question.kind, CockpitDialog::kTrainingQuestion);
  EXPECT_EQ(pause.owner, &cockpit);
  pause.answered = pause.confirm = 1;
  pause.Open();
  EXPECT_TRUE(pause.open);
  EXPECT_FALSE(pause.answered);
  EXPECT_FALSE(pause.confirm);
  EXPECT_EQ(pause.selection, 1);
  question.Open();
  EXPECT_EQ(question.selection, 1);
  question.trainingDefault = 1;
  question.Open();
  EXPECT_EQ(question.selection, 0);
  question.Close();
  EXPECT_FALSE(question.open);
  cockpit.Key(10);
  EXPECT_TRUE(cockpit.confirm);
}

TEST_F(CockpitTest, SplitMarksSitAtTheTimingGates)
{
  SkierPhysics physics;
  std::vector<GateRecord> gates(9);
  for (GateRecord& gate : gates)
    gate.checkpoint = 0;
  // Gate 0 never counts; three timing gates, a fourth finds no mark.
  for (int i : {0, 3, 5, 7, 8})
    gates[size_t(i)].checkpoint = 1;
  physics.gates = gates.data();
  physics.gateCount = int(gates.size());
  OpenRaceBanks();
  cockpit.Init(nullptr, &physics);
  const float step = 403.125f / 10.0f;
  EXPECT_FLOAT_EQ(cockpit.splitMarks[0], step * 3 + 403.125f);
  EXPECT_FLOAT_EQ(cockpit.splitMarks[1], step * 5 + 403.125f);
  EXPECT_FLOAT_EQ(cockpit.splitMarks[2], step * 7 + 403.125f);
  // Marks are placed anew: a course without timing gates clears them.
  for (GateRecord& gate : gates)
    gate.checkpoint = 0;
  cockpit.PlaceSplitMarkers();
  for (float mark : cockpit.splitMarks)
    EXPECT_EQ(mark, 0.0f);
  physics.gates = nullptr;
  physics.gateCount = 0;
}

// The race parts that do nothing visible yet keep their bindings and flags.
TEST_F(CockpitTest, TheOtherRacePartsKeepTheirState)
{
  Effect effect;
  effect.Init(nullptr, nullptr);
  effect.SetPhase(3);
  EXPECT_EQ(effect.phase, 3);
  EXPECT_FALSE(effect.commentarySpeaking);
  effect.Exit();

  CourseDressing dressing;
  dressing.OnDeviceRestored();
  EXPECT_TRUE(dressing.lightmapDirty);

  Landscape* landscape = new CourseLandscape;
  landscape->Create(16, 8, 2.0f);
  delete landscape;
}

}  // namespace
