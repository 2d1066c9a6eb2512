#include "main/menu/menu_panels.hpp"

#include "base/core/debug.hpp"
#include "base/core/format.hpp"
#include "base/core/types.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/text_table.hpp"
#include "main/app/track_records.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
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
  float middle = (panel.x0 + panel.x1) / 2;
  AddText(items, panel.x0 + kMargin, y, label, middle - 4);
  AddText(items, middle, y, std::move(value), panel.x1 - kMargin);
}

// A wax type's name with its two parts joined again.
std::u16string WaxName(const WaxType& wax)
{
  return wax.first[0] ? std::u16string(wax.first) + u" " + wax.second : std::u16string(wax.second);
}

int Wrap(int value, int count)
{
  return count > 0 ? ((value % count) + count) % count : 0;
}

}  // namespace

void AddText(PanelItems& items, float x, float y, std::u16string text, float right)
{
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

float RowTop(const PanelRect& panel, std::initializer_list<int> weights, int row)
{
  int above = 0;
  for (int i = 0; i < row; i++)
    above += weights.begin()[i];
  return panel.y0 + (panel.y1 - panel.y0) * float(above) / 100.0f;
}

void AddSegmentBar(PanelItems& items, const PanelRect& place, int value, int segments)
{
  value = std::clamp(value, 0, segments);
  float step = (place.x1 - place.x0) / float(segments);
  for (int s = 0; s < value; s++) {
    float x0 = place.x0 + step * float(s);
    AddSprite(items, kPanelCellSprite, {x0, place.y0, x0 + step - 2, place.y1});
  }
}

void DrawPanelItems(MenuGui& gui, const PanelItems& items, uint32_t textStyle)
{
  for (const PanelItem& item : items) {
    const PanelRect& r = item.place;
    switch (item.kind) {
    case PanelItem::Text:
      gui.Text(item.text.c_str(), r.x0, r.y0, r.x1 > r.x0 ? r.x1 - r.x0 : HUGE_VALF, -1, textStyle);
      break;
    case PanelItem::Sprite:
      gui.DrawSprite(item.sprite, r.x0, r.y0, 0xFFFFFFFF, r.x1 - r.x0, r.y1 - r.y0);
      break;
    case PanelItem::Frame:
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
  sVERIFY(discipline >= 0 && discipline < kDisciplines && venue >= 0 && venue < kVenues);
  const PanelRect& p = kTrackPanel;
  const std::initializer_list<int> rows = kTrackPanelRows;
  PanelItems items;
  AddFrame(items, p);

  float y = RowTop(p, rows, 0) + kMargin;
  AddText(items, p.x0 + kMargin, y, GetText(761));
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
  const std::u16string values[5] = {
      Format(u"%d", figures.gates),
      Format(u"%.2fm", figures.drop),
      Format(u"%.2fm", figures.length),
      Format(u"%s %s", holder->firstName, holder->lastName),
      time,
  };
  // The label of each row: gates, drop, length, record holder, record time.
  constexpr int kLabels[5] = {762, 763, 764, 765, 767};
  for (int row = 0; row < 5; row++)
    AddRow(items, p, y + kLineHeight * float(row + 1), GetText(kLabels[row]), values[row]);
  return items;
}

void StepTrackDiscipline(RaceSetup& race, int& discipline, int& venue, int step)
{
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
  list.position = Wrap(list.position + step, list.count);
  venue = list.list[list.position];
}

// ---- the wax mix and the conditions panel

void Panel92::SetWeight(int wax, float weight)
{
  sVERIFY(wax >= 0 && wax < kListWaxes && list >= 0 && list < kLists);
  mix.weights[list][wax] = std::clamp(weight, 0.0f, 1.0f);
}

float Panel92::TotalWeight() const
{
  float sum = 0;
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
  const PanelRect left = {p.x0, p.y0, middle - 4, p.y1};
  PanelItems items;
  AddFrame(items, left);
  AddFrame(items, {middle + 4, p.y0, p.x1, p.y1});

  // The weather and the rating at the left, labelled with the training
  // page's labels.
  float x = p.x0 + kMargin, y = p.y0 + kMargin;
  AddRow(items, left, y, GetText(692), Format(u"%.1f°", weather[kTemperatureCondition]));
  AddRow(items, left, y + kLineHeight, GetText(693), Format(u"%3.1f%%", weather[kHumidityCondition]));
  AddRow(items, left, y + 2 * kLineHeight, GetText(690), Format(u"%3.1f %%", 100.0f * weather[kSnowMixCondition]));
  float rating = menu.RateWaxForWeather(panel.mix);
  float barTop = y + 4 * kLineHeight, barWidth = middle - 4 - kMargin - x;
  AddRow(items, left, barTop, GetText(694), Format(u"%3.1f%%", 100.0f * rating));
  const int cell = kPanelCellSprite;
  float barY = barTop + kLineHeight;
  AddSprite(items, cell, {x, barY, x + barWidth * rating, barY + 12});
  AddSegmentBar(items, {x, barY + kLineHeight, x + barWidth, barY + kLineHeight + 12}, int(std::lround(rating * 10.0f)), 10);

  // One slider row a wax of the list at the right, under the scale: the
  // name, cut before the amount, over the slider's track.
  x = middle + 4 + kMargin;
  const float sliderWidth = p.x1 - kMargin - x, amountX = p.x1 - kMargin - 54, rowStep = 42;
  AddText(items, x, y, u"0%");
  AddText(items, x + sliderWidth / 2 - 16, y, u"50%");
  AddText(items, amountX, y, u"100%");
  for (int wax = 0; wax < Panel92::kListWaxes; wax++) {
    float top = y + 24 + rowStep * float(wax);
    int type = panel.TypeOf(wax);
    AddText(items, x, top, type < int(menu.waxTypes.size()) ? WaxName(menu.waxTypes[size_t(type)]) : u"", amountX - 4);
    float weight = panel.mix.weights[panel.list][wax];
    AddText(items, amountX, top, Format(u"%dg", int(std::lround(weight * 100.0f))));
    float track = top + 26, knob = x + sliderWidth * weight;
    AddFrame(items, {x, track - 4, x + sliderWidth, track + 4});
    AddSprite(items, cell, {knob - 3, track - 7, knob + 3, track + 7});
  }
  return items;
}

// ---- the embedded panels

void ValuesPanel::Enter(const DriverRecord& record, int handedPoints)
{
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
  if (profile)
    DrawThroughMenu(Items(*profile));
}

PanelItems SkierPreviewItems(const Menu& menu, const DriverRecord* driver)
{
  if (!menu.menuSkier || !driver)
    return {};
  return {{PanelItem::Frame, kSkierPreview, {}}};
}
