/*
 * Runs the menu pages that list, create, edit, delete and choose player profiles; each page draws
 * itself and handles its input once a frame in OnFrame. The pages of a creation share the working
 * data kept by page 62, which Creation() hands out: 61 changes the level in it directly, while 64,
 * 65 and 66 work on copies or in a panel and write back when left. The OnLeave methods decide by a
 * flag what is kept, so a page sets its flag before it asks for the next screen. Page 67 keeps the
 * chosen index, which the list starts from and a delete on 63 adjusts.
 */
#include "main/menu/screens/profile_screens.hpp"

#include "base/core/debug.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/driver_cards.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

constexpr int kMainMenu = 0, kCareerMenu = 23;
constexpr int kValuesPanel = 86, kTalentsPanel = 87;
constexpr int kBackKind = 4, kStartKind = 6, kLeaveKind = 8, kThirdKind = 106;
constexpr int kStartText = 0, kBackText = 2, kLeaveText = 3;
constexpr int kMinusKind = 16, kPlusKind = 14;
// The three corner-button rows, 40 apart; a page with fewer buttons leaves a row empty.
constexpr float kUpperY = 465, kMiddleY = 505, kLowerY = 545;
// Message-box flags: OK, back, yes, no, and the two answers after a new
// profile (to the career, later).
constexpr uint32_t kBoxOk = 0x1, kBoxBack = 0x2, kBoxYesNo = 0x4 | 0x8, kBoxYes = 0x4, kBoxNo = 0x8;
constexpr uint32_t kBoxCareer = 0x20000, kBoxLater = 0x40000;
// Bounds the nation selector and the clamps before a nation text is looked up, so it must match
// the run of texts starting at kNationTexts.
constexpr int kNations = 18;
// Sizes the two per-level tables and bounds the level selector. A further level needs an entry in
// both tables, a name text and another look at the star layout of page 61, which is built around a
// highest level of 2.
constexpr int kLevels = 3;
constexpr int kStarSprite = 109;
// The selectors show their value in words of the page's own.
constexpr uint32_t kNoLabel = 0x1;

// Texts.
constexpr int kEmptyNamesText = 340, kCreateText = 342, kEditText = 343, kChooseFirstText = 345, kFullText = 346;
constexpr int kLevelCaption = 348, kLevelValueText = 349, kMoneyText = 350, kTalentPointsText = 351;
constexpr int kHintsText = 352, kFirstNameText = 355, kLastNameText = 356, kCreateButtonText = 357;
// The level names are consecutive texts: level 2 reads text 612.
constexpr int kDeleteBoxText = 362, kInCareerText = 363, kDoneText = 13, kLevelNames = 610;
// The nation names are consecutive texts as well: nations 0 to 17 read texts 572 to 589.
constexpr int kCreateBoxText = 100, kCareerBoxText = 101, kDeleteText = 344, kNationTexts = 572;
constexpr int kSuitCaption = 347, kNationCaption = 353, kValuesLeftText = 354, kTalentsLeftText = 358;
// The help texts: the profiles' (shown without profiles) and the level
// page's.
constexpr int kProfilesHelp = 3, kLevelHelp = 12;

// Per skill level 0 to 2: the starting money and the talent points the
// career grants at the level.
constexpr int kStartingMoney[kLevels] = {15000, 10000, 5000};
constexpr int kLevelTalentPoints[kLevels] = {5, 3, 0};

// A new profile named like the built-in athlete starts as one.
constexpr int kBuiltinBonusMoney = 100000, kBuiltinLeague = 2, kBuiltinTalent = 22;
constexpr float kBuiltinStat = 90.0f;

// The list of 60: one row a profile beside the skier preview.
constexpr float kListX = 490, kListY = 140, kListRow = 26, kListWidth = 260;
constexpr uint32_t kRowHighlight = 0x80f3833c;
constexpr int kHighlightSprite = 2;

// The name fields of 62 and 63.
constexpr float kNameX = 500, kNameWidth = 120, kNameHeight = 14;

MenuGui& Gui()
{
  return *sMenu->gui;
}

GameData& Data()
{
  return sMenu->data;
}

// The cast is unchecked, so the type given must be the one registered under that index; a wrong
// pair compiles and then reads another object's memory.
template <class Screen>
Screen& ScreenAt(int index)
{
  return static_cast<Screen&>(*sMenu->Screen(index));
}

// The profile's names, nation and flag, in place of the player card.
void DrawProfileLines(const DriverRecord& driver, const char16_t* first, const char16_t* last, float x, float y)
{
  // The names come as separate arguments because on 62 and 63 the typed names live in NameFields
  // and reach the driver only with Store.
  PanelItems items;
  AddText(items, x, y, Format(u"%s %s", first, last), 752);
  AddText(items, x, y + 24, GetText(kNationTexts + std::clamp(driver.nation, 0, kNations - 1)), 752);
  // The flag lookup gets the nation as stored, while the text above uses the clamped one. A
  // negative result means there is no sprite, and the lines are then drawn without a flag.
  int flag = NationFlagSprite(driver.nation, sMenu->phase16);
  if (flag >= 0)
    AddSprite(items, flag, {x, y + 50, x + 64, y + 82});
  DrawPanelItems(Gui(), items, kScreenTextStyle);
}

// The - and + buttons of the four rows of an embedded panel.
template <class Panel>
void DrawSpinButtons(Panel& panel, float firstRowY)
{
  // Rows are 22 apart, so a first row at 112 puts the buttons at 112, 134, 156 and 178. The
  // panel's Spin receives only the row and the direction; any limit on values or points is the
  // panel's business.
  for (int row = 0; row < 4; row++) {
    float y = firstRowY + 22 * float(row);
    if (Gui().FixedButton(kMinusKind, nullptr, 680, y, 20, 20, false) & MenuGui::kClicked)
      panel.Spin(row, -1);
    if (Gui().FixedButton(kPlusKind, nullptr, 705, y, 20, 20, false) & MenuGui::kClicked)
      panel.Spin(row, 1);
  }
}

// The pages of a creation between 61 and 62: back cancels the creation,
// leave steps back, start goes on (with a question while points are left).
struct CreationButtons {
  int previous, next;
};

// One frame of those buttons and of the question; `confirmed` is set when
// the page is left forwards.
void CreationPage(MenuScreen& page, const CreationButtons& route, int questionText, int pointsLeft,
                  uint8_t& confirmed)
{
  // State 1 means the question is open. Yes does what start does without points left, no closes
  // the box, and with neither answer the box is drawn again next frame.
  if (page.state == 1) {
    uint32_t answer = Gui().MessageBox(Format(GetText(questionText), pointsLeft).c_str(), kBoxYesNo);
    if (answer & kBoxYes) {
      // Set before the screen change, since the page's OnLeave drops its changes unless it finds
      // the flag set.
      confirmed = 1;
      GoToScreen(route.next);
    } else if (answer & kBoxNo) {
      page.state = 0;
    }
  }
  if (CornerButton(kBackKind, kBackText, kUpperY)) {
    GoToScreen(kProfilesScreen);
  } else if (CornerButton(kLeaveKind, kLeaveText, kMiddleY)) {
    GoToScreen(route.previous);
  } else if (CornerButton(kStartKind, kStartText, kLowerY)) {
    // Points left over only raise the question and never block the way on; what is unspent stays
    // in the creation for the pages after this one.
    if (pointsLeft > 0) {
      page.state = 1;
    } else {
      confirmed = 1;
      GoToScreen(route.next);
    }
  }
}

// The creation under way; a page reached without one starts one.
ProfileCreateScreen& Creation()
{
  auto& creation = ScreenAt<ProfileCreateScreen>(kCreateScreen);
  // Only a null pointer starts a creation here. After an earlier creation the pointer still names
  // that one's slot, so a new creation has to call Prepare itself, as the list does.
  if (!creation.profile)
    creation.Prepare();
  return creation;
}

}  // namespace

int StartingMoney(int level)
{
  // A level outside the table takes the nearest end: -1 gives 15000 and 7 gives 5000.
  return kStartingMoney[std::clamp(level, 0, kLevels - 1)];
}

int LevelTablePoints(int level)
{
  const std::vector<LevelRecord>& levels = sMenu->careerTables.levels;
  return level >= 0 && level < int(levels.size()) ? levels[size_t(level)].threshold : 0;
}

// ---- the name fields

void NameFields::Load(const DriverRecord& driver)
{
  CopyName(first, kNameLength, driver.firstName);
  CopyName(last, kNameLength, driver.lastName);
  valid = first[0] || last[0];
  // Loading also drops an edit under way, so a page opened for another driver does not go on
  // typing into the old field.
  editing = -1;
}

void NameFields::Store(DriverRecord& driver) const
{
  CopyName(driver.firstName, kNameLength, first);
  CopyName(driver.lastName, kNameLength, last);
}

void NameFields::StartKeyboard(int name)
{
  // From here on Frame runs the keyboard in place of the two fields, until the keyboard reports
  // its end.
  editing = kKeyboard;
  Gui().StartNameEntry(name == 0 ? first : last, kNameLength, name == 0);
}

bool NameFields::Frame()
{
  MenuGui& gui = Gui();
  bool ended = false;
  if (editing == kKeyboard) {
    ended = gui.NameKeyboard() != 0;
  } else {
    // Element 20 the first name (capitals allowed), 21 the last; a press
    // on a field types into it.
    const struct {
      int element;
      float y;
      int characters;
      char16_t* text;
    } fields[2] = {{20, 112, 3, first}, {21, 135, 0, last}};
    for (int k = 0; k < 2; k++) {
      const auto& f = fields[k];
      // The field being typed into is drawn by the text entry, so it skips the hit test and the
      // plain text below.
      if (editing == k) {
        ended = gui.TextEntry(f.element, f.text, kNameLength, kNameX, f.y, kNameWidth, kNameHeight, f.characters, 0);
        continue;
      }
      // A press counts only while no edit runs. As editing is reset after the loop, an entry that
      // ends on the first field cannot hand over to the second in the same frame.
      if (editing < 0 && (gui.HitTest(kNameX - 4, f.y - 14, kNameWidth + 8, kNameHeight + 8, false) &
                          MenuGui::kPressEdge))
        editing = k;
      gui.Text(f.text, kNameX, f.y - 5, 10000, -1, kScreenTextStyle);
    }
  }
  if (!ended)
    return false;
  // Both ways of editing end here. The edit is closed even when both names are empty; the result
  // true only tells the page to show its box, and valid stays 0 so that its confirming button is
  // disabled.
  editing = -1;
  valid = first[0] || last[0];
  return !valid;
}

// ---- 60, the list

ProfilesScreen::ProfilesScreen() = default;

void ProfilesScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // The selection always restarts from the choice of 67; a row picked here is not written back to
  // that page.
  selected = ScreenAt<ProfileSelectScreen>(kSelectScreen).CheckedChoice();
  creating = 0;
}

void ProfilesScreen::OnLeave()
{
  // The wish to return to the career survives only a leave into a creation, because 62 reads it to
  // pick its question. Any other leave, to the edit page for example, forgets it.
  if (!creating)
    toCareer = 0;
}

void ProfilesScreen::StartCreation()
{
  // Tested before Creation() is touched, since Prepare verifies that a slot is free and would fail
  // on a full list.
  if (Data().profileCount >= kProfiles) {
    state = kFullBox;
    return;
  }
  // Creation() prepares only the very first time, so this call is what clears the names, level and
  // points of an earlier creation and moves on to the present free slot.
  Creation().Prepare();
  creating = 1;
  GoToScreen(kLevelScreen);
}

void ProfilesScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  if (state == kChooseFirstBox || state == kFullBox) {
    if (gui.MessageBox(GetText(state == kFullBox ? kFullText : kChooseFirstText), kBoxOk))
      state = 0;
  }
  int count = Data().profileCount;
  if (count == 0)
    DrawInfoText(kProfilesHelp, 330, 108, 143, 422, 400);
  else
    DrawList();
  if (gui.MainButton(GetText(kCreateText), 0, false) & MenuGui::kClicked)
    StartCreation();
  if (count > 0 && CornerButton(kThirdKind, kEditText, kUpperY)) {
    ScreenAt<ProfileEditScreen>(kEditScreen).Load(selected);
    GoToScreen(kEditScreen);
  } else if (CornerButton(kLeaveKind, kLeaveText, kLowerY)) {
    // Without a profile the way back leads to the main menu even when the career sent the player
    // here.
    GoToScreen(toCareer && count > 0 ? kCareerMenu : kMainMenu);
  }
}

void ProfilesScreen::DrawList()
{
  MenuGui& gui = Gui();
  int count = Data().profileCount;
  // Needs at least one profile, as clamp is undefined when the upper bound is below the lower;
  // OnFrame calls this only with a count above 0.
  selected = std::clamp(selected, 0, count - 1);
  for (int row = 0; row < count; row++) {
    float y = kListY + kListRow * float(row);
    // The hit area starts 4 above the text and is one row high, so the rows meet without gap or
    // overlap: row 0 covers y 136 to 162, row 1 162 to 188. Testing before drawing lets a pressed
    // row light up in the same frame.
    if (gui.HitTest(kListX, y - 4, kListWidth, kListRow, false) & MenuGui::kPressEdge)
      selected = row;
    if (row == selected)
      gui.DrawSprite(kHighlightSprite, kListX - 4, y - 4, kRowHighlight, kListWidth + 8, kListRow - 2);
    const DriverProfile& profile = Data().profiles[row];
    gui.Text(Format(u"%s %s", profile.firstName, profile.lastName).c_str(), kListX, y, kListWidth, -1,
             kScreenTextStyle);
  }
  sMenu->DrawSkierPreview(&Data().profiles[selected]);
}

// ---- 61, the skill level
//
// Our page: the level help, the level's name with a selector, and what the
// level brings (the level table's points, the starting money, the talent
// points, the hints of the two lower levels) beside its stars.

ProfilePage61Screen::ProfilePage61Screen() = default;

void ProfilePage61Screen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  DrawContentRows({84, 16});
  const std::vector<InfoText>& help = sMenu->infoTexts.Current();
  // The help is left out when the current texts are too few to hold it; the rest of the page works
  // without it.
  if (kLevelHelp < int(help.size())) {
    gui.Text(help[kLevelHelp].title, 330, 108, 420, -1, kScreenTextStyle | 2);
    gui.InsetWrappedText(5, help[kLevelHelp].body, 330, 155, 420, 227, kScreenTextStyle);
  }
  // A reference into the creation, so the selector's change takes effect at once and there is
  // nothing to confirm or undo. Stepping back to the list loses it, as the next creation starts
  // again at level 0.
  int& level = Creation().level;
  gui.Text(Format(u"%s:", GetText(kLevelCaption)).c_str(), 333, 499, 140, -1, kScreenTextStyle);
  gui.Text(GetText(kLevelNames + level), 480, 499, 110, -1, kScreenTextStyle);
  gui.Selector(3, level, kLevels, 597, 501, kNoLabel);
  const struct {
    int text, value;
    float x, y;
  } lines[] = {
      {kLevelValueText, LevelTablePoints(level), 330, 526},
      {kMoneyText, StartingMoney(level), 330, 545},
      {kTalentPointsText, kLevelTalentPoints[level], 610, 526},
  };
  for (const auto& line : lines)
    gui.Text(Format(u"%s %d", GetText(line.text), line.value).c_str(), line.x, line.y, 225, -1, kScreenTextStyle);
  if (level < 2)
    gui.Text(GetText(kHintsText), 610, 545, 142, -1, kScreenTextStyle);
  // Level n shows n + 1 stars, centred on the same spot by half a star of shift per missing star.
  // With 21 a star, level 0 draws at x 699, level 1 at 688.5 and 709.5, level 2 at 678, 699 and
  // 720.
  for (int k = 0; k <= level; k++)
    gui.DrawSprite(kStarSprite, (float(2 - level) * 0.5f + float(k)) * 21 + 678, 495, 0xffffffff, 24, 24);
  if (CornerButton(kLeaveKind, kLeaveText, kMiddleY))
    GoToScreen(kProfilesScreen);
  else if (CornerButton(kStartKind, kStartText, kLowerY))
    GoToScreen(kLookScreen);
}

// ---- 62, names and the new profile

ProfileCreateScreen::ProfileCreateScreen() = default;

void ProfileCreateScreen::Prepare()
{
  // The slot at index profileCount is the free one, which exists only below the limit.
  sVERIFY(Data().profileCount < kProfiles);
  profile = &Data().profiles[Data().profileCount];
  profile->InitNew();
  // The names are only emptied here; the first entry of the page loads them from the new profile.
  names = NameFields{};
  level = 0;
  savedStars = 0;
  points = kStartingPoints;
  cancelled = 1;
  firstEntry = 1;
}

void ProfileCreateScreen::OnEnter()
{
  MenuScreen::OnEnter();
  if (!profile)
    Prepare();
  // Each visit starts as cancelled, so only an answer in one of the boxes can make the leave add
  // the profile.
  cancelled = 1;
  // Done once per creation: on a return from 66 the names typed earlier stay and the points are
  // not given a second time.
  if (firstEntry) {
    firstEntry = 0;
    names.Load(*profile);
    int32_t* talents = profile->talents.values;
    // With 5 points left, 5 / 4 gives each talent 1 and the remainder 1 goes to the first, so they
    // gain 2, 1, 1, 1. With 3 left they gain 1, 1, 1, 0.
    for (int t = 0; t < 4; t++)
      talents[t] += points / 4 + (t < points % 4 ? 1 : 0);
    // The points are now in the talents; a player who steps back to 66 finds none left to spend.
    points = 0;
  }
  savedStars = profile->difficulty;
  profile->difficulty = level;
  names.valid = names.first[0] || names.last[0];
}

void ProfileCreateScreen::OnLeave()
{
  if (cancelled) {
    profile->difficulty = savedStars;
    return;
  }
  if (Data().profileCount < kProfiles)
    AddProfile();
}

void ProfileCreateScreen::AddProfile()
{
  names.Store(*profile);
  profile->money = StartingMoney(level);
  // The id is fetched while the count still leaves the new profile out.
  profile->id = Data().FreeProfileId();
  // Compared after Store, so it is the name as cut to the field that counts. Only the first name
  // is looked at, and it must match exactly, capitals included.
  if (std::u16string_view(profile->firstName) == kBuiltinFirstName) {
    sDPrintF("a new profile named like the built-in athlete starts as one\n");
    // Added on top of the level's money, so this must follow the assignment above: level 0 ends
    // with 15000 + 100000 = 115000.
    profile->money += kBuiltinBonusMoney;
    profile->leagueReached = kBuiltinLeague;
    profile->athlete.Set(kBuiltinStat, kBuiltinStat, kBuiltinStat, kBuiltinStat);
    profile->talents.Set(kBuiltinTalent, kBuiltinTalent, kBuiltinTalent, kBuiltinTalent);
  }
  Data().profileCount++;
}

void ProfileCreateScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  auto& list = ScreenAt<ProfilesScreen>(kProfilesScreen);
  if (state == kEmptyNamesBox && gui.MessageBox(GetText(kEmptyNamesText), kBoxOk)) {
    state = 0;
  } else if (state == kCreateBox) {
    uint32_t answer = gui.MessageBox(GetText(kCreateBoxText), kBoxYesNo);
    if (answer & kBoxYes) {
      cancelled = 0;
      GoToScreen(kProfilesScreen);
    } else if (answer & kBoxNo) {
      state = 0;
    }
  } else if (state == kCareerBox) {
    // Both answers add the profile; they differ only in where the player goes next. Later also
    // clears the list's wish to return to the career.
    uint32_t answer = gui.MessageBox(GetText(kCareerBoxText), kBoxCareer | kBoxLater);
    if (answer) {
      cancelled = 0;
      if (answer & kBoxLater)
        list.toCareer = 0;
      GoToScreen(answer & kBoxCareer ? kCareerMenu : kProfilesScreen);
    }
  }
  // Read once for the whole frame, so the buttons agree with each other even when one of the name
  // buttons starts an edit in between.
  bool editing = names.Editing();
  if (gui.MainButton(GetText(kCreateButtonText), 0, editing || !names.valid) & MenuGui::kClicked)
    state = list.toCareer ? kCareerBox : kCreateBox;
  for (int name = 0; name < 2; name++)
    if (gui.MainButton(GetText(name == 0 ? kFirstNameText : kLastNameText), name + 1, editing) & MenuGui::kClicked)
      names.StartKeyboard(name);
  if (names.Frame())
    state = kEmptyNamesBox;
  // The player card of the new profile goes on panel 88 here once
  // Menu::DrawPlayerCard has landed.
  DrawProfileLines(*profile, names.first, names.last, 330, 200);
  if (CornerButton(kBackKind, kBackText, kLowerY, editing))
    GoToScreen(kProfilesScreen);
  else if (CornerButton(kLeaveKind, kLeaveText, kMiddleY, editing))
    GoToScreen(kTalentsScreen);
}

// ---- 63, edit or delete

ProfileEditScreen::ProfileEditScreen() = default;

void ProfileEditScreen::Load(int profileIndex)
{
  // Clamped to the slots, not to the profiles in use; OnFrame checks the index against the count.
  // The page has no OnEnter of its own, so a caller must load before switching to it.
  index = std::clamp(profileIndex, 0, kProfiles - 1);
  names.Load(Data().profiles[index]);
}

void ProfileEditScreen::RequestDelete()
{
  const CareerState& career = Data().career;
  int profileId = Data().profiles[index].id;
  // The career refers to its players by profile id rather than by list index. A profile found
  // among them gets the refusing box instead of the delete question.
  bool racing = std::find(std::begin(career.activeIds), std::end(career.activeIds), profileId) !=
                std::end(career.activeIds);
  state = racing ? kInCareerBox : kDeleteBox;
}

void ProfileEditScreen::Delete()
{
  GameData& data = Data();
  sVERIFY(index >= 0 && index < data.profileCount);
  // Closes the gap and keeps the order: deleting index 1 of 4 moves profiles 2 and 3 to 1 and 2,
  // and slot 3 is reset for the next creation.
  for (int k = index; k + 1 < data.profileCount; k++)
    data.profiles[k] = data.profiles[k + 1];
  data.profileCount--;
  data.profiles[data.profileCount].Reset();
  // Told last, so that page 67 can follow its profile to the new index.
  ScreenAt<ProfileSelectScreen>(kSelectScreen).ProfileDeleted(index);
}

void ProfileEditScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  // A profile deleted meanwhile (or never loaded) leaves nothing to edit.
  if (index >= Data().profileCount) {
    if (!sMenu->Fading())
      GoToScreen(kProfilesScreen);
    return;
  }
  DriverProfile& profile = Data().profiles[index];
  if (state == kEmptyNamesBox && gui.MessageBox(GetText(kEmptyNamesText), kBoxOk)) {
    state = 0;
  } else if (state == kDeleteBox) {
    uint32_t answer = gui.MessageBox(Format(GetText(kDeleteBoxText), profile.firstName, profile.lastName).c_str(),
                                     kBoxOk | kBoxBack);
    if (answer & kBoxOk) {
      Delete();
      GoToScreen(kProfilesScreen);
      // Must return here: the reference above now names the next profile, or an emptied slot if
      // the last one was deleted.
      return;
    }
    if (answer & kBoxBack)
      state = 0;
  } else if (state == kInCareerBox && gui.MessageBox(GetText(kInCareerText), kBoxOk)) {
    state = 0;
  }
  bool editing = names.Editing();
  for (int name = 0; name < 2; name++)
    if (gui.MainButton(GetText(name == 0 ? kFirstNameText : kLastNameText), name, editing) & MenuGui::kClicked)
      names.StartKeyboard(name);
  if (gui.MainButton(GetText(kDeleteText), 2, editing) & MenuGui::kClicked)
    RequestDelete();
  if (gui.MainButton(GetText(kDoneText), 3, editing || !names.valid) & MenuGui::kClicked) {
    // The only place where the typed names reach the profile; leaving by back drops them.
    names.Store(profile);
    GoToScreen(kProfilesScreen);
  }
  if (names.Frame())
    state = kEmptyNamesBox;
  // The player card (the name being edited blanked) goes here once
  // Menu::DrawPlayerCard has landed.
  DrawProfileLines(profile, names.editing == 0 ? u"" : names.first, names.editing == 1 ? u"" : names.last, 330,
                   200);
  if (CornerButton(kBackKind, kBackText, kLowerY, editing))
    GoToScreen(kProfilesScreen);
}

// ---- 64, look and nation
//
// Our page: the skier preview, a selector over the suits of the shop and
// one over the nations with the nation's name and its waving flag.

ProfilePage64Screen::ProfilePage64Screen() = default;

void ProfilePage64Screen::OnEnter()
{
  MenuScreen::OnEnter();
  const DriverProfile& profile = *Creation().profile;
  nation = std::clamp(profile.nation, 0, kNations - 1);
  // Suit and nation are edited as copies and go into the profile only on a confirmed leave.
  suit = profile.equipment[0].item;
  confirmed = 0;
}

void ProfilePage64Screen::OnLeave()
{
  if (!confirmed)
    return;
  DriverProfile& profile = *Creation().profile;
  profile.nation = nation;
  profile.equipment[0].item = suit;
}

void ProfilePage64Screen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  sMenu->DrawSkierPreview(Creation().profile);
  int suits = sMenu->shop.Count(SC_SUITS);
  // The suit counts from 1 on screen, so index 2 of 9 reads 3 / 9; a shop without suits reads 0 /
  // 0.
  gui.Text(Format(u"%s  %d / %d", GetText(kSuitCaption), suits ? suit + 1 : 0, suits).c_str(), 480, 410, 105, -1,
           kScreenTextStyle);
  gui.Selector(5, suit, suits, 591, 413, kNoLabel);
  gui.Text(GetText(kNationCaption), 480, 436, 105, -1, kScreenTextStyle);
  gui.Text(GetText(kNationTexts + nation), 480, 456, 105, -1, kScreenTextStyle);
  gui.Selector(3, nation, kNations, 591, 459, kNoLabel);
  int flag = NationFlagSprite(nation, sMenu->phase16);
  if (flag >= 0)
    gui.DrawSprite(flag, 435, 480, 0xffffffff, 128, 64);
  // This page spends no points and passes 0, so its start button goes on without a question.
  CreationPage(*this, {kLevelScreen, kValuesScreen}, kValuesLeftText, 0, confirmed);
}

// ---- 65, athlete values (on panel 86)
//
// Our widgets: the panel's rows with a - and a + button each; start asks
// before going on while points are left for the talents.

ProfilePage65Screen::ProfilePage65Screen() = default;

void ProfilePage65Screen::OnEnter()
{
  MenuScreen::OnEnter();
  ProfileCreateScreen& creation = Creation();
  ScreenAt<ValuesPanel>(kValuesPanel).Enter(*creation.profile, creation.points);
  confirmed = 0;
}

void ProfilePage65Screen::OnLeave()
{
  auto& panel = ScreenAt<ValuesPanel>(kValuesPanel);
  // The panel is closed before its values and points are read. An unconfirmed leave touches
  // neither the profile nor the creation's points.
  panel.Leave(!confirmed);
  if (!confirmed)
    return;
  ProfileCreateScreen& creation = Creation();
  std::copy(std::begin(panel.values), std::end(panel.values), creation.profile->athlete.values);
  creation.points = panel.points;
}

void ProfilePage65Screen::OnFrame()
{
  BeginScreenFrame(id);
  auto& panel = ScreenAt<ValuesPanel>(kValuesPanel);
  panel.OnFrame();
  DrawSpinButtons(panel, 112);
  // The points are read after the buttons have spun the panel, so a point spent in this frame
  // already counts for the question.
  CreationPage(*this, {kLookScreen, kTalentsScreen}, kValuesLeftText, panel.points, confirmed);
}

// ---- 66, talents (on panel 87)
//
// Our widgets: as on 65; the points left over are shared out over the
// talents when the names page opens.

ProfilePage66Screen::ProfilePage66Screen() = default;

void ProfilePage66Screen::OnEnter()
{
  MenuScreen::OnEnter();
  ProfileCreateScreen& creation = Creation();
  // The talents as they were on entry, for the panel to start from and for a cancelled leave to
  // put back.
  std::copy(std::begin(creation.profile->talents.values), std::end(creation.profile->talents.values), saved);
  ScreenAt<TitledPanel>(kTalentsPanel).Enter(saved, creation.points);
  confirmed = 0;
}

void ProfilePage66Screen::OnLeave()
{
  auto& panel = ScreenAt<TitledPanel>(kTalentsPanel);
  panel.Leave(!confirmed);
  ProfileCreateScreen& creation = Creation();
  // Unlike on 65 the points are taken over on either leave, so after a cancel the creation holds
  // what the panel has once its Leave has run.
  creation.points = panel.points;
  const int32_t* talents = confirmed ? panel.values : saved;
  std::copy(talents, talents + 4, creation.profile->talents.values);
}

void ProfilePage66Screen::OnFrame()
{
  BeginScreenFrame(id);
  auto& panel = ScreenAt<TitledPanel>(kTalentsPanel);
  panel.OnFrame();
  DrawSpinButtons(panel, 134);
  CreationPage(*this, {kValuesScreen, kCreateScreen}, kTalentsLeftText, panel.points, confirmed);
}

// ---- 67, choose the profile

ProfileSelectScreen::ProfileSelectScreen() = default;

int ProfileSelectScreen::CheckedChoice()
{
  // The repaired index is stored as well as returned, so later readers of the choice see it too.
  if (chosen < 0 || chosen >= Data().profileCount)
    chosen = 0;
  return chosen;
}

void ProfileSelectScreen::ProfileDeleted(int deleted)
{
  // Choice 4 becomes 3 when profile 2 is deleted, choice 2 falls back to 0, and choice 1 stays.
  if (chosen == deleted)
    chosen = 0;
  else if (chosen > deleted)
    chosen--;
}

void ProfileSelectScreen::OnEnter()
{
  MenuScreen::OnEnter();
  // The selector moves this copy; the real choice changes only on a confirmed leave.
  working = CheckedChoice();
  confirmed = 0;
}

void ProfileSelectScreen::OnLeave()
{
  if (confirmed)
    chosen = working;
}

void ProfileSelectScreen::OnFrame()
{
  MenuGui& gui = Gui();
  BeginScreenFrame(id);
  int count = Data().profileCount;
  if (count == 0) {
    // While a fade runs the change of screen is not asked for again, and the return keeps the code
    // below from indexing an empty list.
    if (!sMenu->Fading())
      GoToScreen(kProfilesScreen);
    return;
  }
  gui.Text(Format(u"%d / %d", working + 1, count).c_str(), 500, 410, 80, -1, kScreenTextStyle);
  gui.Selector(2, working, count, 591, 413, kNoLabel);
  working = std::clamp(working, 0, count - 1);
  const DriverProfile& profile = Data().profiles[working];
  // The player card goes here once Menu::DrawPlayerCard has landed.
  DrawProfileLines(profile, profile.firstName, profile.lastName, 330, 140);
  if (CornerButton(kBackKind, kBackText, kMiddleY)) {
    GoToScreen(kProfilesScreen);
  } else if (CornerButton(kStartKind, kStartText, kLowerY)) {
    confirmed = 1;
    // The edit page takes its index from this call, which therefore comes before the switch to it.
    ScreenAt<ProfileEditScreen>(kEditScreen).Load(working);
    GoToScreen(kEditScreen);
  }
}
