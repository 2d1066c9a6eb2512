/*
 * Draws the parts menu screens have in common: the frame's start with its title, help texts,
 * framed rows and corner buttons. The drawing goes through the menu's shared MenuGui, on which
 * BeginScreenFrame selects the layout before it sets the title. CornerButton just reports the
 * click, so the caller has to act on it, for instance with GoToScreen.
 */
#include "main/menu/screens/screen_text.hpp"

#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"

void DrawInfoText(int index, float x, float y, float bodyY, float w, float h)
{
  const std::vector<InfoText>& help = sMenu->infoTexts.Current();
  if (index < 0 || index >= int(help.size()))
    return;
  const InfoText& text = help[size_t(index)];
  sMenu->gui->Text(text.title, x, y, w, -1, kScreenTextStyle | 2);
  sMenu->gui->WrappedText(text.body, x, bodyY, w, h, kScreenTextStyle);
}

void DrawContentRows(std::initializer_list<int> weights)
{
  constexpr PanelRect kContent = {330, 100, 752, 554};
  PanelItems items;
  for (int row = 0; row < int(weights.size()); row++)
    AddFrame(items, {kContent.x0, RowTop(kContent, weights, row), kContent.x1, RowTop(kContent, weights, row + 1)});
  DrawPanelItems(*sMenu->gui, items);
}

void BeginScreenFrame(int layoutId)
{
  MenuGui& gui = *sMenu->gui;
  gui.SetScreen(layoutId);
  const ScreenRow& row = ScreenRowOfLayout(layoutId);
  // A negative title id leaves the title unset.
  if (row.title >= 0)
    gui.Title(GetText(row.title));
}

bool CornerButton(int kind, int text, float y, bool disabled)
{
  constexpr float kX = 40, kSize = 32;
  return sMenu->gui->FixedButton(kind, GetText(text), kX, y, kSize, kSize, disabled) & MenuGui::kClicked;
}

void GoToScreen(int screen)
{
  sMenu->GotoScreen(screen, false, true);
}
