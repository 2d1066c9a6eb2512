/*
 * Turns menu data into lists of text, sprite and frame pieces, and draws such a list in one pass.
 * The Items functions work out places and strings, and DrawPanelItems hands them to the GUI; the
 * embedded panels reach it from OnFrame through the global sMenu. The shop's item page works
 * differently: it draws and polls the GUI directly and carries its state from frame to frame in
 * page and cancelled. A click on buy stores an answer in page, the next frame shows the matching
 * box, and a confirmed purchase clears cancelled before the screen is left.
 */
#include "main/menu/menu_panels.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/types.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/text_table.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/screen_text.hpp"
#include "main/menu/venue_figures.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

constexpr float kMargin = 12;
constexpr float kLineHeight = 22;

// Label and value at the left and the middle of a row, each cut at the
// next.
void AddRow(PanelItems& items, const PanelRect& panel, float y, const char16_t* label, std::u16string value)
{
  // For a panel from 330 to 752 the middle is 541: the label runs from 342 to 537 and the value
  // from 541 to 740.
  float middle = (panel.x0 + panel.x1) / 2;
  AddText(items, panel.x0 + kMargin, y, label, middle - 4);
  AddText(items, middle, y, std::move(value), panel.x1 - kMargin);
}

// A wax type's name with its two parts joined again.
std::u16string WaxName(const WaxType& wax)
{
  // A name of one word is held in second with first empty, so it is returned alone, without a
  // leading blank.
  return wax.first[0] ? std::u16string(wax.first) + u" " + wax.second : std::u16string(wax.second);
}

int Wrap(int value, int count)
{
  // C++ keeps the sign of the dividend in %, so the count is added and the remainder taken again:
  // -1 of 4 gives -1, then 3. A count of 0 gives 0 instead of a division by zero.
  return count > 0 ? ((value % count) + count) % count : 0;
}

}  // namespace

void AddText(PanelItems& items, float x, float y, std::u16string text, float right)
{
  // The place of a text has no height; its x1 holds the cut, which DrawPanelItems turns into a
  // width.
  items.push_back({PanelItem::Text, {x, y, right, y}, std::move(text)});
}

void AddSprite(PanelItems& items, int sprite, const PanelRect& place)
{
  items.push_back({PanelItem::Sprite, place, {}, sprite});
}

void AddPicture(PanelItems& items, int sprite, float x, float y, float size)
{
  AddSprite(items, sprite, {x, y, x + size, y + size});
}

void AddFrame(PanelItems& items, const PanelRect& rect)
{
  items.push_back({PanelItem::Frame, rect, {}});
}

void DrawContentBox(MenuGui& gui, float x, float y, float w, float h)
{
  // x and y are relative to this origin, unlike the screen coordinates of the other builders, and
  // the box is drawn at once instead of being returned as pieces.
  constexpr float kContentX = 330, kContentY = 108;
  PanelItems items;
  AddFrame(items, {x + kContentX, y + kContentY, x + kContentX + w, y + kContentY + h});
  DrawPanelItems(gui, items);
}

float RowTop(const PanelRect& panel, std::initializer_list<int> weights, int row)
{
  int above = 0;
  // Adds up the weights of the rows above. In the track panel, 454 units high from 100, row 1
  // starts at 100 + 454 * 0.25 = 213.5 and row 2, with 65 per cent above it, at 395.1. The row
  // must not exceed the number of weights, as the index is not checked.
  for (int i = 0; i < row; i++)
    above += weights.begin()[i];
  return panel.y0 + (panel.y1 - panel.y0) * float(above) / 100.0f;
}

void AddSegmentBar(PanelItems& items, const PanelRect& place, int value, int segments)
{
  // Needs at least one segment, both for the clamp's bounds and for the division below.
  value = std::clamp(value, 0, segments);
  float step = (place.x1 - place.x0) / float(segments);
  for (int s = 0; s < value; s++) {
    float x0 = place.x0 + step * float(s);
    // Each cell stops 2 units short of its step, which leaves the gap that makes the segments
    // countable.
    AddSprite(items, kPanelCellSprite, {x0, place.y0, x0 + step - 2, place.y1});
  }
}

void DrawPanelItems(MenuGui& gui, const PanelItems& items, uint32_t textStyle)
{
  for (const PanelItem& item : items) {
    const PanelRect& r = item.place;
    switch (item.kind) {
    case PanelItem::Text:
      // A right edge that does not lie right of x0 means no cut, so AddText's default of 0 gives
      // an unbounded width.
      gui.Text(item.text.c_str(), r.x0, r.y0, r.x1 > r.x0 ? r.x1 - r.x0 : HUGE_VALF, -1, textStyle);
      break;
    case PanelItem::Sprite:
      gui.DrawSprite(item.sprite, r.x0, r.y0, 0xFFFFFFFF, r.x1 - r.x0, r.y1 - r.y0);
      break;
    case PanelItem::Frame:
      // The four bars lie inside the place, so a frame never reaches beyond the rectangle it was
      // given.
      gui.DrawSprite(kPanelCellSprite, r.x0, r.y0, kPanelFrameColour, r.x1 - r.x0, 2);
      gui.DrawSprite(kPanelCellSprite, r.x0, r.y1 - 2, kPanelFrameColour, r.x1 - r.x0, 2);
      gui.DrawSprite(kPanelCellSprite, r.x0, r.y0, kPanelFrameColour, 2, r.y1 - r.y0);
      gui.DrawSprite(kPanelCellSprite, r.x1 - 2, r.y0, kPanelFrameColour, 2, r.y1 - r.y0);
      break;
    }
  }
}

// ---- the track panel

PanelItems TrackPanelItems(Menu& menu, int discipline, int venue)
{
  // Both numbers are added to text and sprite ids and index the records below, so they must be in
  // range before anything is looked up.
  sVERIFY(discipline >= 0 && discipline < kDisciplines && venue >= 0 && venue < kVenues);
  const PanelRect& p = kTrackPanel;
  const std::initializer_list<int> rows = kTrackPanelRows;
  PanelItems items;
  AddFrame(items, p);

  float y = RowTop(p, rows, 0) + kMargin;
  AddText(items, p.x0 + kMargin, y, GetText(761));
  // The picture starts one line below the heading. The name begins a margin to the right of it, at
  // 330 + 2 * 12 + 64 = 418, and is moved down to stand beside the picture instead of at its top.
  AddPicture(items, 455 + discipline, p.x0 + kMargin, y + kLineHeight, 64);
  AddText(items, p.x0 + 2 * kMargin + 64, y + kLineHeight + 20, GetText(517 + discipline), p.x1 - kMargin);

  y = RowTop(p, rows, 1) + kMargin;
  AddText(items, p.x0 + kMargin, y, GetText(760));
  AddPicture(items, 110 + venue, p.x0 + kMargin, y + kLineHeight, 128);
  AddText(items, p.x0 + 2 * kMargin + 128, y + kLineHeight + 52, GetText(462 + venue), p.x1 - kMargin);

  y = RowTop(p, rows, 2) + kMargin;
  AddText(items, p.x0 + kMargin, y, GetText(766));
  VenueFigures figures = GetVenueFigures(venue, discipline);
  const TrackRecord& best = menu.data.records[0].places[venue][discipline][0];
  const DriverRecord* holder = menu.FindDriver(best.driverId);
  char16_t time[32];
  FormatRecordTime(best.time, time, int(sCountOf(time)));
  // Values and labels are matched by position, so a new row must be put at the same place in both
  // arrays. The label ids skip 766, which is this section's heading.
  const std::u16string values[5] = {
      Format(u"%d", figures.gates),
      Format(u"%.2fm", figures.drop),
      Format(u"%.2fm", figures.length),
      Format(u"%s %s", holder->firstName, holder->lastName),
      time,
  };
  // The label of each row: gates, drop, length, record holder, record time.
  constexpr int kLabels[5] = {762, 763, 764, 765, 767};
  // Row 0 is placed one line down because the heading holds the first line.
  for (int row = 0; row < 5; row++)
    AddRow(items, p, y + kLineHeight * float(row + 1), GetText(kLabels[row]), values[row]);
  return items;
}

void StepTrackDiscipline(RaceSetup& race, int& discipline, int& venue, int step)
{
  // The venue comes from the position the new discipline's list remembers, not from the venue
  // shown before. An empty list leaves the old venue standing although the discipline has changed.
  discipline = Wrap(discipline + step, kDisciplines);
  const VenueList& list = race.venueLists[discipline];
  if (list.count > 0)
    venue = list.list[Wrap(list.position, list.count)];
}

void StepTrackVenue(RaceSetup& race, int discipline, int& venue, int step)
{
  VenueList& list = race.venueLists[Wrap(discipline, kDisciplines)];
  if (list.count <= 0)
    return;
  // The new position is written back to the list, so StepTrackDiscipline finds the same venue
  // again when the player returns to this discipline. With five venues, a step of -1 from position
  // 0 leads to position 4.
  list.position = Wrap(list.position + step, list.count);
  venue = list.list[list.position];
}

// ---- the wax mix and the conditions panel

void Panel92::SetWeight(int wax, float weight)
{
  // The list is checked along with the wax because it is a public field that hosts can set
  // directly.
  sVERIFY(wax >= 0 && wax < kListWaxes && list >= 0 && list < kLists);
  mix.weights[list][wax] = std::clamp(weight, 0.0f, 1.0f);
}

float Panel92::TotalWeight() const
{
  float sum = 0;
  // Runs over both lists, whichever one the sliders show, so a mix made in the other list still
  // counts.
  for (const auto& weights : mix.weights)
    for (float weight : weights)
      sum += weight;
  return sum;
}

PanelItems ConditionsPanelItems(const Menu& menu, const Panel92& panel)
{
  const PanelRect& p = kConditionsPanel;
  const float middle = (p.x0 + p.x1) / 2;
  const float* weather = panel.mix.conditions.values;
  // The left box is a panel of its own, so AddRow splits this half and not the whole: it ends at
  // 537 and its values start at 433.5. The right box begins at 545, which leaves a gap of 8.
  const PanelRect left = {p.x0, p.y0, middle - 4, p.y1};
  PanelItems items;
  AddFrame(items, left);
  AddFrame(items, {middle + 4, p.y0, p.x1, p.y1});

  // The weather and the rating at the left, labelled with the training
  // page's labels.
  float x = p.x0 + kMargin, y = p.y0 + kMargin;
  AddRow(items, left, y, GetText(692), Format(u"%.1f°", weather[kTemperatureCondition]));
  AddRow(items, left, y + kLineHeight, GetText(693), Format(u"%3.1f%%", weather[kHumidityCondition]));
  // The snow mix is held as a fraction and scaled here, while the humidity above is printed as it
  // stands.
  AddRow(items, left, y + 2 * kLineHeight, GetText(690), Format(u"%3.1f %%", 100.0f * weather[kSnowMixCondition]));
  float rating = menu.RateWaxForWeather(panel.mix);
  // Four lines down leaves one line empty between the weather and the rating. The bar is 541 - 4 -
  // 12 - 342 = 183 units wide.
  float barTop = y + 4 * kLineHeight, barWidth = middle - 4 - kMargin - x;
  AddRow(items, left, barTop, GetText(694), Format(u"%3.1f%%", 100.0f * rating));
  const int cell = kPanelCellSprite;
  float barY = barTop + kLineHeight;
  AddSprite(items, cell, {x, barY, x + barWidth * rating, barY + 12});
  // The same rating again in tenths, rounded to the nearest: 0.64 fills 6 of the 10 cells, 0.66
  // fills 7.
  AddSegmentBar(items, {x, barY + kLineHeight, x + barWidth, barY + kLineHeight + 12}, int(std::lround(rating * 10.0f)), 10);

  // One slider row a wax of the list at the right, under the scale: the
  // name, cut before the amount, over the slider's track.
  x = middle + 4 + kMargin;
  // The slider runs from 557 to 740. With steps of 42 the tenth row starts at 514 and its knob
  // ends at 547, just inside the panel's lower edge of 554, so more rows or a larger step would
  // not fit.
  const float sliderWidth = p.x1 - kMargin - x, amountX = p.x1 - kMargin - 54, rowStep = 42;
  AddText(items, x, y, u"0%");
  AddText(items, x + sliderWidth / 2 - 16, y, u"50%");
  AddText(items, amountX, y, u"100%");
  for (int wax = 0; wax < Panel92::kListWaxes; wax++) {
    float top = y + 24 + rowStep * float(wax);
    int type = panel.TypeOf(wax);
    // The wax types are loaded and freed with the enter tables. While the vector is empty, the
    // size check leaves the name blank instead of reading past its end.
    AddText(items, x, top, type < int(menu.waxTypes.size()) ? WaxName(menu.waxTypes[size_t(type)]) : u"", amountX - 4);
    float weight = panel.mix.weights[panel.list][wax];
    AddText(items, amountX, top, Format(u"%dg", int(std::lround(weight * 100.0f))));
    // The knob is centred on the weight and so stands 3 units over the track's end at 0 and at 1.
    // A weight of 0.25 reads 25g and puts the knob at 557 + 45.75.
    float track = top + 26, knob = x + sliderWidth * weight;
    AddFrame(items, {x, track - 4, x + sliderWidth, track + 4});
    AddSprite(items, cell, {knob - 3, track - 7, knob + 3, track + 7});
  }
  return items;
}

// ---- the shop's item page

namespace {

constexpr int kShopHub = 34;
// The same bits choose the buttons a box offers and report the one pressed.
constexpr uint32_t kBoxOk = 0x1, kBoxYes = 0x4, kBoxNo = 0x8;
// The text of each box, by StatePanel::ShopBox.
constexpr int kShopBoxTexts[] = {-1, 747, 748, 749, 750};
constexpr int kMoneyLabel = 74, kMoneyFormat = 277, kPriceLabel = 745;
constexpr int kLockSprite = 445, kStandSprite = 129, kOwnedSprite = 108;
// The quality rows: the label and the value's element; the skis show all
// three qualities, every other category the first.
constexpr int kQualityTexts[3] = {742, 743, 744};
constexpr int kQualityElements[3] = {15, 16, 17};
constexpr int kQualitySegments = 20;
constexpr int kLockHeading = 751, kHintFormat = 752, kLevelFormat = 753, kOwnLevelFormat = 754;
constexpr int kHintTexts = 623;

bool ShowsAllQualities(int category)
{
  return category == SC_DOWNHILL_SKIS || category == SC_SLALOM_SKIS;
}

}  // namespace

void DrawMoneyLines(MenuGui& gui, int element, int label, float x, float labelY, float amountY, int amount)
{
  // Uses two GUI elements, the given one and the next. The shop page therefore passes 11 and 13,
  // which take up 11 to 14.
  gui.TextAt(element, GetText(label), x, labelY, kPanelTextStyle, 190, 20);
  std::u16string money = Format(GetText(kMoneyFormat), amount);
  gui.TextAt(element + 1, money.c_str(), x, amountY, kPanelTextStyle, 190, 20);
}

ShopLock ShopItemLock(const ShopItem& item, int level, const uint8_t (&hints)[16])
{
  int hint = item.values[SV_HINT];
  ShopLock lock;
  // Reaching the level is enough: an item of level 3 is locked at level 2 and open at level 3.
  lock.level = item.values[SV_LEVEL] > level;
  // Hints count from 1 and their bytes from 0, so hint 1 reads byte 0. A hint of 0 fails the range
  // test first and means that no achievement is needed.
  lock.hint = hint >= 1 && hint <= int(sCountOf(hints)) && !hints[hint - 1];
  return lock;
}

StatePanel::ShopBox StatePanel::BuyAnswer(bool locked, bool held, int money, int price)
{
  // The order decides which reason is reported: a lock hides the other two, and an item already
  // held is reported as such even when the money is short. Money equal to the price is enough.
  if (locked)
    return kLocked;
  if (held)
    return kAlreadyHeld;
  return money < price ? kNoMoney : kConfirmBuy;
}

void StatePanel::ShopBoxes()
{
  MenuGui& gui = *sMenu->gui;
  if (page == kBrowsing)
    return;
  // The other boxes only inform and close on OK. Here page also serves as the index into the box
  // texts, so the enum and the table must keep the same order.
  if (page != kConfirmBuy) {
    if (gui.ConfirmWithName(GetText(kShopBoxTexts[page]), kBoxOk, nullptr))
      page = kBrowsing;
    return;
  }
  uint32_t answer = gui.ConfirmWithName(GetText(kShopBoxTexts[page]), kBoxYes | kBoxNo, nullptr);
  if (answer & kBoxYes) {
    // Cleared before the change of screen, so that the flag already stands for a purchase when the
    // page is left. Setting page back keeps the box from opening again on the next visit.
    cancelled = 0;
    page = kBrowsing;
    sMenu->GotoScreen(kShopHub, false, true);
  } else if (answer & kBoxNo) {
    page = kBrowsing;
  }
}

// The lock picture over the preview and, beside it, what unlocks the item.
void StatePanel::DrawShopLock(const ShopLock& lock, const ShopItem& item, int level)
{
  MenuGui& gui = *sMenu->gui;
  gui.DrawSprite(kLockSprite, 366, 181, 0xffffffff, 128, 256);
  // With both reasons shown, the background grows from 80 to 130 to hold two blocks. The level
  // block moves y on by 48, so the hint starts at 338 instead of 290.
  bool both = lock.level && lock.hint;
  gui.Panel(both ? 45 : 46, 170, 150, 242, both ? 130 : 80);
  float x = 510, y = 262;
  gui.Text(GetText(kLockHeading), x, y, 230, -1, kPanelHeadingStyle);
  y += 28;
  if (lock.level) {
    std::u16string needed = Format(GetText(kLevelFormat), item.values[SV_LEVEL]);
    std::u16string own = Format(GetText(kOwnLevelFormat), level);
    gui.Text(needed.c_str(), x, y, 230, -1, kPanelTextStyle);
    gui.Text(own.c_str(), x, y + 22, 230, -1, kPanelTextStyle);
    y += 48;
  }
  if (lock.hint) {
    int hint = item.values[SV_HINT];
    std::u16string needed = Format(GetText(kHintFormat), hint);
    gui.Text(needed.c_str(), x, y, 230, -1, kPanelTextStyle);
    // Each hint takes two text ids, of which the first is used here: hint 3 reads text 623 + 6 =
    // 629.
    gui.WrappedText(GetText(kHintTexts + 2 * hint), x, y + 22, 230, 40, kPanelTextStyle);
  }
}

void StatePanel::DrawShopValues(const ShopItem& item, int category)
{
  MenuGui& gui = *sMenu->gui;
  int rows = ShowsAllQualities(category) ? 3 : 1;
  for (int row = 0; row < rows; row++) {
    float y = 124 + 44 * float(row);
    // The row is an offset from SV_QUALITY, so the three qualities must stay neighbours in values.
    int value = item.values[SV_QUALITY + row];
    std::u16string label = Format(u"%s %d", GetText(kQualityTexts[row]), value);
    gui.Text(label.c_str(), 344, y, 250, -1, kPanelTextStyle);
    // One segment stands for 5 points and the division rounds down: 83 fills 16 of 20, and 100
    // fills the bar.
    gui.SegmentBar(kQualityElements[row], value / 5, kQualitySegments, 344, y + 22, 220, 10);
  }
}

void StatePanel::ShopItemPage(DriverProfile& profile, int category, int offered, int& item, int heldItem)
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.Frame(325, 139, 752, 462);
  // Runs before the page's buttons are polled, so a box opened by the buy button at the end of
  // this method first appears in the next frame.
  ShopBoxes();
  // The choice held on enter may lie outside the items offered.
  const ShopItem* shown = nullptr;
  ShopLock lock;
  int level = menu.GetLevel(profile.points);
  if (offered > 0) {
    // The item is a reference to the profile's choice, so this correction changes the profile as
    // well as the display.
    if (item < 0 || item >= offered)
      item = 0;
    // The item counts within its category; the catalog wants an index over its blocks, hence the
    // block's start.
    shown = menu.shop.GetItem(ShopCatalog::BlockStart(category) + item);
    lock = ShopItemLock(*shown, level, menu.data.hints);
  }
  gui.Panel(1, 0, 0, 422, 356);
  if (shown) {
    if (lock.Any())
      DrawShopLock(lock, *shown, level);
    else
      menu.DrawSkierPreview(&profile, kShopSkier, category);
    DrawShopValues(*shown, category);
  }
  gui.DrawSprite(kStandSprite, 610, 180, 0xffffffff, 140, 280);
  gui.Panel(2, 0, 373, 422, 29);
  if (shown) {
    // The selector edits item in place, while shown still points at the item picked above. After a
    // step, the new name, price and lock therefore follow in the next frame. previewMs is reset
    // only on a real change, not in every frame.
    int before = item;
    gui.Selector(9, item, offered, 598, 489, 4);
    gui.TextAt(10, shown->name, 340, 488, kPanelTextStyle, 250, 20);
    if (item == heldItem)
      gui.DrawSprite(kOwnedSprite, 715, 425, 0xffffffff, 32, 32);
    if (item != before)
      menu.previewMs = 0;
  }
  gui.Panel(4, 0, 419, 201, 35);
  DrawMoneyLines(gui, 13, kMoneyLabel, 335, 528, 545, profile.money);
  gui.Panel(3, 221, 419, 201, 35);
  DrawMoneyLines(gui, 11, kPriceLabel, 556, 528, 545, shown ? shown->values[SV_PRICE] : 0);
  // Leaving by the back button sets the flag that a confirmed purchase clears, so the two ways out
  // can be told apart.
  if (gui.FixedButton(4, GetText(2), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kShopHub, false, true);
  }
  // Without an item the button is drawn disabled, and the second test keeps the null pointer from
  // being read below.
  if ((gui.FixedButton(6, GetText(746), 40, 544, 32, 32, !shown) & MenuGui::kClicked) && shown)
    page = BuyAnswer(lock.Any(), item == heldItem, profile.money, shown->values[SV_PRICE]);
}

// ---- the embedded panels

void ValuesPanel::Enter(const DriverRecord& record, int handedPoints)
{
  // The record is kept by pointer and must outlive the panel's use, while its values are copied
  // into the spinner. Raising a value changes the copy alone, and the host takes the result from
  // there. With a step of 5, a value of 97 cannot rise, as 102 would pass the limit.
  driver = &record;
  Hand(record.athlete.values, handedPoints, kStep, 100.0f);
}

PanelItems ValuesPanel::Items() const
{
  PanelItems items;
  const PanelRect p = {330, 100, 752, 300};
  AddFrame(items, p);
  for (int v = 0; v < 4; v++)
    AddRow(items, p, p.y0 + kMargin + kLineHeight * float(v), GetText(92 + v), Format(u"%.1f%%", values[v]));
  AddRow(items, p, p.y0 + kMargin + kLineHeight * 5, GetText(178), Format(u"%d", points));
  return items;
}

PanelItems TitledPanel::Items() const
{
  PanelItems items;
  const PanelRect p = {330, 100, 752, 300};
  AddFrame(items, p);
  AddText(items, p.x0 + kMargin, p.y0 + kMargin, GetText(kTitleText));
  for (int t = 0; t < 4; t++)
    AddRow(items, p, p.y0 + kMargin + kLineHeight * float(t + 1), GetText(517 + t), Format(u"%d", values[t]));
  AddRow(items, p, p.y0 + kMargin + kLineHeight * 6, GetText(kTitleText), Format(u"%d", points));
  return items;
}

void DriverStatsPanel::StepLeague(int step)
{
  league = Wrap(league + step, 3);
}

// The placings of the chosen league: the sums of the two groups of five
// and the single count.
PanelItems DriverStatsPanel::Items(const DriverProfile& profile) const
{
  // Bytes 0 to 4 form the first group, 5 to 9 the second, and byte 10 stands alone. The sums are
  // int because five bytes can add up to 1275.
  const uint8_t* placings = profile.placing[league].bytes;
  int first = 0, second = 0;
  for (int i = 0; i < 5; i++) {
    first += placings[i];
    second += placings[5 + i];
  }
  PanelItems items;
  const PanelRect p = {330, 100, 752, 300};
  AddFrame(items, p);
  AddText(items, p.x0 + kMargin, p.y0 + kMargin, GetText(625 + league));
  const int texts[3] = {172, 175, 267};
  const int counts[3] = {first, second, placings[10]};
  for (int row = 0; row < 3; row++)
    AddRow(items, p, p.y0 + kMargin + kLineHeight * float(row + 1), GetText(texts[row]), Format(u"%d", counts[row]));
  return items;
}

namespace {

// The embedded panels draw themselves through the menu's GUI while the
// menu is entered.
void DrawThroughMenu(const PanelItems& items)
{
  if (sMenu && sMenu->gui)
    DrawPanelItems(*sMenu->gui, items);
}

}  // namespace

void ValuesPanel::OnFrame()
{
  DrawThroughMenu(Items());
}

void TitledPanel::OnFrame()
{
  DrawThroughMenu(Items());
}

void DriverStatsPanel::OnFrame()
{
  // The profile belongs to the host and must stay alive as long as the panel is drawn with it.
  if (profile)
    DrawThroughMenu(Items(*profile));
}
