#include "main/menu/screens/main_menu_screen.hpp"

#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"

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
constexpr int kTitleText = 120, kQuitText = 99;
constexpr uint32_t kQuitYes = 0x4, kQuitNo = 0x8;
// Entry 10 of the active key bindings (after the device word): the pad
// button that asks to quit.
constexpr int kQuitPadButton = 9;

}  // namespace

MainMenuScreen::MainMenuScreen() = default;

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
  const GameInput& input = sGameApp->input;
  const KeyBindings* keys = input.bindings;
  bool padQuit = keys && input.LastNewPadButton(GameInput::kPadButtons) == keys->pad[kQuitPadButton];
  if (padQuit || sMenu->quitKeyPressed) {
    sMenu->quitKeyPressed = 0;
    state = kQuitBox;
  }
}
