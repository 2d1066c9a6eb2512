#include "main/menu/screens/main_menu_screen.hpp"

#include "base/core/random.hpp"
#include "base/draw/font.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>

namespace {

// The ten main buttons, top to bottom: label, the screen a click goes to
// (-1: the quit box) and the help text shown while hovered.
struct MainButtonRow {
  int label;
  int target;
  int help;
};
constexpr MainButtonRow kMainButtons[] = {
    {110, 14, 1},   // quick start
    {109, 1, 0},    // training
    {111, 15, 39},  // single race
    {112, 23, 2},   // career
    {113, 60, 3},   // player profiles
    {114, 68, 4},   // statistics
    {115, 69, 5},   // records
    {116, 72, 6},   // options
    {117, 78, 18},  // network
    {118, -1, 19},  // quit
};
constexpr int kSingleRaceBar = 2;
// The help panel: 422 x 454 from the content column's corner (330, 108).
constexpr PanelRect kHelpPanel = {330, 108, 752, 562};
constexpr int kTitleText = 120, kQuitText = 99, kSeriesName = 739;
// The line at the bottom right and the version line beside the corner
// button (a format of one number). The line at the right ends at its x and
// keeps clear of the version line: it is cut to the room between them.
constexpr int kCornerText = 850, kVersionText = 17;
constexpr float kVersion = 1.0f;
constexpr float kCornerRight = 750, kVersionX = 330, kVersionWidth = 320, kTextGap = 16;
constexpr uint32_t kQuitYes = 0x4, kQuitNo = 0x8;
// Entry 10 of the active key bindings (after the device word): the pad
// button that asks to quit.
constexpr int kQuitPadButton = 9;

}  // namespace

MainMenuScreen::MainMenuScreen() = default;

void MainMenuScreen::OnEnter()
{
  MenuScreen::OnEnter();
  sSetRandomSeed(sMenu->frameTime);
  sMenu->gui->PlayTrack(0);
  // Coming back here always drops a prepared single race.
  sMenu->singleSeries.Init(nullptr, 0, kSeriesName);
  sMenu->singleSeries.count = -1;
}

void MainMenuScreen::ChooseButton(int bar)
{
  const MainButtonRow& row = kMainButtons[bar];
  if (row.target < 0) {
    state = kQuitBox;
    return;
  }
  if (bar == kSingleRaceBar) {
    sMenu->cupDriverCount = -1;
    sMenu->cupDriverSpare = 0;
  }
  sMenu->GotoScreen(row.target, false, true);
}

void MainMenuScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kTitleText));
  if (state == kQuitBox) {
    uint32_t answer = gui->MessageBox(GetText(kQuitText), kQuitYes | kQuitNo);
    if (answer & kQuitYes)
      sGameApp->RequestFlowState(FS_OUTRO);
    else if (answer & kQuitNo)
      state = 0;
  }
  for (int bar = 0; bar < int(std::size(kMainButtons)); bar++) {
    uint32_t bits = gui->MainButton(GetText(kMainButtons[bar].label), 0, false);
    if (bits & MenuGui::kOver)
      helpIndex = kMainButtons[bar].help;
    if (bits & MenuGui::kClicked)
      ChooseButton(bar);
  }
  DrawHelp();
  const GameInput& input = sGameApp->input;
  const KeyBindings* keys = input.bindings;
  bool padQuit = keys && input.LastNewPadButton(GameInput::kPadButtons) == keys->pad[kQuitPadButton];
  if (padQuit || sMenu->quitKeyPressed) {
    sMenu->quitKeyPressed = 0;
    state = kQuitBox;
  }
}

void MainMenuScreen::DrawHelp()
{
  MenuGui* gui = sMenu->gui;
  PanelItems items;
  AddFrame(items, kHelpPanel);
  DrawPanelItems(*gui, items, kScreenTextStyle);
  const std::vector<InfoText>& help = sMenu->infoTexts.Current();
  if (helpIndex < int(help.size())) {
    // The body a line below the title's large letters.
    gui->InsetText(help[size_t(helpIndex)].title, 330, 116, 422, -1, kScreenTextStyle | 2);
    gui->WrappedText(help[size_t(helpIndex)].body, 335, 150, 412, 390, kScreenTextStyle);
  }
  std::u16string version = Format(GetText(kVersionText), kVersion);
  float versionEnd = kVersionX + std::min(gui->FontForStyle(kScreenTextStyle)->GetTextWidth(version.c_str()), kVersionWidth);
  gui->Text(GetText(kCornerText), kCornerRight, 545, kCornerRight - versionEnd - kTextGap, 20, 0x1a000200);
  gui->Text(version.c_str(), kVersionX, 548, kVersionWidth, -1, kScreenTextStyle);
}
