// The menu GUI's panels, bars and value widgets: layout slots, the content
// panels and frame, the bar drawers, the knob, the selector, the check box,
// hold-to-repeat stepping and the text entry.
#include "main/menu/gui/menu_gui.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/draw/font.hpp"
#include "base/draw/sprite_handler.hpp"
#include "base/sys/input.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_bar.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "main/menu/screen_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOrange = 0xeef3833c, kGrey = 0xff96999e, kPanelBody = 0xee668188;
// Panel positions are given relative to this origin; Panel adds it, and other widgets take screen
// positions as they are.
constexpr float kContentX = 330, kContentY = 108;
constexpr float kColumnHeight = 454, kRowGap = 18;
// Marks the knob as the owner of the drag; it must differ from the element numbers the bars use
// and from -1, which means no owner.
constexpr int kKnobDrag = -66;
constexpr uint32_t kRepeatHoldMs = 400;
constexpr int kHoldTimerMs = 200;
constexpr int kMinusKind = 16, kPlusKind = 14;
constexpr int kMinusSample = 3, kPlusSample = 4;
constexpr float kFocusX = 253;

// The characters each kind of text entry takes.
const char16_t* const kEntryCharacters[] = {
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÄÖÜäöü .-",
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÄÖÜäöü ~@:./\\_-",
    u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÄÖÜäöü +-*!?()|[];,:=._@",
};
constexpr uint32_t kBackspace = 8;
// Words of the active key bindings: the keys that end an edit.
constexpr int kConfirmKey = 2, kCancelKey = 5;
// Indexes into the bindings' pad table, whose entries in turn index the pad buttons of the input.
enum PadRole { kPadBack = 0, kPadConfirm = 1 };

float TransitionShare()
{
  // Squared so that the movement starts slowly: 225 of 450 ms gives 0.25, not 0.5.
  float t = float(sMenu->transitionMs) / float(Menu::kTransitionMs);
  return t * t;
}

}  // namespace

LayoutElement& MenuGui::Element(int element, float x, float y, float w, float h)
{
  // The stored rectangle wins over later arguments, so a widget must draw from the returned
  // element, and two widgets of a screen must not share a number.
  return menu_->layout->Use(layoutId_, element, x, y, w, h);
}

void MenuGui::TextAt(int element, const char16_t* text, float x, float y, uint32_t style, float w, float h)
{
  const LayoutElement& e = Element(element, x, y, w, h);
  Text(text, e.x, e.y, e.width, e.height, style);
}

void MenuGui::InsetText(const char16_t* text, float x, float y, float w, float h, uint32_t style)
{
  // The width shrinks by the inset, so the right limit stays at x + w.
  Text(text, x + 5, y, w - 5, h, style);
}

void MenuGui::InsetWrappedText(int element, const char16_t* text, float x, float y, float w, float h,
                               uint32_t style)
{
  // The inset goes into the rectangle offered on first use; a stored one is used as it is, without
  // a second inset.
  const LayoutElement& e = Element(element, x + 5, y - 10, w - 10, h);
  WrappedText(text, e.x, e.y, e.width, e.height, style);
}

void MenuGui::Panel(int element, float x, float y, float w, float h)
{
  // The layout gets the resting place. The slide is added to the drawing alone: a panel 200 high
  // is drawn 50 lower at half time.
  Element(element, x + kContentX, y + kContentY, w, h);
  float left = x + kContentX, top = y + kContentY + h * TransitionShare();
  constexpr float kBorder = 9.375f;
  sprites_->DrawSprite(480, left, top, left + w, top + h, menu_->FadeColorLinear(kOrange), 0.95f);
  // Drawn inside the orange rectangle, which stays visible as a border 9.375 wide.
  sprites_->DrawSprite(476, left + kBorder, top + kBorder, left + w - kBorder, top + h - kBorder,
                       menu_->FadeColorLinear(kPanelBody), 0.95f);
}

void MenuGui::GetPanelRow(int count, const float* weights, int row, float& y, float& h)
{
  // Two rows of weight 50 share 454 - 18 = 436: each is 218 high, and the second starts at 236 and
  // ends at 454.
  float free = kColumnHeight - float(count - 1) * kRowGap;
  y = 0;
  // Runs up to and including the wanted row, so that h ends as its height while y sums the rows
  // and gaps above it.
  for (int i = 0; i <= row; i++) {
    if (weights[i] == 0)
      sFatal("panel row %d has no weight", i);
    h = free * 0.01f * std::fabs(weights[i]);
    if (i < row)
      y += h + kRowGap;
  }
}

void MenuGui::PanelRows(int count, const float* weights, int firstElement, float x, float w)
{
  for (int row = 0; row < count; row++) {
    float y, h;
    GetPanelRow(count, weights, row, y, h);
    // A skipped row still uses up its element number, so the rows after it keep theirs.
    if (weights[row] > 0)
      Panel(firstElement + row, x, y, w, h);
  }
}

void MenuGui::Frame(float x0, float y0, float x1, float y1)
{
  // The upper edge moves down by the same share of the height as a sliding panel. At rest a y0 of
  // 108 puts it at 103.5.
  float top = y0 - 4.5f + (y1 - y0) * TransitionShare(), bottom = y1 + 5.5f;
  float left = x0 - 1, right = x1 + 1;
  const float strips[4][4] = {
      {0, 0, 799, top}, {0, bottom, 800, 600}, {right, top, 800, bottom}, {0, top, left, bottom}};
  for (const auto& s : strips)
    sprites_->DrawSprite(3, s[0], s[1], s[2], s[3], 0, 0.000001f);
}

void MenuGui::DrawBarPart(int sprite, uint32_t colour, float x0, float y0, float x1, float y1, float fillTo,
                          float fillFrom)
{
  // The caps are as wide as the bar is high, but at most half its width: a bar 6 wide and 20 high
  // has caps of 3 and no middle.
  float width = x1 - x0, cap = std::min(y1 - y0, width / 2);
  // A negative limit leaves that end uncut. A bar from 0 to 200 with fillTo 0.25 is drawn from 0
  // to 50.
  float from = fillFrom >= 0 ? x0 + width * fillFrom : x0, to = fillTo >= 0 ? x0 + width * fillTo : x1;
  // An empty part, such as the filled side at value 0, draws nothing.
  if (to <= from)
    return;
  // The left cap, the middle and the right cap, each cut to [from, to].
  const float pieces[3][4] = {{x0, x0 + cap, 0, 0.5f}, {x0 + cap, x1 - cap, 0.5f, 0.5f}, {x1 - cap, x1, 0.5f, 1}};
  for (const auto& p : pieces) {
    float a = std::max(p[0], from), b = std::min(p[1], to);
    if (b <= a)
      continue;
    // The texture is cut along with the piece and not squeezed: a left cap 10 wide, cut after 5,
    // ends at u 0.25 instead of 0.5. The middle stretches the column at u 0.5.
    float span = p[1] - p[0];
    float u0 = span > 0 ? p[2] + (p[3] - p[2]) * (a - p[0]) / span : p[2];
    float u1 = span > 0 ? p[2] + (p[3] - p[2]) * (b - p[0]) / span : p[3];
    DrawSprite(sprite, a, y0, colour, b - a, y1 - y0, u0, 0, u1, 1);
  }
}

void MenuGui::DrawBar(float value, float x, float y, float w, float h, int kind)
{
  // A white backing, 2 pixels larger on each side, forms the rim.
  DrawBarPart(448, 0xffffffff, x - 2, y - 2, x + w + 2, y + h + 2, -1, -1);
  if (kind == -2) {
    DrawBarPart(449, 0xeeeeeeee, x, y, x + w, y + h, -1, -1);
    return;
  }
  int sprite = kind >= 0 ? kind : 448;
  // Grey begins where orange ends: value 0.3 on a width of 200 gives 60 orange and 140 grey. The
  // value must not be negative, since DrawBarPart takes that as no cut.
  DrawBarPart(sprite, kGrey, x, y, x + w, y + h, -1, value);
  DrawBarPart(448, kOrange, x, y, x + w, y + h, value, -1);
}

void MenuGui::PercentBar(int element, float value, float x, float y, float w, float h, bool noLabel,
                         float labelDx, float labelDy)
{
  // A negative element bypasses the layout. The conditional yields a copy, which the reference
  // keeps alive until the method ends.
  const LayoutElement& e = element >= 0 ? Element(element, x, y, w, h) : LayoutElement{0, x, y, w, h, 0};
  DrawBar(value, e.x, e.y, e.width, e.height, -1);
  if (noLabel)
    return;
  char16_t label[32];
  sSPrintFW(label, 32, u"%3.1f%%", value * 100);
  // Right-aligned, so the label ends 110 pixels past the bar, plus labelDx, whatever its number of
  // digits.
  Text(label, e.x + e.width + labelDx + 60 + 50, e.y + e.height / 2 - 8 + labelDy, 50, -1, 0x200);
}

void MenuGui::SegmentBar(int element, int lit, int segments, float x, float y, float w, float h)
{
  const LayoutElement& e = Element(element, x, y, w, h);
  DrawBarPart(450, 0xffffffff, e.x - 2, e.y - 2, e.x + e.width + 2, e.y + e.height + 2, -1, -1);
  // Without segments the rim is still drawn, and the division below is avoided.
  if (segments <= 0)
    return;
  // Five segments on a width of 200 are 40 apart. Each is drawn one pixel wider than the step, so
  // that no gaps show between them.
  float step = e.width / float(segments);
  for (int i = 0; i < segments; i++)
    DrawSprite(451, e.x + step * float(i), e.y, i < lit ? kOrange : kGrey, step + 1, e.height);
}

void MenuGui::LevelBar(int element, int value, int count, const int* thresholds, float x, float y, float w,
                       float h)
{
  (void)h;
  int level = 0;
  // The last threshold reached decides. With 0, 10, 30, 60 a value of 40 is level 2, and the bar
  // below shows (40 - 30) / (60 - 30), a third.
  for (int i = 1; i < count; i++)
    if (value >= thresholds[i])
      level = i;
  char16_t line[128];
  // Must return here: the top level has no threshold at level + 1 to read.
  if (level >= count - 1) {
    Text(GetText(65), x, y, w, -1, 0);
    return;
  }
  sSPrintFW(line, 128, u"%s: %d", GetText(62), level);
  Text(line, x, y - 2, w, -1, 0);
  sSPrintFW(line, 128, u"%s: %d", GetText(63), value);
  Text(line, x + w, y - 2, w, -1, 0x200);
  const LayoutElement& bar = Element(48, x, y + 18, 248, 4);
  int low = thresholds[level], high = thresholds[level + 1];
  // Equal thresholds: the way to the next level is already made.
  float fill = high > low ? std::clamp(float(value - low) / float(high - low), 0.0f, 1.0f) : 1.0f;
  DrawBar(fill, bar.x, bar.y, bar.width, bar.height, -1);
  // The table text is itself the format string, so its translations must keep one integer
  // conversion.
  sSPrintFW(line, 128, GetText(64), high);
  Text(line, x, y + 27, w, -1, 0);
  (void)element;
}

uint32_t MenuGui::Knob(float& angle, float x, float y, float w, float h)
{
  const GameInput& input = sGameApp->input;
  uint32_t bits = HitTest(x, y, w, h, false);
  if (InputMode() == kMouse) {
    // The press must be inside the knob, but the drag then follows the pointer outside it too
    // while the button is held.
    if (bits & kPressEdge)
      dragOwner_ = kKnobDrag;
    if (input.leftHeld && !boxOpen && dragOwner_ == kKnobDrag) {
      float dx = float(input.mouseX) - (x + w / 2), dy = float(input.mouseY) - (y + h / 2);
      float distance = std::sqrt(dx * dx + dy * dy);
      // At the centre there is no direction: the angle stays.
      if (distance > 0) {
        // Works in turns, 0 pointing up and growing clockwise: right gives 0.25. asin cannot tell
        // upper from lower, so below the centre (y grows downwards) the value is mirrored:
        // straight down becomes 0.5 - 0 = 0.5.
        float a = std::asin(dx / distance) / (2 * std::numbers::pi_v<float>);
        if (dy > 0)
          a = 0.5f - a;
        angle = a * 2 * std::numbers::pi_v<float>;
      }
    }
  }
  DrawSprite(18, x, y, 0xffffffff, w, h);
  float cx = x + w / 2, cy = y + h / 2, c = std::cos(angle), s = std::sin(angle);
  // A 16-pixel square, turned around the knob's centre by the angle.
  const float corners[4][2] = {{-7.5f, -7.5f}, {8.5f, -7.5f}, {8.5f, 8.5f}, {-7.5f, 8.5f}};
  const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  sSpriteVertex quad[4];
  uint32_t colour = menu_->FadeColor(kOrange, false, false);
  for (int i = 0; i < 4; i++) {
    float px = corners[i][0], py = corners[i][1];
    quad[i].Set(cx + px * c - py * s, cy + px * s + py * c, colour, uvs[i][0], uvs[i][1], uvs[i][0], uvs[i][1],
                0.95f);
  }
  sprites_->AddQuad(19, quad);
  // These are the pointer bits of the hit test; they do not tell whether the angle changed.
  return bits;
}

void MenuGui::PlayStepSound(int direction, float before, float after)
{
  // Silent when nothing changed or the new value lies at or beyond an end. RepeatStep passes its
  // value times 1000, so a share of 1 is the upper end.
  if (after != before && after > 0 && after < 1000)
    PlaySample(direction < 0 ? kMinusSample : kPlusSample);
}

// The 400 ms rule of a held button: before it the repeat stops, after it
// the repeat runs. True when it runs.
bool MenuGui::HoldRepeats(bool& repeat)
{
  // The time counts from the press that set pressTime_: pressed at 1000, the repeat is still off
  // at 1399 and runs at 1400.
  repeat = menu_->frameTime - pressTime_ >= kRepeatHoldMs;
  return repeat;
}

void MenuGui::RepeatStep(float& value, float step, uint32_t bits, int direction, bool single)
{
  floatStep_ = step;
  // The focus has moved to another widget, so what the last one gathered is discarded. The test
  // looks at the entry pushed last: a widget must push its focus entry before stepping.
  if (IsFocused() && focusCount_ - 1 != lastChanged_) {
    floatRepeat_ = false;
    floatAccum_ = 0;
  }
  if (menu_->Fading())
    return;
  float before = value;
  auto oneStep = [&] {
    floatAccum_ = 0;
    pressTime_ = menu_->frameTime;
    value += float(direction) * step;
  };
  auto repeatStep = [&] {
    if (HoldRepeats(floatRepeat_)) {
      // Takes everything gathered since the last call and empties the store, so that no amount is
      // applied twice.
      value += float(direction) * floatAccum_;
      floatAccum_ = 0;
    }
  };
  switch (InputMode()) {
  case kKeyboard:
    // On the keyboard a held key goes first; a click counts when the held bit is absent.
    if (bits & kHeld)
      repeatStep();
    else if (bits & kClicked)
      oneStep();
    else
      return;
    break;
  default:
    if (!(bits & kHeld))
      return;
    // The pointer's press edge, or the pad's click: one step, silent.
    if (bits & (InputMode() == kMouse ? kPressEdge : kClicked)) {
      oneStep();
      return;
    }
    repeatStep();
    break;
  }
  if (focusActive_)
    lastChanged_ = focusCount_ - 1;
  // `single` changes nothing about the step; it just mutes the sound.
  if (!single)
    PlayStepSound(direction, before * 1000, value * 1000);
}

void MenuGui::RepeatStepInt(int& value, int direction, uint32_t bits, bool autoClicks)
{
  intStep_ = 1;
  if (IsFocused() && focusCount_ - 1 != lastChanged_) {
    intRepeat_ = false;
    intAccum_ = 0;
  }
  if (menu_->Fading())
    return;
  GameInput& input = sGameApp->input;
  if (InputMode() != kMouse) {
    // Keys and pad step once per click or press edge here; the hold timing below is for the mouse.
    if (bits & (kClicked | kPressEdge)) {
      value += direction;
      PlaySample(direction < 0 ? kMinusSample : kPlusSample);
    }
    return;
  }
  if (!(bits & kHeld))
    return;
  // The first step comes at once and starts the 400 ms wait.
  if (bits & kPressEdge) {
    intAccum_ = 0;
    pressTime_ = menu_->frameTime;
    value += direction;
    return;
  }
  // A held button with auto clicks acts at most once every 200 ms.
  if (autoClicks) {
    // The timer is taken even before the 400 ms are over, so repeats fall on its 200 ms beats.
    // Without autoClicks a held button steps on each call once the wait is over.
    if (input.menuCountdown != 0)
      return;
    input.menuCountdown = kHoldTimerMs;
  }
  if (!HoldRepeats(intRepeat_))
    return;
  value += direction;
  PlaySample(direction < 0 ? kMinusSample : kPlusSample);
}

void MenuGui::Selector(int element, int& index, int count, float x, float y, uint32_t flags, float spacing)
{
  constexpr uint32_t kNoLabel = 0x1, kToCount = 0x20, kFromZero = 0x40, kHidden = 128;
  if (flags == kHidden)
    return;
  const LayoutElement& e = Element(element, x, y, 100, 20);
  PushFocusItem(e.y - 1, 16, true, true, kFocusX, false);
  // With count 5 the last index is 4, or 5 with kToCount. After both buttons, 5 wraps to 0 and -1
  // to 4; an index that arrives too large also becomes 0.
  int last = flags & kToCount ? count : count - 1;
  if (!(flags & kNoLabel)) {
    char16_t label[32];
    bool zero = flags & kFromZero;
    // Index 0 of 5 reads "( 1 | 5 )", or "( 0 | 4 )" with kFromZero.
    sSPrintFW(label, 32, u"( %d | %d )", zero ? index : index + 1, zero ? count - 1 : count);
    Text(label, e.x + e.width, e.y, e.width, e.height, 0x200);
  }
  RepeatStepInt(index, -1, Button(kMinusKind, nullptr, e.x - 10, e.y - 10, false, 32, 32, false), true);
  RepeatStepInt(index, 1, Button(kPlusKind, nullptr, e.x + spacing + 15, e.y - 10, false, 32, 32, false), true);
  // Nothing to choose: the index stays 0.
  if (last < 0)
    index = 0;
  else if (index > last)
    index = 0;
  else if (index < 0)
    index = last;
}

void MenuGui::CheckBox(int mode, uint8_t& value, float x, float y)
{
  PushFocusItem(y + 5, 16, mode > 0 && !value, mode > 0 && value, kFocusX, false);
  if (mode == 0) {
    DrawSprite(100, x, y, 0xffffffff, 24, 24);
  } else if (mode == 1) {
    // The sprite is chosen before the toggle, so the new state shows from the next frame on.
    if (Button(value ? 98 : 96, nullptr, x, y, false, 24, 24, false) & kClicked)
      value = !value;
  } else {
    DrawSprite(value ? 98 : 96, x, y, 0xffffffff, 24, 24);
  }
}

bool MenuGui::TextEntry(int element, char16_t* buffer, int size, float x, float y, float w, float h, int type,
                        float maxWidth)
{
  const LayoutElement& e = Element(element, x, y, w, h);
  // The first frame of an edit keeps the text for a cancel. The flag is shared by the whole GUI,
  // so one entry can be edited at a time.
  if (!editing_) {
    savedText_ = buffer;
    editing_ = true;
  }
  DrawSprite(13, e.x - 4, e.y - 14, 0xccffffff, e.width + 8, e.height + 8);
  DrawSprite(12, e.x - 2, e.y - 12, 0xff000000, e.width + 4, e.height + 4);
  // The cursor is added to a copy and does not get into the buffer.
  std::u16string shown = buffer;
  if (blink_)
    shown += u'|';
  Text(shown.c_str(), e.x, e.y - 5, 10000, -1, 0xd000002);
  // While a message box is open the entry is drawn but takes no keys.
  if (messageBoxOpen)
    return false;
  // Set again in each frame of the edit; it makes ordinary hit tests fail, so the pointer cannot
  // reach other widgets meanwhile.
  boxOpen = 1;
  GameInput& input = sGameApp->input;
  const KeyBindings* keys = input.bindings;
  int length = int(std::char_traits<char16_t>::length(buffer));
  uint32_t key = typedKey & sKey::Mask;
  const char16_t* allowed = kEntryCharacters[type >= 0 && type < 3 ? type : 0];
  // Keys bound to these four words are not typed, even when they are bound to a letter.
  bool direction = keys && (key == uint32_t(keys->keys[0]) || key == uint32_t(keys->keys[1]) ||
                            key == uint32_t(keys->keys[7]) || key == uint32_t(keys->keys[8]));
  // One place is kept for the terminator: a buffer of size 12 takes 11 characters.
  if (key && key < sKey::Special && !direction && std::char_traits<char16_t>::find(allowed, std::char_traits<char16_t>::length(allowed), char16_t(key)) &&
      length + 1 < size) {
    buffer[length] = char16_t(key);
    buffer[length + 1] = 0;
    // A character that makes the text too wide goes again.
    float width = FontForStyle(0xd000002)->GetTextWidth(buffer);
    if (width > e.width || (maxWidth > 0 && width > maxWidth))
      buffer[length] = 0;
  }
  // Measured again because the step above may have added a character. Backspace works on the first
  // press and on the auto-repeat.
  length = int(std::char_traits<char16_t>::length(buffer));
  if (length > 0 && (key == kBackspace || (repeatKey & sKey::Mask) == kBackspace))
    buffer[length - 1] = 0;
  // Without bindings neither flag can be set, so the code after the return below may use `keys`
  // without a test.
  bool confirm = (keys && key == uint32_t(keys->keys[kConfirmKey])) || (keys && input.pad[keys->pad[kPadConfirm]].pressed);
  bool cancel = (keys && key == uint32_t(keys->keys[kCancelKey])) || (keys && input.pad[keys->pad[kPadBack]].pressed);
  if (!confirm && !cancel)
    return false;
  // Cancel wins when both come in one frame. The saved text is cut to size - 1 characters to leave
  // room for the terminator.
  if (cancel) {
    size_t n = std::min(savedText_.size(), size_t(size - 1));
    std::copy_n(savedText_.begin(), n, buffer);
    buffer[n] = 0;
    sGameApp->actions.Consume(0);
    input.ClearPadPress(keys->pad[kPadBack]);
  }
  boxOpen = 0;
  // The key that ended the edit is used up, so a later widget in the frame does not find it.
  typedKey = 0;
  editing_ = false;
  if (type != 2 && type != 3 && menu_->Screen(menu_->currentScreen)->mainButtonCount > 0) {
    hoveredMain = 0;
    bars_[0]->MorphOut();
  }
  return true;
}

bool MenuGui::DragShare(int element, const LayoutElement& e, float& share)
{
  if (HitTest(e.x, e.y, e.width, e.height, false) & kPressEdge)
    dragOwner_ = element;
  const GameInput& input = sGameApp->input;
  // A bar without width gives the pointer no place to move to.
  if (dragOwner_ != element || !input.leftHeld || e.width <= 0)
    return false;
  // A pointer at 150 over a bar from 100 with width 200 gives 0.25. Outside the bar the share is
  // below 0 or above 1, so the caller must clamp it.
  share = (float(input.mouseX) - e.x) / e.width;
  return true;
}

uint32_t MenuGui::PercentSlider(int element, float& value, float x, float y, float w, float h, bool noLabel,
                                float reserve, float maximum, float step)
{
  const LayoutElement& e = Element(element, x, y, w, h);
  float before = value;
  uint32_t result = 0;
  PushFocusItem(e.y, 16, value > 0, value < 1, kFocusX, false);
  if (!noLabel) {
    char16_t label[32];
    sSPrintFW(label, 32, u"%3.1f%%", value * 100);
    Text(label, e.x + e.width + 160 + 60, e.y - 5, 60, -1, 0x202);
  }
  // Read before DragShare can take the drag; during a drag the two buttons are drawn but do not
  // step the value.
  bool dragging = dragOwner_ == element;
  uint32_t minus = Button(kMinusKind, nullptr, e.x + e.width + 14, e.y - 9, false, 32, 32, value <= 0);
  uint32_t plus = Button(kPlusKind, nullptr, e.x + e.width + 49, e.y - 9, false, 32, 32,
                         value >= maximum || value + reserve >= 1);
  if (!dragging) {
    RepeatStep(value, step, minus, -1, false);
    RepeatStep(value, step, plus, 1, false);
  }
  float share = 0;
  if (DragShare(element, e, share)) {
    // Rounded down to whole percent: a share of 0.437 gives 0.43. With a reserve of 0.6 the drag
    // then stops at 0.4.
    value = std::floor(share * 100) * 0.01f;
    if (reserve > 0)
      value = std::min(value, 1 - reserve);
    result |= kClicked;
  }
  // Catches both a button step past an end and a pointer outside the bar, before the value is
  // drawn and compared.
  value = std::clamp(value, 0.0f, maximum);
  DrawBar(value, e.x, e.y, e.width, e.height, dragOwner_ == element ? -2 : -1);
  if (std::fabs(value - before) > 0.0005f)
    result |= 0x40;
  return result;
}

void MenuGui::NumberSpinner(int element, int& value, int maximum, float x, float y, float w, float h,
                            bool noLabel, int minimum, int limit)
{
  const LayoutElement& e = Element(element, x, y, w, h);
  int before = value;
  // The limit counts from the value at the start of this call: 10 with limit 5 may reach 15, or 12
  // if that is the maximum.
  int ceiling = limit > 0 ? std::min(maximum, before + limit) : maximum;
  PushFocusItem(e.y, 16, value > 0, value < maximum, kFocusX, false);
  if (!noLabel) {
    char16_t label[16];
    sSPrintFW(label, 16, u"%d", value);
    Text(label, e.x + e.width + 110 + 42, e.y - 5, 42, -1, 0x202);
  }
  RepeatStepInt(value, -1, Button(kMinusKind, nullptr, e.x + e.width + 8, e.y - 9, false, 32, 32, value <= 0),
                false);
  RepeatStepInt(value, 1,
                Button(kPlusKind, nullptr, e.x + e.width + 42, e.y - 9, false, 32, 32, value >= ceiling), false);
  float share = 0;
  // Rounded to the nearest whole number: halfway along a bar with maximum 7 gives 3.5 and so 4.
  if (DragShare(element, e, share))
    value = int(std::lround(share * float(maximum)));
  // The minimum is applied first and the ceiling last, so the ceiling wins if the two conflict.
  value = std::clamp(std::max(value, minimum), 0, ceiling);
  SegmentBar(element, value, maximum, e.x, e.y, e.width, e.height);
}

void MenuGui::CheckIcon(bool checked, float x, float y, bool pushFocus)
{
  if (pushFocus)
    PushFocusItem(y + 4, 16, false, false, kFocusX, false);
  DrawSprite(checked ? 99 : 97, x, y, 0xffffffff, 24, 24);
}

void MenuGui::CheckState(int mode, bool checked, float x, float y)
{
  PushFocusItem(y + 5, 16, false, false, kFocusX, false);
  DrawSprite(mode == 0 ? 100 : checked ? 98 : 96, x, y, 0xffffffff, 24, 24);
}

void MenuGui::ScrollingText(const char16_t* text)
{
  constexpr int kWindow = 28, kLineLength = 80;
  tickerDrawn_ = true;
  // Starts with one empty line, so that back() is valid from the first character on. Carriage
  // returns are dropped.
  std::vector<std::u16string> lines(1);
  for (const char16_t* c = text; *c; c++) {
    if (*c == u'\n')
      lines.emplace_back();
    else if (*c != u'\r' && lines.back().size() < size_t(kLineLength))
      lines.back() += *c;
  }
  // At tickerLine_ 0 the window covers lines -28 to -1 and is blank; at 1 the first line appears
  // in the bottom row.
  int first = tickerLine_ - kWindow;
  // The last line has left at the top: the ticker starts over, and this frame shows no text.
  if (first >= int(lines.size())) {
    tickerLine_ = 0;
    return;
  }
  mFont* font = FontForStyle(0);
  for (int k = 0; k < kWindow; k++) {
    int line = first + k;
    if (line < 0 || line >= int(lines.size()))
      continue;
    // The top row fades out while the bottom row fades in: at fraction 0.25 their alphas are 191
    // and 63, and all rows stand 4 pixels higher.
    float alpha = k == 0 ? (1 - tickerFraction_) * 255 : k == kWindow - 1 ? tickerFraction_ * 255 : 255;
    uint32_t colour = menu_->FadeColor(uint32_t(alpha) << 24 | 0xffffff, false, false);
    font->Print(335, 120 + 16 * float(k) - 16 * tickerFraction_, lines[size_t(line)].c_str(), colour, -1, 0.2f);
  }
}

uint32_t MenuGui::ConfirmWithName(const char16_t* text, uint32_t flags, const char16_t* name)
{
  // During a transition neither the name nor the box is drawn, and 0 reads as no answer yet.
  if (menu_->Fading())
    return 0;
  char16_t line[128];
  if (name) {
    sSPrintFW(line, 128, u"%s", name);
  } else if (const DriverProfile* profile = menu_->data.GetCurrentProfile()) {
    sSPrintFW(line, 128, u"%s %s", profile->firstName, profile->lastName);
  } else {
    // Without a name or a profile the line must still be a valid, empty string for Text.
    line[0] = 0;
  }
  Text(line, 50, 170, 300, 25, 0xf000005);
  return MessageBox(text, flags | 0x80000);
}
