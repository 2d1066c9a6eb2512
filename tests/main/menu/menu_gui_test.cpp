// The GUI's rules through the application's menu: the button kinds by
// input mode and open box, the text styles, the
// main-button navigation over a disabled bar, the bars' fade delays and the
// backdrop's wrap.
#include "base/draw/font.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/gui/menu_bar.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/gui/scrolling_backdrop.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include "base/sys/input.hpp"


namespace {

constexpr uint32_t kEscape = 27, kEnter = 10, kSpace = ' ', kDown = 0x10027;

// A page without widgets, in place of the main menu, so that the keys of
// a test reach only the widgets it draws itself.
struct BlankScreen : StandInScreen {
  void OnFrame() override { sMenu->gui->SetScreen(id); }
};

constexpr char kGuiFolder[] = "menu_gui";

class MenuGuiTest : public MenuSuite<kGuiFolder> {
protected:
  static void SetUpTestSuite()
  {
    MenuSuite::SetUpTestSuite();
    Menu& menu = harness->menu();
    mainMenu = menu.screens[0];
    blank = new BlankScreen;
    blank->id = mainMenu->id;
    menu.screens[0] = blank;
  }
  static void TearDownTestSuite()
  {
    harness->menu().screens[0] = mainMenu;
    delete blank;
    MenuSuite::TearDownTestSuite();
  }
  void SetUp() override
  {
    sGameApp->input.lastDevice = GameInput::KeyboardDevice;
    harness->gui().boxOpen = 0;
    harness->Frame();
  }
  MenuGui& gui() { return harness->gui(); }
  static inline MenuScreen* mainMenu = nullptr;
  static inline BlankScreen* blank = nullptr;
};

// A key of the menu set pressed (or the pointer clicked on the button) for
// one kind, with or without an open box: the bits and whether a sample
// started.
struct ButtonCase {
  int kind;
  int device;
  uint32_t key;  // 0: the pointer clicks the button
  bool box;
  uint32_t bits;
  bool sample;
};
constexpr int kKeys = GameInput::KeyboardDevice, kMouse = GameInput::MouseDevice;
const ButtonCase kButtons[] = {
    {4, kKeys, kEscape, false, MenuGui::kClicked, true},   // back
    {4, kKeys, kEscape, true, 0, false},                   // ... not under a box
    {6, kKeys, kEnter, false, MenuGui::kClicked, true},    // confirm
    {6, kKeys, kEscape, false, 0, false},                  // another key
    {88, kKeys, kEnter, false, 0, false},                  // a box's yes: only with the box
    {88, kKeys, kEnter, true, MenuGui::kClicked, true},
    {90, kKeys, kEscape, true, MenuGui::kClicked, true},   // a box's no
    {92, kKeys, kEnter, true, 0, false},                   // the pointer's only
    {106, kKeys, kSpace, false, MenuGui::kClicked, true},  // the third button
    {102, kKeys, kDown, false, MenuGui::kClicked, true},   // its action's press
    {6, kMouse, 0, false, MenuGui::kOver | MenuGui::kClicked | MenuGui::kHeld | MenuGui::kPressEdge, true},
    {6, kMouse, 0, true, 0, false},                        // under a box nothing hits
};

TEST_F(MenuGuiTest, ButtonKindsAnswerTheirKeysAndThePointer)
{
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " device " << c.device << " key " << c.key
                                    << " box " << c.box);
    if (c.key) {
      harness->Press(c.key);
    } else {
      harness->MoveMouse(420, 310);
      harness->MouseButton(true);
      harness->Frame();
    }
    sGameApp->input.lastDevice = c.device;
    gui().boxOpen = c.box;
    int samples = gui().samplesStarted;
    uint32_t bits = gui().Button(c.kind, nullptr, 400, 300, false, 32, 32, false);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(gui().samplesStarted > samples, c.sample);
    gui().boxOpen = 0;
    if (c.key)
      harness->Release(c.key);
    harness->MouseButton(false);
    harness->Frame();
  }
}

TEST_F(MenuGuiTest, DisabledButtonAnswersNothingAndClicksDull)
{
  harness->Press(kEnter);
  int samples = gui().samplesStarted;
  EXPECT_EQ(gui().Button(6, nullptr, 400, 300, false, 32, 32, true), 0u);
  EXPECT_EQ(gui().samplesStarted, samples + 1) << "the disabled click";
  harness->Release(kEnter);
  harness->Frame();
}

struct StyleCase {
  uint32_t style;
  int font;  // the application's font; -1 the GUI's own
};
const StyleCase kStyles[] = {
    {0x0, AF_SMALL}, {0x1, AF_NORMAL}, {0x2, AF_LARGE}, {0x3, AF_BOLD}, {0x8, AF_BOLD},
    {0x10, AF_LARGE}, {0x20, AF_LABEL}, {0x30, AF_LABEL_LIT}, {0x40, AF_MEDIUM}, {0x4, -1}, {0x5, -1},
};

TEST_F(MenuGuiTest, StyleWordsPickTheirFontsAndRefuseUnknownParts)
{
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style);
    mFont* font = gui().FontForStyle(c.style);
    ASSERT_NE(font, nullptr);
    if (c.font >= 0)
      EXPECT_EQ(font, sGameApp->Font(c.font));
    else
      for (int f = 0; f < AF_COUNT; f++)
        EXPECT_NE(font, sGameApp->Font(f)) << "the GUI's own clone";
  }
  EXPECT_FATAL(gui().Text(u"x", 0, 0, 100, -1, 0x300), "Unknown fontalignment for");
  EXPECT_FATAL(gui().Text(u"x", 0, 0, 100, -1, 0x30000000), "Unknown special for");
}

// A screen of three main buttons whose middle one is disabled.
struct ThreeBars : StandInScreen {
  void OnFrame() override
  {
    MenuGui* gui = sMenu->gui;
    gui->SetScreen(id);
    for (int i = 0; i < 3; i++)
      gui->MainButton(u"bar", 0, i == 1);
  }
};

TEST_F(MenuGuiTest, KeysSkipADisabledMainButtonBothWays)
{
  Menu& menu = harness->menu();
  MenuScreen* saved = menu.screens[0];
  ThreeBars bars;
  bars.mainButtonCount = 3;
  bars.id = saved->id;
  menu.screens[0] = &bars;
  int count = menu.Screen(0)->mainButtonCount;
  EXPECT_EQ(count, 3);
  harness->Frame();
  EXPECT_EQ(gui().hoveredMain, 0);
  harness->Tap(kDown);
  harness->Frame();
  EXPECT_EQ(gui().hoveredMain, 2) << "down over the disabled bar";
  harness->Tap(kDown);
  harness->Frame();
  EXPECT_EQ(gui().hoveredMain, 0) << "wrapped";
  harness->Tap(0x10026);
  harness->Frame();
  EXPECT_EQ(gui().hoveredMain, 2) << "up wraps to the last";
  harness->Tap(0x10026);
  harness->Frame();
  EXPECT_EQ(gui().hoveredMain, 0) << "up over the disabled bar";
  menu.screens[0] = saved;
  harness->Frame();
}

TEST(MenuBar, FadeOutStartsLaterForEachBarOnlyWithMainButtons)
{
  MenuBar bar;
  bar.StartFadeOut(10, true);
  EXPECT_EQ(bar.delayMs, 440);
  bar.Advance(430);
  EXPECT_EQ(bar.current, MenuBar::kRestTurn);
  bar.Advance(10);
  bar.Advance(450);
  EXPECT_NEAR(bar.current, MenuBar::kOutTurn, 0.01f);
  bar.StartFadeOut(3, false);
  EXPECT_EQ(bar.delayMs, 0);
  bar.Advance(450);
  EXPECT_EQ(bar.current, MenuBar::kRestTurn) << "no bar moves on a screen without main buttons";
  // A return from below the rest turn starts at the rest turn.
  bar.current = 30;
  bar.StartFadeIn(3);
  EXPECT_EQ(bar.current, MenuBar::kRestTurn);
}

TEST_F(MenuGuiTest, BackdropScrollWrapsFromMinus1024To1024)
{
  ScrollingBackdrop backdrop;
  backdrop.Place(800, 600, -2310, 400, 300);
  backdrop.Advance(200000);
  EXPECT_FLOAT_EQ(backdrop.Scroll(), -1000);
  backdrop.Advance(10000);
  EXPECT_FLOAT_EQ(backdrop.Scroll(), 1024) << "past -1024";
}

}  // namespace
