/*
 * Builds six menu pages frame by frame: each OnFrame draws its controls, and the same calls edit
 * the values passed to them and report clicks. Four pages work on copies filled in OnEnter and
 * differ in when a copy goes back: the graphics and game pages write it when the start button is
 * pressed, the volume and controller pages in OnLeave, where a flag picks the edited or the saved
 * set. Tables at the top hold the text numbers, control numbers and positions that the page code
 * loops over. A page can go on drawing while it fades out, so its fields must stay usable after a
 * button has asked for another screen.
 */
#include "main/menu/screens/options_screens.hpp"

#include "base/core/debug.hpp"
#include "base/sys/system.hpp"
#include "main/app/game_app.hpp"
#include "main/app/screen_size_file.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMainMenu = 0, kOptionsHub = 72;
constexpr int kBackKind = 4, kStartKind = 6, kLeaveKind = 8, kThirdKind = 106;
constexpr int kStartText = 0, kBackText = 2, kLeaveText = 3, kCalibrateText = 14;
constexpr float kUpperY = 465, kMiddleY = 505, kLowerY = 545;
constexpr uint32_t kBoxOk = 0x1;
constexpr int kOnText = 78, kOffText = 79;
constexpr float kSelectorX = 622, kCaptionX = 335, kValueX = 520;
// The selectors show their value in words of the page's own.
constexpr uint32_t kNoLabel = 0x1;

MenuGui& Gui()
{
  return *sMenu->gui;
}

// The live options, by reference: a write through this takes effect without a confirm step, which
// is why the pages edit their own copies first.
GameOptions& Options()
{
  return sMenu->data.options;
}

void Caption(const char16_t* text, float x, float y)
{
  Gui().Text(text, x, y, 280, -1, kScreenTextStyle);
}

// A two-way selector over an on/off byte, with its check icon and word,
// under the caption of the byte.
void OnOffRow(int element, uint8_t& flag, float y)
{
  // Icon and word are drawn from the flag before the selector can change it, so a click shows in
  // them one frame later.
  MenuGui& gui = Gui();
  gui.CheckIcon(flag != 0, 338, y - 4, false);
  Caption(GetText(flag ? kOnText : kOffText), 370, y);
  int choice = flag;
  gui.Selector(element, choice, 2, kSelectorX, y + 3, kNoLabel);
  flag = uint8_t(choice);
}

// ---- 72

constexpr struct {
  int label, screen, help;
} kHubButtons[] = {{375, 73, 7}, {376, 74, 8}, {377, 75, 9}, {378, 76, 10}, {379, 77, 11}};

// ---- 73: the detail settings after the preset and the share (word 3),
// each a selector over its word (read-only under a preset) with the word
// its value names.
enum ValueWord { kSelectorLabel, kTextPlusValue, kTextMinusValue, kParticleText };
// The word is an index into the detail words and does not follow the order on the page; element is
// the selector's own number, and choices bounds the value to 0..choices-1.
struct SettingRow {
  int word, caption, element, choices;
  float y;
  ValueWord kind;
  int text;
};
constexpr SettingRow kSettingRows[] = {
    {1, 384, 7, 4, 234, kSelectorLabel, 0},   {2, 385, 8, 4, 269, kTextPlusValue, 393},
    {8, 392, 9, 2, 304, kTextMinusValue, 79}, {4, 387, 10, 3, 360, kTextPlusValue, 397},
    {5, 388, 11, 3, 409, kSelectorLabel, 0},  {6, 389, 12, 3, 444, kTextMinusValue, 83},
    {7, 391, 14, 2, 479, kParticleText, 0},
};
constexpr int kParticleTexts[] = {83, 81, 80, 80};
constexpr int kPresetCaption = 383, kPresetNames = 613, kShareCaption = 386, kSizeFormat = 390;
constexpr int kSaveFailedText = 380;
constexpr int kArrowDown = 482, kArrowUp = 17;

// Turns a value into a text number, or -1 when the row has no word and the caller prints its
// position instead. With text 393 added to a value of 2 the row shows text 395; the row
// subtracting from 79 shows 79 (off) for 0 and 78 (on) for 1.
int ValueText(const SettingRow& row, int value)
{
  switch (row.kind) {
  case kTextPlusValue: return row.text + value;
  case kTextMinusValue: return row.text - value;
  case kParticleText: return kParticleTexts[std::clamp(value, 0, int(std::size(kParticleTexts)) - 1)];
  case kSelectorLabel: break;
  }
  return -1;
}

// ---- 74: the five volumes and their on flags, then the sixth flag.
constexpr float kSliderY[5] = {150, 218, 321, 389, 457};
constexpr int kVolumeCaptions = 400, kSixthFlagCaption = 407;

// The channel, 0 to 4, also indexes kSliderY and counts on from kVolumeCaptions, so the three
// orders must agree: channel 2 is raceEffects, at height 321 with text 402. The pointer leads into
// the block itself, which lets a slider edit it in place. The channel is not range-checked.
float* Volume(VolumeBlock& block, int channel)
{
  float* volumes[5] = {&block.menuEffects, &block.menuMusic, &block.raceEffects, &block.raceCommentary,
                       &block.raceMusic};
  return volumes[channel];
}

// ---- 75: the flags it edits (the second is carried through), their
// captions and rows.
constexpr struct {
  int flag, caption, wordElement, selectorElement;
  float y;
} kGameRows[] = {{0, 409, 2, 3, 148}, {2, 411, 5, 6, 216}, {3, 86, 15, 16, 284}};
constexpr int kLanguageCaption = 405, kLanguageNames = 381;

// ---- 76: the pages and their rows, ours: the race keys and pad buttons,
// then the menu's. A row names its action and a key or a pad button of
// the page's set.
struct BindingRow {
  int text;
  int index;  // into the set's keys or pad buttons
};
// The set picks one of the two KeyBindings, and pad decides whether a row's index goes into its
// pad buttons or its keys. The rows count must match the filled part of the array, as unfilled
// entries would read as text 0 and index 0.
struct BindingPage {
  int caption;
  int set;
  bool pad;
  int rows;
  BindingRow row[7];
};
constexpr BindingPage kBindingPages[] = {
    {425, KeyBindings::RaceSet, false, 4, {{412, 0}, {413, 1}, {414, 2}, {415, 5}}},
    {426, KeyBindings::RaceSet, true, 5, {{416, 1}, {414, 2}, {415, 3}, {423, 4}, {418, 10}}},
    {427, KeyBindings::MenuSet, false, 7,
     {{419, 7}, {420, 8}, {421, 0}, {422, 1}, {416, 2}, {417, 5}, {430, 6}}},
    {428, KeyBindings::MenuSet, true, 7, {{419, 5}, {420, 6}, {421, 7}, {422, 8}, {416, 1}, {417, 0}, {430, 4}}},
};
constexpr int kPageCaption = 843, kPadButtonText = 424;
// The menu set's cancel key and quit pad button end a wait unchanged.
constexpr int kCancelKey = 5, kQuitPadButton = 9;
constexpr int kConfirmAction = 1;
constexpr float kRowX = 600, kRowTop = 225;

// Pages of up to five rows spread out and longer ones use a fixed step: five rows end at 225 + 4 *
// 49.25 = 422, seven at 225 + 6 * 40 = 465.
float RowStep(const BindingPage& page)
{
  return page.rows > 5 ? 40.0f : 197.0f / 4;
}

}  // namespace

// ---- 72, the hub

OptionsScreen::OptionsScreen() = default;

// Starts with the first button's help, so the text area has content before the mouse has touched a
// button.
void OptionsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  helpIndex = kHubButtons[0].help;
}

void OptionsScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  for (const auto& button : kHubButtons) {
    uint32_t bits = gui.MainButton(GetText(button.label), 0, false);
    if (bits & MenuGui::kOver)
      helpIndex = button.help;
    if (bits & MenuGui::kClicked)
      GoToScreen(button.screen);
  }
  // The help is drawn after the button loop, so a hover found there shows its text in the same
  // frame. Without a hover the last index stays.
  DrawContentRows({100});
  DrawInfoText(helpIndex, 330, 116, 146, 422, 454);
  if (CornerButton(kLeaveKind, kLeaveText, kLowerY))
    GoToScreen(kMainMenu);
}

// ---- 73, graphics and screen size

GraphicsOptionsScreen::GraphicsOptionsScreen() = default;

void GraphicsOptionsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  std::copy(std::begin(Options().detail), std::end(Options().detail), detail);
  sizeIndex = sGameApp->ScreenSizeIndex();
}

// The detail words are stored before the size is tried, so they are kept even when this returns
// false. An unchanged size ends the test early and ChangeScreenSize is not called.
bool GraphicsOptionsScreen::Confirm()
{
  std::copy(std::begin(detail), std::end(detail), Options().detail);
  return sizeIndex == sGameApp->ScreenSizeIndex() || sGameApp->ChangeScreenSize(sizeIndex);
}

void GraphicsOptionsScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  // While the box is open nothing else of the page runs, so the settings cannot change behind it.
  // The detail words are already in the options by then, and answering the box leaves for the hub.
  if (state == kSaveFailedBox) {
    if (gui.MessageBox(GetText(kSaveFailedText), kBoxOk))
      GoToScreen(kOptionsHub);
    return;
  }
  DrawContentRows({10, 80, 10});
  DrawSettings();
  int width, height;
  // The text is made from the index before the selector below may change it, so a new size is
  // named from the next frame on.
  GameApp::ScreenSizeOf(sizeIndex, width, height);
  gui.Text(Format(GetText(kSizeFormat), width, height).c_str(), kCaptionX, 532, 280, -1, kScreenTextStyle);
  gui.Selector(15, sizeIndex, kScreenSizeCount, kSelectorX, 538, kNoLabel);
  if (CornerButton(kBackKind, kBackText, kMiddleY)) {
    GoToScreen(kOptionsHub);
  } else if (CornerButton(kStartKind, kStartText, kLowerY)) {
    if (Confirm())
      GoToScreen(kOptionsHub);
    else
      state = kSaveFailedBox;
  }
}

void GraphicsOptionsScreen::DrawSettings()
{
  MenuGui& gui = Gui();
  // A reference into the page's copy, so the selector writes the preset straight into word 0.
  // Value 0 means custom, and the other kDetailPresets values name presets, hence the one extra
  // choice.
  int& preset = detail[0].i;
  Caption(Format(u"%s %s", GetText(kPresetCaption), GetText(kPresetNames + preset)).c_str(), kCaptionX, 121);
  gui.Selector(4, preset, kDetailPresets + 1, kSelectorX, 124, kNoLabel);
  // Under a preset the page shows the preset's words, read-only.
  bool custom = preset == 0;
  // RaceDetail works on a whole GameOptions, so the unconfirmed words go into a temporary one.
  // This shows what the chosen preset gives without touching the live options.
  GameOptions shown = Options();
  std::copy(std::begin(detail), std::end(detail), shown.detail);
  DetailWord words[kDetailWords];
  shown.RaceDetail(words);

  // Custom binds to the page's own word and can be edited; otherwise the reference leads to the
  // local array, which is discarded after the frame. A share of 0.75 is shown as 75.0 %.
  float& share = custom ? detail[kDetailFloatWord].f : words[kDetailFloatWord].f;
  Caption(GetText(kShareCaption), kCaptionX, 178);
  gui.Text(Format(u"%3.1f %%", share * 100).c_str(), 680, 196, 80, -1, kScreenTextStyle);
  if (custom)
    gui.PercentSlider(5, share, 338, 200, 250, 12, true, 0, 1, 0.01f);
  else
    gui.PercentBar(6, share, 338, 200, 250, 12, true, 0, 0);

  for (const SettingRow& row : kSettingRows) {
    int& value = custom ? detail[row.word].i : words[row.word].i;
    // Through the reference this also corrects the page's own copy under custom: a stored 7 in a
    // row with four choices becomes 3, and the start button then keeps that 3.
    value = std::clamp(value, 0, row.choices - 1);
    Caption(GetText(row.caption), kCaptionX, row.y - 3);
    int text = ValueText(row, value);
    // A row without a word shows its position counted from one: value 0 of 4 gives "( 1 | 4 )".
    // The temporary string lives until the Caption call has returned.
    Caption(text >= 0 ? GetText(text) : Format(u"( %d | %d )", value + 1, row.choices).c_str(), kValueX,
            row.y - 3);
    if (custom) {
      gui.Selector(row.element, value, row.choices, kSelectorX, row.y, kNoLabel);
      continue;
    }
    // Under a preset the arrows are plain sprites and no control receives the value.
    gui.DrawSprite(kArrowUp, 611.5f, row.y - 6, 0x80ffffff, 24, 24);
    gui.DrawSprite(kArrowDown, 646.5f, row.y - 6, 0x80ffffff, 24, 24);
  }
}

// ---- 74, the volumes

SoundOptionsScreen::SoundOptionsScreen() = default;

void SoundOptionsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  edited = saved = Options().volume;
  cancelled = 0;
}

// Runs however the page is left, and keeps the edits unless the back button set cancelled. The
// volumes must be applied again because OnFrame has been playing the edited ones, which a cancel
// has to undo.
void SoundOptionsScreen::OnLeave()
{
  Options().volume = cancelled ? saved : edited;
  Gui().ApplyVolumes(Options().volume);
}

void SoundOptionsScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  for (int channel = 0; channel < 5; channel++) {
    float y = kSliderY[channel];
    float& volume = *Volume(edited, channel);
    Caption(GetText(kVolumeCaptions + channel), kCaptionX, y - 26);
    Caption(Format(u"%3.1f %%", volume * 100).c_str(), 600, y - 26);
    gui.PercentSlider(5 + channel, volume, 338, y, 330, 12, true, 0, 1, 0.01f);
    // The first five on flags follow the sliders: a volume of 0.01 or less switches its channel
    // off, 0.02 switches it on. The sixth flag has no volume and gets its own row below.
    edited.on[channel] = volume > 0.01f;
  }
  Caption(Format(u"%s :", GetText(kSixthFlagCaption)).c_str(), kCaptionX, 500);
  OnOffRow(12, edited.on[5], 529);
  // Heard at once.
  gui.ApplyVolumes(edited);
  if (CornerButton(kBackKind, kBackText, kMiddleY)) {
    cancelled = 1;
    GoToScreen(kOptionsHub);
  } else if (CornerButton(kStartKind, kStartText, kLowerY)) {
    GoToScreen(kOptionsHub);
  }
}

// ---- 75, game settings and language

GameOptionsScreen::GameOptionsScreen() = default;

void GameOptionsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  std::copy(std::begin(Options().flags), std::end(Options().flags), flags);
  language = storedLanguage = Options().language;
}

// Flags and language stay in the page's fields until the start button stores them. The menu's
// language is the exception: it is set in each frame, so the back button has to set it back
// itself.
void GameOptionsScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  for (const auto& row : kGameRows) {
    Caption(Format(u"%s :", GetText(row.caption)).c_str(), kCaptionX, row.y);
    OnOffRow(row.selectorElement, flags[row.flag], row.y + 26);
  }
  Caption(Format(u"%s :", GetText(kLanguageCaption)).c_str(), kCaptionX, 535);
  Caption(GetText(kLanguageNames + language), kValueX, 535);
  gui.Selector(13, language, 2, kSelectorX, 538, kNoLabel);
  // The page speaks the language chosen at once.
  sMenu->SetLanguage(language);
  if (CornerButton(kBackKind, kBackText, kMiddleY)) {
    // The page goes on drawing while it fades out.
    language = storedLanguage;
    sMenu->SetLanguage(language);
    GoToScreen(kOptionsHub);
  } else if (CornerButton(kStartKind, kStartText, kLowerY)) {
    GameOptions& options = Options();
    std::copy(std::begin(flags), std::end(flags), options.flags);
    // storedLanguage moves along too, so a back press in a later frame of the fade would return to
    // the language just kept, not to the earlier one.
    options.language = storedLanguage = language;
    // The menu and the application hold copies of their own beside the options, and they must
    // change together. This comes before ResetNetNames, which fills in names for the new language.
    sMenu->language = sGameApp->language = language;
    // The network names are the new language's defaults.
    sGameApp->ResetNetNames();
    GoToScreen(kOptionsHub);
  }
}

// ---- 76, keys and game-pad buttons

ControllerOptionsScreen::ControllerOptionsScreen() = default;

void ControllerOptionsScreen::OnEnter()
{
  MenuScreen::OnEnter();
  std::copy(std::begin(sMenu->data.keys), std::end(sMenu->data.keys), edited);
  std::copy(std::begin(sMenu->data.keys), std::end(sMenu->data.keys), saved);
  waiting = -1;
  armed = calibrating = confirmed = 0;
}

// The menu's bindings are written here in both cases. Leaving without the start button puts back
// the set taken on enter, and dropping the wait keeps the next visit from starting in the middle
// of one.
void ControllerOptionsScreen::OnLeave()
{
  const KeyBindings* kept = confirmed ? edited : saved;
  std::copy(kept, kept + 2, sMenu->data.keys);
  waiting = -1;
}

// Reads the edited set, so a new binding shows before it is confirmed. Pad buttons appear as a
// word and their number, keys by the name the system gives them.
std::u16string ControllerOptionsScreen::BindingText(int row) const
{
  if (row == waiting)
    return u"???";
  const BindingPage& p = kBindingPages[page];
  const KeyBindings& set = edited[p.set];
  int index = p.row[row].index;
  if (p.pad)
    return Format(u"%s %d", GetText(kPadButtonText), set.pad[index]);
  char name[sSystem::kKeyNameSize];
  sSys->GetKeyName(uint32_t(set.keys[index]), name);
  return std::u16string(name, name + std::char_traits<char>::length(name));
}

// Called while a row waits. The cancel test comes first and looks at the saved set, so rebinding
// the cancel key on this page does not change how a wait is ended during the visit. Input of the
// wrong kind, such as a key on a pad page, is ignored and the wait goes on. A key that another row
// already has is accepted, and both rows then hold it.
void ControllerOptionsScreen::TakeBinding()
{
  const BindingPage& p = kBindingPages[page];
  KeyBindings& set = edited[p.set];
  int index = p.row[waiting].index;
  const KeyBindings& menuSet = saved[KeyBindings::MenuSet];
  // Modifiers are stripped so that a binding is the bare key; 0 stands for no new key.
  uint32_t key = sMenu->lastKey ? StripKeyModifiers(sMenu->lastKey) : 0;
  int button = sGameApp->input.LastNewPadButton(GameInput::kPadButtons);
  if (key == uint32_t(menuSet.keys[kCancelKey]) || button == menuSet.pad[kQuitPadButton]) {
    waiting = -1;
  } else if (p.pad && button >= 0) {
    set.pad[index] = button;
    waiting = -1;
  } else if (!p.pad && key) {
    set.keys[index] = int32_t(key);
    waiting = -1;
  }
}

void ControllerOptionsScreen::DrawRows()
{
  MenuGui& gui = Gui();
  const BindingPage& p = kBindingPages[page];
  float step = RowStep(p);
  for (int row = 0; row < p.rows; row++) {
    float y = kRowTop + step * float(row);
    gui.PushFocusItem(y, 16, false, false, kRowX - 40, false);
    bool chosen = gui.HitTest(kCaptionX, y - 4, kRowX + 150 - kCaptionX, step - 4, false) & MenuGui::kPressEdge;
    // The keyboard or pad way to choose the focused row. The press is consumed so that this one
    // confirm is not used again as an action.
    if (gui.IsFocused() && sGameApp->input.actions[kConfirmAction].pressed) {
      chosen = true;
      sGameApp->actions.Consume(kConfirmAction);
    }
    // Only one row waits at a time. Clearing armed keeps the press that chose the row from
    // becoming its binding.
    if (chosen && waiting < 0) {
      waiting = row;
      armed = 0;
    }
    Caption(GetText(p.row[row].text), kCaptionX, y);
    Caption(BindingText(row).c_str(), kRowX, y);
  }
}

void ControllerOptionsScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  // Taken before TakeBinding can end the wait, so the frame in which a key is accepted still
  // counts as waiting for the page selector and the corner buttons.
  bool wait = waiting >= 0;
  if (wait && armed)
    TakeBinding();
  // Gives the wait its delay: a row chosen in frame 1 is armed here in frame 2, and TakeBinding
  // first runs in frame 3.
  armed = waiting >= 0;
  Caption(Format(u"%s :", GetText(kPageCaption)).c_str(), kCaptionX, 125);
  int before = page;
  Caption(GetText(kBindingPages[page].caption), kCaptionX, 150);
  if (!wait)
    gui.Selector(2, page, int(std::size(kBindingPages)), kSelectorX, 153, kNoLabel);
  if (page != before)
    waiting = -1;
  DrawRows();
  if (calibrating)
    sDPrintF("jox = %f   joy = %f\n", sGameApp->input.PadAxisX(), sGameApp->input.PadAxisY());
  if (CornerButton(kThirdKind, kCalibrateText, kUpperY, wait)) {
    calibrating = !calibrating;
  } else if (CornerButton(kBackKind, kBackText, kMiddleY, wait)) {
    GoToScreen(kOptionsHub);
  } else if (CornerButton(kStartKind, kStartText, kLowerY, wait)) {
    confirmed = 1;
    GoToScreen(kOptionsHub);
  }
}

// ---- 77, credits

CreditsScreen::CreditsScreen() = default;

void CreditsScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  DrawContentRows({100});
  // Language 1 has the second credits text; other values fall back to the first.
  gui.ScrollingText(sMenu->credits[Options().language == 1 ? 1 : 0].c_str());
  if (CornerButton(kLeaveKind, kLeaveText, kLowerY))
    GoToScreen(kOptionsHub);
}
