/*
 * Draws the card of the player and the smaller one of an opponent, and picks flag sprites and name
 * forms for them. Both cards collect frames, pictures and plain texts in a PanelItems list, draw
 * it in one go and then add the names through the GUI. Names passed in replace those of the driver
 * record, and null keeps the record's own. Without a GUI neither card draws anything.
 */
#include "main/menu/driver_cards.hpp"

#include "base/draw/font.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <iterator>

namespace {

// The first of each nation's sixteen flag sprites. Nations 8 to 17 take
// sixteen-sprite runs of our own in the menu bank's free space between
// the runs of nations 1 to 7; nation 0 takes the run behind them all, as
// sprites 0 to 15 are the GUI's plain quads and button pictures.
constexpr int kFlagBases[] = {403, 147, 131, 259, 195, 323, 275, 371, 163, 179, 211, 227, 243, 291, 307, 339, 355, 387};
// The length of each run in kFlagBases, which the phase steps through.
constexpr int kFlagSteps = 16;

constexpr int kStarSprite = 109, kGroupSprites = 452, kGroups = 3, kMostStars = 4;
constexpr int kRankText = 73, kNoRankText = 662, kStatTexts = 92, kTalentTexts = 525;
// Layout elements of the player card.
constexpr int kStatBars = 30, kTalentLines = 39;
constexpr float kStatBarY[4] = {248, 275, 303, 330};
constexpr float kNameWidth = 255, kOpponentNameWidth = 187;
constexpr uint32_t kCentred = 0x100;

// One star more than the driver's difficulty (0 to 4), 21 apart.
void AddStars(PanelItems& items, int difficulty, float x, float y)
{
  // Difficulty 2 at x 492 puts three stars at 492, 513 and 534. A value below 0 still gives one
  // star, one above 4 gives five.
  for (int k = 0; k <= std::clamp(difficulty, 0, kMostStars); k++)
    AddPicture(items, kStarSprite, x + 21.0f * float(k), y, 32);
}

}  // namespace

int NationFlagSprite(int nation, int phase16)
{
  // Callers must test for -1 before they draw.
  if (nation < 0 || nation >= int(std::size(kFlagBases)))
    return -1;
  // The remainder is taken twice because it is negative for a negative phase: -3 gives -3, then
  // 13. Nation 1 at phase 18 gives 147 + 2 = 149.
  return kFlagBases[nation] + ((phase16 % kFlagSteps) + kFlagSteps) % kFlagSteps;
}

std::u16string CardName(const mFont& font, const char16_t* firstName, const char16_t* lastName, float width)
{
  std::u16string name = Format(u"%s %s", firstName, lastName);
  // An empty first name has no initial to shorten to, so the name is returned even when it is too
  // wide.
  if (font.GetTextWidth(name.c_str()) <= width || !firstName[0])
    return name;
  // Not measured again, so a long last name can still exceed the width.
  return Format(u"%c. %s", firstName[0], lastName);
}

void Menu::DrawPlayerCard(const DriverRecord& driver, const char16_t* firstName, const char16_t* lastName, int place,
                          int group)
{
  if (!gui)
    return;
  PanelItems items;
  int flag = NationFlagSprite(driver.nation, phase16);
  if (flag >= 0)
    AddSprite(items, flag, {685, 107, 755, 142});
  AddStars(items, driver.difficulty, 492, 160);
  // Both conditions are needed: the group picks one of three sprites, so a place with a group
  // outside 0 to 2 shows as unranked.
  bool ranked = place > 0 && group >= 0 && group < kGroups;
  AddText(items, 500, 190, ranked ? Format(u"%s %d", GetText(kRankText), place) : GetText(kNoRankText), 705);
  if (ranked)
    AddPicture(items, kGroupSprites + group, 710, 180, 40);
  // Labels sit 3 above the top of their bars, which are drawn further down from the same
  // kStatBarY.
  for (int k = 0; k < 4; k++)
    AddText(items, 500, kStatBarY[k] - 3, GetText(kStatTexts + k), 578);
  DrawPanelItems(*gui, items, kScreenTextStyle);
  gui->Text(firstName ? firstName : driver.firstName, 500, 107, kNameWidth, -1, kScreenTextStyle | 2);
  gui->Text(lastName ? lastName : driver.lastName, 500, 130, kNameWidth, -1, kScreenTextStyle | 2);
  // Stats run from 0 to 100 and the bar takes a fraction: 75 fills 0.75 of it.
  for (int k = 0; k < 4; k++)
    gui->PercentBar(kStatBars + k, driver.athlete.values[k] * 0.01f, 582, kStatBarY[k], 108, 12, true, 0, 0);
  DrawContentBox(*gui, 167, 263, 255, 125);
  for (int k = 0; k < 4; k++) {
    // The four lines lie 27 apart, at 380, 407, 434 and 461.
    std::u16string line = Format(u"%s %d", GetText(kTalentTexts + k), driver.talents.values[k]);
    gui->TextAt(kTalentLines + k, line.c_str(), 510, 380 + 27.0f * float(k), kScreenTextStyle, 235, 20);
  }
  DrawSkierPreview(&driver, kPlayerCardSkier);
}

void Menu::DrawOpponentCard(const DriverRecord& driver, const char16_t* firstName, const char16_t* lastName)
{
  if (!gui)
    return;
  PanelItems items;
  AddFrame(items, {550, 108, 752, 324.2f});
  AddStars(items, driver.difficulty, 673, 130);
  DrawPanelItems(*gui, items, kScreenTextStyle);
  // The name is measured and drawn in the same style; with another font the fitted width would no
  // longer hold.
  constexpr uint32_t style = kScreenTextStyle | kCentred;
  std::u16string name = CardName(*gui->FontForStyle(style), firstName ? firstName : driver.firstName,
                                 lastName ? lastName : driver.lastName, kOpponentNameWidth);
  gui->Text(name.c_str(), 652, 110, kOpponentNameWidth + 1, -1, style);
}
