/*
 * Keeps one rectangle per screen and element that wins over the one the calling code passes in,
 * and turns the table into a flat run of words and back. Use is the way in for a widget: the first
 * call for an element stores the caller's rectangle and raises the flag, later calls return what
 * is stored. Edit changes stored values in place and DrawOverlay shows the same element, both
 * finding it through the screen's id, editField and editElement. Write and Read have to keep one
 * field order.
 */
#include "main/menu/screen_layout.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/word_cursor.hpp"
#include "base/sys/input.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu_screen.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kElementTag = 1;
constexpr int kFirstField = 1, kLastField = 8;
constexpr uint32_t kSpace = ' ', kUp = 0x10026, kDown = 0x10027, kLeft = 0x10028, kRight = 0x10029;
constexpr uint32_t kShiftBits = 0xe0000;
// Drops bits 17 to 19, where kShiftBits lie, so a shifted arrow still compares equal to kLeft or
// kRight. Bit 31 is kept, so a key that has it set matches none of the codes above.
constexpr uint32_t kKeyMask = 0x8001ffff;

// The editor's fields: 1 element, 2-5 the rectangle, 6 the sprite, 7 reset
// the element, 8 text debug.
enum Field { kElementField = 1, kX, kY, kWidth, kHeight, kSprite, kReset, kTextDebug };

}  // namespace

void ScreenLayout::Clear()
{
  std::memset(elements_, 0, sizeof elements_);
}

LayoutElement& ScreenLayout::Element(int layoutId, int element)
{
  if (element < 0 || element >= kElements || layoutId < 0 || layoutId >= kScreens)
    sFatal("Too much Elements on screen!");
  return elements_[layoutId][element];
}

void ScreenLayout::SetDefault(int layoutId, int element, float x, float y, float width, float height)
{
  LayoutElement& e = Element(layoutId, element);
  if (!e.active) {
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
  }
}

LayoutElement& ScreenLayout::Use(int layoutId, int element, float x, float y, float width, float height)
{
  LayoutElement& e = Element(layoutId, element);
  if (!e.active) {
    // SetDefault only writes while the flag is 0, so the flag has to be raised after it. The
    // element's sprite is left as it was.
    SetDefault(layoutId, element, x, y, width, height);
    e.active = 1;
  }
  return e;
}

std::vector<uint8_t> ScreenLayout::Write() const
{
  std::vector<uint8_t> bytes(kFileBytes, 0);
  sWordWriter out(bytes.data(), bytes.size());
  out.Int(kVersion);
  out.Int(kScreens);
  for (const auto& screen : elements_) {
    for (const LayoutElement& e : screen) {
      out.Word(kElementTag);
      out.Int(int8_t(e.active));
      out.Float(e.x);
      out.Float(e.y);
      out.Float(e.width);
      out.Float(e.height);
      out.Int(e.sprite);
    }
    out.Word(kScreenMarker);
  }
  out.Word(kEndMarker);
  out.Word(0);
  sVERIFY(out.Written() == kFileBytes);
  return bytes;
}

bool ScreenLayout::Read(const uint8_t* data, size_t size, std::string& error)
{
  // Starting from zero matters for a file with fewer than kScreens screens: the ones it does not
  // hold stay inactive and take the code's rectangles on first use.
  Clear();
  sWordReader in(data, size);
  int version = in.Int(), screens = in.Int();
  if (in.Failed())
    error = "too short";
  else if (version > kVersion)
    error = "version " + std::to_string(version);
  else if (screens < 1 || screens > kScreens)
    error = "screen count " + std::to_string(screens);
  for (int s = 0; error.empty() && s < screens; s++) {
    for (LayoutElement& e : elements_[s]) {
      // A slot without the tag takes up one word instead of seven and leaves its element zeroed.
      if (in.Word() != kElementTag)
        continue;
      e.active = uint8_t(in.Word());
      e.x = in.Float();
      e.y = in.Float();
      e.width = in.Float();
      e.height = in.Float();
      e.sprite = in.Int();
      if (e.sprite < 0 || e.sprite >= MenuGui::kSprites)
        error = "sprite " + std::to_string(e.sprite);
    }
    in.Word();  // the screen marker
  }
  if (error.empty()) {
    // This one check covers the whole loop above, which relies on the reader keeping its failure
    // once it is set.
    uint32_t end = in.Word();
    if (in.Failed())
      error = "too short";
    else if (end != kEndMarker)
      error = "no end marker";
  }
  if (error.empty())
    return true;
  Clear();
  return false;
}

void ScreenLayout::Edit(MenuScreen& screen, uint32_t key, uint8_t& textDebug)
{
  bool shift = key & kShiftBits;
  uint32_t plain = key & kKeyMask;
  bool action = plain == kSpace;
  // Only left and right give a step, 1 wide or 10 with shift; for other keys it is 0 and the
  // additions below change nothing.
  float step = plain == kLeft ? -1.0f : plain == kRight ? 1.0f : 0.0f;
  if (shift)
    step *= 10;
  if (plain == kUp)
    screen.editField--;
  if (plain == kDown)
    screen.editField++;
  screen.editField = std::clamp(screen.editField, kFirstField, kLastField);
  if (screen.editField == kElementField) {
    screen.editElement = std::clamp(screen.editElement + int(step), 0, kElements - 1);
    return;
  }
  LayoutElement& e = Element(screen.id, screen.editElement);
  switch (screen.editField) {
  case kX: e.x += step; break;
  case kY: e.y += step; break;
  case kWidth: e.width += step; break;
  case kHeight: e.height += step; break;
  case kSprite:
    e.sprite = std::clamp(e.sprite + int(step), 0, MenuGui::kSprites - 1);
    [[fallthrough]];
  case kReset:
    // Clearing the flag keeps the numbers until the next Use, which then overwrites the rectangle
    // with its caller's. The sprite field falls through to here, so space resets the element there
    // too.
    if (action) {
      e.active = 0;
      sDPrintF("Resetted Element!\n");
    }
    break;
  case kTextDebug:
    if (action)
      textDebug = !textDebug;
    break;
  default: break;
  }
}

void ScreenLayout::DrawOverlay(MenuGui& gui, const MenuScreen& screen, int registryIndex, bool textDebug)
{
  const LayoutElement& e = Element(screen.id, screen.editElement);
  char16_t lines[10][64];
  auto mark = [&](int field) { return char16_t(screen.editField == field ? u'>' : u' '); };
  sSPrintFW(lines[0], 64, u"  Screen ID: %d", screen.id);
  sSPrintFW(lines[1], 64, u"  Screen Num: %d", registryIndex);
  sSPrintFW(lines[2], 64, u"%c Elem ID: %d", mark(kElementField), screen.editElement);
  sSPrintFW(lines[3], 64, u"%c X-Position: %d", mark(kX), int(e.x));
  sSPrintFW(lines[4], 64, u"%c Y-Position: %d", mark(kY), int(e.y));
  sSPrintFW(lines[5], 64, u"%c X-Size: %d", mark(kWidth), int(e.width));
  sSPrintFW(lines[6], 64, u"%c Y-Size: %d", mark(kHeight), int(e.height));
  sSPrintFW(lines[7], 64, u"%c SpriteNum: %d", mark(kSprite), e.sprite);
  sSPrintFW(lines[8], 64, u"%c Reset Screenelem", mark(kReset));
  sSPrintFW(lines[9], 64, u"%c Text Debug %s", mark(kTextDebug), textDebug ? u"an" : u"aus");
  // Opaque black text, outlined in white.
  constexpr uint32_t kOverlayStyle = 0x1d000000;
  for (int i = 0; i < 10; i++)
    gui.Text(lines[i], 20, 50 + 14 * float(i), 800, -1, kOverlayStyle);
  // The 4 by 4 markers are pulled in by 4 to lie inside the rectangle: with x 100 and width 50 the
  // right pair starts at 146 and ends at 150.
  const float corners[4][2] = {{e.x, e.y}, {e.x + e.width - 4, e.y}, {e.x, e.y + e.height - 4},
                               {e.x + e.width - 4, e.y + e.height - 4}};
  for (const auto& corner : corners)
    gui.DrawSprite(2, corner[0], corner[1], 0xffff0000, 4, 4);
}
