// The on-screen name keyboard: two carousels of 39 characters stepped by
// the pad or the arrow keys, the name being built, and its take or cancel.
#include "main/menu/gui/menu_gui.hpp"

#include "base/draw/font.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kRowCharacters = 39;
const char16_t* const kRows[2] = {u"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ1234567890",
                                  u"abcdefghijklmnopqrstuvwxyzäöü1234567890"};
// The special cells of row 1.
enum Special { kDelete = 0, kTake = 1, kGlyphs = 2, kSpace = 3 };
// offset runs from 0 to 52 within a cell. At 26, half a cell, the selected character stands
// exactly at x 312.
constexpr float kCell = 52, kMiddle = 312, kRest = 26;
constexpr float kNameWidthLimit = 128;
constexpr float kRowY[2] = {230, 290};
constexpr int kLeftAction = 3, kRightAction = 4;
enum PadRole { kPadUp = 5, kPadDown = 6, kPadLeft = 7, kPadRight = 8 };

int Length(const char16_t* text)
{
  return int(std::char_traits<char16_t>::length(text));
}

}  // namespace

// The caller's buffer is kept by pointer and written only on take, so it must outlive the open
// keyboard. Typing works on the copy in k.name, and a cancel leaves the buffer as it was.
void MenuGui::StartNameEntry(char16_t* buffer, int size, bool firstName)
{
  (void)firstName;
  NameKeys& k = nameKeys;
  k = NameKeys{};
  k.open = true;
  k.target = buffer;
  k.targetSize = size;
  int n = std::min({Length(buffer), kNameLength, size});
  std::copy_n(buffer, n, k.name);
  k.name[n] = 0;
  sGameApp->actions.ClearFlags();
  sGameApp->input.ClearPadPresses();
}

// Speed counts calls, not ms. A held direction adds 2 to the velocity per call up to 500, which
// moves the row at most 500 * 0.03 = 15 per call. That is less than one cell, so a single wrap
// below is enough.
void MenuGui::NameKeyboardTick()
{
  NameKeys& k = nameKeys;
  if (!k.open)
    return;
  GameInput& input = sGameApp->input;
  const KeyBindings* keys = input.bindings;
  auto held = [&](int action, int role) {
    return input.actions[action].held || (keys && input.pad[keys->pad[role]].held);
  };
  int r = k.row;
  bool left = held(kLeftAction, kPadLeft), right = held(kRightAction, kPadRight);
  if (left || right) {
    // Left wins when both are held. Direction -1 raises the offset, so the row slides right
    // towards the previous character.
    k.direction[r] = left ? -1.0f : 1.0f;
    k.velocity[r] = std::clamp(k.velocity[r] + 2, 1.0f, 500.0f);
  } else {
    k.velocity[r] *= 0.9f;
    // Back to the cell's rest place when it comes to a stop away from it.
    if (std::fabs(k.offset[r] - kRest) > 0.5f && k.velocity[r] < 1)
      k.offset[r] += (kRest - k.offset[r]) * 0.2f;
  }
  k.offset[r] -= k.direction[r] * k.velocity[r] * 0.03f;
  // Crossing a cell's edge shifts offset and selection together, so nothing jumps on screen. With
  // offset -2 and selected 38, the next character is drawn at x 336; afterwards offset is 50,
  // selected is 0, and that character is still at 336.
  if (k.offset[r] < 0) {
    k.offset[r] += kCell;
    k.selected[r] = (k.selected[r] + 1) % kRowCharacters;
  } else if (k.offset[r] >= kCell) {
    k.offset[r] -= kCell;
    k.selected[r] = (k.selected[r] + kRowCharacters - 1) % kRowCharacters;
  }
  if (keys && (input.pad[keys->pad[kPadUp]].pressed || input.pad[keys->pad[kPadDown]].pressed))
    k.row = 1 - k.row;
}

uint32_t MenuGui::NameKeyboard()
{
  NameKeys& k = nameKeys;
  if (!k.open)
    return 0;
  boxOpen = 1;
  mFont* letters = sGameApp->Font(AF_HUGE);
  for (int r = 0; r < 2; r++) {
    for (int cell = -6; cell < 6; cell++) {
      float x = kMiddle + float(cell) * kCell + (k.offset[r] - kRest);
      // The remainder of a negative number is negative in C++, hence the second step: selected 2
      // with cell -6 gives -4, then 35.
      int index = ((k.selected[r] + cell) % kRowCharacters + kRowCharacters) % kRowCharacters;
      // Full at the middle and 0 at a distance of 312: a character at x 156 gets alpha 127.
      float alpha = std::clamp(1 - std::fabs(kMiddle - x) / kMiddle, 0.0f, 1.0f) * 255;
      uint32_t colour = FadeColor(uint32_t(alpha) << 24 | 0xffffff, false, false);
      if (k.glyphs)
        DrawSprite(441 + index % 4, x, kRowY[r], colour, 32, 32);
      else
        letters->Print(x, kRowY[r], kRows[r] + index, colour, 1);
    }
    DrawSprite(493 + r, 20, kRowY[r], 0xffffffff, 32, 32);
  }
  DrawSprite(2, 40, kRowY[k.row] - 6, FadeColor(0x80f3833c, false, false), 720, 52);
  Text(k.name, 400, 166, 400, -1, 0xf000104);
  uint32_t answer = 0;
  bool cancel = Button(90, GetText(2), 430, 380, true, 32, 32, false) & kClicked;
  bool take = Button(88, GetText(0), 600, 380, true, 32, 32, false) & kClicked;
  // A character that would exceed the length or bring the width to 128 or more is dropped
  // silently.
  auto append = [&](char16_t c) {
    int n = Length(k.name);
    char16_t one[2] = {c, 0};
    mFont* font = FontForStyle(0xf000004);
    if (n < kNameLength && font->GetTextWidth(k.name) + font->GetTextWidth(one) < kNameWidthLimit) {
      k.name[n] = c;
      k.name[n + 1] = 0;
    }
  };
  int selected = k.selected[k.row];
  if (take && k.row == 0) {
    append(kRows[0][selected]);
  } else if (take) {
    // Row 1 tests its command cells first; the first index that appends its own character is 4.
    switch (selected) {
    case kDelete:
      if (int n = Length(k.name))
        k.name[n - 1] = 0;
      break;
    case kTake: {
      // Never more than the caller's buffer holds.
      int n = std::min(Length(k.name), k.targetSize - 1);
      std::copy_n(k.name, n, k.target);
      k.target[n] = 0;
      answer = kNameTaken;
      break;
    }
    case kGlyphs: k.glyphs = !k.glyphs; break;
    case kSpace: append(u' '); break;
    default: append(kRows[1][selected]); break;
    }
  }
  if (cancel)
    answer = kNameCancelled;
  // Closing here makes the next call return 0, so the answer is given once.
  if (answer) {
    k.open = false;
    boxOpen = 0;
  }
  return answer;
}
