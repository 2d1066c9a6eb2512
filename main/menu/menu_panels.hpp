#pragma once
// The panels that several menu screens share: the track panel (discipline,
// venue, the course's figures and record), the conditions panel (the
// weather and the wax mix with its rating) and the embedded panels that
// host screens draw inside their own pages (registry 86 to 93): the
// athlete values, the talent points, the empty and state panels, the wax
// mix and a driver's statistics. The embedded panels are never current:
// their hosts hand their data over, draw them (OnFrame) and take the
// results back.
//
// What each panel shows is worked out apart from its drawing, as pieces of
// text and pictures at places on the 800x600 screen, which DrawPanelItems
// puts on the screen through the menu's GUI.

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/types.hpp"
#include "main/app/race_setup.hpp"
#include "main/app/shop_catalog.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/menu_screen.hpp"
#include "main/menu/menu_tables.hpp"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

class Menu;
class MenuGui;
struct DriverProfile;
struct DriverRecord;

// A rectangle of the 800x600 screen.
struct PanelRect {
  float x0, y0, x1, y1;
};

// One piece of a panel: a text from its top left corner, cut where it
// reaches the right edge of its place; a sprite of the menu's set filling
// its place; or a frame around its place.
struct PanelItem {
  enum Kind { Text, Sprite, Frame } kind;
  PanelRect place;
  std::u16string text;
  int sprite = -1;
};

// The pieces of a panel in drawing order.
using PanelItems = std::vector<PanelItem>;

// The menu's white cell: frames and bars.
constexpr int kPanelCellSprite = 87;
constexpr uint32_t kPanelFrameColour = 0xDDCCCCCC;

// Draws the pieces with the GUI's sprites and text in the style (the plain
// one unless given), faded with the menu's transition; a frame is four
// bars two units wide.
void DrawPanelItems(MenuGui& gui, const PanelItems& items, uint32_t textStyle = 0);
// The frame of a box of the content area (its origin at (330, 108)): the
// screens draw their boxes as frames, so that the small text on them stays
// visible.
void DrawContentBox(MenuGui& gui, float x, float y, float w, float h);

// ---- building pieces

// A text formatted by the engine's typed formatter (at most 255 code
// units).
template <class... A>
std::u16string Format(const char16_t* format, const A&... args)
{
  char16_t text[256];
  sSPrintFW(text, int(sCountOf(text)), format, args...);
  return text;
}
// A text from (x, y), cut at `right` (none: 0).
void AddText(PanelItems& items, float x, float y, std::u16string text, float right = 0);
void AddSprite(PanelItems& items, int sprite, const PanelRect& place);
// A square picture of `size` from its top left corner.
void AddPicture(PanelItems& items, int sprite, float x, float y, float size);
void AddFrame(PanelItems& items, const PanelRect& rect);
// The top of row `row` of a panel split by per-cent weights.
float RowTop(const PanelRect& panel, std::initializer_list<int> weights, int row);
// `value` (clamped to 0 to `segments`) of `segments` cells across the place.
void AddSegmentBar(PanelItems& items, const PanelRect& place, int value, int segments);

// ---- the track panel

// The track panel's place and its three rows (25, 40 and 35 per cent).
constexpr PanelRect kTrackPanel = {330, 100, 752, 554};
constexpr std::initializer_list<int> kTrackPanelRows = {25, 40, 35};

// The figures and the record of a venue's course of a discipline:
// headings, pictures, names, the five labelled rows (gates, drop, length,
// record holder, record time).
PanelItems TrackPanelItems(Menu& menu, int discipline, int venue);

// The track panel's selectors: the discipline steps over the four with
// wrap-around and picks its venue list's current venue; the venue steps
// along the discipline's list with wrap-around. The venue follows the
// list's entry.
void StepTrackDiscipline(RaceSetup& race, int& discipline, int& venue, int step);
void StepTrackVenue(RaceSetup& race, int discipline, int& venue, int step);

// ---- the wax mix (panel 92) and the conditions panel

// 92, the wax panel: the two lists of mix weights the rating reads, with
// the race conditions they are meant for, and the wax and the list the
// sliders edit. Its hosts draw it with Menu::DrawConditionsPanel.
class Panel92 : public MenuScreen {
public:
  static constexpr int kLists = 2;
  static constexpr int kListWaxes = 10;

  WaxMix mix{};
  int list = 0;      // 0 the types 10 to 19, 1 the types 0 to 9
  int selected = 0;  // 0 to 9 within the list

  // A copy of the race's conditions; the weights stay.
  void SetConditions(const RaceConditions& conditions) { mix.conditions = conditions; }
  // The weight of a wax of the current list, clamped to 0 to 1.
  void SetWeight(int wax, float weight);
  // The sum of all twenty weights.
  float TotalWeight() const;
  // The wax type (0 to 19) behind a slider of the current list, which is
  // also its slot of the wax stock.
  int TypeOf(int wax) const { return WaxSlot(list, wax); }
};

// The conditions panel: at the left the weather ("%.1f°" temperature,
// "%3.1f%%" humidity, "%3.1f %%" fresh snow) and the rating as a per cent
// bar and a bar of ten segments; at the right one slider row per wax of
// the current list with its name, the scale "0%", "50%", "100%" and the
// amount "%dg" (a full slider is 100 g).
constexpr PanelRect kConditionsPanel = {330, 100, 752, 554};
PanelItems ConditionsPanelItems(const Menu& menu, const Panel92& panel);

// ---- the embedded panels

// Four values that points raise: each point raises one by the step, up
// to the limit, and a value can be lowered back no further than it was
// handed over, which returns the point. Leave with `cancelled` puts the
// values and points handed over back.
template <class T>
class PointSpinner {
public:
  // The values are clamped to 0 to the limit; no points below 0.
  void Hand(const T (&handed)[4], int handedPoints, T step, T limit)
  {
    step_ = step;
    limit_ = limit;
    for (int i = 0; i < 4; i++)
      values[i] = start_[i] = std::clamp(handed[i], T(0), limit);
    points = startPoints_ = std::max(handedPoints, 0);
  }
  // Raises (+1) or lowers (-1) value 0 to 3; false when the points or the
  // bounds do not allow it.
  bool Spin(int index, int direction)
  {
    sVERIFY(index >= 0 && index < 4 && (direction == 1 || direction == -1));
    T next = values[index] + step_ * T(direction);
    // Half a step of room, so that float steps land back on their start.
    if (direction > 0 ? points < 1 || next > limit_ : next + step_ / 2 < start_[index])
      return false;
    values[index] = next;
    points -= direction;
    return true;
  }
  void Leave(bool cancelled)
  {
    if (!cancelled)
      return;
    std::copy(std::begin(start_), std::end(start_), values);
    points = startPoints_;
  }

  T values[4] = {};
  int points = 0;

private:
  T start_[4] = {};
  int startPoints_ = 0;
  T step_ = 0, limit_ = 0;
};

// 86: the athlete values of the driver the host hands over, raised by
// kStep per cent a point up to 100.
class ValuesPanel : public MenuScreen, public PointSpinner<float> {
public:
  static constexpr float kStep = 5.0f;

  void Enter(const DriverRecord& driver, int points);
  PanelItems Items() const;
  void OnFrame() override;

  const DriverRecord* driver = nullptr;
};

// 87: the talent points, titled with text 178: four talents the host
// hands over, raised by one a point up to 25.
class TitledPanel : public MenuScreen, public PointSpinner<int> {
public:
  static constexpr int kTitleText = 178;
  static constexpr int kMaxTalent = 25;

  void Enter(const int (&talents)[4], int points) { Hand(talents, points, 1, kMaxTalent); }
  PanelItems Items() const;
  void OnFrame() override;
};

// 88 draws nothing itself (its hosts draw the player card on it).
class EmptyPanel : public MenuScreen {};

// A label (element `element`) over an amount of money (the next element)
// in the money format.
void DrawMoneyLines(MenuGui& gui, int element, int label, float x, float labelY, float amountY, int amount);

// Why a shop item cannot be bought yet: it needs a level above the
// player's, or an achievement (hint 1 to 16) whose game-data byte is still
// clear.
struct ShopLock {
  bool level = false;
  bool hint = false;
  bool Any() const { return level || hint; }
};
ShopLock ShopItemLock(const ShopItem& item, int level, const uint8_t (&hints)[16]);

// 89 to 91 carry a page state for their hosts. 89 is the shop's item page,
// which the ten category pages share: `page` is its box, and the cancel
// flag decides what leaving a category page does.
class StatePanel : public MenuScreen {
public:
  // The boxes of the item page.
  enum ShopBox { kBrowsing, kConfirmBuy, kNoMoney, kAlreadyHeld, kLocked };
  // What the buy button opens for the item under the selector.
  static ShopBox BuyAnswer(bool locked, bool held, int money, int price);

  // One frame of a category's item page over its first `offered` items:
  // the item under the selector (the profile's choice `item`, edited in
  // place so that the skier wears it) with its lock or its look, its
  // qualities, price and the money, the boxes, back and buy. A category
  // that offers no item shows an empty page that buys nothing.
  void ShopItemPage(DriverProfile& profile, int category, int offered, int& item, int heldItem);

  int page = 0;
  // Set on every enter of a category page and cleared only by the buy box,
  // so that leaving a page charges only for a confirmed purchase.
  uint8_t cancelled = 1;

private:
  void ShopBoxes();
  void DrawShopLock(const ShopLock& lock, const ShopItem& item, int level);
  void DrawShopValues(const ShopItem& item, int category);
};

// 93: a player's statistics of one league (its heading text 625 on, the
// league chosen by a selector with wrap-around): rows of texts 172, 175
// and 267 with the league's placings. It draws the profile its host hands
// over; nothing without one.
class DriverStatsPanel : public MenuScreen {
public:
  void StepLeague(int step);
  PanelItems Items(const DriverProfile& profile) const;
  void OnFrame() override;

  const DriverProfile* profile = nullptr;
  int league = 0;
};

