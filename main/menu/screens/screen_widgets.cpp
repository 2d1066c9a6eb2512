/*
 * Steps an index with two arrow buttons and draws its value between them.
 */
#include "main/menu/screens/screen_widgets.hpp"

#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu_panels.hpp"

namespace {

constexpr int kLeftArrow = 96, kRightArrow = 98;
constexpr float kArrowSize = 24, kValueWidth = 64;

}  // namespace

bool Selector(MenuGui& gui, int& index, int count, float x, float y)
{
  int before = index;
  float right = x + kArrowSize + kValueWidth;
  if (gui.FixedButton(kLeftArrow, u"", x, y, kArrowSize, kArrowSize, count < 2) & MenuGui::kClicked)
    index--;
  if (gui.FixedButton(kRightArrow, u"", right, y, kArrowSize, kArrowSize, count < 2) & MenuGui::kClicked)
    index++;
  // The % operator keeps the sign, so count is added before the second one: at index 0 of 5 a left
  // click gives -1, then 4.
  index = count > 0 ? ((index % count) + count) % count : 0;
  std::u16string value = Format(u"%d / %d", index + 1, count);
  gui.Text(value.c_str(), x + kArrowSize + kValueWidth / 2, y + 4, kValueWidth, -1, kScreenTextStyle | 0x100);
  return index != before;
}
