/*
 * Runs the training menu: a hub holding the chosen venue, discipline, driver, weather and wax
 * rating, and the sub-pages around it. The track, skier and weather pages copy the hub's values in
 * OnEnter, change the copy in OnFrame and write it back in OnLeave unless the back button has set
 * cancelled. Screens reach one another through sMenu by screen number, which makes the hub's
 * fields and the wax page's ratingStored shared state. Confirmed weather discards the old rating,
 * and StartRace rates the wax again before it fills sMenu->race and requests the race state. The
 * talents and equipment pages work differently: their sliders write straight into the driver's
 * record and the shop catalogue, so nothing there can be cancelled.
 */
#include "main/menu/screens/training_screens.hpp"

#include "base/core/debug.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr int kHub = 1, kTrackPage = 2, kSkierPage = 3, kWeatherPage = 4, kWaxPage = 5;
constexpr int kTalentsPage = 7, kEquipmentPage = 8, kWaxPanel = 92;
constexpr int kHubTitle = 121, kWeatherTitle = 165;
constexpr int kVenueTexts = 462, kDisciplineTexts = 517, kVenueSprites = 110;
constexpr int kStatTexts = 92, kTalentTexts = 525;
constexpr int kStartSample = 6, kHalfTurnSample = 7;
constexpr int kStartKind = 6, kBackKind = 4, kLeaveKind = 8, kMinusKind = 16, kPlusKind = 14;
constexpr int kPreviousKind = 104, kNextKind = 102;
constexpr int kStartText = 0, kBackText = 2, kLeaveText = 3;
constexpr uint32_t kCentred = 0x100, kRight = 0x200;

// The weather values after humidity, temperature and snow mix (see
// TrainingWeatherScreen).
constexpr int kWind = 3, kWindStrength = 4, kGusts = 5;
constexpr float kWindStrengthRange = 6, kGustsRange = 2;
// The slider's share 0 is -15 degrees and share 1 is +5, so 0 degrees lies at (0 + 15) / 20 =
// 0.75.
constexpr float kColdest = -15, kTemperatureSpan = 20;

// The cast is unchecked: the menu must hold a TrainingScreen under this number, and it must exist
// before a sub-page is entered.
TrainingScreen& Hub()
{
  return static_cast<TrainingScreen&>(*sMenu->Screen(kHub));
}

TrainingWaxScreen& WaxPage()
{
  return static_cast<TrainingWaxScreen&>(*sMenu->Screen(kWaxPage));
}

// The hub's driver; the first selectable one when the index no longer
// names one (a profile was deleted).
DriverRecord* ChosenDriver(int& index)
{
  // The index is a reference, so the fallback to 0 stays in the caller's field. The result is
  // still null when there is no selectable driver at all, and callers have to test it.
  if (!sMenu->GetSelectableDriver(index))
    index = 0;
  return sMenu->GetSelectableDriver(index);
}

int SelectableCount()
{
  int count = 0;
  // Probes upwards until the first null, so the count is right only while the selectable drivers
  // have no gap in their numbering.
  while (sMenu->GetSelectableDriver(count))
    count++;
  return count;
}

bool Clicked(uint32_t bits)
{
  return bits & MenuGui::kClicked;
}

void LeaveButton(int target)
{
  if (Clicked(sMenu->gui->FixedButton(kLeaveKind, GetText(kLeaveText), 40, 545, 32, 32, false)))
    sMenu->GotoScreen(target, false, true);
}

void Heading(int screen, int title)
{
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(sMenu->Screen(screen)->id);
  gui->Title(GetText(title));
}

// The weather's lines as the hub and the weather page print them.
std::u16string FreshSnowLine(float mix)
{
  return Format(u"%s %.0f%%", GetText(690), mix * 100.0f);
}

std::u16string PackedSnowLine(float mix)
{
  return Format(u"%s %.0f%%", GetText(691), (1 - mix) * 100.0f);
}

std::u16string TemperatureLine(float degrees)
{
  return Format(u"%s %.1f°", GetText(692), degrees);
}

std::u16string HumidityLine(float percent)
{
  return Format(u"%s %.1f %%", GetText(693), percent);
}

// A per-cent slider over value / range, the result stored back times the
// range when the slider moved it.
void RangeSlider(int element, float& value, float range, float x, float y, float w)
{
  float share = value / range;
  float before = share;
  sMenu->gui->PercentSlider(element, share, x, y, w, 12, false, 0, 1, 0.01f);
  // Stored only after a real move: dividing and multiplying back each frame could otherwise shift
  // an untouched value by rounding. With a range of 6, a value of 3 shows as 0.5, and a move to
  // 0.75 stores 4.5.
  if (share != before)
    value = share * range;
}

// The quality sliders of the equipment page: the equipment slot, the
// shop category of its article and the value of the article.
struct EquipmentRow {
  int slot, category, value;
};
// The skis' three qualities each, then the other articles the equipment
// score weighs most (the gloves, weighed least, have no row).
constexpr EquipmentRow kSkiRows[] = {
    {1, SC_DOWNHILL_SKIS, SV_QUALITY}, {1, SC_DOWNHILL_SKIS, SV_QUALITY2}, {1, SC_DOWNHILL_SKIS, SV_QUALITY3},
    {2, SC_SLALOM_SKIS, SV_QUALITY},   {2, SC_SLALOM_SKIS, SV_QUALITY2},   {2, SC_SLALOM_SKIS, SV_QUALITY3},
};
// One quality per article here, so the labels of this group need no number.
constexpr EquipmentRow kOtherRows[] = {
    {0, SC_SUITS, SV_QUALITY},   {3, SC_BINDINGS, SV_QUALITY}, {9, SC_BINDING_PLATES, SV_QUALITY},
    {4, SC_HELMETS, SV_QUALITY}, {5, SC_GOGGLES, SV_QUALITY},  {7, SC_BOOTS, SV_QUALITY},
    {8, SC_POLES, SV_QUALITY},
};
struct EquipmentGroup {
  const EquipmentRow* rows;
  int count;
  int caption;
};
// Indexed by the equipment page's group. The skis must stay first, because that page tests for
// group 0 to number the labels and to choose the slider elements.
constexpr EquipmentGroup kEquipmentGroups[] = {
    {kSkiRows, int(std::size(kSkiRows)), 680},
    {kOtherRows, int(std::size(kOtherRows)), 687},
};
constexpr int kEquipmentStatus = 688;

}  // namespace

float TemperatureOfSlider(float share)
{
  // Rounding can turn the 0 degree position into something like -0.000001, which would print as
  // "-0.0"; values between -0.1 and 0 therefore become 0. A share of 0.74 gives -0.2 and is kept.
  float degrees = share * kTemperatureSpan + kColdest;
  return degrees > -0.1f && degrees < 0 ? 0 : degrees;
}

float RoundSnowMix(float mix)
{
  // A mix of 0.347 becomes 34.7, then 35, then 0.35, so the stored value agrees with the whole per
  // cent that the pages print.
  return std::round(mix * 100.0f) / 100.0f;
}

int EquipmentArticle(const DriverRecord& driver, int slot, int category)
{
  // The slot is checked before it indexes the driver's equipment. The count is held to the
  // category's block size, so an item can't reach into the next category's articles. With a block
  // start of 40 and 12 articles, item 5 gives 45 and item 12 gives -1.
  sVERIFY(slot >= 0 && slot < kEquipmentSlots);
  int item = driver.equipment[slot].item;
  int count = std::min(sMenu->shop.Count(category), ShopCatalog::BlockSize(category));
  return item >= 0 && item < count ? ShopCatalog::BlockStart(category) + item : -1;
}

// ---- the hub

TrainingScreen::TrainingScreen()
{
  // Randomize comes first so that the fixed humidity and temperature below have the last word.
  conditions.Randomize();
  conditions.values[kHumidityCondition] = 20.0f;
  conditions.values[kTemperatureCondition] = 0;
}

// A move to a sub-page leaves the flag alone, so a stored rating stays valid while the player goes
// back and forth between the hub and its pages.
void TrainingScreen::OnLeave()
{
  // Back in the main menu the wax is to be rated anew.
  if (sMenu->targetScreen == 0)
    WaxPage().ratingStored = 0;
}

void TrainingScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  Heading(kHub, kHubTitle);
  // Returns at once after the start, so that no other button of this frame can call GotoScreen
  // after StartRace has set the target screen.
  if (Clicked(gui->MainButton(GetText(657), 0, false))) {
    StartRace();
    return;
  }
  // The order is tied to the texts: page k takes text 658 + k, so a page added or moved here needs
  // its text at the same place.
  const int pages[] = {kTrackPage, kSkierPage, kWeatherPage, kWaxPage};
  for (int k = 0; k < int(std::size(pages)); k++)
    if (Clicked(gui->MainButton(GetText(658 + k), 0, false)))
      sMenu->GotoScreen(pages[k], false, true);
  DrawChoice();
  if (DriverRecord* driver = ChosenDriver(driverIndex))
    sMenu->DrawOpponentCard(*driver);
  DrawConditions();
  gui->ReservedButton();
  LeaveButton(0);
}

// Pictures and names are found by offset: the default venue 15 uses sprite 110 + 15 = 125 and text
// 462 + 15 = 477.
void TrainingScreen::DrawChoice()
{
  MenuGui* gui = sMenu->gui;
  DrawContentBox(*gui, 0, 0, 200, 218);
  gui->Text(GetText(664), 430, 110, 190, -1, kScreenTextStyle | kCentred);
  PanelItems items;
  AddPicture(items, kVenueSprites + venue, 366, 140, 128);
  DrawPanelItems(*gui, items, kScreenTextStyle);
  std::u16string place = Format(u"%s %s", GetText(665), GetText(kVenueTexts + venue));
  std::u16string kind = Format(u"%s %s", GetText(666), GetText(kDisciplineTexts + discipline));
  gui->Text(place.c_str(), 430, 282, 190, -1, kScreenTextStyle | kCentred);
  gui->Text(kind.c_str(), 430, 302, 190, -1, kScreenTextStyle | kCentred);
}

void TrainingScreen::DrawConditions()
{
  MenuGui* gui = sMenu->gui;
  const float* weather = conditions.values;
  float snow = weather[kSnowMixCondition];
  DrawContentBox(*gui, 0, 236, 422, 218);
  gui->Text(GetText(689), 340, 350, 390, -1, kScreenTextStyle);
  gui->Text(FreshSnowLine(snow).c_str(), 340, 379, 185, -1, kScreenTextStyle);
  gui->Text(PackedSnowLine(snow).c_str(), 740, 379, 185, -1, kScreenTextStyle | kRight);
  gui->PercentBar(10, snow, 340, 400, 400, 12, true, 0, 0);
  float temperature = weather[kTemperatureCondition], humidity = weather[kHumidityCondition];
  gui->Text(TemperatureLine(temperature).c_str(), 340, 421, 390, -1, kScreenTextStyle);
  // The bars take shares of 0 to 1, so each value is scaled by its own range; 0 degrees fills 0.75
  // of this one.
  gui->PercentBar(11, (temperature - kColdest) / kTemperatureSpan, 340, 441, 400, 12, true, 0, 0);
  gui->Text(HumidityLine(humidity).c_str(), 340, 461, 390, -1, kScreenTextStyle);
  gui->PercentBar(12, humidity * 0.01f, 340, 482, 400, 12, true, 0, 0);
  // Text 695 follows the rating for as long as the wax page has not stored one for the present
  // weather.
  const char16_t* mark = WaxPage().ratingStored ? u"" : GetText(695);
  // The rating counts in thousandths: 800 prints as 80.0% and fills 0.8 of the bar below.
  std::u16string rating = Format(u"%s %1.1f%% %s", GetText(694), float(waxRating) * 0.1f, mark);
  gui->Text(rating.c_str(), 340, 501, 390, -1, kScreenTextStyle);
  gui->PercentBar(13, float(waxRating) * 0.001f, 340, 523, 400, 12, true, 0, 0);
  gui->Text(GetText(696), 340, 539, 185, -1, kScreenTextStyle);
  gui->Text(GetText(697), 740, 539, 185, -1, kScreenTextStyle | kRight);
}

void TrainingScreen::StartRace()
{
  TrainingWaxScreen& wax = WaxPage();
  // Entered by hand because the player may never have opened the wax page: OnEnter gives the panel
  // the hub's present weather, and only then can StoreWaxRating rate against it and put the result
  // into waxRating.
  wax.OnEnter();
  wax.StoreWaxRating();
  DriverRecord* driver = ChosenDriver(driverIndex);
  if (!driver)
    sFatal("no driver to train with");
  sVERIFY(venue >= 0 && venue < kVenues && discipline >= 0 && discipline < kDisciplines);
  RaceSetup& race = sMenu->race;
  // Init precedes the assignments so that it can't undo them.
  race.Init(RM_TRAINING);
  race.discipline = discipline;
  race.venue = venue;
  race.starters = 1;
  // The starter is a pointer to the driver's own record, so the rating set next stays in that
  // record after the run.
  race.startOrder[0] = driver;
  driver->rating = float(waxRating) * 0.001f;
  race.conditions = conditions;
  // The race reads the course's best time from the first records table
  // and enters a run that beats one of its times there itself, once; the
  // hub enters nothing on the return, so an aborted or disqualified run
  // never becomes a record. The league system keeps the career's league:
  // a training run places in no league.
  sMenu->CopyOptionsToRace();

  // Reset only now that driver->rating has taken the value. The hub then shows 80.0% with its mark
  // again until the wax page is confirmed.
  waxRating = kDefaultWaxRating;
  wax.ratingStored = 0;
  sMenu->gui->PlaySample(kStartSample);
  sMenu->targetScreen = kHub;
  sGameApp->RequestFlowState(FS_RACE);
}

// ---- the sub-pages

void TrainingPage::OnEnter()
{
  // With cancelled cleared on entry, a page left by any way other than its back button counts as
  // confirmed and writes its values to the hub.
  MenuScreen::OnEnter();
  cancelled = 0;
}

void TrainingPage::BackAndStart()
{
  MenuGui* gui = sMenu->gui;
  if (Clicked(gui->FixedButton(kBackKind, GetText(kBackText), 40, 505, 32, 32, false))) {
    // Set before GotoScreen, because the page's OnLeave decides by this flag whether to write
    // back.
    cancelled = 1;
    sMenu->GotoScreen(kHub, false, true);
  } else if (Clicked(gui->FixedButton(kStartKind, GetText(kStartText), 40, 545, 32, 32, false))) {
    cancelled = 0;
    sMenu->GotoScreen(kHub, false, true);
  }
}

void TrainingTrackScreen::OnEnter()
{
  TrainingPage::OnEnter();
  venue = Hub().venue;
  discipline = Hub().discipline;
  // Must follow the copies above, since the list is picked by the discipline just taken from the
  // hub.
  sMenu->race.venueLists[discipline].position = 8;
}

void TrainingTrackScreen::OnLeave()
{
  if (cancelled)
    return;
  Hub().venue = venue;
  Hub().discipline = discipline;
}

void TrainingTrackScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  Heading(kTrackPage, 162);
  // The panel is given the page's own pair; the hub's stays as it was until OnLeave.
  sMenu->DrawTrackPanel(discipline, venue);
  DrawContentBox(*gui, -290, 0, 210, 104);
  gui->Text(GetText(844), 44, 108, 200, -1, kScreenTextStyle | 2);
  for (int k = 0; k < 4; k++)
    gui->Text(GetText(845 + k), 44, 134 + 20.0f * float(k), 200, -1, kScreenTextStyle);
  BackAndStart();
}

void TrainingSkierScreen::OnEnter()
{
  TrainingPage::OnEnter();
  driverIndex = Hub().driverIndex;
}

void TrainingSkierScreen::OnLeave()
{
  if (!cancelled)
    Hub().driverIndex = driverIndex;
}

void TrainingSkierScreen::OnFrame()
{
  Heading(kSkierPage, 163);
  // Called before the selector, so a stale index is already back at 0 when the selector gets it
  // together with the count.
  if (DriverRecord* driver = ChosenDriver(driverIndex))
    sMenu->DrawPlayerCard(*driver);
  sMenu->gui->Selector(5, driverIndex, SelectableCount(), 600, 533, 4);
  BackAndStart();
}

void TrainingWeatherScreen::OnEnter()
{
  TrainingPage::OnEnter();
  conditions = Hub().conditions;
}

void TrainingWeatherScreen::OnLeave()
{
  if (cancelled)
    return;
  float& snow = conditions.values[kSnowMixCondition];
  float before = snow;
  // Rounded before the copy to the hub, so that the race and the wax rating work with the same
  // whole per cent the player saw.
  snow = RoundSnowMix(snow);
  sDPrintF("SnowKind (before) == %.8f, SnowKind (after) == %.8f\n", before, snow);
  Hub().conditions = conditions;
  // The old rating belonged to the old weather. Confirming the page drops it even when no slider
  // was moved.
  Hub().waxRating = TrainingScreen::kDefaultWaxRating;
  WaxPage().ratingStored = 0;
}

void TrainingWeatherScreen::OnFrame()
{
  Heading(kWeatherPage, kWeatherTitle);
  DrawWind();
  DrawSnowAndAir();
  BackAndStart();
}

// The knob and its step buttons turn the wind; crossing into the other
// half of the compass clicks.
void TrainingWeatherScreen::DrawWind()
{
  MenuGui* gui = sMenu->gui;
  float* values = conditions.values;
  DrawContentBox(*gui, 0, 0, 422, 259);
  gui->Text(GetText(698), 535, 113, 390, -1, kScreenTextStyle | kCentred | 2);
  float& wind = values[kWind];
  const float turn = 2 * std::numbers::pi_v<float>;
  // Gives 0 for the first half of the compass and 1 for the second: 3.0 radians round to 172
  // degrees and give 0, 3.2 round to 183 and give 1. It captures wind by reference, so the call
  // after the controls sees the new direction.
  auto halfTurn = [&] { return int(std::lround(wind / turn * 360.0f)) / 180; };
  int before = halfTurn();
  gui->PushFocusItem(209, 16, true, true, 340, false);
  gui->Knob(wind, 471, 145, 128, 128);
  gui->RepeatStep(wind, 0.1f, gui->FixedButton(kMinusKind, nullptr, 675, 232, 32, 32, false), -1, true);
  gui->RepeatStep(wind, 0.1f, gui->FixedButton(kPlusKind, nullptr, 709, 232, 32, 32, false), 1, true);
  // The first fmod leaves a negative angle negative; adding a turn and taking fmod again brings it
  // into 0 to 2 pi. A wind of -0.1 becomes about 6.18.
  wind = std::fmod(std::fmod(wind, turn) + turn, turn);
  if (halfTurn() != before)
    gui->PlaySample(kHalfTurnSample);

  gui->Text(Format(u"%s %.1f", GetText(699), values[kWindStrength]).c_str(), 340, 265, 390, -1, kScreenTextStyle);
  RangeSlider(8, values[kWindStrength], kWindStrengthRange, 340, 290, 320);
  gui->Text(Format(u"%s %.1f", GetText(700), values[kGusts]).c_str(), 340, 315, 390, -1, kScreenTextStyle);
  RangeSlider(9, values[kGusts], kGustsRange, 340, 340, 320);
}

void TrainingWeatherScreen::DrawSnowAndAir()
{
  MenuGui* gui = sMenu->gui;
  float* values = conditions.values;
  float& snow = values[kSnowMixCondition];
  // The lines are printed before their sliders run, so a move appears in the text from the next
  // frame on.
  gui->Text(GetText(689), 340, 385, 390, -1, kScreenTextStyle);
  gui->Text(FreshSnowLine(snow).c_str(), 340, 410, 185, -1, kScreenTextStyle);
  gui->Text(PackedSnowLine(snow).c_str(), 660, 410, 185, -1, kScreenTextStyle | kRight);
  RangeSlider(10, snow, 1, 340, 435, 320);

  float& temperature = values[kTemperatureCondition];
  gui->Text(TemperatureLine(temperature).c_str(), 340, 460, 390, -1, kScreenTextStyle);
  // RangeSlider can't serve here because this range doesn't begin at 0. The comparison below
  // likewise keeps an untouched temperature exact.
  float share = (temperature - kColdest) / kTemperatureSpan;
  float before = share;
  gui->PercentSlider(11, share, 340, 485, 320, 12, false, 0, 1, 0.01f);
  if (share != before)
    temperature = TemperatureOfSlider(share);

  gui->Text(HumidityLine(values[kHumidityCondition]).c_str(), 340, 510, 390, -1, kScreenTextStyle);
  RangeSlider(12, values[kHumidityCondition], 100, 340, 535, 320);
}

// ---- the wax page

Panel92& TrainingWaxScreen::WaxPanel() const
{
  return static_cast<Panel92&>(*sMenu->Screen(kWaxPanel));
}

void TrainingWaxScreen::OnEnter()
{
  TrainingPage::OnEnter();
  // The weather goes into the panel on each entry, since the weather page may have changed it
  // since the last one.
  WaxPanel().SetConditions(Hub().conditions);
  sDPrintF("SnowKind == %.8f\n", Hub().conditions.values[kSnowMixCondition]);
  LoadWax();
}

void TrainingWaxScreen::OnLeave()
{
  if (cancelled)
    return;
  // A cancelled page skips this, so the hub keeps both its former rating and its mark.
  StoreWaxRating();
  ratingStored = 1;
}

void TrainingWaxScreen::OnFrame()
{
  Heading(kWaxPage, 164);
  sMenu->DrawConditionsPanel(WaxPanel());
  BackAndStart();
}

void TrainingWaxScreen::LoadWax()
{
  const DriverProfile* profile = sMenu->data.GetCurrentProfile();
  // Standard drivers come first among the selectable ones, with the profiles after them. With 4
  // standard drivers, driver 6 is profile 2, while driver 3 gives -1 and falls through to the new
  // profile. A current profile takes precedence over both.
  int index = Hub().driverIndex - sMenu->standardCount;
  if (!profile && index >= 0 && index < sMenu->data.profileCount)
    profile = &sMenu->data.profiles[index];
  // A standard driver waxes as a new profile does.
  DriverProfile fresh;
  if (!profile) {
    fresh.InitNew();
    // The new profile is declared outside this block because the pointer is still read in the loop
    // below.
    profile = &fresh;
  }
  WaxMix& mix = WaxPanel().mix;
  // Types 0 to 9 fill row 1 and the later ones row 0: type 3 goes to [1][3], type 12 to [0][2]. A
  // stock of 45 becomes a weight of 0.45. The split has room for 20 types; more would overwrite
  // row 0.
  for (int type = 0; type < kWaxTypes; type++)
    mix.weights[type < 10 ? 1 : 0][type % 10] = float(profile->waxStock[type]) * 0.01f;
}

void TrainingWaxScreen::StoreWaxRating()
{
  // Loaded again so that the rating rests on the profile's stock and not on what the panel's mix
  // holds. A result of 0.8237 is stored as 824. Setting ratingStored is left to the caller.
  LoadWax();
  rating = int(std::lround(sMenu->RateWaxForWeather(WaxPanel().mix) * 1000.0f));
  Hub().waxRating = rating;
}

// ---- the pages nothing leads to

void TrainingPage6Screen::OnFrame()
{
  Heading(6, 166);
  LeaveButton(kHub);
}

void TrainingTalentsScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  Heading(kTalentsPage, 167);
  // Passes the hub's own index, so a fallback to driver 0 changes the hub's choice too.
  DriverRecord* driver = ChosenDriver(Hub().driverIndex);
  if (driver) {
    gui->Text(GetText(667), 330, 110, 420, -1, kScreenTextStyle | 2);
    for (int k = 0; k < 4; k++) {
      float y = 135 + 50.0f * float(k);
      gui->Text(GetText(kTalentTexts + k), 700, y - 5, 60, -1, kScreenTextStyle);
      // The spinners take elements 2 to 5 and the sliders below 6 to 9, so the two loops never
      // share a number.
      gui->NumberSpinner(2 + k, driver->talents.values[k], 25, 330, y, 290, 12, false, 0, 0);
    }
    for (int k = 0; k < 4; k++) {
      float y = 337 + 25.0f * float(k);
      gui->Text(GetText(kStatTexts + k), 632, y - 4, 95, -1, kScreenTextStyle);
      RangeSlider(6 + k, driver->athlete.values[k], 100, 330, y, 220);
    }
  }
  if (Clicked(gui->FixedButton(kStartKind, GetText(675), 40, 505, 32, 32, false)))
    sMenu->GotoScreen(kEquipmentPage, false, true);
  LeaveButton(kHub);
}

void TrainingEquipmentScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // Each visit begins with the skis.
  group = 0;
}

void TrainingEquipmentScreen::OnFrame()
{
  MenuGui* gui = sMenu->gui;
  Heading(kEquipmentPage, 168);
  DrawContentBox(*gui, -300, 0, 722, 409);
  const EquipmentGroup& shown = kEquipmentGroups[group];
  const DriverRecord* driver = ChosenDriver(Hub().driverIndex);
  for (int row = 0; driver && row < shown.count; row++) {
    const EquipmentRow& r = shown.rows[row];
    float y = 114 + 36.0f * float(row);
    char16_t name[256];
    ShopCatalog::CategoryText(ShopCatalog::BlockStart(r.category), name);
    // The ski rows repeat a category for its three qualities, so a number tells them apart.
    std::u16string label = group == 0 ? Format(u"%s %d", name, r.value + 1) : std::u16string(name);
    gui->Text(label.c_str(), 45, y - 4, 190, -1, kScreenTextStyle);
    // A slot without a valid article keeps its label but gets no slider. The height comes from the
    // row number, so the rows after it don't move up.
    int article = EquipmentArticle(*driver, r.slot, r.category);
    if (article < 0)
      continue;
    // A reference into the catalogue: a change counts for every driver whose slot names the same
    // article.
    int32_t& quality = sMenu->shop.GetItem(article)->values[r.value];
    gui->Text(Format(u"%d%%", quality).c_str(), 290, y - 4, 60, -1, kScreenTextStyle | kRight);
    float share = float(quality) * 0.01f;
    float before = share;
    // The six ski rows use elements 2 to 7 and the other group starts at 8, so the groups don't
    // share slider numbers.
    gui->PercentSlider(2 + row + (group == 0 ? 0 : 6), share, 300, y, 290, 12, true, 0, 1, 0.01f);
    // Rounded rather than cut off, because a share a hair below 0.35 must still give 35.
    if (share != before)
      quality = int32_t(std::lround(share * 100.0f));
  }
  if (Clicked(gui->FixedButton(kPreviousKind, nullptr, 358, 542, 32, 32, group == 0)))
    group = 0;
  if (Clicked(gui->FixedButton(kNextKind, nullptr, 398, 542, 32, 32, group == 1)))
    group = 1;
  DrawContentBox(*gui, 16, 431, 405, 34);
  // The text itself is the format, so each translation has to take the caption, the group's number
  // and the number of groups in this order.
  std::u16string status = Format(GetText(kEquipmentStatus), GetText(shown.caption), group + 1,
                                 int(std::size(kEquipmentGroups)));
  gui->Text(status.c_str(), 460, 545, 290, -1, kScreenTextStyle);
  LeaveButton(kTalentsPage);
}
