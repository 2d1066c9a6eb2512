// The menu framework: the registry, the transitions and their fade colours,
// the controller's Enter and Exit, the GUI's input rules, and the main menu
// played with keys and the mouse, all through the application on the
// content tool's content.
#include "main/app/game_app.hpp"
#include "main/app/save_game.hpp"
#include "main/menu/gui/menu_bar.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "main/menu/screen_layout.hpp"
#include "main/menu/screen_registry.hpp"
#include "main/menu/screens/career_hub_screens.hpp"
#include "main/menu/screens/main_menu_screen.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include "base/core/memory.hpp"
#include "base/sys/input.hpp"
#include "platform/files.hpp"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kEscape = 27, kEnter = 10, kUp = 0x10026, kDown = 0x10027;
// Indices into the menu's screens, as GotoScreen takes them, not layout ids: the main menu has
// index 0 but layout id 8.
constexpr int kQuickStart = 14, kTraining = 1, kSingleRace = 15;

// ---- the registry

TEST(ScreenRegistry, BuildsEveryScreenInLayoutOrderAtItsIndex)
{
  // Null at the start, so that a row whose screen was not made fails the check below.
  MenuScreen* screens[kScreenCount] = {};
  CreateScreens(screens);
  std::set<int> ids;
  for (const ScreenRow& row : kScreenRows) {
    SCOPED_TRACE(row.className);
    ASSERT_NE(screens[row.index], nullptr);
    EXPECT_EQ(screens[row.index]->id, row.layoutId);
    // Compared by address: the lookup has to return the table's own row and not an equal copy.
    EXPECT_EQ(&ScreenRowOfLayout(row.layoutId), &row);
    ids.insert(row.layoutId);
  }
  // The set drops duplicates, so its full size proves that no two rows share a layout id.
  EXPECT_EQ(ids.size(), size_t(kScreenCount));
  // The eight panels come first: layout ids 0 to 7 at indices 86 to 93.
  for (int index = 86; index < kScreenCount; index++)
    EXPECT_EQ(screens[index]->id, index - 86);
  // The screens before the panels are shifted the other way; in both samples the id is the index +
  // 8.
  EXPECT_EQ(screens[0]->id, 8);
  EXPECT_EQ(screens[60]->id, 68);
  // CreateScreens leaves the screens to whoever owns the array, which is the test here.
  for (MenuScreen*& screen : screens)
    sDelete(screen);
}

TEST(ScreenRegistry, LayoutIdOutsideTheTableIsFatal)
{
  EXPECT_FATAL(ScreenRowOfLayout(94), "layout id 94");
}

// ---- Enter and Exit

std::string DataFile(const char* name)
{
  char path[512];
  // EXPECT and not ASSERT, because ASSERT returns without a value and so works in void functions
  // only.
  EXPECT_TRUE(platform::UserDataPath(name, path, sizeof path));
  return path;
}

// Leaves the menu for the idle state: Menu::Exit runs.
void LeaveMenu(MenuHarness& harness)
{
  // A request is only noted; the next frame carries it out, so the state is looked at after that.
  sGameApp->RequestFlowState(FS_IDLE);
  harness.Frame();
  ASSERT_EQ(sGameApp->CurrentState(), FS_IDLE);
}

TEST(MenuLifecycle, EveryExitSavesAndWritesWhatTheWidgetsStored)
{
  MenuHarness harness("menu_lifecycle");
  const std::string save = DataFile("memcard.raw"), layoutFile = DataFile("layout.scl");
  for (int stay = 0; stay < 2; stay++) {
    SCOPED_TRACE(stay);
    // Both files are removed first, as those of the earlier stay would otherwise pass for newly
    // written ones.
    fs::remove(save);
    fs::remove(layoutFile);
    LeaveMenu(harness);
    EXPECT_EQ(harness.menu().gui, nullptr);
    EXPECT_FALSE(harness.menu().ready);
    EXPECT_EQ(fs::file_size(save), uintmax_t(kSaveGameBytes));
    std::vector<uint8_t> bytes = ReadFileBytes(layoutFile);
    ASSERT_EQ(bytes.size(), ScreenLayout::kFileBytes);
    auto layout = std::make_unique<ScreenLayout>();
    std::string error;
    ASSERT_TRUE(layout->Read(bytes.data(), bytes.size(), error)) << error;
    // The main menu's main buttons store element 0 of its slot.
    const LayoutElement& button = layout->Element(8, 0);
    EXPECT_TRUE(button.active);
    EXPECT_EQ(button.x, 40);
    EXPECT_EQ(button.height, 46.5f);
    EXPECT_FALSE(layout->Element(8, 1).active);
    // Enters the menu again, so that the next round has a menu to leave and the code after the
    // loop too.
    sGameApp->RequestFlowState(FS_MENU);
    harness.Frame();
    ASSERT_TRUE(harness.Settle());
    EXPECT_TRUE(harness.menu().ready);
  }
  // Exit once more (as the destructor does) after the menu was left: the
  // game data is saved again and nothing else happens.
  LeaveMenu(harness);
  // LeaveMenu's own Exit wrote both files. They are removed here, so that what exists afterwards
  // can only come from the two direct calls.
  fs::remove(save);
  fs::remove(layoutFile);
  harness.menu().Exit();
  harness.menu().Exit();
  EXPECT_TRUE(fs::exists(save));
  EXPECT_FALSE(fs::exists(layoutFile));
  sGameApp->RequestFlowState(FS_MENU);
  harness.Frame();
  ASSERT_TRUE(harness.Settle());
  EXPECT_NE(harness.menu().gui, nullptr);
}

// ---- the game pad

TEST(MenuPad, PadChoosesAMainButton)
{
  MenuHarness harness("menu_pad", 0, true);
  // The stick pushed down is the hat's down; button 2 confirms.
  harness.PadStick(1, 32767);
  harness.Frame();
  // The stick is centred again after one frame, so that it counts as a single step and the choice
  // goes from button 0 to button 1.
  harness.PadStick(1, 0);
  harness.Frame();
  EXPECT_TRUE(sGameApp->input.IsLastDevice(GameInput::PadDevice)) << "the tick after the poll";
  EXPECT_EQ(harness.gui().hoveredMain, 1);
  harness.PadButton(2, true);
  harness.Frame();
  harness.PadButton(2, false);
  // The target is set as soon as the button is chosen, but the current screen changes only during
  // the fade, hence the Settle between the two checks.
  EXPECT_EQ(harness.Target(), kTraining);
  ASSERT_TRUE(harness.Settle());
  EXPECT_EQ(harness.Current(), kTraining);
  // Button 0 is the back button's.
  harness.PadButton(0, true);
  harness.Frame();
  harness.PadButton(0, false);
  EXPECT_EQ(harness.Target(), 0);
}

// ---- one harness for the tests that drive the menu

// Counts its Enter and Leave calls.
struct SpyScreen : StandInScreen {
  void OnEnter() override
  {
    StandInScreen::OnEnter();
    enters++;
  }
  void OnLeave() override { leaves++; }
  int enters = 0, leaves = 0;
};

// A named array, because a string literal itself cannot be a template argument.
constexpr char kFrameworkFolder[] = "menu_framework";

// The tests share one harness, so SetUp has to bring back the state they count on: the main menu
// on screen in state 0, the keyboard as the last device and the first button hovered. The unnamed
// namespace keeps this class apart from the MenuTest of menu_fixture.hpp.
class MenuTest : public MenuSuite<kFrameworkFolder> {
protected:
  void SetUp() override
  {
    // The test before may have ended in the middle of a transition, which has to finish before the
    // current screen means anything.
    ASSERT_TRUE(harness->Settle());
    Menu& menu = harness->menu();
    if (menu.currentScreen != 0) {
      menu.GotoScreen(0, false, false);
      ASSERT_TRUE(harness->Settle());
    }
    menu.Screen(0)->state = 0;
    sGameApp->input.lastDevice = GameInput::KeyboardDevice;
    harness->gui().hoveredMain = 0;
    // One frame, so that the widget reports a test reads first come from the state set above.
    harness->Frame();
  }
  // Puts a spy in place of a screen while the test runs.
  SpyScreen* Spy(int index)
  {
    // A reference to the menu's own slot, so that the assignment below swaps the screen the menu
    // uses. An index can have one spy at a time, since TearDown puts the saved screens back in the
    // order they were saved.
    MenuScreen*& slot = harness->menu().screens[index];
    saved_.push_back({index, slot});
    auto* spy = new SpyScreen;
    spy->id = slot->id;
    slot = spy;
    return spy;
  }
  void TearDown() override
  {
    for (auto& [index, screen] : saved_) {
      // The slot holds the spy at this point; the real screen waits in `saved_` and takes its
      // place again.
      delete harness->menu().screens[index];
      harness->menu().screens[index] = screen;
    }
    // Emptied so that TearDown can run twice in a row without deleting the real screens, as the
    // test of the transition table calls it by hand.
    saved_.clear();
  }

private:
  std::vector<std::pair<int, MenuScreen*>> saved_;
};

// ---- transitions

TEST_F(MenuTest, SwapComesOnTheFirstStepPast450AndFadeInRuns450)
{
  Menu& menu = harness->menu();
  SpyScreen* target = Spy(kQuickStart);
  menu.GotoScreen(kQuickStart, false, false);
  // A frame is 10 ms, so 45 frames bring the time to exactly 450. The swap needs more than that
  // and comes with the 46th.
  harness->Frame(45);
  EXPECT_EQ(menu.currentScreen, 0) << "450 ms is not past 450";
  EXPECT_EQ(menu.transitionMs, 450);
  harness->Frame();
  EXPECT_EQ(menu.currentScreen, kQuickStart);
  EXPECT_EQ(menu.previousScreen, 0);
  EXPECT_EQ(target->enters, 1);
  EXPECT_TRUE(menu.fadingIn);
  // The fade-in counts back down from 450: 45 frames reach 0, and the 46th goes below it, which
  // ends the fade and leaves the time at 0.
  harness->Frame(45);
  EXPECT_TRUE(menu.fadingIn) << "at 0 ms the fade-in has not fallen below 0";
  harness->Frame();
  EXPECT_FALSE(menu.Fading());
  EXPECT_EQ(menu.transitionMs, 0);
}

// Each case: the calls of GotoScreen (target, keepBars) made during the
// first fade-out frames, and what a full run gives.
struct TransitionCase {
  const char* what;
  int first, second;  // -1: no second call (made 10 frames after the first)
  bool keepBars;
  // Whether the menu is fading one frame after the last call.
  bool fades;
  int finalScreen;
  // The Leave calls of screen 0 and the Enter calls of screens 14 and 15.
  int leaves0, enters14, enters15;
};
// In the second case screen 14 gets no Enter at all, because its target is replaced 10 frames, or
// 100 ms, into the fade-out, long before the swap.
const TransitionCase kTransitions[] = {
    {"one target", kQuickStart, -1, false, true, kQuickStart, 1, 1, 0},
    {"the later of two targets wins", kQuickStart, kSingleRace, false, true, kSingleRace, 1, 0, 1},
    {"keepBars fades from the next paint", kQuickStart, -1, true, true, kQuickStart, 1, 1, 0},
    {"the current screen with keepBars: nothing", 0, -1, true, false, 0, 0, 0, 0},
};

TEST_F(MenuTest, TransitionsFollowTheirTargets)
{
  for (const TransitionCase& c : kTransitions) {
    SCOPED_TRACE(c.what);
    Menu& menu = harness->menu();
    SpyScreen* main = Spy(0);
    SpyScreen* quick = Spy(kQuickStart);
    SpyScreen* single = Spy(kSingleRace);
    menu.GotoScreen(c.first, c.keepBars, false);
    if (c.second >= 0) {
      harness->Frame(10);
      menu.GotoScreen(c.second, c.keepBars, false);
    }
    // The fade is looked at after a frame and not right after the call, since with keepBars it
    // starts only at the next paint.
    harness->Frame();
    EXPECT_EQ(menu.Fading(), c.fades);
    ASSERT_TRUE(harness->Settle());
    EXPECT_EQ(menu.currentScreen, c.finalScreen);
    EXPECT_EQ(main->leaves, c.leaves0);
    EXPECT_EQ(quick->enters, c.enters14);
    EXPECT_EQ(single->enters, c.enters15);
    // Takes the spies out and returns to the main menu, so that the next case starts from screen 0
    // with new spies whose counters are 0.
    TearDown();
    SetUp();
  }
}

TEST_F(MenuTest, GoingToTheCurrentScreenLeavesAndEntersIt)
{
  Menu& menu = harness->menu();
  SpyScreen* main = Spy(0);
  // Without keepBars the current screen is a target like any other and goes through a full
  // transition. With keepBars the same call does nothing, as the last row of kTransitions shows.
  menu.GotoScreen(0, false, false);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(main->leaves, 1);
  EXPECT_EQ(main->enters, 1);
}

TEST_F(MenuTest, ScreenOutsideTheRegistryIsFatal)
{
  EXPECT_FATAL(harness->menu().GotoScreen(94, false, false), "no menu screen 94");
  EXPECT_FATAL(harness->menu().GotoScreen(-1, true, false), "no menu screen -1");
  // A refused index must not be stored, or a later frame would swap to a screen that does not
  // exist.
  EXPECT_EQ(harness->menu().targetScreen, 0);
}

// What the colour 0x80402010 becomes at a transition time: with FadeColor on the alpha byte alone,
// with FadeColor on all four bytes, and with FadeColorLinear.
struct FadeCase {
  int ms;
  uint32_t alphaOnly, allChannels, linear;
};
// At 225 ms, half of 450, the cubed factor turns 0x80 into 0x10 and 0x40 into 0x08, while the
// linear one halves each byte, so 0x80 becomes 0x40. At 450 ms the first column still keeps its
// colour bytes and loses only the alpha.
const FadeCase kFades[] = {
    {0, 0x80402010, 0x80402010, 0x80402010},
    // The cubed factor at 225 ms is 0.125; the linear one 0x8000.
    {225, 0x10402010, 0x10080402, 0x40201008},
    {450, 0x00402010, 0x00000000, 0x00000000},
};

TEST_F(MenuTest, FadeColoursFollowTheTransitionTime)
{
  Menu& menu = harness->menu();
  for (const FadeCase& c : kFades) {
    SCOPED_TRACE(c.ms);
    menu.transitionMs = c.ms;
    EXPECT_EQ(menu.FadeColor(0x80402010, false, false), c.alphaOnly);
    EXPECT_EQ(menu.FadeColor(0x80402010, false, true), c.allChannels);
    EXPECT_EQ(menu.FadeColorLinear(0x80402010), c.linear);
  }
  // The menu is shared with the tests that follow, so the time goes back to its value outside a
  // fade.
  menu.transitionMs = 0;
}

TEST_F(MenuTest, WorkoutStepClearsItself100msAfterItsLastStamp)
{
  auto* workout = static_cast<CareerWorkoutScreen*>(harness->menu().Screen(29));
  harness->Frame();
  EXPECT_EQ(workout->stepStamp, gRunNow) << "a clear flag follows the clock";
  // The stamp stops here, at the time of the last frame. 9 frames later 90 ms have passed and the
  // flag still stands; the tenth makes it 100 and clears it.
  workout->stepBusy = 1;
  harness->Frame(9);
  EXPECT_TRUE(workout->stepBusy);
  harness->Frame();
  EXPECT_FALSE(workout->stepBusy);
}

// ---- input

TEST_F(MenuTest, TypedKeyLivesOneFrameAndRepeatsArriveAsRepeatKey)
{
  MenuGui& gui = harness->gui();
  harness->Press('a');
  EXPECT_EQ(gui.typedKey, uint32_t('a'));
  harness->Frame();
  EXPECT_EQ(gui.typedKey, 0u);
  sGameApp->OnKey('a' | sKey::Repeat);
  EXPECT_EQ(gui.typedKey, 0u);
  // The repeat flag stays in the stored key, so a reader of repeatKey has to expect it beside the
  // character.
  EXPECT_EQ(gui.repeatKey, 'a' | sKey::Repeat);
  EXPECT_EQ(harness->menu().lastKey, 0u) << "a repeat does not change the last key";
  // The harness outlives this test, and a key left down would reach the next one.
  harness->Release('a');
}

struct HitCase {
  float x, y;
  bool hit;
};
// The rectangle (100, 100) 50 x 20: a point on an edge is outside.
const HitCase kHits[] = {
    {125, 110, true}, {100, 110, false}, {150, 110, false}, {125, 100, false},
    {125, 120, false}, {101, 101, true}, {149, 119, true},
};

TEST_F(MenuTest, HitTestTakesOnlyPointsStrictlyInside)
{
  for (const HitCase& c : kHits) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    harness->MoveMouse(c.x, c.y);
    harness->Frame();
    // HitTest returns a set of bits; here it matters only whether any of them is set.
    EXPECT_EQ(harness->gui().HitTest(100, 100, 50, 20, false) != 0, c.hit);
  }
}

TEST_F(MenuTest, EveryWidgetIsInertDuringATransition)
{
  // The point lies on bar 0, so outside a transition the clicks below would choose Quick start.
  harness->MoveMouse(60, 120);
  harness->Frame();
  harness->menu().GotoScreen(kQuickStart, false, false);
  // 30 frames are 300 ms, which keeps the whole loop inside the fade-out. The mouse button is down
  // on even frames and up on odd ones, so presses and releases are both tried.
  for (int frame = 0; frame < 30; frame++) {
    harness->MouseButton(frame % 2 == 0);
    harness->Frame();
    // With no widgets the loop below would pass without having checked anything.
    ASSERT_FALSE(harness->Widgets().empty());
    for (const WidgetReport& widget : harness->Widgets())
      EXPECT_EQ(widget.bits, 0u);
    EXPECT_EQ(harness->gui().HitTest(0, 0, 800, 600, true), 0u);
  }
  harness->MouseButton(false);
}

TEST_F(MenuTest, FifteenFocusEntriesFitAndTheSixteenthIsFatal)
{
  MenuGui& gui = harness->gui();
  // PushFocusItem returns the number of entries so far, so the first call gives 1 and the
  // fifteenth 15.
  for (int i = 0; i < 15; i++)
    EXPECT_EQ(gui.PushFocusItem(100 + 20 * float(i), 16, false, false, 253, false), i + 1);
  EXPECT_FATAL(gui.PushFocusItem(500, 16, false, false, 253, false), "too much sliders !");
  // Drops the entries made here, which belong to no screen, before the next test uses the GUI.
  gui.ResetWidgets();
}

// ---- the main menu

TEST_F(MenuTest, MainMenuDrawsItsTenButtonsOnTheBars)
{
  int mainButtons = 0;
  // The reports mark a main button with kind -1.
  for (const WidgetReport& widget : harness->Widgets())
    mainButtons += widget.kind == -1;
  EXPECT_EQ(mainButtons, 10);
  EXPECT_EQ(harness->menu().Screen(0)->mainButtonCount, 10);
  EXPECT_EQ(harness->gui().hoveredMain, 0);
}

TEST_F(MenuTest, KeysChooseAMainButtonAndBackReturns)
{
  harness->Tap(kDown);
  harness->Frame();
  EXPECT_EQ(harness->gui().hoveredMain, 1);
  // Two steps up from button 1 go to 0 and then round to 9; the two steps down after that go back
  // to 0 and on to 1.
  harness->Tap(kUp);
  harness->Tap(kUp);
  harness->Frame();
  EXPECT_EQ(harness->gui().hoveredMain, 9) << "up from the first wraps to the last";
  harness->Tap(kDown);
  harness->Tap(kDown);
  harness->Frame();
  EXPECT_EQ(harness->gui().hoveredMain, 1);
  harness->Tap(kEnter);
  EXPECT_EQ(harness->Target(), kTraining);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kTraining);
  // The stand-in's back button answers Escape.
  harness->Tap(kEscape);
  EXPECT_EQ(harness->Target(), 0);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), 0);
}

TEST_F(MenuTest, MouseChoosesAMainButton)
{
  // Bar 0 covers (46.875, 100) to (446.875, 150), less its right and lower
  // edges.
  harness->Click(200, 120);
  // The first button leads to screen 14 and the second to screen 1, so a button's place in the
  // list says nothing about its screen's index.
  EXPECT_EQ(harness->Target(), kQuickStart);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kQuickStart);
  const WidgetReport* back = nullptr;
  for (const WidgetReport& widget : harness->Widgets())
    if (widget.kind == 4)
      back = &widget;
  // Kind 4 is the back button's. If none was drawn, the test has to stop here, before the null
  // pointer is read.
  ASSERT_NE(back, nullptr);
  // Quick start's back button stands above its start button.
  EXPECT_EQ(back->x, 40);
  EXPECT_EQ(back->y, 505);
  harness->Click(56, 510);
  EXPECT_EQ(harness->Target(), 0);
}

TEST_F(MenuTest, EscapeOpensTheQuitBoxAndYesRequestsTheOutro)
{
  harness->Tap(kEscape);
  EXPECT_EQ(harness->ScreenState(0), MainMenuScreen::kQuitBox);
  // The key changes the state at once, but the box opens only when the next frame draws that
  // state.
  harness->Frame();
  EXPECT_TRUE(harness->gui().boxOpen);
  // Escape again keeps the box open.
  harness->Tap(kEscape);
  harness->Frame();
  EXPECT_TRUE(harness->gui().boxOpen);
  EXPECT_EQ(harness->ScreenState(0), MainMenuScreen::kQuitBox);
  // Under the box the main buttons answer nothing.
  harness->Tap(kDown);
  harness->Tap(kEnter);
  // Enter went to the box and not to a main button: the flow state is requested while the target
  // screen stays 0.
  EXPECT_EQ(harness->RequestedFlowState(), FS_OUTRO);
  EXPECT_EQ(harness->Target(), 0);
  EXPECT_FALSE(harness->gui().boxOpen);
  // Replaces the request for the outro before a frame can carry it out, since later tests need the
  // menu running.
  sGameApp->RequestFlowState(FS_MENU);
  harness->Frame();
}

}  // namespace
