// The award display of the career: the labels of an award (league, series
// and kind) in the upper box. The award's model (a base, the league's
// trophy, the medal of the place) is not drawn yet: the menu has no bank of
// award models, so the offsets, scale and place stay unused.
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>

namespace {

constexpr int kLeagueNames = 200, kSeriesNames = 517;
constexpr int kOverallText = 522, kSpecialText = 523, kSeriesText = 524;
constexpr uint32_t kLabelStyle = 0xf000004;
constexpr float kLabelX = 90, kLabelW = 552, kLabelH = 115;

// League, series (none for overall awards) and kind, one line each.
void DrawLabels(MenuGui& gui, int league, bool overall, bool special, int series)
{
  gui.Text(GetText(kLeagueNames + std::clamp(league, 0, 2)), kLabelX, 200, kLabelW, kLabelH, kLabelStyle);
  float kindY = 228;
  if (!overall) {
    gui.Text(GetText(kSeriesNames + std::clamp(series, 0, 3)), kLabelX, 228, kLabelW, kLabelH, kLabelStyle);
    kindY = 256;
  }
  int kind = overall ? kOverallText : special ? kSpecialText : kSeriesText;
  gui.Text(GetText(kind), kLabelX, kindY, kLabelW, kLabelH, kLabelStyle);
}

}  // namespace

void Menu::DrawPlaceAward(int league, bool special, int place, bool overall, int series, float, float, float,
                          bool labels)
{
  (void)place;
  if (labels)
    DrawLabels(*gui, league, overall, special, series);
}

void Menu::DrawTitleAward(int league, bool overall, bool special, int series, float, float, float, bool labels)
{
  if (labels)
    DrawLabels(*gui, league, overall, special, series);
}
