// The FX manager with the banks the content tool writes: loading them
// through the broker, the effect list and its passes, mesh lookups and
// point lookups, and Clear.
#include "base/core/broker.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/random.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_burst_effect.hpp"
#include "base/fx/fx_display_board_effect.hpp"
#include "base/fx/fx_effect.hpp"
#include "base/fx/fx_flag_effect.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_placed_effects.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/base/fx/fx_fixture.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/race_banks.hpp"

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records its passes in a shared log under its tag and counts the live
// effects.
class CountingEffect : public FxEffect {
public:
  // log_ is kept as a bare pointer, so the string must outlive the effect.
  CountingEffect(char tag_, bool initResult_, std::string* log_) : tag(tag_), initResult(initResult_), log(log_)
  {
    live++;
  }
  ~CountingEffect() override { live--; }
  // The comma operator notes the call before the result is returned, so an Init that fails still
  // leaves its mark in the log.
  bool Init() override { return Note('I'), initResult; }
  void PostInit() override { Note('i'); }
  void PrePaint() override { Note('p'); }
  void Paint() override { Note('P'); }
  void Paint2D() override { Note('2'); }
  void PreCalc() override { Note('c'); }
  // A wrong argument is logged as '?', so comparing the log also checks that the manager hands on
  // the 10 ms; Key does the same with 27.
  void Calc(int ms) override { Note(ms == 10 ? 'C' : '?'); }
  void Key(uint32_t key) override { Note(key == 27 ? 'K' : '?'); }

  // Each call adds three characters: tag 'c' in PrePaint gives "cp ".
  void Note(char what) const
  {
    *log += tag;
    *log += what;
    *log += ' ';
  }

  // Shared by every CountingEffect, raised in the constructor and lowered in the destructor, so it
  // shows whether the manager really deleted its effects.
  static int live;
  char tag;
  bool initResult;
  std::string* log;
};
int CountingEffect::live = 0;

// Gives each test a pack archive with the generated race and effect banks and four small
// placements files, so that FxMan loads them by name through the broker.
class FxManTest : public BrokerTest {
protected:
  // The wind model's sines come from the start-up's tables.
  static void SetUpTestSuite() { sInitMathTables(); }
  void SetUp() override
  {
    BrokerTest::SetUp();
    ClosePackFiles();
    // The folder carries the running test's name, so the tests' archives do not overwrite one
    // another.
    std::string folder = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    sPackWriter writer;
    for (const NamedBank& bank : MakeRaceBanks())
      writer.Add(bank.name, bank.bytes.data(), bank.bytes.size(), sPackStorage::Stored);
    for (const NamedBank& file : MakeFxFiles())
      writer.Add(file.name, file.bytes.data(), file.bytes.size(), sPackStorage::Stored);
    const FxPoint first[] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
    const FxPoint second[] = {{{9, 9, 9, 9}}};
    // Both files hold 0x3000, with two points here and one in b_fx, so the count a lookup returns
    // tells which file answered. 0x3001 is in b_fx alone.
    AddPlacements(writer, "level/a_fx.scl", {{0x3000, first, 2}});
    AddPlacements(writer, "level/b_fx.scl", {{0x3000, second, 1}, {0x3001, second, 1}});
    FxPlacements* withPaths = sNEW(FxPlacements);
    FillPlacements(*withPaths);
    // The words are a serialised copy, so the placements can be released before the writer takes
    // them. The writer counts bytes, hence the size times 4.
    std::vector<uint32_t> pathWords = WriteWords(withPaths);
    withPaths->Release();
    writer.Add("level/p_fx.scl", pathWords.data(), pathWords.size() * 4, sPackStorage::Stored);
    FxPlacements* manyFlags = sNEW(FxPlacements);
    // 17 transforms are one more than the flag effect takes, for the test of its limit.
    std::vector<sFMatrix> flags(17, Translation(0, 0, 0));
    manyFlags->AddTransforms(FxFlagEffect::kId, flags.data(), int(flags.size()));
    std::vector<uint32_t> flagWords = WriteWords(manyFlags);
    manyFlags->Release();
    writer.Add("level/f_fx.scl", flagWords.data(), flagWords.size() * 4, sPackStorage::Stored);
    std::string archive = folder + "/fx.pak";
    // The archive has to be saved before it can be opened; a failed save leaves SetUp here.
    ASSERT_TRUE(writer.Save(archive.c_str()));
    OpenPackFile(archive.c_str());
    // The counter is static and would otherwise carry over effects left by an earlier test.
    CountingEffect::live = 0;
  }
  void TearDown() override
  {
    ClosePackFiles();
    BrokerTest::TearDown();
  }

  // One AddPoints call. The points are borrowed and must stay alive until AddPlacements returns.
  struct Group {
    uint32_t id;
    const FxPoint* points;
    int count;
  };
  // Builds a temporary FxPlacements from the groups, serialises it, releases it and adds the words
  // to the archive under the name.
  static void AddPlacements(sPackWriter& writer, const char* name, std::initializer_list<Group> groups)
  {
    FxPlacements* placements = sNEW(FxPlacements);
    for (const Group& group : groups)
      placements->AddPoints(group.id, group.points, group.count);
    std::vector<uint32_t> words = WriteWords(placements);
    placements->Release();
    writer.Add(name, words.data(), words.size() * 4, sPackStorage::Stored);
  }

  // The effect writes to the fixture's log. Once added to a manager it is deleted by that
  // manager's Clear or destructor, so tests do not delete it themselves.
  CountingEffect* Counting(char tag, bool init) { return sNEW(CountingEffect, tag, init, &log); }

  std::string log;
};

TEST_F(FxManTest, EveryRaceBankLoadsThroughTheBroker)
{
  for (int i = 0; i < kRaceBankCount; i++) {
    sSimpleObject* object = sBrokerInstance->LoadFile(kRaceBanks[i].name);
    // An assert, not an expect, because the next line calls through the pointer.
    ASSERT_NE(object, nullptr) << kRaceBanks[i].name;
    EXPECT_EQ(object->GetClass(), kRaceBanks[i].code) << kRaceBanks[i].name;
    object->Release();
  }
  // The parts and bones the race and its tracker take.
  auto* objects = static_cast<sStaticPainter*>(sBrokerInstance->LoadFile("gfx/game/gameobjects_pch.fin"));
  // Three runs of six keys, 0x1100 to 0x1105, 0x1110 to 0x1115 and 0x1200 to 0x1205. Each key is
  // asked for once, since taking parts removes them from the bank.
  for (uint32_t base : {0x1100u, 0x1110u, 0x1200u})
    for (uint32_t k = 0; k < 6; k++)
      EXPECT_NE(objects->TakeParts(base + k, 0xFFFFFFFF), nullptr) << std::hex << base + k;
  objects->Release();
  auto* extra = static_cast<sStaticPainter*>(sBrokerInstance->LoadFile("gfx/game/gameobjectsvalto_pch.fin"));
  // These keys are written in decimal, unlike those above; in hex they are 0x10F1, 0x10F2, 0x10F5
  // and 0x10FA.
  for (uint32_t key : {4337u, 4338u, 4341u, 4346u})
    EXPECT_NE(extra->TakeParts(key, 0xFFFFFFFF), nullptr) << key;
  extra->Release();
  auto* cockpit = static_cast<sSpriteHandler*>(sBrokerInstance->LoadFile("gfx/game/cockpitsprite_pch.fin"));
  EXPECT_EQ(cockpit->SpriteCount(), 37);
  cockpit->Release();
}

TEST_F(FxManTest, EffectsRunInTheReverseOrderOfAdding)
{
  auto* man = sNEW(FxMan);
  man->AddEffect(Counting('a', true));
  man->AddEffect(Counting('b', true));
  man->AddEffect(Counting('c', true));
  // AddEffect sets the owner, so an effect already knows its manager when its Init runs.
  EXPECT_EQ(man->FirstEffect()->owner, man);
  man->InitEffects();
  // Each effect gets PostInit straight after its own Init, before the next effect's Init. PostInit
  // therefore cannot count on effects added earlier being ready.
  EXPECT_EQ(log, "cI ci bI bi aI ai ");
  log.clear();
  man->PrePaint();
  man->Paint();
  man->Paint2D();
  // PreCalc returns false here although it still reaches the effects, as the "cc bc ac" in the log
  // below shows.
  EXPECT_FALSE(man->PreCalc());
  man->Calc(10);
  man->Key(27);
  // Six passes over three effects make 18 entries. In each the first letter is the tag and the
  // second the pass, so "cc" is PreCalc on effect c.
  EXPECT_EQ(log, "cp bp ap cP bP aP c2 b2 a2 cc bc ac cC bC aC cK bK aK ");
  sDelete(man);
  EXPECT_EQ(CountingEffect::live, 0) << "the destructor clears";
}

TEST_F(FxManTest, AFailedInitIsReportedAndTheEffectStaysOut)
{
  auto* man = sNEW(FxMan);
  CountingEffect* failing = Counting('f', false);
  man->AddEffect(Counting('g', true));
  // Added last, so it is initialised first; the log then shows that its failure does not keep the
  // next effect from starting.
  man->AddEffect(failing);
  man->InitEffects();
  // There is no "fi": PostInit is skipped after a failed Init.
  EXPECT_EQ(log, "fI gI gi ");
  char expected[64];
  // The message names the effect by its address as an FxEffect, hence the cast to the base; the
  // conversion to unsigned keeps the low 32 bits, which %08x prints.
  std::snprintf(expected, sizeof expected, "Error: Init Failed for effect 0x%08x\n",
                unsigned(uintptr_t(static_cast<FxEffect*>(failing))));
  // The failed effect is not deleted. It stays with the manager, inactive, until Clear.
  EXPECT_EQ(CountingEffect::live, 2);
  // Looks for the fixed part of the message first, so that a wrong address and a missing message
  // can be told apart.
  EXPECT_NE(app.printed.find("Error: Init Failed for effect 0x"), std::string::npos) << app.printed;
  EXPECT_NE(app.printed.find(expected), std::string::npos) << app.printed;
  log.clear();
  man->PrePaint();
  man->Paint();
  man->Calc(10);
  man->Key(27);
  EXPECT_EQ(log, "gp gP gC gK ");
  EXPECT_FALSE(failing->active);
  // Clear has to delete the inactive effect too, or the count below would stay at 1.
  man->Clear();
  EXPECT_EQ(CountingEffect::live, 0);
  EXPECT_EQ(man->FirstEffect(), nullptr);
  sDelete(man);
}

// The base's Init cannot run.
TEST_F(FxManTest, TheBaseEffectFailsItsInit)
{
  auto* man = sNEW(FxMan);
  FxEffect* base = sNEW(FxEffect);
  man->AddEffect(base);
  man->InitEffects();
  EXPECT_FALSE(base->active);
  sDelete(man);
}

TEST_F(FxManTest, PointsComeFromTheFirstPlacementsHoldingTheId)
{
  auto* man = sNEW(FxMan);
  // Starts as a pointer that is not null, so the null check after the lookup proves that
  // FindPoints wrote to it even when it found nothing.
  const FxPoint* points = reinterpret_cast<const FxPoint*>(&log);
  EXPECT_EQ(man->FindPoints(0x3000, &points), 0);
  EXPECT_EQ(points, nullptr);
  man->LoadPlacements("level/a_fx.scl");
  man->LoadPlacements("level/b_fx.scl");
  // a_fx was loaded first, so its two points win over the single one in b_fx; the groups are not
  // merged.
  ASSERT_EQ(man->FindPoints(0x3000, &points), 2);
  // The second point is 5, 6, 7, 8, so its value at index 2 is 7.
  EXPECT_EQ(points[1].value[2], 7u);
  // a_fx lacks this id, so the search goes on to b_fx.
  ASSERT_EQ(man->FindPoints(0x3001, &points), 1);
  EXPECT_EQ(points[0].value[0], 9u);
  EXPECT_EQ(man->FindPoints(0x3002, &points), 0);
  EXPECT_EQ(points, nullptr);
  sDelete(man);
}

TEST_F(FxManTest, MeshesAreFoundInTheBanksOnce)
{
  auto* man = sNEW(FxMan);
  man->LoadBoneMeshes("gfx/fx_man/fx_bone_pch.fin");
  // The bank pointer is kept to check below where the meshes came from.
  sStaticPainter* bank = man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  // Index 0 means no mesh. Id 0 and an id that is in none of the banks both give it, so callers
  // can test the result against 0.
  EXPECT_EQ(man->GetMesh(0), 0);
  EXPECT_EQ(man->GetMesh(0x4242), 0);
  int meshes[3];
  for (int i = 0; i < 3; i++) {
    meshes[i] = man->GetMesh(0xF1500 + uint32_t(i));
    EXPECT_GE(meshes[i], 1);
    EXPECT_LT(meshes[i], man->MeshCount());
    EXPECT_EQ(man->Mesh(meshes[i]).staticPainter, bank);
    // A static mesh has -1 here because 0 is a real bone bank index, as the spectator below shows.
    EXPECT_EQ(man->Mesh(meshes[i]).boneBank, -1);
  }
  EXPECT_EQ(man->GetMesh(0xF1501), meshes[1]) << "a second lookup adds nothing";
  // The reserved entry 0 and the three meshes found; neither the failed lookups nor the repeated
  // one added an entry.
  EXPECT_EQ(man->MeshCount(), 4);
  // The parts went to the manager.
  EXPECT_EQ(bank->TakeParts(0xF1500, 0xFFFFFFFF), nullptr);
  // A spectator is a bone mesh.
  int spectator = man->GetMesh(0x1301);
  // Stops at index 0, which would make the checks below read the reserved entry.
  ASSERT_GE(spectator, 1);
  EXPECT_NE(man->Mesh(spectator).bonePainter, nullptr);
  EXPECT_EQ(man->Mesh(spectator).boneBank, 0);
  EXPECT_NE(std::string(app.printed).find("GetMesh 0x000f1500"), std::string::npos) << app.printed;
  sDelete(man);
}

TEST_F(FxManTest, BanksOfTheWrongClassOrTwiceLoadedSpritesStop)
{
  auto* man = sNEW(FxMan);
  // A bone bank given to the static loader: the file exists but has the wrong class. The next line
  // tries a name that is not in the archive.
  EXPECT_FATAL(man->LoadStaticMeshes("gfx/fx_man/fx_bone_pch.fin"), "Assertion");
  EXPECT_FATAL(man->LoadBoneMeshes("gfx/fx_man/nothing.fin"), "Assertion");
  // A file of the wrong class and a missing file stop with the same message, which names the path.
  EXPECT_FATAL(man->LoadPlacements("gfx/fx_man/fx_static_pch.fin"), "cannot load gfx/fx_man/fx_static_pch.fin");
  EXPECT_FATAL(man->LoadPlacements("level/missing_fx.scl"), "cannot load level/missing_fx.scl");
  man->LoadSprites("gfx/fx_man/fx_sprite_pch.fin");
  EXPECT_FATAL(man->LoadSprites("gfx/fx_man/fx_sprite_pch.fin"), "FXMAN: Sprites already loaded!\n");
  // The RTT sprites have a place of their own: this load succeeds although the other sprites are
  // in, and only its repeat stops.
  man->LoadSpritesRTT("gfx/fx_man/fx_spriteRTT_pch.fin");
  EXPECT_FATAL(man->LoadSpritesRTT("gfx/fx_man/fx_spriteRTT_pch.fin"), "FXMAN: Sprites already loaded!\n");
  sDelete(man);
}

// Clear deletes the effects and lets go of every bank; a cleared manager
// is filled again from scratch.
TEST_F(FxManTest, ClearDeletesEveryEffectAndReleasesTheBanks)
{
  auto* man = sNEW(FxMan);
  man->LoadPlacements("level/a_fx.scl");
  man->LoadBoneMeshes("gfx/fx_man/fx_bone_pch.fin");
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  man->LoadSprites("gfx/fx_man/fx_sprite_pch.fin");
  man->LoadSpritesRTT("gfx/fx_man/fx_spriteRTT_pch.fin");
  // Takes a mesh out of its bank first, so that Clear also has a mesh entry to let go.
  EXPECT_GE(man->GetMesh(0xF1500), 1);
  for (char tag : {'a', 'b', 'c', 'd'})
    man->AddEffect(Counting(tag, tag != 'b'));
  man->InitEffects();
  EXPECT_EQ(CountingEffect::live, 4);
  man->Clear();
  EXPECT_EQ(CountingEffect::live, 0);
  EXPECT_EQ(Live(), 0) << "every bank released";
  // The reserved entry 0 remains after Clear.
  EXPECT_EQ(man->MeshCount(), 1);
  // A null out pointer is accepted when just the count is wanted.
  EXPECT_EQ(man->FindPoints(0x3000, nullptr), 0);
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  // Would stop with "Sprites already loaded!" if Clear had kept the old bank.
  man->LoadSprites("gfx/fx_man/fx_sprite_pch.fin");
  // Numbering starts at 1 again, right after the reserved entry.
  EXPECT_EQ(man->GetMesh(0xF1500), 1);
  sDelete(man);
}

// The first wind step after SetWind: every angle is 0, so the speed is
// (strength + 1) x 0.6 and the wind blows along z.
TEST_F(FxManTest, TheFirstWindStep)
{
  auto* man = sNEW(FxMan);
  // The strength is the 2, so the first step gives (2 + 1) x 0.6 = 1.8.
  man->SetWind(0.0f, 2.0f, 0.5f);
  man->Calc(10);
  const FxWindState& wind = man->Wind();
  EXPECT_FLOAT_EQ(wind.speed, 1.8f);
  EXPECT_FLOAT_EQ(wind.gust, 0.0f);
  EXPECT_FLOAT_EQ(wind.wind[0], 0.0f);
  // With nothing along x, the whole speed lies in z, and the magnitude below equals it.
  EXPECT_FLOAT_EQ(wind.wind[2], 1.8f);
  EXPECT_FLOAT_EQ(wind.magnitude, 1.8f);
  EXPECT_FLOAT_EQ(wind.change, 1.8f);
  EXPECT_EQ(wind.time, 10);
  man->Calc(10);
  // The time adds up the milliseconds passed to Calc: 10 + 10 = 20.
  EXPECT_EQ(man->Wind().time, 20);
  sDelete(man);
}

// The effects the race builds, on the generated banks.
TEST_F(FxManTest, TheRaceEffectsStartOnTheGeneratedBanks)
{
  auto* man = sNEW(FxMan);
  man->LoadBoneMeshes("gfx/fx_man/fx_bone_pch.fin");
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  man->LoadSprites("gfx/fx_man/fx_sprite_pch.fin");
  man->LoadSpritesRTT("gfx/fx_man/fx_spriteRTT_pch.fin");
  // The braces set every text pointer to null; the board must start without texts, and below also
  // without a font.
  const char16_t* texts[FxDisplayBoardEffect::kTexts] = {};
  auto* trees = sNEW(FxTreesEffect, nullptr);
  auto* audience = sNEW(FxAudienceEffect, "gfx/fx_man/audience_animations.txt");
  auto* board = sNEW(FxDisplayBoardEffect, nullptr, texts, nullptr);
  auto* flags = sNEW(FxFlagEffect, nullptr);
  auto* paths = sNEW(FxPathAnimEffect);
  const float sun[3] = {1, 2, 3};
  auto* glare = sNEW(FxSunGlareEffect, sun);
  auto* lod = sNEW(FxLodMeshEffect);
  FxEffect* all[] = {paths, sNEW(FxMeshInstancesEffect), sNEW(FxBurstEffect), glare, lod,
                     flags, board, audience, trees};
  for (FxEffect* effect : all)
    man->AddEffect(effect);
  man->InitEffects();
  // No placements are loaded in this test, so the four effects named here must stay inactive while
  // the other five start.
  for (FxEffect* effect : all)
    EXPECT_EQ(effect->active, effect != trees && effect != lod && effect != audience && effect != flags)
        << "the trees, spectators, flags and turning objects need placements";
  EXPECT_GE(board->meshIndex, 1);
  EXPECT_FLOAT_EQ(audience->CrowdDistance(), 400.0f);
  EXPECT_TRUE(glare->enabled);
  EXPECT_FLOAT_EQ(glare->position[2], 3.0f);
  // The flag is normally cleared once the board is drawn; with a null font PrePaint has to leave
  // it set.
  board->redraw = 1;
  man->PrePaint();
  EXPECT_EQ(board->redraw, 1) << "without a font the request stays";
  // Changes a timer of a group that has no paths here, to show that Restart resets more than the
  // current group's timers.
  paths->timers[3][4] = 1.0f;
  paths->Restart();
  EXPECT_FLOAT_EQ(paths->timers[3][4], FxPathAnimEffect::kTimerStart);
  EXPECT_EQ(flags->SetFlagPictures(13, 14), 0) << "no flags placed";
  sDelete(man);
}

// Two placed flags take the pictures given; a 17th placed flag is left
// out; without an effect sprite bank painting a flag stops.
TEST_F(FxManTest, FlagsHangAtTheirPlacements)
{
  auto* man = sNEW(FxMan);
  // This file comes from FillPlacements, whose two transforms under 0x1000 are the flags.
  man->LoadPlacements("level/p_fx.scl");
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  auto* flags = sNEW(FxFlagEffect, nullptr);
  man->AddEffect(flags);
  // Runs after the placements and the mesh bank are loaded, since the flags are set up from them
  // here.
  man->InitEffects();
  ASSERT_TRUE(flags->active);
  // Returns the number of flags that took a picture. Which flag gets which of the two is left
  // open, so the loop below accepts either.
  EXPECT_EQ(flags->SetFlagPictures(13, 14), 2);
  for (int i = 0; i < flags->count; i++)
    EXPECT_TRUE(flags->cloths[i]->picture == 13 || flags->cloths[i]->picture == 14);
  // No sprite bank was loaded above, so painting finds no material.
  EXPECT_FATAL(man->Paint(), "FXMAN:FLAG: no material found!");
  sDelete(man);

  man = sNEW(FxMan);
  // Now the file with 17 transforms; a fresh manager keeps the two flags from before out of the
  // count.
  man->LoadPlacements("level/f_fx.scl");
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  flags = sNEW(FxFlagEffect, nullptr);
  man->AddEffect(flags);
  man->InitEffects();
  EXPECT_EQ(flags->count, FxFlagEffect::kFlags);
  sDelete(man);
}

// The burst timer starts at 4000 to 5499 ms and fires past 6000: the first
// burst starts its one to four emitters 0.5 to 2 s after the start.
TEST_F(FxManTest, TheFirstBurstComesWithinTwoSeconds)
{
  // The start value is random, so several seeds are tried; each run sets its own seed before the
  // effect is made.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    sSetRandomSeed(seed);
    auto* man = sNEW(FxMan);
    man->LoadPlacements("level/p_fx.scl");
    auto* burst = sNEW(FxBurstEffect);
    man->AddEffect(burst);
    man->InitEffects();
    ASSERT_TRUE(burst->active);
    EXPECT_GE(burst->timer, 4000);
    EXPECT_LT(burst->timer, 5500);
    int ms = 0;
    // A negative countdown means that the emitter has not been started. The 3000 ms limit ends the
    // loop if no burst comes, and the upper bound below then fails.
    while (burst->Emitter(0).countdown < 0 && ms < 3000) {
      man->Calc(10);
      ms += 10;
    }
    EXPECT_GE(ms, 500) << seed;
    // From 4000, 200 steps of 10 ms only reach 6000; the 201st goes past it, at 2010 ms. From 5499
    // it takes 51 steps, or 510 ms.
    EXPECT_LE(ms, 2020) << seed;
    EXPECT_LE(burst->timer, 1010) << "set back after the burst";
    sDelete(man);
  }
}

// One group with paths (0x2000: two paths, one mesh): it is the current
// group, stays so at a restart, and only its timers run.
TEST_F(FxManTest, PathAnimationsRunTheirOneGroup)
{
  auto* man = sNEW(FxMan);
  man->LoadPlacements("level/p_fx.scl");
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  auto* paths = sNEW(FxPathAnimEffect);
  man->AddEffect(paths);
  man->InitEffects();
  ASSERT_TRUE(paths->active);
  // The mesh bank alone does not make a group count here: it needs placed paths, and p_fx has them
  // under 0x2000 alone.
  EXPECT_EQ(paths->groupsWithPaths, 1);
  EXPECT_EQ(paths->atOnce, 1);
  EXPECT_EQ(paths->current, 0);
  EXPECT_EQ(paths->groups[0].pathCount, 2);
  EXPECT_EQ(paths->groups[0].meshCount, 1);
  man->Calc(10);
  // Calc adds the milliseconds to the timers of the running group, here the one of its second
  // path.
  EXPECT_FLOAT_EQ(paths->timers[0][1], FxPathAnimEffect::kTimerStart + 10.0f);
  EXPECT_FLOAT_EQ(paths->timers[1][0], FxPathAnimEffect::kTimerStart) << "a group without paths stands";
  paths->Restart();
  EXPECT_EQ(paths->current, 0) << "the only group with paths";
  // Restart puts the timer back even though the current group does not change.
  EXPECT_FLOAT_EQ(paths->timers[0][1], FxPathAnimEffect::kTimerStart);
  sDelete(man);
}

// The seeds of the bank fuzz target are what the writers make: every race
// and effect bank and a placements record with all four groups (KANDRELL_REMAKE_FUZZ_SEEDS=1
// writes them again).
TEST_F(FxManTest, TheBankFuzzSeedsAreTheWritersOutput)
{
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  std::vector<NamedBank> banks = MakeRaceBanks();
  // MakeFxFiles also returns files that FindFxBank does not know; those are left out. The moved
  // elements belong to the temporary list, which lives until the loop ends.
  for (NamedBank& file : MakeFxFiles())
    if (FindFxBank(file.name))
      banks.push_back(std::move(file));
  for (const NamedBank& bank : banks) {
    // A bank equal to an earlier one (the menu's skier is the race's) adds
    // no seed.
    auto same = [&](const auto& seed) { return seed.second == bank.bytes; };
    if (std::any_of(seeds.begin(), seeds.end(), same))
      continue;
    std::string name = bank.name;
    // Keeps what follows the last slash: "gfx/fx_man/fx_bone_pch.fin" becomes "fx_bone_pch.fin". A
    // name without a slash stays whole, since npos + 1 is 0.
    seeds.push_back({name.substr(name.rfind('/') + 1), bank.bytes});
  }
  FxPlacements* placements = sNEW(FxPlacements);
  FillPlacements(*placements);
  std::vector<uint32_t> words = WriteWords(placements);
  placements->Release();
  // The seeds are compared as bytes, so the words are copied out in the machine's own byte order.
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words.data());
  seeds.push_back({"placements.scl", std::vector<uint8_t>(bytes, bytes + words.size() * 4)});
  for (const auto& [name, data] : seeds) {
    std::string path = std::string(FUZZ_CORPUS_DIR) + "/race_bank_fuzz/" + name;
    // Writing comes before reading. The temporary stream closes at the end of the statement, so
    // the file is complete when it is opened below.
    if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    std::ifstream file(path, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    // A seed file that cannot be opened reads as empty and so fails here, with its path in the
    // message.
    EXPECT_EQ(read.str(), std::string(data.begin(), data.end())) << path;
  }
}

}  // namespace
