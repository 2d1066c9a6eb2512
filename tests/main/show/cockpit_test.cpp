// The HUD parts the race reads: the two yes/no boxes, the split marks of the
// progress bar, and the sprite bank it cannot go without.
#include "base/core/format.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/draw/sprite_handler.hpp"
#include "main/app/event_series.hpp"
#include "main/app/game_input.hpp"
#include "main/app/key_bindings.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "main/race/skier_physics.hpp"
#include "main/show/cockpit.hpp"
#include "main/show/course_dressing.hpp"
#include "main/show/course_landscape.hpp"
#include "main/show/race_effect.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/race_banks.hpp"

#include <string>
#include <vector>

namespace {

// Fixture for the HUD tests: each one begins with no pack file open, so a test that needs the
// sprite bank has to call OpenRaceBanks before Cockpit::Init.
class CockpitTest : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    // Packs that stayed open from elsewhere would let Init find a sprite bank, and
    // TheSpriteBankMustBeThere could no longer see it missing.
    ClosePackFiles();
  }
  void TearDown() override
  {
    // The cockpit goes before the packs its sprites were read from. Tests that already called Exit
    // get a second one here, so Exit has to tolerate being repeated.
    cockpit.Exit();
    ClosePackFiles();
    BrokerTest::TearDown();
  }

  // Writes the generated race banks to a real pack file and opens it, so Init reads them through
  // the pack system as the game does. ASSERT_TRUE returns from this helper only: after a failed
  // save no pack is opened, but the calling test carries on.
  void OpenRaceBanks()
  {
    // The folder carries the running test's name, which keeps tests from writing over each other's
    // banks.pak.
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
  // No pack is open yet, so Init has to stop with the fatal error. The Exit that follows clears
  // whatever the broken-off Init left, and the same object is then initialised again with the bank
  // present.
  EXPECT_FATAL(cockpit.Init(nullptr, nullptr), "HUD sprite bank is missing");
  cockpit.Exit();
  OpenRaceBanks();
  cockpit.Init(nullptr, nullptr);
  ASSERT_NE(cockpit.sprites, nullptr);
  // The cockpit is the sole holder of the sprite handler; a higher count would mean that one Exit
  // could not free it.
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
  // Leftovers of an earlier answer are planted so that the checks below prove Open clears both
  // flags and doesn't merely find them at zero.
  pause.answered = pause.confirm = 1;
  pause.Open();
  EXPECT_TRUE(pause.open);
  EXPECT_FALSE(pause.answered);
  EXPECT_FALSE(pause.confirm);
  EXPECT_EQ(pause.selection, 1);
  question.Open();
  EXPECT_EQ(question.selection, 1);
  // trainingDefault moves the question's opening row from 1 to 0. The value is read on Open, hence
  // the second call.
  question.trainingDefault = 1;
  question.Open();
  EXPECT_EQ(question.selection, 0);
  question.Close();
  EXPECT_FALSE(question.open);
  // The question is closed by now but the pause box is still open; this key has to set the
  // cockpit's own confirm flag even so.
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
  // physics only borrows the vector's storage, so the vector must not be resized while the cockpit
  // reads the gates.
  physics.gates = gates.data();
  physics.gateCount = int(gates.size());
  OpenRaceBanks();
  cockpit.Init(nullptr, &physics);
  // The bar is divided by the gate count plus one: nine gates give 403.125 / 10 = 40.3125 a step.
  // Gate 3 then lies at 120.9375 + 403.125 = 524.0625, gate 5 at 604.6875 and gate 7 at 685.3125.
  const float step = 403.125f / 10.0f;
  EXPECT_FLOAT_EQ(cockpit.splitMarks[0], step * 3 + 403.125f);
  EXPECT_FLOAT_EQ(cockpit.splitMarks[1], step * 5 + 403.125f);
  EXPECT_FLOAT_EQ(cockpit.splitMarks[2], step * 7 + 403.125f);
  // Marks are placed anew: a course without timing gates clears them.
  for (GateRecord& gate : gates)
    gate.checkpoint = 0;
  // Init placed the marks once already; calling this again shows that old positions are zeroed
  // when no gate claims them.
  cockpit.PlaceSplitMarkers();
  for (float mark : cockpit.splitMarks)
    EXPECT_EQ(mark, 0.0f);
  // The vector was declared after physics and is destroyed first, so the borrowed pointer is
  // dropped before it can dangle.
  physics.gates = nullptr;
  physics.gateCount = 0;
}

// The race parts that do nothing visible yet keep their bindings and flags.
TEST_F(CockpitTest, TheOtherRacePartsKeepTheirState)
{
  // The effect binds a race in Init (its spray is tested on its own).
  Effect effect;
  // SetPhase is called without Init here, so it has to work on an effect that is bound to no race.
  effect.SetPhase(3);
  EXPECT_EQ(effect.phase, 3);
  EXPECT_FALSE(effect.commentarySpeaking);
  effect.Exit();

  CourseDressing dressing;
  dressing.OnDeviceRestored();
  EXPECT_TRUE(dressing.lightmapDirty);

  // Held and deleted through the base class, so the derived part is only destroyed properly if
  // Landscape's destructor is virtual.
  Landscape* landscape = new CourseLandscape;
  landscape->Create(16, 8, 2.0f);
  delete landscape;
}

// The animation clock over a fixed tick schedule: the slides' cubic eases,
// the phase-time alpha, the start meter's swing after its delay, the
// auto-start bar and the blink.
TEST_F(CockpitTest, TheClockDrivesSlidesAlphaMeterAndBlink)
{
  struct Case {
    int ms;
    float slideIn, slideOut, alpha[4], meter, autoStart;
    bool blink;
  };
  // The slides last 2000 ms. In: 250 * (1 - t/2000)^3, so 500 ms gives 250 * 0.75^3 = 105.46875.
  // Out: -250 * (t/2000)^3, so 500 ms gives -3.90625. Alpha of kind k is 255 * (t/2000)^(k+1). The
  // meter climbs from 2000 to 2500 ms and falls back by 3000, 2250 ms being 0.5^3 = 0.125. The
  // auto-start bar stays full for 1000 ms, then drains over 6500.
  const Case cases[] = {
      {0, 250, 0, {0, 0, 0, 0}, 0, 1, true},
      {500, 105.46875f, -3.90625f, {63.75f, 15.9375f, 3.984375f, 0.99609375f}, 0, 1, true},
      {750, 61.03515625f, -13.18359375f, {95.625f, 35.859375f, 13.447265625f, 5.042724609375f}, 0, 1, false},
      {1000, 31.25f, -31.25f, {127.5f, 63.75f, 31.875f, 15.9375f}, 0, 1, true},
      {2000, 0, -250, {255, 255, 255, 255}, 0, 1 - 1000 / 6500.0f, true},
      {2250, 0, -250, {255, 255, 255, 255}, 0.125f, 1 - 1250 / 6500.0f, true},
      {2500, 0, -250, {255, 255, 255, 255}, 1, 1 - 1500 / 6500.0f, true},
      {2750, 0, -250, {255, 255, 255, 255}, 0.125f, 1 - 1750 / 6500.0f, false},
      {3000, 0, -250, {255, 255, 255, 255}, 0, 1 - 2000 / 6500.0f, true},
  };
  OpenRaceBanks();
  cockpit.Init(nullptr, nullptr);
  // Just two of the slides are released: panel A moving in and panel B moving out. The checks
  // after the loop rely on the others standing still.
  cockpit.slideFlags[Cockpit::kAIn] = cockpit.slideFlags[Cockpit::kBOut] = 1;
  int clock = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    // The clock runs on from one case to the next, so the table has to stay in rising order and in
    // multiples of 10 ms.
    for (; clock < c.ms; clock += 10)
      cockpit.Calc(10, 10);
    EXPECT_NEAR(cockpit.slideA.in, c.slideIn, 1e-3);
    EXPECT_NEAR(cockpit.slideB.out, c.slideOut, 1e-3);
    // Alpha ends up as a whole byte while the table holds exact values such as 63.75, hence the
    // tolerance of one.
    for (int kind = 0; kind < 4; kind++)
      EXPECT_NEAR(double(cockpit.EaseAlpha(0xFF123456, kind) >> 24), double(c.alpha[kind]), 1.0) << kind;
    EXPECT_EQ(cockpit.EaseAlpha(0xFF123456, 0) & 0xFFFFFF, 0x123456u);
    // These three take the time as an argument and do not depend on the cockpit that was advanced
    // above.
    EXPECT_NEAR(StartMeterValue(c.ms), c.meter, 1e-5);
    EXPECT_NEAR(AutoStartFraction(c.ms), c.autoStart, 1e-5);
    EXPECT_EQ(BlinkShows(c.ms), c.blink);
  }
  // The slide's other value and the other panels stay where they were.
  EXPECT_EQ(cockpit.slideA.out, 0.0f);
  EXPECT_EQ(cockpit.slideC.in, 250.0f);
}

TEST(CockpitTime, TheThreeTimeTexts)
{
  struct Case {
    int ms;
    std::u16string panel, table, running;
  };
  // Hundredths are cut, not rounded: 59999 ms stays at 59 seconds and 99. Minutes never turn into
  // hours, so 6012345 ms is 100 minutes, 12 seconds and 34 hundredths. The table form drops the
  // leading zero of the minutes; the running form differs from the panel form in its dots.
  const Case cases[] = {
      {0, u"00:00:00", u"0:00:00", u"00.00.00"},
      {59999, u"00:59:99", u"0:59:99", u"00.59.99"},
      {60000, u"01:00:00", u"1:00:00", u"01.00.00"},
      {6012345, u"100:12:34", u"100:12:34", u"100.12.34"},
  };
  for (const Case& c : cases) {
    char16_t text[32];
    FormatCockpitTime(text, 32, c.ms, CT_PANEL);
    EXPECT_EQ(std::u16string(text), c.panel);
    FormatCockpitTime(text, 32, c.ms, CT_TABLE);
    EXPECT_EQ(std::u16string(text), c.table);
    FormatCockpitTime(text, 32, c.ms, CT_RUNNING);
    EXPECT_EQ(std::u16string(text), c.running);
  }
}

// The letters of both names are counted without the space, and 15 still fit. Width is a second,
// separate limit: 280 keeps the full name and 281 shortens it, however few the letters.
TEST(CockpitName, LongOrWideNamesKeepTheInitial)
{
  struct Case {
    std::u16string first, last;
    float width;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"Annika", u"Kandrell", 200, u"Annika Kandrell"},     // 14 letters
      {u"Annika", u"Kandrella", 200, u"Annika Kandrella"},   // 15
      {u"Annika", u"Kandrellov", 200, u"A. Kandrellov"},     // 16
      {u"Ann", u"Kandrell", 281, u"A. Kandrell"},            // too wide
      {u"Ann", u"Kandrell", 280, u"Ann Kandrell"},
  };
  for (const Case& c : cases) {
    char16_t name[64];
    sSPrintFW(name, 64, u"%s %s", c.first.c_str(), c.last.c_str());
    ShortenRacerName(name, 64, c.first.c_str(), c.last.c_str(), c.width);
    EXPECT_EQ(std::u16string(name), c.shown);
  }
}

// The left split panel: the own entry (the one inserted last) compared
// with the leader, or with the second when it leads.
TEST(CockpitSplit, TheStateComparesWithTheLeaderOrTheSecond)
{
  struct Row {
    int32_t time, id;
    uint8_t older;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    int32_t reference;
    std::u16string place, time, sign, difference;
    uint8_t bits;
  };
  // The row with older 0 is the own entry. Leading, it is measured against the second: 51230 -
  // 50000 = 1230 ms, shown as 00:01:23 with a minus. In "record" the difference still comes from
  // the second (2000 ms), not from the reference of 60000; the reference only decides the record
  // bit, and 0 means there is none to beat. A level time shows neither sign nor difference.
  const Case cases[] = {
      {"leads", {{50000, 1, 0}, {51230, 2, 1}}, 0, u"1", u"00:50:00", u"-", u"00:01:23", 0},
      {"second", {{50000, 2, 1}, {50500, 1, 0}}, 0, u"2", u"00:50:50", u"+", u"00:00:50", SplitState::kBehindBit},
      {"alone", {{50000, 1, 0}}, 0, u"1", u"00:50:00", u"", u"", 0},
      {"out of the five", {{50000, 2, 1}, {51000, 3, 1}}, 0, u"5+", u"", u"", u"", 0},
      {"level", {{50000, 2, 1}, {50000, 1, 0}}, 0, u"2", u"00:50:00", u"", u"", 0},
      {"record", {{50000, 1, 0}, {52000, 2, 1}}, 60000, u"1", u"00:50:00", u"-", u"00:02:00", SplitState::kRecordBit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplitEntry table[kSplitPlaces];
    // Unused places get driver -1 and count as older, so an empty row is never mistaken for the
    // own entry.
    for (SplitEntry& entry : table)
      entry = {{}, -1, 1};
    for (size_t i = 0; i < c.rows.size(); i++) {
      table[i].result.Set(c.rows[i].time, 0);
      table[i].driverId = c.rows[i].id;
      table[i].older = c.rows[i].older;
    }
    SplitState state;
    // What an earlier split left is replaced.
    state.Update(table, 0);
    state.Update(table, c.reference);
    EXPECT_EQ(std::u16string(state.place), c.place);
    EXPECT_EQ(std::u16string(state.time), c.time);
    EXPECT_EQ(std::u16string(state.sign), c.sign);
    EXPECT_EQ(std::u16string(state.difference), c.difference);
    EXPECT_EQ(state.bits, c.bits);
    EXPECT_EQ(state.Colour(), c.bits & SplitState::kBehindBit ? SplitState::kBehind : SplitState::kAhead);
  }
}

// The progress between the gate behind and the gate ahead; before the
// first gate the first pair counts, and gates on one spot give no fraction.
TEST_F(CockpitTest, CourseProgressStaysOnTheCourse)
{
  SkierPhysics physics;
  std::vector<GateRecord> gates(4);
  for (size_t i = 0; i < gates.size(); i++) {
    gates[i].checkpoint = 0;
    gates[i].centre = {0, 0, 30.0f * float(i)};
  }
  physics.gates = gates.data();
  physics.gateCount = int(gates.size());
  OpenRaceBanks();
  cockpit.Init(nullptr, &physics);
  const float step = Cockpit::kBarLength / 5;
  struct Case {
    int nextGate;
    float z, progress;
  };
  // Gate i stands at step * (i + 1), with gates 30 apart. Next gate 2 at z 45 is halfway from gate
  // 1 to gate 2, so 2.5 steps. Next gate 4 is past the last gate, so the last pair counts and z 90
  // gives 4 steps.
  const Case cases[] = {{0, 15, step * 1.5f}, {2, 45, step * 2.5f}, {4, 90, step * 4}};
  for (const Case& c : cases) {
    physics.nextGate = c.nextGate;
    physics.position = {0, 0, c.z};
    EXPECT_NEAR(cockpit.CourseProgress(), c.progress, 1e-3) << c.nextGate;
  }
  // With no distance between the two gates the fraction would divide by zero; the result has to be
  // the place of the gate behind, exactly one step.
  gates[1].centre = gates[0].centre;
  physics.nextGate = 1;
  EXPECT_EQ(cockpit.CourseProgress(), step);
  physics.gates = nullptr;
  physics.gateCount = 0;
}

// A nation from the driver data outside the bank draws no flag.
TEST_F(CockpitTest, OnlyNationsOfTheBankHaveAFlag)
{
  OpenRaceBanks();
  cockpit.Init(nullptr, nullptr);
  // Flags fill the bank from kFlagSprite to its end, so this is the highest nation that has one.
  const int last = Cockpit::kBankSprites - 1 - Cockpit::kFlagSprite;
  for (int nation : {-1, 0, last, last + 1, 1000}) {
    cockpit.sprites->ClearFrame();
    cockpit.DrawFlag(nation, 10, 10, 40, 30);
    // Quads are summed over the whole bank, so a bad nation that drew some other sprite would be
    // caught too.
    int quads = 0;
    for (int sprite = 0; sprite < cockpit.sprites->SpriteCount(); sprite++)
      quads += cockpit.sprites->TextureQuads(sprite);
    EXPECT_EQ(quads, nation >= 0 && nation <= last ? 1 : 0) << nation;
  }
}

// The phase is set once; key 113 toggles the debug flag.
TEST_F(CockpitTest, PhaseOnceAndTheDebugKey)
{
  OpenRaceBanks();
  cockpit.Init(nullptr, nullptr);
  cockpit.SetPhase(RP_INTRO);
  // A marker planted between two calls with the same phase: the second call must return without
  // touching it.
  cockpit.pagesFound = 1;
  cockpit.SetPhase(RP_INTRO);
  EXPECT_EQ(cockpit.pagesFound, 1);
  cockpit.Key(113);
  EXPECT_EQ(cockpit.debug, 1);
  cockpit.Key(113);
  EXPECT_EQ(cockpit.debug, 0);
}

// The yes/no boxes answered by key, pad and mouse.
class CockpitDialogTest : public CockpitTest {
protected:
  void SetUp() override
  {
    CockpitTest::SetUp();
    OpenRaceBanks();
    keys.SetDefaults(KeyBindings::MenuSet);
    setup.Init(RM_SINGLE);
    // Setup and input are hung on the game before Init receives it, and the boxes get their key
    // bindings after it, since Init creates them.
    game.setup = &setup;
    game.input = &input;
    cockpit.Init(&game, nullptr);
    cockpit.question->keys = cockpit.pauseBox->keys = &keys;
  }
  void TearDown() override
  {
    cockpit.Exit();
    CockpitTest::TearDown();
  }

  // These members are destroyed before the cockpit in the base class. Exit in TearDown therefore
  // releases the boxes while the game, input and keys they point to still exist.
  Game game;
  GameInput input;
  RaceSetup setup{};
  KeyBindings keys;
  EventSeries cup;
};

TEST_F(CockpitDialogTest, KeysPadAndMouseSelectAndAnswer)
{
  enum Event { kDown, kUp, kConfirm, kPadDown, kPadConfirm, kMouse, kClick };
  struct Case {
    const char* name;
    int kind;
    bool three;
    std::vector<Event> events;
    float mouseY;
    int selection;
    bool answered;
  };
  // The pause box opens on row 1, and the question on row 0 because the loop sets trainingDefault.
  // "three rows" thus goes from 1 to 2 and stops there. At y 297, between two bands, the selection
  // stays on the opening row, and a click at 268 answers nothing.
  const Case cases[] = {
      {"one down press moves one row", CockpitDialog::kTrainingQuestion, false, {kUp, kDown}, 0, 1, false},
      {"the keys stop at the first row", CockpitDialog::kPauseBox, false, {kUp, kUp, kUp}, 0, 0, false},
      {"the keys stop at the last row", CockpitDialog::kPauseBox, false, {kDown, kDown}, 0, 1, false},
      {"three rows", CockpitDialog::kPauseBox, true, {kDown, kDown}, 0, 2, false},
      {"the confirm key answers", CockpitDialog::kPauseBox, false, {kUp, kConfirm}, 0, 0, true},
      {"the pad moves and answers", CockpitDialog::kPauseBox, false, {kPadDown, kPadConfirm}, 0, 1, true},
      {"the mouse selects row 0", CockpitDialog::kPauseBox, false, {kMouse}, 280, 0, false},
      {"a band edge selects nothing", CockpitDialog::kPauseBox, false, {kMouse}, 297, 1, false},
      {"a click answers", CockpitDialog::kTrainingQuestion, false, {kClick}, 310, 1, true},
      {"the third band", CockpitDialog::kPauseBox, true, {kClick}, 340, 2, true},
      {"above the bands", CockpitDialog::kPauseBox, true, {kClick}, 268, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CockpitDialog& box = c.kind == CockpitDialog::kPauseBox ? *cockpit.pauseBox : *cockpit.question;
    // The cup is the same in every case; cupKind alone decides between two and three rows.
    setup.cupKind = c.three;
    cup.count = 5;
    setup.cup = &cup;
    setup.eventIndex = 0;
    box.trainingDefault = 1;
    box.Open();
    ASSERT_EQ(box.Rows(), c.three ? 3 : 2);
    setup.raceKeys.device = 0;
    input.lastDevice = GameInput::KeyboardDevice;
    for (Event event : c.events) {
      // Presses and clicks last for one event only; without this reset the next Paint would act on
      // them again. lastDevice is kept from event to event.
      input.leftClick = 0;
      for (InputFlags& action : input.actions)
        action = {};
      switch (event) {
      case kDown: cockpit.Key(uint32_t(keys.keys[8])); break;
      case kUp: cockpit.Key(uint32_t(keys.keys[7])); break;
      case kConfirm: cockpit.Key(uint32_t(keys.keys[2])); break;
      case kPadDown:
      case kPadConfirm:
        input.lastDevice = GameInput::PadDevice;
        input.actions[event == kPadDown ? 6 : 1].pressed = 1;
        break;
      case kMouse:
      case kClick:
        input.lastDevice = GameInput::MouseDevice;
        input.mouseX = 400;
        input.mouseY = int(c.mouseY);
        input.leftClick = event == kClick;
        break;
      }
      // A keyboard press raises the action too: painting moves no row.
      if (event == kDown)
        input.actions[6].pressed = 1;
      box.Paint();
    }
    EXPECT_EQ(box.selection, c.selection);
    EXPECT_EQ(box.answered, c.answered);
    // An answer closes the box by itself, so open and answered are opposites here.
    EXPECT_EQ(box.open, !c.answered);
    // Unanswered cases leave their box open, and an open pause box would take the keys meant for
    // the question in a later case.
    box.Close();
  }
}

// With the pause box open the keys never reach the training question.
TEST_F(CockpitDialogTest, ThePauseBoxTakesTheKeys)
{
  cockpit.question->Open();
  cockpit.pauseBox->Open();
  // Both boxes stand on row 1. The first press moves only the pause box to row 0; once that is
  // closed, the same key moves the question.
  cockpit.Key(uint32_t(keys.keys[7]));
  EXPECT_EQ(cockpit.pauseBox->selection, 0);
  EXPECT_EQ(cockpit.question->selection, 1);
  cockpit.pauseBox->Close();
  cockpit.Key(uint32_t(keys.keys[7]));
  EXPECT_EQ(cockpit.question->selection, 0);
}

}  // namespace
