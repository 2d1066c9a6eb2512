/*
 * Lets the player step through the prepared races, shows the chosen one with its driver, and
 * starts it. OnFrame looks up the preset's driver, draws the texts and the selector, hands both to
 * DrawPreset and then reads the two corner buttons. StartRace fills the menu's shared RaceSetup
 * and the single-race series that OnEnter has set up, then asks the game for the race state. The
 * started flag links the steps: StartRace sets it, OnFrame then draws nothing, and entering or
 * leaving the screen clears it.
 */
#include "main/menu/screens/quick_start_screen.hpp"

#include "base/core/random.hpp"
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/driver_cards.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>

namespace {

// The numbers belong to different tables: kHelpText 13 is an index into the menu's infoTexts,
// kResultScreen 13 a screen, and kTitleText an id for GetText.
constexpr int kTitleText = 122, kHelpText = 13, kSeriesName = 717;
// The plural names are the first id of a run to which a value of the preset or driver is added:
// venue 3 takes text 465 and sprite 113.
constexpr int kPresetText = 729, kGroupTexts = 618, kVenueTexts = 462, kDisciplineTexts = 517;
constexpr int kNationTexts = 572, kStatTexts = 92, kTalentTexts = 525;
constexpr int kGroupSprites = 452, kVenueSprites = 110, kDisciplineSprites = 455, kStarSprite = 109;
constexpr int kStartSample = 6, kResultScreen = 13, kQuickSeriesEvents = 2;
constexpr int kStartKind = 6, kBackKind = 4, kStartText = 0, kBackText = 2;
constexpr int kTalentSegments = 25;
// Layout elements.
constexpr int kPresetSelector = 6, kStatBars = 7, kTalentBars = 11;
// The help panel and the three preset rows (10, 7, 20 and 63 per cent).
constexpr PanelRect kPanel = {330, 100, 752, 554};
constexpr std::initializer_list<int> kRows = {10, 7, 20, 63};

// The difficulty word of a preset: the first two are easy, the third
// middling, the rest hard.
int DifficultyText(int index)
{
  return index < 2 ? 205 : index == 2 ? 206 : 207;
}

}  // namespace

QuickStartScreen::QuickStartScreen() = default;

void QuickStartScreen::OnEnter()
{
  MenuScreen::OnEnter();
  started = 0;
  // StartRace adds its drivers without calling Init itself, so the series has to be set up afresh
  // here on each visit.
  sMenu->singleSeries.Init(nullptr, 0, kSeriesName);
  sMenu->singleSeries.count = kQuickSeriesEvents;
}

void QuickStartScreen::OnLeave()
{
  started = 0;
}

void QuickStartScreen::OnFrame()
{
  if (started)
    return;
  MenuGui* gui = sMenu->gui;
  gui->SetScreen(id);
  gui->Title(GetText(kTitleText));
  // The index is tested against presetCount before the preset is read. With no presets, or a
  // driver that is not found, there is nothing to show and the menu goes to screen 0.
  DriverRecord* driver = presetIndex < sMenu->presetCount
                             ? sMenu->GetSelectableDriver(sMenu->presets[presetIndex].driver)
                             : nullptr;
  if (!driver) {
    sMenu->GotoScreen(0, false, true);
    return;
  }
  const InfoText* help = kHelpText < int(sMenu->infoTexts.Current().size()) ? &sMenu->infoTexts.Current()[kHelpText] : nullptr;
  if (help) {
    gui->Text(help->title, 330, 108, 422, -1, kScreenTextStyle | 2);
    gui->WrappedText(help->body, 330, 143, 422, 20, kScreenTextStyle);
  }
  std::u16string line = Format(u"%s %d - %s", GetText(kPresetText), presetIndex + 1, GetText(DifficultyText(presetIndex)));
  gui->Text(line.c_str(), 335, 167.83f, 260, -1, kScreenTextStyle | 2);
  int before = presetIndex;
  gui->Selector(kPresetSelector, presetIndex, sMenu->presetCount, 601, 174, 4);
  // previewEase goes back to 0 just on a change of preset; doing it each frame would hold it
  // there.
  if (presetIndex != before)
    sMenu->previewEase = 0;
  DrawPreset(sMenu->presets[presetIndex], *driver);
  // The back button is asked only when start was not clicked, so one frame cannot both request the
  // race and go back.
  if (gui->FixedButton(kStartKind, GetText(kStartText), 40, 545, 32, 32, false) & MenuGui::kClicked)
    StartRace();
  else if (gui->FixedButton(kBackKind, GetText(kBackText), 40, 505, 32, 32, false) & MenuGui::kClicked)
    sMenu->GotoScreen(0, false, true);
}

void QuickStartScreen::DrawPreset(const QuickStartPreset& preset, const DriverRecord& driver)
{
  MenuGui& gui = *sMenu->gui;
  PanelItems items;
  for (int row = 0; row < 4; row++)
    AddFrame(items, {kPanel.x0, RowTop(kPanel, kRows, row), kPanel.x1, RowTop(kPanel, kRows, row + 1)});
  const struct {
    int text, sprite;
    float x;
  } captions[] = {
      {kGroupTexts + preset.group, kGroupSprites + preset.group, 400},
      {kVenueTexts + preset.venue, kVenueSprites + preset.venue, 540},
      {kDisciplineTexts + preset.discipline, kDisciplineSprites + preset.discipline, 680},
  };
  for (const auto& caption : captions)
    AddPicture(items, caption.sprite, caption.x - 33, 210.21f, 64);

  AddFrame(items, {325, 316.21f, 520, 560.21f});
  // One star more than the clamped difficulty: 0 draws one at x 640, 4 draws five with the last at
  // 724.
  for (int k = 0; k <= std::clamp(driver.difficulty, 0, 4); k++)
    AddPicture(items, kStarSprite, 640 + 21.0f * float(k), 318.21f, 32);
  AddText(items, 640, 352.21f, GetText(kNationTexts + driver.nation), kPanel.x1);
  int flag = NationFlagSprite(driver.nation, sMenu->phase16);
  if (flag >= 0)
    AddSprite(items, flag, {534, 320, 630, 368});
  AddText(items, 370, 316.21f, Format(u"%s %s", driver.firstName, driver.lastName), 530);
  for (int k = 0; k < 4; k++) {
    float y = 20.0f * float(k);
    AddText(items, 520, 382.21f + y, GetText(kStatTexts + k), 608);
    AddText(items, 520, 476.21f + y, GetText(kTalentTexts + k), 547);
    AddText(items, 726, 476.21f + y, Format(u"%02d", driver.talents.values[k]));
  }
  DrawPanelItems(gui, items, kScreenTextStyle);
  // Athlete values are scaled from hundredths, so 75 fills 0.75 of the bar; talents go in unscaled
  // against 25 segments.
  for (int k = 0; k < 4; k++) {
    float y = 20.0f * float(k);
    gui.PercentBar(kStatBars + k, driver.athlete.values[k] * 0.01f, 610, 385.21f + y, 75, 12, true, 0, 0);
    gui.SegmentBar(kTalentBars + k, driver.talents.values[k], kTalentSegments, 549, 480.21f + y, 166, 7);
  }
  for (const auto& caption : captions)
    gui.Text(GetText(caption.text), caption.x, 278.21f, 140, -1, kScreenTextStyle | 0x100);
  sMenu->DrawSkierPreview(&driver);
}

void QuickStartScreen::StartRace()
{
  const QuickStartPreset& preset = sMenu->presets[presetIndex];
  DriverRecord* driver = sMenu->GetSelectableDriver(preset.driver);
  RaceSetup& race = sMenu->race;
  EventSeries& series = sMenu->singleSeries;
  race.Init(RM_SINGLE);
  race.venue = preset.venue;
  race.discipline = preset.discipline;
  race.starters = kStarters;
  race.conditions.Randomize();
  race.value11 = 0;
  race.eventIndex = 0;
  race.cup = &series;
  RaceEvent& event = series.events[0];
  event.venue = preset.venue;
  event.discipline = preset.discipline;
  event.league = preset.group;
  event.special = 0;
  event.value = 0;
  event.day = 1;
  event.month = 12;
  sMenu->CopyOptionsToRace();

  // The rating is set before the record is copied, so cupDrivers[0] carries it too. The start
  // order points at the selectable record itself, not at that copy.
  driver->rating = 0.7f + sFRandom(0.2f);
  race.startOrder[0] = driver;
  sMenu->cupDriverCount = 1;
  sMenu->cupDrivers[0] = *driver;
  series.AddDriver(driver->id);
  series.count = kQuickSeriesEvents;
  // Computer driver 0 never starts; with a short table only those it holds
  // start, and the start list ends at the first empty place.
  int starters = 1;
  // With a computerCount of 5 and room for more, computers 1 to 4 take places 1 to 4 and starters
  // ends at 5; the places from there on become null below.
  for (int computer = 1; computer < sMenu->computerCount && starters < kStarters; computer++, starters++) {
    DriverRecord* opponent = &sMenu->computerDrivers[computer];
    race.startOrder[starters] = opponent;
    series.AddDriver(opponent->id);
  }
  std::fill(race.startOrder + starters, race.startOrder + kStarters, nullptr);
  series.ComputeStandings(0);

  sMenu->gui->PlaySample(kStartSample);
  sMenu->targetScreen = kResultScreen;
  series.regularValid = 0;
  sGameApp->RequestFlowState(FS_RACE);
  started = 1;
}
