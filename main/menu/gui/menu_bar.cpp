/*
 * Runs the slide of a main-button bar and draws it with its label. The GUI starts a slide with
 * StartFadeOut or StartFadeIn, and Advance moves it on with each tick. The flags slidingOut and
 * returning choose the direction, and while either is set, the turn comes from `current` rather
 * than from `rest`. Setup must run before DrawLabel, which uses the stored GUI pointer.
 */
#include "main/menu/gui/menu_bar.hpp"

#include "main/app/game_app.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>

namespace {
constexpr float kLabelWidth = 195.3125f, kLabelHeight = 39.0625f;
constexpr float kHitCutRight = 18, kHitCutBottom = 12;
constexpr int kDelayMs = 40;
constexpr uint32_t kHighlightColour = 0xeef3833c, kPlainColour = 0xee668188;
constexpr int kHighlightSprite = 479, kPlainSprite = 478;
constexpr uint32_t kLabelStyle = 0x20, kHighlightStyle = 0x30, kDisabledStyle = 0x1000;
}  // namespace

void MenuBar::Setup(float labelX, float labelY, MenuGui* gui)
{
  gui_ = gui;
  labelX_ = labelX;
  labelY_ = labelY;
  labelRight_ = labelX + kLabelWidth;
  labelBottom_ = labelY + kLabelHeight;
}

void MenuBar::StartFadeOut(int barIndex, bool screenHasMainButtons)
{
  current = rest;
  slidingOut = 1;
  returning = 0;
  index = barIndex;
  delayMs = screenHasMainButtons ? kDelayMs + kDelayMs * barIndex : 0;
  speed = screenHasMainButtons ? (kOutTurn - rest) / float(Menu::kTransitionMs) : 0;
}

void MenuBar::StartFadeIn(int barIndex)
{
  // A bar that never slid has nothing to undo. One with speed 0 but slidingOut set goes on, so
  // that the flag gets cleared.
  if (speed == 0 && !slidingOut)
    return;
  index = barIndex;
  slidingOut = 0;
  returning = 1;
  current = std::max(current, rest);
}

void MenuBar::Reset()
{
  current = rest;
  RestoreCorners();
  highlighted = 0;
  slidingOut = returning = 0;
}

void MenuBar::Advance(int ms)
{
  // The tick that ends the delay doesn't move the bar: 10 ms left and a tick of 16 give 0, and the
  // surplus is dropped.
  if (delayMs > 0) {
    delayMs = std::max(0, delayMs - ms);
    return;
  }
  if (slidingOut) {
    current += float(ms) * speed;
  } else if (returning) {
    // `returning` is cleared one tick after the turn reaches rest, so the corners are still
    // rotated to exactly `rest` first.
    if (current <= rest) {
      current = rest;
      returning = 0;
    } else {
      current = std::max(rest, current - float(ms) * speed);
    }
  }
  if (Sliding())
    RotateDegrees(0, current, 0);
}

uint32_t MenuBar::HitTest() const
{
  const GameInput& input = sGameApp->input;
  float mx = float(input.mouseX), my = float(input.mouseY);
  float left = x_, top = y_, right = x_ + width_ - kHitCutRight, bottom = y_ + height_ - kHitCutBottom;
  if (mx < left || my < top || mx >= right || my >= bottom)
    return 0;
  return MenuGui::PointerBits(input);
}

void MenuBar::DrawLabel(const char16_t* label, bool isDisabled, bool isHighlighted)
{
  // Kept for MenuGui, which reads it after drawing when it moves the selection.
  disabled = isDisabled;
  highlighted = isHighlighted;
  uint32_t colour = gui_->FadeColor(isHighlighted ? kHighlightColour : kPlainColour, false, false);
  material_ = gui_->SpriteMaterial(isHighlighted ? kHighlightSprite : kPlainSprite);
  SetColors(colour, colour, colour, colour);
  Paint(-1);
  uint32_t style = (isHighlighted ? kHighlightStyle : kLabelStyle) | (isDisabled ? kDisabledStyle : 0);
  gui_->Text(label, labelX_, labelY_, labelRight_ - labelX_, labelBottom_ - labelY_, style);
}
