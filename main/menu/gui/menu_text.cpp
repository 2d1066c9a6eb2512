// The menu GUI's passive text: fonts by style word, printed lengths,
// wrapped text, the title bar and the player header.
#include "main/menu/gui/menu_gui.hpp"

#include "base/core/debug.hpp"
#include "base/draw/font.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kHighlightColour = 0xeef3833c;

// ---- text styles
struct Scheme {
  // The edge colour is used by the outline and shadow copies, the text colour by the final print.
  uint32_t edge, text;
};
// Indexed by bits 24-27 of the style word: 0x7000010 takes entry 7, the grey 0xff808080.
constexpr Scheme kSchemes[16] = {
    {0xffffffff, 0xffffffff}, {0xff000000, 0xff4468c6}, {0xff000000, 0xff448658}, {0xff000000, 0xff448686},
    {0xffffffff, 0xffff0000}, {0xffffffff, 0xffff0098}, {0xffffffff, 0xffff9800}, {0xff000000, 0xff808080},
    {0xff000000, 0xff464646}, {0xff000000, 0xff8498ff}, {0xff000000, 0xeef3833c}, {0xff000000, 0xff84ffff},
    {0xffffffff, 0xffff9898}, {0xffffffff, 0xff000000}, {0xffffffff, 0xeef3833c}, {0xff000000, 0xffffffff},
};
// Bits 8-11 of a style word. They say what x means: the left edge, the middle or the right edge of
// the printed text.
constexpr uint32_t kAlignLeft = 0, kAlignCentre = 0x100, kAlignRight = 0x200;
constexpr uint32_t kHalfAlpha = 0x1000;
// The top four bits of a style word. So 0x1a000108 reads as outline, scheme 10, centred, font byte
// 8.
constexpr uint32_t kPlain = 0, kOutline = 1, kShadow = 2;

// The application font of a style's bits 4-7.
int FontOfGroup(uint32_t style)
{
  // Reached when the style's low byte names no font or its font is missing. Style 4 without its
  // font has group 0 and gets AF_MEDIUM.
  switch (style & 0xf0) {
  case 0x10: return AF_LARGE;
  case 0x20: return AF_LABEL;
  case 0x30: return AF_LABEL_LIT;
  default: return AF_MEDIUM;
  }
}

int TextLength(const char16_t* text)
{
  int n = 0;
  while (text[n])
    n++;
  return n;
}

uint32_t HalfAlpha(uint32_t colour)
{
  // Replaces the alpha and does not scale it: 0xeef3833c becomes 0x80f3833c.
  return (colour & 0xffffff) | 0x80000000u;
}

}  // namespace

mFont* MenuGui::FontForStyle(uint32_t style) const
{
  mFont* font = nullptr;
  // The whole low byte must match, so 0x12 is not style 2; it falls through to its group 0x10 and
  // gets AF_LARGE.
  switch (style & 0xff) {
  case 0: font = sGameApp->Font(AF_SMALL); break;
  case 1: font = sGameApp->Font(AF_NORMAL); break;
  case 2: font = sGameApp->Font(AF_LARGE); break;
  case 3:
  case 8: font = sGameApp->Font(AF_BOLD); break;
  case 4: font = fonts_[0]; break;
  case 5: font = fonts_[1]; break;
  default: break;
  }
  return font ? font : sGameApp->Font(FontOfGroup(style));
}

void MenuGui::Text(const char16_t* text, float x, float y, float w, float, uint32_t style)
{
  static const std::u16string kDebugText(256, u'W');
  if (menu_->textDebug)
    text = kDebugText.c_str();
  mFont* font = FontForStyle(style);
  if (!font)
    sFatal("Unknown fontstyle for %s", text);
  int length = TextLength(text);
  int printed = length;
  // The character that reaches w is still printed, so the text can end a little beyond it: with
  // 10-pixel characters and w 45, five are printed, 50 pixels wide.
  for (int n = 1; n <= length; n++)
    if (font->GetTextWidth(text, n) >= w) {
      printed = n;
      break;
    }
  // The loop above would let one character through even for a width of 0.
  if (w <= 0)
    printed = 0;
  float width = font->GetTextWidth(text, printed);
  // Alignment uses the width of the printed part, not w, so cut text is still centred on x or ends
  // at x.
  switch (style & 0xf00) {
  case kAlignLeft: break;
  case kAlignCentre: x -= width / 2; break;
  case kAlignRight: x -= width; break;
  default: sFatal("Unknown fontalignment for %s", text);
  }
  // Rounded down after aligning, because half a width can leave a fraction: x 100 less 20.5 is
  // drawn at 79.
  x = std::floor(x);
  y = std::floor(y);
  Scheme scheme = kSchemes[style >> 24 & 0xf];
  if (style & kHalfAlpha) {
    scheme.edge = HalfAlpha(scheme.edge);
    scheme.text = HalfAlpha(scheme.text);
  }
  uint32_t edge = menu_->FadeColor(scheme.edge, false, false);
  uint32_t colour = menu_->FadeColor(scheme.text, false, false);
  switch (style >> 28) {
  case kPlain: break;
  case kOutline:
    // Four diagonal copies make the outline. They go before the main print, so that the text lies
    // on top.
    for (float dy : {1.0f, -1.0f})
      for (float dx : {1.0f, -1.0f})
        font->Print(x + dx, y + dy, text, edge, printed);
    break;
  case kShadow: font->Print(x + 1, y + 1, text, edge, printed); break;
  default: sFatal("Unknown special for %s", text);
  }
  font->Print(x, y, text, colour, printed);
}

void MenuGui::TextPlain(const char16_t* text, float x, float y)
{
  // No text reaches an infinite width, so the whole string is printed.
  Text(text, x, y, HUGE_VALF, -1, 0);
}

void MenuGui::TwoColourText(const char16_t* text, float x, float y, uint32_t first, uint32_t rest, uint32_t style)
{
  // An empty text has no first character, and text + 1 would point past its terminator.
  if (!text[0])
    return;
  mFont* font = FontForStyle(style);
  float firstWidth = font->GetTextWidth(text, 1), restWidth = font->GetTextWidth(text + 1);
  // The two parts are aligned as one string. The style supplies just the font and the alignment
  // here; its scheme bits are not read.
  if ((style & 0xf00) == kAlignCentre)
    x -= (firstWidth + restWidth) / 2;
  else if ((style & 0xf00) == kAlignRight)
    x -= firstWidth + restWidth;
  font->Print(x, y, text, menu_->FadeColor(first, false, false), 1);
  font->Print(x + firstWidth, y, text + 1, menu_->FadeColor(rest, false, false));
}

void MenuGui::WrappedText(const char16_t* text, float x, float y, float w, float h, uint32_t style)
{
  constexpr int kLines = 19, kLineLength = 100;
  mFont* font = FontForStyle(style);
  std::u16string lines[kLines];
  int count = 0;
  std::u16string line;
  // Stores the current line and begins the next one with `next`. Once 19 lines are stored, further
  // ones are dropped while the scan runs on.
  auto endLine = [&](std::u16string next) {
    if (count < kLines)
      lines[count++] = line;
    line = std::move(next);
  };
  for (const char16_t* c = text; *c; c++) {
    if (*c == u'#') {
      endLine({});
      continue;
    }
    line += *c;
    // A line is also cut when it reaches 100 characters, however narrow it is.
    if (int(line.size()) < kLineLength && font->GetTextWidth(line.c_str()) <= w)
      continue;
    // Cut at the last space; a word wider than the line is cut where it
    // overflows.
    size_t space = line.rfind(u' ');
    // If "hello big w" overflows, "hello big" is stored, "w" starts the next line and the space
    // between them goes. A space at position 0 does not count, as cutting there would store an
    // empty line.
    if (space != std::u16string::npos && space > 0) {
      std::u16string rest = line.substr(space + 1);
      line.resize(space);
      endLine(std::move(rest));
    } else if (line.size() > 1) {
      // The overflowing character moves to the next line. A single character wider than w stays
      // where it is, so each line takes at least one and the scan moves on.
      char16_t last = line.back();
      line.pop_back();
      endLine(std::u16string(1, last));
    }
  }
  // A text ending in '#' has an empty rest here and gets no extra blank line.
  if (!line.empty())
    endLine({});
  float lineStep = font->GetHeight() + 2;
  // Text centres around x, so x moves to the middle of the column. Right-aligned text is not
  // moved: its x is already the right edge.
  if ((style & 0xf00) == kAlignCentre)
    x += w / 2;
  for (int i = 0; i < count; i++)
    Text(lines[i].c_str(), x, y + float(i) * lineStep, w, h, style);
}

void MenuGui::Title(const char16_t* text)
{
  DrawSprite(480, 31.25f, 58.59375f, 0xff96999e, 736, 3.125f);
  Text(GetText(119), 42.97f, 42.97f, 700, 20, 0x7000010);
  Text(GetText(844), 372.97f, 31.25f, 700, 20, 0x1a000108);
  // Style 0x203 aligns right, so the title ends at x 750 however long it is, with its first
  // character highlighted.
  TwoColourText(text, 750, 31.25f, kHighlightColour, 0xff808080, 0x203);
}

void MenuGui::PlayerHeader()
{
  const DriverProfile* profile = menu_->data.GetCurrentProfile();
  if (!profile)
    return;
  constexpr uint32_t kBracket = 0xa000000, kName = 0x8000000;
  mFont* font = FontForStyle(kName);
  Text(u"[", 240, 48, 20, -1, kBracket);
  Text(profile->firstName, 250, 48, 300, -1, kName);
  // The first name starts at 250, so 260 leaves a 10-pixel gap: a first name 60 wide puts the last
  // name at 320.
  float lastX = font->GetTextWidth(profile->firstName) + 260;
  Text(profile->lastName, lastX, 48, 300, -1, kName);
  Text(u"]", lastX + font->GetTextWidth(profile->lastName) + 5, 48, 20, -1, kBracket);
}

