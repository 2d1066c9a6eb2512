#include "main/menu/screens/screen_widgets.hpp"

#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu_panels.hpp"

#include <cstdint>

namespace {

constexpr int kLeftArrow = 96, kRightArrow = 98;
constexpr float kArrowSize = 24, kValueWidth = 64;
constexpr uint32_t kPanelBodyColour = 0xA0203848;

}  // namespace

bool Selector(MenuGui& gui, int& index, int count, float x, float y)
{
  int before = index;
  float right = x + kArrowSize + kValueWidth;
  if (gui.FixedButton(kLeftArrow, u"", x, y, kArrowSize, kArrowSize, count < 2) & MenuGui::kClicked)
    index--;
  if (gui.FixedButton(kRightArrow, u"", right, y, kArrowSize, kArrowSize, count < 2) & MenuGui::kClicked)
    index++;
  index = count > 0 ? ((index % count) + count) % count : 0;
  std::u16string value = Format(u"%d / %d", index + 1, count);
  gui.Text(value.c_str(), x + kArrowSize + kValueWidth / 2, y + 4, kValueWidth, -1, 0x100);
  return index != before;
}

void DrawPanelBody(MenuGui& gui, const PanelRect& place)
{
  gui.DrawSprite(kPanelCellSprite, place.x0, place.y0, kPanelBodyColour, place.x1 - place.x0, place.y1 - place.y0);
}
