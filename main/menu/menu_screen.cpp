/*
 * Numbers the menu's screens as they are constructed, clears input and page state when one is
 * entered, and draws a plain titled page with a way back.
 */
#include "main/menu/menu_screen.hpp"

#include "main/app/game_app.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/screen_registry.hpp"

namespace {
int gNextLayoutId = 0;

// The back button of every page that has one.
constexpr int kBackKind = 4, kBackText = 2;
constexpr float kBackX = 40, kBackY = 545;
}  // namespace

MenuScreen::MenuScreen() : id(gNextLayoutId++) {}

void MenuScreen::ResetIdCounter()
{
  // Ids follow the order of construction, so building the screens again without this reset would
  // give them different layout slots.
  gNextLayoutId = 0;
}

void MenuScreen::OnEnter()
{
  if (sGameApp)
    sGameApp->actions.Reset();
  state = 0;
  entered = 0;
}

void StandInScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  const ScreenRow& row = ScreenRowOfLayout(id);
  if (row.title >= 0)
    gui->Title(GetText(row.title));
  gui->PlayerHeader();
  if (gui->FixedButton(kBackKind, GetText(kBackText), kBackX, kBackY, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(sMenu->previousScreen, false, true);
}
