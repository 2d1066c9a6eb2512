// The GUI's value widgets through the application's menu: the panel
// column, the knob at its centre, the selector's wrap and its empty range,
// the 400 ms rule of a held step button, and the text entry.
#include "main/app/game_app.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "main/menu/screen_layout.hpp"
#include "tests/main/menu/menu_harness.hpp"
#include "tests/support/harness.hpp"

#include "base/sys/input.hpp"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr uint32_t kLeft = 0x10028, kEnter = 10, kEscape = 27, kBackspace = 8;

// Weights count by their magnitude: 50, 20 and 30 make 100. The expected heights add up to 418, so
// with two gaps of 18 the column is 454 high. The middle row gets 418 * 20 / 100 = 83.6 and starts
// at 209 + 18 = 227.
TEST(MenuPanels, ColumnRowsShareWhatTheGapsLeave)
{
  const float weights[3] = {50, -20, 30};
  const float expectedY[3] = {0, 209 + 18, 209 + 18 + 83.6f + 18}, expectedH[3] = {209, 83.6f, 125.4f};
  for (int row = 0; row < 3; row++) {
    float y = 0, h = 0;
    MenuGui::GetPanelRow(3, weights, row, y, h);
    EXPECT_NEAR(y, expectedY[row], 0.01f) << row;
    EXPECT_NEAR(h, expectedH[row], 0.01f) << row;
  }
  const float zero[2] = {50, 0};
  float y = 0, h = 0;
  // A weight of zero is a fatal error, not a row of height 0.
  EXPECT_FATAL(MenuGui::GetPanelRow(2, zero, 1, y, h), "panel row 1 has no weight");
}

// A named array, because a string literal cannot be a template argument.
constexpr char kWidgetsFolder[] = "menu_widgets";

class MenuWidgets : public MenuSuite<kWidgetsFolder> {
protected:
  void SetUp() override
  {
    // Set before the frame, so that the frame already runs with the keyboard as the last device.
    sGameApp->input.lastDevice = GameInput::KeyboardDevice;
    harness->Frame();
  }
  MenuGui& gui() { return harness->gui(); }
};

TEST_F(MenuWidgets, KnobFollowsThePointerAndKeepsItsAngleAtTheCentre)
{
  // Differs from the angles expected further down, so a write at the centre would show.
  float angle = 1.25f;
  // The knob (500, 300) 40 x 40 has its centre at (520, 320).
  harness->MoveMouse(520, 320);
  harness->MouseButton(true);
  harness->Frame();
  gui().Knob(angle, 500, 300, 40, 40);
  // At the centre the pointer's offset is (0, 0), which has no direction, so the angle must stay
  // exactly as it was.
  EXPECT_EQ(angle, 1.25f);
  // The button stays down from here to the end of the test; 15 to the right is still inside the
  // knob's radius of 20.
  harness->MoveMouse(535, 320);
  harness->Frame();
  gui().Knob(angle, 500, 300, 40, 40);
  EXPECT_NEAR(angle, std::numbers::pi_v<float> / 2, 1e-5f) << "right of the centre";
  harness->MoveMouse(520, 335);
  harness->Frame();
  gui().Knob(angle, 500, 300, 40, 40);
  // The angle grows clockwise on the screen: a quarter turn from right to below adds half of pi.
  EXPECT_NEAR(angle, std::numbers::pi_v<float>, 1e-5f) << "below the centre";
  harness->MouseButton(false);
  harness->Frame();
}

// With one entry the wrap lands on the same index. With none, the last index would be -1, so 0 is
// expected instead.
struct SelectorCase {
  int count, start, expected;
};
// LEFT steps the focused selector down; below 0 it wraps to the last.
const SelectorCase kSelectors[] = {{4, 2, 1}, {4, 0, 3}, {1, 0, 0}, {0, 0, 0}};

TEST_F(MenuWidgets, SelectorWrapsAndStaysAtZeroWithNothingToChoose)
{
  for (const SelectorCase& c : kSelectors) {
    SCOPED_TRACE(testing::Message() << c.count << " from " << c.start);
    int index = c.start;
    // The key goes in without a frame before the call, as the selector itself takes it.
    sGameApp->OnKey(kLeft);
    gui().Selector(20, index, c.count, 400, 300, 0);
    EXPECT_EQ(index, c.expected);
    // The release and its frame end the press, so the next case starts with a new one.
    sGameApp->OnKey(kLeft | sKey::Release);
    harness->Frame();
  }
}

TEST_F(MenuWidgets, HeldStepButtonRepeatsOnlyAfter400ms)
{
  float value = 0.5f;
  gui().RepeatStep(value, 0.01f, MenuGui::kClicked, 1, false);
  EXPECT_FLOAT_EQ(value, 0.51f);
  // A frame is 10 ms, so 39 of them stop one short of the 400 ms.
  for (int frame = 0; frame < 39; frame++) {
    harness->Frame();
    gui().RepeatStep(value, 0.01f, MenuGui::kHeld, 1, false);
  }
  EXPECT_FLOAT_EQ(value, 0.51f) << "held 390 ms";
  for (int frame = 0; frame < 20; frame++) {
    harness->Frame();
    gui().RepeatStep(value, 0.01f, MenuGui::kHeld, 1, false);
  }
  // The tolerance is one and a half steps: 17 to 19 steps pass, while 20, one for each frame,
  // would not.
  EXPECT_NEAR(value, 0.51f + 0.01f * 18, 0.015f) << "a step a tick once repeating";
  // No step sound when the value reaches its end.
  value = 0.99f;
  int samples = gui().samplesStarted;
  harness->Frame();
  gui().RepeatStep(value, 0.01f, MenuGui::kClicked, 1, false);
  EXPECT_EQ(gui().samplesStarted, samples);
  harness->Frame();
}

TEST_F(MenuWidgets, TextEntryTakesItsCharactersAndEndsWithConfirmOrCancel)
{
  char16_t name[12] = u"Ann";
  // The entry runs once between press and release, edits the name in place and answers whether the
  // edit has ended.
  auto type = [&](uint32_t key, int element, float width) {
    harness->Press(key);
    bool ended = gui().TextEntry(element, name, 12, 300, 300, width, 20, 0, 0);
    harness->Frame();
    harness->Release(key);
    return ended;
  };
  EXPECT_FALSE(type('a', 30, 300));
  EXPECT_EQ(std::u16string(name), u"Anna");
  EXPECT_TRUE(gui().boxOpen) << "the entry has the input";
  EXPECT_FALSE(type('#', 30, 300));
  EXPECT_EQ(std::u16string(name), u"Anna") << "not a name's character";
  EXPECT_FALSE(type('W', 31, 1));
  EXPECT_EQ(std::u16string(name), u"Anna") << "too wide for its field";
  EXPECT_FALSE(type(kBackspace, 30, 300));
  EXPECT_EQ(std::u16string(name), u"Ann");
  EXPECT_TRUE(type(kEscape, 30, 300));
  // The edit began before the first a was typed, so its start text is Ann, not Anna.
  EXPECT_EQ(std::u16string(name), u"Ann") << "cancel gives back the text of the edit's start";
  EXPECT_FALSE(gui().boxOpen);
  // The cancel closed the edit, so this key begins a new one.
  EXPECT_FALSE(type('e', 30, 300));
  EXPECT_TRUE(type(kEnter, 30, 300));
  EXPECT_EQ(std::u16string(name), u"Anne");
  // Eleven characters fill the buffer of twelve.
  for (int i = 0; i < 10; i++)
    type('x', 30, 300);
  // Anne has four characters, so seven of the ten x fit and the last three are dropped.
  EXPECT_EQ(std::u16string(name).size(), size_t(11));
  type(kEnter, 30, 300);
}

TEST_F(MenuWidgets, SliderFollowsADragAndABarWithoutWidthKeepsItsValue)
{
  float value = 0.5f;
  // Element 40: (500, 400) 200 x 12, clear of the main menu's bars; a
  // press at a quarter of it.
  harness->MoveMouse(550, 405);
  harness->MouseButton(true);
  harness->Frame();
  uint32_t bits = gui().PercentSlider(40, value, 500, 400, 200, 12, true, 0, 1, 0.01f);
  // (550 - 500) / 200 = 0.25.
  EXPECT_NEAR(value, 0.25f, 1e-5f);
  EXPECT_EQ(bits, 0x42u);
  // The layout gives the same element no width: the drag moves nothing.
  harness->menu().layout->Element(harness->menu().Screen(0)->id, 40).width = 0;
  // On a bar still 200 wide this would give (650 - 500) / 200 = 0.75, so a value that moved would
  // show.
  harness->MoveMouse(650, 405);
  harness->Frame();
  bits = gui().PercentSlider(40, value, 500, 400, 200, 12, true, 0, 1, 0.01f);
  EXPECT_NEAR(value, 0.25f, 1e-5f);
  EXPECT_EQ(bits, 0u);
  int number = 3;
  harness->menu().layout->Element(harness->menu().Screen(0)->id, 41).width = 0;
  harness->menu().layout->Element(harness->menu().Screen(0)->id, 41).active = 1;
  gui().NumberSpinner(41, number, 10, 500, 400, 200, 12, true, 0, 0);
  EXPECT_EQ(number, 3);
  harness->MouseButton(false);
  harness->Frame();
}

// The keyboard's confirm (Enter) on the given cell of a row.
uint32_t TakeCell(MenuHarness& harness, int row, int cell)
{
  MenuGui& gui = harness.gui();
  // Each row keeps its own selected cell, so both the row and its cell have to be set.
  gui.nameKeys.row = row;
  gui.nameKeys.selected[row] = cell;
  harness.Press(kEnter);
  uint32_t answer = gui.NameKeyboard();
  harness.Frame();
  harness.Release(kEnter);
  return answer;
}

TEST_F(MenuWidgets, NameKeyboardKeepsElevenCharactersAndTakesIntoTheCallersSize)
{
  char16_t longName[64] = u"Maximilianus Alexander";
  gui().StartNameEntry(longName, 64, true);
  // The limit of eleven holds although the caller's buffer has room for 63 characters.
  EXPECT_EQ(std::u16string(gui().nameKeys.name), u"Maximilianu");
  EXPECT_EQ(TakeCell(*harness, 1, 0), 0u) << "row 1, cell 0 deletes";
  EXPECT_EQ(std::u16string(gui().nameKeys.name), u"Maximilian");
  EXPECT_EQ(TakeCell(*harness, 1, 2), 0u) << "cell 2 switches to glyphs";
  EXPECT_TRUE(gui().nameKeys.glyphs);

  char16_t shortBuffer[4] = u"Al";
  gui().StartNameEntry(shortBuffer, 4, true);
  EXPECT_EQ(TakeCell(*harness, 0, 1), 0u);
  // Row 0 gives a letter again, although the entry before was left on glyphs.
  EXPECT_EQ(std::u16string(gui().nameKeys.name), u"AlB");
  EXPECT_EQ(TakeCell(*harness, 1, 3), 0u) << "a space";
  // The keyboard edits its own copy, so four characters fit here; the cut to the caller's size
  // comes with the confirm.
  EXPECT_EQ(std::u16string(gui().nameKeys.name), u"AlB ");
  EXPECT_EQ(TakeCell(*harness, 1, 1), MenuGui::kNameTaken);
  EXPECT_EQ(std::u16string(shortBuffer), u"AlB") << "three characters and the terminator";
  EXPECT_FALSE(gui().nameKeys.open);
  EXPECT_FALSE(gui().boxOpen);
}

}  // namespace
