// The game data records: their defaults and the small operations on them.
#include "base/core/random.hpp"
#include "main/app/game_data.hpp"
#include "main/app/menu_records.hpp"
#include "main/app/shop_catalog.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <cstring>

namespace {

// The texts must be installed before each test because several defaults take their names from the
// language table. The fixed seed makes the randomly drawn values the same at each run.
struct GameDataTest : testing::Test {
  void SetUp() override
  {
    InstallTestTexts();
    sSetRandomSeed(1234);
  }
  void TearDown() override { FreeLanguageTables(); }
};

// Narrows each UTF-16 unit to one char, which is right for the ASCII texts used here. The field
// must be terminated, since the length is found by searching for the zero.
std::string Name(const char16_t* field)
{
  return std::string(field, field + std::char_traits<char16_t>::length(field));
}

TEST_F(GameDataTest, DriverRecordAndProfileDefaults)
{
  DriverProfile p;
  // Fills the record with a non-zero pattern first, so a field that Reset forgets shows up as 0x5A
  // bytes instead of passing as a lucky zero.
  std::memset(&p, 0x5A, sizeof p);
  p.Reset();
  EXPECT_EQ(p.human, 0);
  EXPECT_EQ(p.marker, 255);
  EXPECT_EQ(p.id, -1);
  EXPECT_EQ(Name(p.firstName), "");
  EXPECT_EQ(p.nation, 1);
  EXPECT_EQ(p.difficulty, 0);
  for (const EquipmentChoice& c : p.equipment)
    EXPECT_EQ(c.item + c.variant, 0);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(p.talents.values[i], 0);
    EXPECT_EQ(p.athlete.values[i], 5.0f);
  }
  EXPECT_EQ(p.rating, 0.0f);
  for (int32_t v : {p.money, p.points, p.bet, p.leagueReached, p.sponsorIndex, p.trainerIndex})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(p.overallRank, -1);
  for (int32_t v : {p.racePlace, p.cupPlace, p.offerIndex, p.incidentIndex})
    EXPECT_EQ(v, -1);
  for (int32_t v : p.waxStock)
    EXPECT_EQ(v, 0);
  for (uint8_t v : p.participation)
    EXPECT_EQ(v, 0);
  for (int l = 0; l < 3; l++) {
    for (uint8_t v : p.placing[l].bytes)
      EXPECT_EQ(v, 0);
    for (uint8_t v : p.cups[l].bytes)
      EXPECT_EQ(v, 0);
  }
  for (uint8_t v : {p.workoutDone, p.skiServiceDone, p.preparationActive, p.offerPending,
                    p.feeUnpaid, p.sponsorLost, p.feePaid, p.sponsorFeeSettled, p.betPlaced,
                    p.levelGained, p.declineDue})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(p.noRaceYet, 1);

  // InitNew turns the blank record into a human player's: the names come from texts 355 and 356,
  // and of the wax stocks checked, 0 and 10 get 20 while 1 stays empty.
  p.InitNew();
  EXPECT_EQ(p.human, 1);
  EXPECT_EQ(Name(p.firstName), "EN 355");
  EXPECT_EQ(Name(p.lastName), "EN 356");
  EXPECT_EQ(p.waxStock[0], 20);
  EXPECT_EQ(p.waxStock[10], 20);
  EXPECT_EQ(p.waxStock[1], 0);

  // 7 is a value no default gives, so finding it again proves that UnlockAll left the field alone.
  p.declineDue = 7;
  p.UnlockAll();
  EXPECT_EQ(p.overallRank, 72);
  EXPECT_EQ(p.noRaceYet, 1);
  EXPECT_EQ(p.declineDue, 7) << "declineDue is not touched";
  EXPECT_EQ(p.NextUnlocked(39), 39);
  EXPECT_EQ(p.participationChanged, 0);
}

TEST_F(GameDataTest, CopyKeepsTheHumanByteAndNamesAreTerminated)
{
  DriverRecord a, b;
  a.Reset();
  b.Reset();
  a.human = 1;
  a.nation = 7;
  a.rating = 0.5f;
  a.equipment[4] = {3, 2};
  // 80 characters are more than the field holds: the name is cut to kNameLength - 1 so that the
  // terminator fits, and CopyFrom must keep that terminator for Name to stop.
  CopyName(a.firstName, kNameLength, Narrow16(std::string(80, 'n')).c_str());
  // The copy takes its id from the second argument, not from `a`, and `b` keeps its own `human` of
  // 0 although `a` has 1.
  b.CopyFrom(a, 42);
  EXPECT_EQ(b.human, 0);
  EXPECT_EQ(b.id, 42);
  EXPECT_EQ(b.nation, 7);
  EXPECT_EQ(b.rating, 0.5f);
  EXPECT_EQ(b.equipment[4].item, 3);
  EXPECT_EQ(Name(b.firstName), std::string(kNameLength - 1, 'n'));
}

TEST_F(GameDataTest, NextUnlockedFindsTheFirstSetFlagFromAPosition)
{
  DriverProfile p;
  p.Reset();
  p.participation[5] = p.participation[20] = 1;
  // Pairs of start position and expected result. The start itself counts, so 5 finds 5, while 6
  // passes on to 20. From 21 on no flag is set, which gives -1, and so does a start at 40.
  const int cases[][2] = {{0, 5}, {5, 5}, {6, 20}, {21, -1}, {39, -1}, {40, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(p.NextUnlocked(c[0]), c[1]) << c[0];
}

TEST_F(GameDataTest, CareerSlotsFillInOrderAndAThirteenthPlayerIsFatal)
{
  CareerState c;
  // SetDefaults leaves an inactive career with league and calendar position at -1. Reset then
  // starts it at position 0 but does not touch the league, so a league chosen beforehand survives.
  c.SetDefaults();
  EXPECT_EQ(c.active, 0);
  EXPECT_EQ(c.league, -1);
  EXPECT_EQ(c.calendarPosition, -1);
  c.league = 2;
  c.Reset();
  EXPECT_EQ(c.active, 1);
  EXPECT_EQ(c.calendarPosition, 0);
  EXPECT_EQ(c.league, 2) << "the league choice stays";
  // AddPlayer returns the slot it filled, counting up from 0. Once all kProfiles slots are taken,
  // a further call ends in a fatal error instead of returning a value.
  for (int i = 0; i < kProfiles; i++)
    EXPECT_EQ(c.AddPlayer(100 + i), i);
  EXPECT_FATAL(c.AddPlayer(200), "");
}

TEST_F(GameDataTest, RecordInsertKeepsFiveSortedTimes)
{
  TrackRecords t;
  for (auto& v : t.places)
    for (auto& d : v)
      for (int p = 0; p < kRecordPlaces; p++)
        d[p] = {10.0f + p, 100 + p};  // 10 11 12 13 14
  const struct {
    int id;
    float time;
    bool entered;
    int place;
  } cases[] = {
      {1, 11.0f, true, 2},   // an equal time goes behind: 10 11 11 12 13
      {2, 0.1f, false, -1},  // too small
      {3, 13.0f, false, -1}, // not below the fifth
      {4, 9.0f, true, 0},    // 9 10 11 11 12
  };
  // The cases build on each other, so their order matters. Time 13.0 is refused only because the
  // first insert pushed 14 out and left 13 as the fifth time; 9.0 then pushes that 13 out.
  for (const auto& c : cases) {
    EXPECT_EQ(t.Insert(c.id, c.time, 3, 2), c.entered) << c.id;
    if (c.place >= 0) {
      EXPECT_EQ(t.places[3][2][c.place].driverId, c.id);
    }
  }
  // Driver 1 stands behind driver 101, who had the same time 11 earlier, and drivers 103 and 104
  // have dropped out.
  const float times[] = {9, 10, 11, 11, 12};
  const int ids[] = {4, 100, 101, 1, 102};
  for (int p = 0; p < kRecordPlaces; p++) {
    EXPECT_EQ(t.places[3][2][p].time, times[p]);
    EXPECT_EQ(t.places[3][2][p].driverId, ids[p]);
  }
  // A time of 1.0 would beat all those stored; these calls are about the indices, as venue 18 and
  // discipline -1 are refused rather than used to reach into the table.
  EXPECT_FALSE(t.Insert(1, 1.0f, 18, 0));
  EXPECT_FALSE(t.Insert(1, 1.0f, 0, -1));
}

TEST_F(GameDataTest, DefaultRecordsAscendWithComputerDrivers)
{
  TrackRecords t;
  t.SetDefaults(nullptr);
  for (auto& v : t.places)
    for (auto& d : v)
      for (int p = 0; p < kRecordPlaces; p++) {
        EXPECT_GE(d[p].driverId, 100);
        EXPECT_LT(d[p].driverId, 110);
        if (p > 0) {
          // Each place is slower than the one before by at least 0.5 and less than 1.0. With a
          // first time below 2.0, the fifth stays below 6.0.
          EXPECT_GE(d[p].time - d[p - 1].time, 0.5f);
          EXPECT_LT(d[p].time - d[p - 1].time, 1.0f);
        } else {
          EXPECT_LT(d[p].time, 2.0f);
        }
      }
}

TEST_F(GameDataTest, OptionDefaultsFollowTheSystemLanguage)
{
  const struct {
    const char* locale;
    int language;
  } cases[] = {{"de_DE.UTF-8", 0}, {"en_US.UTF-8", 1}, {"fr_FR", 1}};
  for (const auto& c : cases) {
    // LC_ALL takes precedence over the other locale variables, so the outcome does not depend on
    // the machine's own settings. Of the three locales only the German one gives language 0;
    // French falls back to 1, like English.
    setenv("LC_ALL", c.locale, 1);
    GameOptions o;
    o.SetDefaults();
    EXPECT_EQ(o.language, c.language) << c.locale;
    EXPECT_EQ(o.detail[0].i, 2) << "shader level 0 + 2";
    EXPECT_EQ(o.detail[kDetailFloatWord].f, 1.0f);
    // Word 0 and the float word, index 3, are left out: both are checked above, the latter through
    // its `f` member.
    for (int i : {1, 2, 4, 5, 6, 7, 8})
      EXPECT_EQ(o.detail[i].i, 1);
    EXPECT_EQ(o.volume.menuEffects, 0.5f);
    EXPECT_EQ(o.volume.menuMusic, 0.85f);
    EXPECT_EQ(o.volume.raceEffects, 1.0f);
    EXPECT_EQ(o.volume.raceCommentary, 0.8f);
    EXPECT_EQ(o.volume.raceMusic, 0.9f);
    for (uint8_t on : o.volume.on)
      EXPECT_EQ(on, 1);
    EXPECT_EQ(std::vector<int>(o.flags, o.flags + 4), (std::vector<int>{1, 0, 0, 1}));
  }
  unsetenv("LC_ALL");
}

TEST_F(GameDataTest, RaceDetailIsThePresetRowOrTheOwnWords)
{
  GameOptions o;
  o.SetDefaults();
  // Preset 0 returns the options' own words, here the defaults with word 0 overwritten by the
  // preset number itself. The others return a fixed row whose first word need not equal the
  // preset: 2 gives 1 and 4 gives 3. The 0 at index 3 of each `words` is only a filler, as that
  // word is compared as a float with `value`.
  const struct {
    int preset;
    int words[9];
    float value;
  } cases[] = {
      {0, {0, 1, 1, 0, 1, 1, 1, 1, 1}, 1.0f},
      {1, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0.0f},
      {2, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0.3f},
      {3, {2, 1, 1, 0, 1, 1, 1, 1, 0}, 0.7f},
      {4, {3, 1, 3, 0, 2, 1, 2, 1, 1}, 1.0f},
  };
  for (const auto& c : cases) {
    o.detail[0].i = c.preset;
    DetailWord out[kDetailWords];
    o.RaceDetail(out);
    for (int i = 0; i < kDetailWords; i++)
      if (i == kDetailFloatWord) {
        EXPECT_EQ(out[i].f, c.value) << c.preset;
      } else {
        EXPECT_EQ(out[i].i, c.words[i]) << c.preset << " word " << i;
      }
  }
}

TEST_F(GameDataTest, KeyBindingDefaultsAndCopy)
{
  KeyBindings race, menu;
  race.SetDefaults(0);
  menu.SetDefaults(1);
  // The argument of SetDefaults picks the race set (0) or the menu set (1). Their pads differ only
  // at index 4, and their keys at indices 2, 5 and 6.
  const int32_t racePad[12] = {0, 2, 6, 7, 1, 12, 14, 15, 13, 0, 11, 3};
  const int32_t raceKeys[9] = {0x10028, 0x10029, 0x10026, 'a', 's', ' ', 'd', 0x10026, 0x10027};
  const int32_t menuKeys[9] = {0x10028, 0x10029, 10, 'a', 's', 27, ' ', 0x10026, 0x10027};
  EXPECT_EQ(race.device, 1);
  EXPECT_EQ(menu.device, 1);
  for (int i = 0; i < 12; i++) {
    EXPECT_EQ(race.pad[i], racePad[i]);
    EXPECT_EQ(menu.pad[i], i == 4 ? 3 : racePad[i]);
  }
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(race.keys[i], raceKeys[i]);
    EXPECT_EQ(menu.keys[i], menuKeys[i]);
  }
  // Makes the device differ from that of `race`, so the next check shows that CopyKeys copies the
  // keys and not the device. Key 2 changes from 10 to the race's 0x10026.
  menu.device = 0;
  menu.CopyKeys(race);
  EXPECT_EQ(menu.device, 0);
  EXPECT_EQ(menu.keys[2], 0x10026);

  MenuKeys m;
  m.SetDefaults();
  EXPECT_EQ(std::vector<int>(m.keys, m.keys + 7), (std::vector<int>{27, 10, 32, 0x10028, 0x10029, 0x10026, 0x10027}));
}

TEST_F(GameDataTest, GameDataDefaults)
{
  GameData g;
  g.SetDefaults();
  EXPECT_EQ(g.profileCount, 0);
  // The last of the twelve profiles, to show that the defaults reach the whole array although the
  // count is 0.
  EXPECT_EQ(g.profiles[11].id, -1);
  EXPECT_EQ(g.career.activeIds[0], -1);
  EXPECT_EQ(g.value, -1);
  for (uint8_t hint : g.hints)
    EXPECT_EQ(hint, 0);
  EXPECT_STREQ(g.names[0], "EN 818");
  EXPECT_STREQ(g.names[1], "EN 819");
  EXPECT_STREQ(g.address, "255.255.255.255");
  // Key 5 tells the two sets apart: 27 is the menu's and a space the race's, so index 0 holds the
  // race keys and index 1 the menu keys.
  EXPECT_EQ(g.keys[1].keys[5], 27);
  EXPECT_EQ(g.keys[0].keys[5], ' ');
}

TEST_F(GameDataTest, CurrentProfileAndFreeIds)
{
  GameData g;
  g.SetDefaults();
  // The lookup goes from the current slot to the id in `activeIds` and from there to a profile
  // with that id among the first `profileCount`. With slot 3 holding id 5 and a count of 3,
  // profiles 0 and 2 both match and the later one wins.
  g.career.activeIds[3] = 5;
  g.career.currentSlot = 3;
  g.profiles[0].id = 5;
  EXPECT_EQ(g.GetCurrentProfile(), nullptr) << "count 0 gives null even when profile 0 has the id";
  g.profileCount = 3;
  g.profiles[2].id = 5;
  EXPECT_EQ(g.GetCurrentProfile(), &g.profiles[2]) << "the last match";
  g.career.activeIds[3] = 9;
  EXPECT_EQ(g.GetCurrentProfile(), nullptr);

  // Gives the lowest id that no profile uses. The used ids are 5 and -1 at first, hence 0; after 0
  // and 1 are taken it is 2.
  EXPECT_EQ(g.FreeProfileId(), 0);
  g.profiles[0].id = 0;
  g.profiles[1].id = 1;
  EXPECT_EQ(g.FreeProfileId(), 2);
  for (int i = 0; i < kProfiles; i++)
    g.profiles[i].id = i;
  // `profileCount` is still 3 here, so a result of 12 and not 3 shows that all twelve profiles are
  // searched, whatever the count. With every id taken, the result is no valid profile index.
  EXPECT_EQ(g.FreeProfileId(), 12);
}

TEST_F(GameDataTest, ConditionsVenueListsAndRaceSetup)
{
  RaceConditions c;
  for (int round = 0; round < 200; round++) {
    c.Randomize();
    EXPECT_GE(c.values[0], 0);
    EXPECT_LT(c.values[0], 100);
    EXPECT_GE(c.values[1], -15);
    EXPECT_LT(c.values[1], 5);
    EXPECT_GE(c.values[2], 0);
    EXPECT_LE(c.values[2], 0.99f);
    // The value must be a whole number of hundredths: times 100 it has to equal its nearest
    // integer, as 0.37 gives 37.
    EXPECT_FLOAT_EQ(c.values[2] * 100, float(int(c.values[2] * 100 + 0.5f)));
    EXPECT_LT(c.values[3], 6.2831855f);
    EXPECT_LT(c.values[4], 6);
    EXPECT_LT(c.values[5], 2);
  }

  // Pairs of list kind and expected count. Kinds 4 and -1 give the same 10 venues as kind 0.
  const int counts[][2] = {{0, 10}, {1, 6}, {2, 7}, {3, 9}, {4, 10}, {-1, 10}};
  for (const auto& row : counts) {
    VenueList list;
    list.Init(row[0]);
    EXPECT_EQ(list.count, row[1]) << row[0];
    EXPECT_EQ(list.position, 0);
    EXPECT_EQ(list.list[0], 0);
  }

  // Mode, starters before Init and starters after it. Modes 0 and 3 force 1 starter and modes 1, 2
  // and 4 force 48, while 5 and 6 keep the number set beforehand, which is why it is assigned
  // before the call.
  const int starters[][3] = {{0, 7, 1}, {1, 7, 48}, {2, 7, 48}, {3, 7, 1}, {4, 7, 48}, {5, 7, 7}, {6, 9, 9}};
  for (const auto& row : starters) {
    RaceSetup s;
    s.starters = row[1];
    s.Init(row[0]);
    EXPECT_EQ(s.starters, row[2]) << "mode " << row[0];
    EXPECT_EQ(s.mode, row[0]);
    EXPECT_EQ(std::vector<int>(s.setup, s.setup + 4), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(s.detail[0].i, 2);
    EXPECT_EQ(s.detail[kDetailFloatWord].f, 1.0f);
    EXPECT_EQ(s.value17b, -1);
    // 'd' at index 6 belongs to the race defaults; the menu defaults have a space there.
    EXPECT_EQ(s.raceKeys.keys[6], 'd');
    EXPECT_EQ(s.startOrder[47], nullptr);
    EXPECT_EQ(s.cup, nullptr);
  }
}

TEST_F(GameDataTest, EquipmentScoreWeighsEightArticles)
{
  ShopCatalog shop;
  // Quality 10 for every article of categories 0 to 9.
  for (int i = 0; i < ShopCatalog::kItems; i++)
    shop.GetItem(i)->values[0] = 10;
  DriverRecord d;
  d.Reset();
  // (15 + 10 + 5 + 3 + 3 + 2 + 1 + 1) x 10 x 5 / 200 = 10 (integer division).
  EXPECT_EQ(d.EquipmentScore(shop), 10);
  // Articles are numbered by category times 30 plus the article, so this is article 4 of category
  // 0, the one with weight 15. Its quality of 50 raises the score to (750 + 250) x 5 / 200 = 25.
  shop.GetItem(0 * 30 + 4)->values[0] = 50;
  d.equipment[0].item = 4;
  EXPECT_EQ(d.EquipmentScore(shop), (15 * 50 + 25 * 10) * 5 / 200);
  // Taken as a plain index, 31 would land on article 1 of the next category, which has quality 10,
  // and the score would be 10. Counting it as 0 gives 250 x 5 / 200, which is 6 after integer
  // division.
  d.equipment[0].item = 31;  // no such article: counts 0
  EXPECT_EQ(d.EquipmentScore(shop), 25 * 10 * 5 / 200);

  EXPECT_EQ(shop.GetItem(-1), nullptr);
  EXPECT_EQ(shop.GetItem(400), nullptr);
  EXPECT_EQ(shop.GetListedItem(0), -1);
  EXPECT_EQ(shop.GetListedItem(16), -1);
  char16_t text[256];
  // The argument is not the text's own id: 269 reads text 294 and 275 reads text 295.
  ShopCatalog::CategoryText(269, text);
  EXPECT_EQ(std::u16string(text), u"EN 294");
  ShopCatalog::CategoryText(275, text);
  EXPECT_EQ(std::u16string(text), u"EN 295");
}

}  // namespace
