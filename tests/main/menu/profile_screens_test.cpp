// The player profile screens driven as a player drives them, at 1024x768:
// a new profile through its pages 61, 64, 65, 66 and 62, a cancel on each
// page, the boxes of a full list, of a profile in the career and of empty
// names, deleting and choosing a profile; and the format texts of the
// profile and options screens in both languages.
#include "main/app/game_app.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/profile_screens.hpp"
#include "tests/main/menu/screen_suite.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/text_tables.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEnter = 10;
// The corner buttons' centres, the message box's answers, the + button of
// the level selector, the first-name field.
constexpr float kCornerX = 56, kUpperY = 481, kMiddleY = 521, kLowerY = 561;
constexpr float kYesX = 616, kBoxY = 344;
constexpr float kOkX = 616, kBackX = 446;
constexpr float kLevelPlusX = 638, kLevelPlusY = 507;
constexpr float kFirstNameX = 560, kFirstNameY = 104;

class Profiles : public ScreenSuite {
protected:
  static void SetUpTestSuite() { StartHarness("profile_screens"); }
  static void TearDownTestSuite() { StopHarness(); }
  void SetUp() override
  {
    ScreenSuite::SetUp();
    GameData& data = menu().data;
    data.profileCount = 0;
    data.career.SetDefaults();
    AddProfile(u"Anna", u"Berg", 3);
    AddProfile(u"Lars", u"Moor", 7);
    Select().chosen = 0;
    GoTo(kProfilesScreen);
  }
  static ProfileCreateScreen& Creation()
  {
    return static_cast<ProfileCreateScreen&>(*menu().Screen(kCreateScreen));
  }
  static ProfileSelectScreen& Select()
  {
    return static_cast<ProfileSelectScreen&>(*menu().Screen(kSelectScreen));
  }
  static void AddProfile(const char16_t* first, const char16_t* last, int nation)
  {
    GameData& data = menu().data;
    DriverProfile& profile = data.profiles[data.profileCount];
    profile.InitNew();
    CopyName(profile.firstName, kNameLength, first);
    CopyName(profile.lastName, kNameLength, last);
    profile.nation = nation;
    profile.id = data.FreeProfileId();
    data.profileCount++;
  }
  static void ClickMain(int bar) { ClickAndSettle(200, 120 + 46.5f * float(bar)); }
  static void Start() { ClickAndSettle(kCornerX, kLowerY); }
  // The question of 65 and 66 (points left) answered yes.
  static void StartAndConfirm()
  {
    harness->Click(kCornerX, kLowerY);
    harness->Frame();
    ClickAndSettle(kYesX, kBoxY);
  }
  static bool BoxShows(int text)
  {
    harness->Frame();
    const WidgetReport* box = harness->FindWidget(GetText(text));
    return box && box->kind == -2;
  }
  // From the list through the pages to the names page (62).
  static void CreateUpToNames()
  {
    ClickMain(0);
    ASSERT_EQ(harness->Current(), kLevelScreen);
    Start();
    ASSERT_EQ(harness->Current(), kLookScreen);
    Start();
    ASSERT_EQ(harness->Current(), kValuesScreen);
    StartAndConfirm();
    ASSERT_EQ(harness->Current(), kTalentsScreen);
    StartAndConfirm();
    ASSERT_EQ(harness->Current(), kCreateScreen);
  }
  // The first name typed into its field, over an emptied one.
  static void TypeFirstName(const std::u16string& name)
  {
    Creation().names.first[0] = 0;
    harness->Click(kFirstNameX, kFirstNameY);
    for (char16_t c : name)
      harness->Tap(c);
    harness->Tap(kEnter);
  }
};

std::u16string Names(const DriverProfile& profile)
{
  return std::u16string(profile.firstName) + u" " + profile.lastName;
}

// What the profile list holds: names and ids in order.
std::vector<std::u16string> ListOf(const GameData& data)
{
  std::vector<std::u16string> list;
  for (int k = 0; k < data.profileCount; k++)
    list.push_back(Names(data.profiles[k]) + u"#" + char16_t(u'0' + data.profiles[k].id));
  return list;
}

TEST_F(Profiles, ANewProfileRunsThroughItsPagesAndIsAddedOnTheConfirmedLeaveOfTheNames)
{
  GameData& data = menu().data;
  int freeId = data.FreeProfileId();
  Shot("60_profiles");
  ClickMain(0);
  ASSERT_EQ(harness->Current(), kLevelScreen);
  harness->Click(kLevelPlusX, kLevelPlusY);
  EXPECT_EQ(Creation().level, 1);
  Shot("61_level");
  Start();
  ASSERT_EQ(harness->Current(), kLookScreen);
  Shot("64_look");
  Start();
  ASSERT_EQ(harness->Current(), kValuesScreen);
  Shot("65_values");
  StartAndConfirm();
  ASSERT_EQ(harness->Current(), kTalentsScreen);
  Shot("66_talents");
  StartAndConfirm();
  ASSERT_EQ(harness->Current(), kCreateScreen);
  EXPECT_EQ(data.profileCount, 2) << "nothing is added before the names are confirmed";
  DriverProfile& added = data.profiles[2];
  EXPECT_EQ(added.talents.values[0], 2) << "the five starting points: a quarter each, the rest from the first";
  EXPECT_EQ(added.talents.values[1], 1);
  EXPECT_EQ(added.talents.values[2], 1);
  EXPECT_EQ(added.talents.values[3], 1);
  EXPECT_EQ(Creation().points, 0);
  TypeFirstName(u"Mira");
  Shot("62_names");

  ClickMain(0);
  ASSERT_TRUE(BoxShows(100));
  ClickAndSettle(kYesX, kBoxY);
  EXPECT_EQ(harness->Current(), kProfilesScreen);
  ASSERT_EQ(data.profileCount, 3);
  EXPECT_EQ(added.id, freeId);
  EXPECT_EQ(std::u16string(added.firstName), u"Mira");
  EXPECT_EQ(added.money, StartingMoney(1));
  EXPECT_EQ(added.difficulty, 1) << "the level is the star count";
  EXPECT_EQ(added.human, 1);
}

// A cancel on any page of a creation leaves the list as it was.
TEST_F(Profiles, ACancelOnEachPageOfACreationChangesNothing)
{
  const struct {
    int page;
    float cancelY;  // the corner button that cancels
  } cases[] = {
      {kLevelScreen, kMiddleY},   {kLookScreen, kUpperY},  {kLookScreen, kMiddleY}, {kValuesScreen, kUpperY},
      {kTalentsScreen, kUpperY}, {kCreateScreen, kLowerY},
  };
  GameData& data = menu().data;
  const std::vector<std::u16string> before = ListOf(data);
  const int freeId = data.FreeProfileId();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    GoTo(kProfilesScreen);
    ClickMain(0);
    const int route[] = {kLevelScreen, kLookScreen, kValuesScreen, kTalentsScreen, kCreateScreen};
    for (int page : route) {
      ASSERT_EQ(harness->Current(), page);
      if (page == c.page)
        break;
      if (page == kValuesScreen || page == kTalentsScreen)
        StartAndConfirm();
      else
        Start();
    }
    int stars = Creation().savedStars;
    ClickAndSettle(kCornerX, c.cancelY);
    EXPECT_NE(harness->Current(), c.page);
    EXPECT_EQ(ListOf(data), before);
    EXPECT_EQ(data.FreeProfileId(), freeId);
    if (c.page == kCreateScreen) {
      EXPECT_EQ(Creation().profile->difficulty, stars) << "the star count is given back";
    }
  }
}

// Sent here by the career, the new profile's box asks whether to go on to
// the career; either answer adds the profile.
TEST_F(Profiles, ACreationForTheCareerAsksWhereToGoOn)
{
  const struct {
    float x;
    int screen;
  } answers[] = {{kOkX, 23}, {kBackX, kProfilesScreen}};
  auto& list = static_cast<ProfilesScreen&>(*menu().Screen(kProfilesScreen));
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.screen);
    GoTo(kProfilesScreen);
    list.toCareer = 1;
    int count = menu().data.profileCount;
    CreateUpToNames();
    ClickMain(0);
    ASSERT_TRUE(BoxShows(101));
    ClickAndSettle(answer.x, kBoxY);
    EXPECT_EQ(harness->Current(), answer.screen);
    EXPECT_EQ(menu().data.profileCount, count + 1);
  }
  EXPECT_EQ(list.toCareer, 0) << "later: the list no longer leads back to the career";
}

TEST_F(Profiles, TwelveProfilesLeaveNoRoomAndTheBoxSaysSo)
{
  GameData& data = menu().data;
  while (data.profileCount < kProfiles)
    AddProfile(u"Extra", u"Racer", 0);
  harness->Frame();
  harness->Click(200, 120);
  EXPECT_EQ(harness->ScreenState(kProfilesScreen), ProfilesScreen::kFullBox);
  EXPECT_TRUE(BoxShows(346));
  EXPECT_FALSE(harness->Transition());
  harness->Click(kOkX, kBoxY);
  EXPECT_EQ(harness->ScreenState(kProfilesScreen), 0);
  EXPECT_EQ(data.profileCount, kProfiles);
}

TEST_F(Profiles, EmptyNamesGiveTheirBoxAndCannotBeCreated)
{
  CreateUpToNames();
  ProfileCreateScreen& creation = Creation();
  creation.names.last[0] = 0;
  TypeFirstName(u"");
  EXPECT_EQ(harness->ScreenState(kCreateScreen), ProfileCreateScreen::kEmptyNamesBox);
  EXPECT_TRUE(BoxShows(340));
  harness->Click(kOkX, kBoxY);
  harness->Frame();
  const WidgetReport* create = harness->FindWidget(GetText(357));
  ASSERT_NE(create, nullptr);
  EXPECT_TRUE(create->disabled);
}

TEST_F(Profiles, TheBuiltInAthletesFirstNameMakesATopAthlete)
{
  CreateUpToNames();
  TypeFirstName(kBuiltinFirstName);
  ClickMain(0);
  ClickAndSettle(kYesX, kBoxY);
  GameData& data = menu().data;
  ASSERT_EQ(data.profileCount, 3);
  const DriverProfile& added = data.profiles[2];
  EXPECT_EQ(added.money, StartingMoney(0) + 100000);
  EXPECT_EQ(added.talents.values[3], 22);
  EXPECT_FLOAT_EQ(added.athlete.values[0], 90.0f);
}

TEST_F(Profiles, AProfileRacingInTheCareerIsKeptAndAnotherIsDeleted)
{
  GameData& data = menu().data;
  data.career.activeIds[0] = data.profiles[0].id;
  auto& edit = static_cast<ProfileEditScreen&>(*menu().Screen(kEditScreen));
  ClickAndSettle(kCornerX, kUpperY);  // edit the selected (first) profile
  ASSERT_EQ(harness->Current(), kEditScreen);
  Shot("63_edit");
  harness->Click(200, 120 + 46.5f * 2);
  EXPECT_EQ(harness->ScreenState(kEditScreen), ProfileEditScreen::kInCareerBox);
  EXPECT_TRUE(BoxShows(363));
  harness->Click(kOkX, kBoxY);
  EXPECT_EQ(data.profileCount, 2);

  // The second: asked with its names, then deleted; the choice follows.
  Select().chosen = 1;
  edit.Load(1);
  harness->Frame();
  harness->Click(200, 120 + 46.5f * 2);
  EXPECT_EQ(harness->ScreenState(kEditScreen), ProfileEditScreen::kDeleteBox);
  harness->Frame();
  const WidgetReport* box = harness->FindWidget(Format(GetText(362), u"Lars", u"Moor"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->kind, -2);
  harness->Click(kBackX, kBoxY);
  EXPECT_EQ(data.profileCount, 2) << "back keeps it";
  harness->Click(200, 120 + 46.5f * 2);
  harness->Frame();
  ClickAndSettle(kOkX, kBoxY);
  EXPECT_EQ(harness->Current(), kProfilesScreen);
  ASSERT_EQ(data.profileCount, 1);
  EXPECT_EQ(Names(data.profiles[0]), u"Anna Berg");
  EXPECT_EQ(Select().chosen, 0) << "the chosen profile was deleted";
}

// The level page shows the level table's points, and 0 while the table is
// empty.
TEST_F(Profiles, TheLevelPageReadsTheLevelTableOnlyWhereItHoldsTheLevel)
{
  std::vector<LevelRecord>& levels = menu().careerTables.levels;
  const std::vector<LevelRecord> read = levels;
  ASSERT_GE(read.size(), 3u);
  EXPECT_EQ(LevelTablePoints(2), read[2].threshold);
  levels.resize(1);
  EXPECT_EQ(LevelTablePoints(0), read[0].threshold);
  EXPECT_EQ(LevelTablePoints(1), 0);
  levels.clear();
  EXPECT_EQ(LevelTablePoints(0), 0);
  ClickMain(0);
  ASSERT_EQ(harness->Current(), kLevelScreen);
  harness->Frame(3);  // drawn with an empty table
  levels = read;
}

// Screens 60 and 67 take the chosen index only while it names a profile.
TEST_F(Profiles, TheChosenProfileIsCheckedOnEveryEnter)
{
  auto& list = static_cast<ProfilesScreen&>(*menu().Screen(kProfilesScreen));
  Select().chosen = 1;
  GoTo(0);
  GoTo(kProfilesScreen);
  EXPECT_EQ(list.selected, 1);
  Select().chosen = 5;
  GoTo(0);
  GoTo(kProfilesScreen);
  EXPECT_EQ(list.selected, 0);
  Select().chosen = 7;
  GoTo(kSelectScreen);
  EXPECT_EQ(Select().working, 0);
  Shot("67_select");
  // The selector's + steps to the second; start keeps it.
  harness->Click(591 + 25 + 16, 413 - 10 + 16);
  EXPECT_EQ(Select().working, 1);
  Start();
  EXPECT_EQ(Select().chosen, 1);
  EXPECT_EQ(harness->Current(), kEditScreen);
}

// Each text that a profile or options screen formats holds the
// conversions of the arguments it is given, in order, in both languages.
TEST(ProfileAndOptionsTexts, FormatsHoldTheirArgumentsConversions)
{
  const struct {
    int id;
    const char* conversions;
  } formats[] = {{362, "%s%s"}, {354, "%d"}, {358, "%d"}, {390, "%d%d"}};
  std::vector<TextSourceEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseTextSource(kTextSource, entries, error)) << error;
  for (const auto& f : formats) {
    auto entry = std::find_if(entries.begin(), entries.end(), [&](const TextSourceEntry& e) { return e.id == f.id; });
    ASSERT_NE(entry, entries.end()) << f.id;
    EXPECT_EQ(FormatConversions(entry->english), f.conversions) << f.id;
    EXPECT_EQ(FormatConversions(entry->german), f.conversions) << f.id;
  }
}

}  // namespace
