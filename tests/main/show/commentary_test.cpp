// The TV commentary on recorded files and a recorded voice channel: take
// counting, the shuffled order without repeats, the refusals, the weather
// conditions, the variant chosen by each selection kind, the intro list
// and the career event's opener.
#include "main/show/commentary.hpp"

#include "main/app/league_system.hpp"
#include "main/show/race_commentary.hpp"

#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "tests/support/harness.hpp"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The folder searched while race.english is unset, and so the default for the takes these tests
// add.
constexpr const char* kGerman = "sound/voice/de/";

// Files by name and the voice channel's calls. A loaded take's bytes are
// its name, so a test tells the takes apart by what was streamed.
class RecordingIo final : public CommentaryIo {
public:
  // The names that Exists and Load accept; a take missing here behaves like a missing file.
  std::set<std::string> files;
  std::vector<std::string> streamed;
  int channelOpens = 0;
  int channelCloses = 0;
  int streamCloses = 0;
  // -1 means that no volume has been set yet.
  int volume = -1;
  // Set by the tests alone. OpenStream does not raise it, so a refused second comment is not
  // caused by a busy channel unless a test asks for one.
  bool playing = false;
  int loaded = 0;

  bool Exists(const char* name) override { return files.count(name) != 0; }
  // Hands out a fresh sAllocMem block that this class never frees, so it belongs to the caller.
  // The copy includes the terminating zero, because OpenStream reads the data back as a C string.
  void* Load(const char* name, int* size) override
  {
    if (!files.count(name))
      return nullptr;
    const int length = int(std::strlen(name)) + 1;
    void* data = sAllocMem(size_t(length), __FILE__, __LINE__);
    std::memcpy(data, name, size_t(length));
    *size = length;
    // Counts successful loads only and is never lowered when a take is released.
    loaded++;
    return data;
  }
  void OpenChannel() override { channelOpens++; }
  void CloseChannel() override { channelCloses++; }
  bool OpenStream(const void* data, int) override
  {
    streamed.push_back(static_cast<const char*>(data));
    return true;
  }
  void CloseStream() override { streamCloses++; }
  bool IsPlaying() override { return playing; }
  void SetVolume(int v) override { volume = v; }

  // Takes are numbered from 1 without gaps, because counting stops at the first missing number.
  void AddTakes(const char* set, int count, const char* folder = kGerman)
  {
    for (int take = 1; take <= count; take++)
      files.insert(Name(set, take, folder));
  }
  // Builds the name the commentary looks for: set "30_01_" and take 1 give
  // "sound/voice/de/30_01_01.ogg".
  static std::string Name(const char* set, int take, const char* folder = kGerman)
  {
    char text[64];
    std::snprintf(text, sizeof text, "%s%s%02d.ogg", folder, set, take);
    return text;
  }
};

// Set rows used below.
constexpr int kGreeting = 1;     // "02_01_", intro group 1, always
constexpr int kStartMeter = 165;  // "30_01_", topic 2, kind 20

// Fixture around one Commentary on recorded files. Tests add takes first and then call Start,
// since takes added after the count stay unknown.
class CommentaryTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A fixed seed makes the shuffles and the choice of groups the same on each run.
    sSetRandomSeed(2006);
    commentary.CountSamples();  // the group weights
  }

  // Counts the takes the test added and starts a race.
  void Start()
  {
    commentary.CountSamples();
    commentary.Reset();
  }

  // Collects the set rows now loaded for a topic. Several variants of one row fold into one entry,
  // and the order is lost.
  std::set<int> VariantSets(int topic) const
  {
    std::set<int> sets;
    for (int v = 0; v < commentary.VariantCount(topic); v++)
      sets.insert(commentary.VariantSet(topic, v));
    return sets;
  }

  // Declared before the commentary, which keeps a reference to it, so it is built first and
  // destroyed last.
  RecordingIo io;
  Commentary commentary{io};
  CommentarySituation situation;
};

TEST_F(CommentaryTest, CountsConsecutiveTakesFromOneUpToTheCap)
{
  struct Case {
    std::vector<int> takes;
    int counted;
  };
  std::vector<int> many;
  for (int take = 1; take <= 70; take++)
    many.push_back(take);
  // Counting starts at take 1 and ends at the first gap: {1, 2, 4} gives 2, and {2, 3} gives 0
  // although two files exist. Seventy files in a row are cut to kMaxTakes.
  const Case cases[] = {{{1, 2, 4}, 2}, {{2, 3}, 0}, {{}, 0}, {many, Commentary::kMaxTakes}};
  for (const Case& c : cases) {
    RecordingIo files;
    for (int take : c.takes)
      files.files.insert(RecordingIo::Name("30_01_", take));
    // A new object for each case, so no count is carried over from the case before.
    Commentary counted(files);
    counted.CountSamples();
    EXPECT_EQ(counted.Takes(kStartMeter), c.counted) << c.takes.size() << " files";
  }
}

TEST_F(CommentaryTest, CountsInTheLanguageOfTheRace)
{
  io.AddTakes("30_01_", 2, "sound/voice/en/");
  commentary.CountSamples();
  EXPECT_EQ(commentary.Takes(kStartMeter), 0);
  // Switching the language changes nothing until the takes are counted again.
  commentary.race.english = 1;
  commentary.CountSamples();
  EXPECT_EQ(commentary.Takes(kStartMeter), 2);
}

TEST_F(CommentaryTest, PlaysEachTakeOncePerPreloadAndWrapsWithANewOrder)
{
  io.AddTakes("30_01_", 3);
  Start();
  commentary.race.volume = 40000;
  situation.startMeter = 0.1f;  // variant 0
  std::vector<std::string> played;
  // Three takes over six rounds go through the shuffled order exactly twice.
  for (int round = 0; round < 6; round++) {
    commentary.Preload(2);
    ASSERT_EQ(commentary.VariantSet(2, 0), kStartMeter);
    EXPECT_TRUE(commentary.Comment(2, situation));
    // The first call used up the preloaded take; another needs a new Preload, even though the
    // channel is reported free.
    EXPECT_FALSE(commentary.Comment(2, situation)) << "the same take twice";
    played.push_back(io.streamed.back());
  }
  EXPECT_EQ(io.volume, 40000);
  // Each group of three is the whole set in some order.
  for (int start : {0, 3}) {
    // Three distinct names out of three show that no take returns before the whole set has been
    // heard. The order within a round is left open.
    std::set<std::string> round(played.begin() + start, played.begin() + start + 3);
    EXPECT_EQ(round.size(), 3u);
  }
}

TEST_F(CommentaryTest, RefusesWhileBusyWithoutVariantsAndWhileTheIntroIsPending)
{
  io.AddTakes("02_01_", 1);
  io.AddTakes("30_01_", 1);
  io.AddTakes("31_01_", 1);
  Start();
  commentary.Preload(0);
  commentary.Preload(2);
  commentary.Preload(3);
  // Just one intro set has a take, so a single IntroStep finishes the intro and opens the way for
  // the other topics.
  ASSERT_EQ(commentary.VariantCount(0), 1);
  EXPECT_FALSE(commentary.Comment(2, situation)) << "the intro has not played";
  commentary.IntroStep();
  EXPECT_EQ(commentary.IntroPosition(), 1);
  commentary.IntroStep();  // past the intro: nothing
  EXPECT_EQ(commentary.IntroPosition(), 1);
  // The second IntroStep must not have streamed anything, nor may the refused comment before it.
  ASSERT_EQ(io.streamed.size(), 1u);

  io.playing = true;
  EXPECT_FALSE(commentary.Comment(2, situation)) << "channel 0 busy";
  io.playing = false;
  situation.trackerFirstFlag = 0;  // kind 21 has no variant
  EXPECT_FALSE(commentary.Comment(3, situation));
  EXPECT_FALSE(commentary.Comment(13, situation)) << "topic 13 gathers nothing";
  // Nothing was preloaded again since the refusals, so this also shows that a refused comment does
  // not use up its take.
  EXPECT_TRUE(commentary.Comment(2, situation));
}

TEST_F(CommentaryTest, NoCommentaryLoadsAndPlaysNothing)
{
  io.AddTakes("02_01_", 1);
  // Set before Start, so the race begins with commentary switched off; the take exists and would
  // otherwise be loaded by Preload.
  commentary.race.noCommentary = 1;
  Start();
  commentary.Preload(0);
  commentary.IntroStep();
  EXPECT_EQ(commentary.VariantCount(0), 0);
  EXPECT_TRUE(io.streamed.empty());
}

TEST_F(CommentaryTest, ExitUnloadsEveryTopicAndReleasesTheChannel)
{
  io.AddTakes("02_01_", 1);
  io.AddTakes("30_01_", 1);
  Start();
  commentary.Preload(0);
  commentary.Preload(2);
  EXPECT_EQ(io.loaded, 2);
  commentary.Exit();
  EXPECT_EQ(commentary.VariantCount(0), 0);
  EXPECT_EQ(commentary.VariantCount(2), 0);
  // Reset, called by Start, opens the channel once; preloading two topics does not open it again.
  EXPECT_EQ(io.channelOpens, 1);
  EXPECT_EQ(io.channelCloses, 1);
  // A second race claims the channel again.
  commentary.Reset();
  EXPECT_EQ(io.channelOpens, 2);
}

TEST(CommentaryConditions, HoldOnlyStrictlyInsideTheirBounds)
{
  struct Case {
    int condition;
    CommentaryWeather weather;
    bool holds;
  };
  // The bounds themselves are outside: 25.0 satisfies neither condition 6 nor 7, while 24.0 and
  // 26.0 do with a fitting last value. In the same way 90.0 holds for 20 but not for 21, which
  // needs more. Condition 0 holds for any weather given here, even an empty one.
  const Case cases[] = {
      {0, {}, true},
      {6, {24.0f, 0, 0, 0.5f}, true},
      {6, {25.0f, 0, 0, 0.5f}, false},
      {7, {25.0f, 0, 0, 0.5f}, false},
      {7, {26.0f, 0, 0, 2.0f}, true},
      {8, {60.0f, 0, 0, 3.5f}, true},
      {9, {81.0f, 0, 0, 4.5f}, true},
      {10, {0, 0, 0.05f, 3.0f}, true},
      {10, {0, 0, 0.05f, 2.0f}, false},
      {11, {0, 0, 0.95f, 5.0f}, true},
      {12, {0, 0, 0.25f, 4.0f}, true},
      {13, {0, 0, 0.7f, 5.0f}, true},
      {14, {0, 0, 0.5f, 3.0f}, true},
      {15, {0, 0, 0.5f, 5.0f}, true},
      {15, {0, 0, 0.125f, 5.0f}, false},
      {16, {70.0f, 1.0f, 0, 0}, true},
      {17, {90.0f, 1.0f, 0, 0}, true},
      {18, {85.0f, 0.0f, 0, 0}, true},
      {19, {100.0f, -3.0f, 0, 0}, true},
      {20, {90.0f, 0, 0, 0}, true},
      {21, {90.0f, 0, 0, 0}, false},
      {21, {95.0f, 0, 0, 0}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CommentaryConditionHolds(c.condition, c.weather), c.holds)
        << "condition " << c.condition << " T " << c.weather.t << " V " << c.weather.v;
}

TEST_F(CommentaryTest, SelectionKindsPickTheirVariant)
{
  struct Case {
    const char* what;
    int kind;
    // Changes only the fields a case depends on; the rest keep the defaults of a new
    // CommentarySituation.
    void (*set)(CommentarySituation&);
    int variant;
  };
  // A result of -1 means the kind has nothing to say. Kind 21 needs the first tracker flag and a
  // discipline other than 3; then a race message wins over the second flag. Kind 23 uses misses -
  // 1 and stops at 4, so 3 misses give 2 and 9 give 4. The starter kinds divide the field: of 48
  // starters, index 3 gives 0, 30 gives 1, 44 gives 2 and 15 stays silent.
  const Case cases[] = {
      {"meter low", 20, [](CommentarySituation& s) { s.startMeter = 0.39f; }, 0},
      {"meter high", 20, [](CommentarySituation& s) { s.startMeter = 0.95f; }, 3},
      {"line, no tracker", 21, [](CommentarySituation&) {}, -1},
      {"line, slalom", 21, [](CommentarySituation& s) { s.trackerFirstFlag = 1; s.discipline = 3; }, -1},
      {"line, message", 21, [](CommentarySituation& s) { s.trackerFirstFlag = 1; s.raceMessage = 1; }, 0},
      {"line, second flag", 21, [](CommentarySituation& s) { s.trackerFirstFlag = 1; s.trackerSecondFlag = 1; }, 1},
      {"line, no second flag", 21, [](CommentarySituation& s) { s.trackerFirstFlag = 1; }, 2},
      {"miss, none", 23, [](CommentarySituation& s) { s.misses = 3; }, -1},
      {"miss, third", 23, [](CommentarySituation& s) { s.gateMissed = 1; s.misses = 3; }, 2},
      {"miss, many", 23, [](CommentarySituation& s) { s.gateMissed = 1; s.misses = 9; }, 4},
      {"last miss", 24, [](CommentarySituation& s) { s.misses = 6; s.allowedMisses = 6; }, 1},
      {"jump", 25, [](CommentarySituation& s) { s.skierValue = 0.8f; }, 1},
      {"slow", 26, [](CommentarySituation& s) { s.speed = 20.0f; }, -1},
      {"fast", 26, [](CommentarySituation& s) { s.speed = 80.0f; }, 3},
      {"quick", 26, [](CommentarySituation& s) { s.speed = 60.0f; }, 2},
      {"split place", 27, [](CommentarySituation& s) { s.splitPlace = 4; }, 4},
      {"split far", 38, [](CommentarySituation& s) { s.splitPlace = 6; }, -1},
      {"early starter", 28, [](CommentarySituation& s) { s.starterIndex = 3; s.starters = 48; }, 0},
      {"middle starter", 30, [](CommentarySituation& s) { s.starterIndex = 30; s.starters = 48; }, 1},
      {"late starter", 37, [](CommentarySituation& s) { s.starterIndex = 44; s.starters = 48; }, 2},
      {"quiet starter", 37, [](CommentarySituation& s) { s.starterIndex = 15; s.starters = 48; }, -1},
      {"rating", 31, [](CommentarySituation& s) { s.rating = 0.5f; }, 1},
      {"rating top", 31, [](CommentarySituation& s) { s.rating = 0.9f; }, 3},
      {"crash flag", 32, [](CommentarySituation& s) { s.skierFlag = 1; }, 1},
      {"close gate", 33,
       [](CommentarySituation& s) { s.gateDistance = 1.0f; s.tightRun = 2; s.trackerValue = 0.6f; }, 1},
      {"wide gates", 33, [](CommentarySituation& s) { s.gateDistance = 3.0f; s.wideRun = 5; }, 2},
      {"tight run", 34, [](CommentarySituation& s) { s.tightRun = 6; }, 2},
      {"wide run", 34, [](CommentarySituation& s) { s.wideRun = 4; }, 1},
      {"sloppy", 35, [](CommentarySituation& s) { s.wideTotal = 6; s.misses = 4; s.allowedMisses = 6; }, 0},
      {"clean", 35, [](CommentarySituation& s) { s.wideTotal = 2; }, 3},
      {"replay", 41, [](CommentarySituation& s) { s.skierSecondFlag = 1; }, 0},
      {"replay clean", 41, [](CommentarySituation&) {}, 2},
      {"results run 1", 42, [](CommentarySituation& s) { s.pass = 1; }, 0},
      {"results two-pass", 42, [](CommentarySituation& s) { s.pass = 2; s.passCount = 2; }, 2},
      {"final results", 42, [](CommentarySituation& s) { s.phase = 9; s.secondEventFlag = 1; }, 4},
  };
  for (const Case& c : cases) {
    CommentarySituation s;
    c.set(s);
    // No takes have been added, so the choice has to follow from the situation alone and not from
    // which files exist.
    EXPECT_EQ(commentary.ChooseVariant(c.kind, s), c.variant) << c.what;
  }
  CommentarySituation quiet;
  quiet.starterIndex = 15;
  // The return value is ignored on purpose: what counts is that a start number passed over in
  // silence is also remembered in the commentary.
  commentary.ChooseVariant(28, quiet);
  EXPECT_EQ(commentary.startNumberSilent, 1);
  CommentarySituation badPass;
  // A pass left unset, or a kind with no selection rule such as 22, is a programming error and
  // stops the program instead of returning -1.
  EXPECT_FATAL(commentary.ChooseVariant(42, badPass), "unknown passnr");
  EXPECT_FATAL(commentary.ChooseVariant(22, badPass), "comsam probs");
}

TEST_F(CommentaryTest, IntroListInAndOutsideACareer)
{
  struct Case {
    const char* what;
    uint8_t career;
    int levelIndex;
    int opener;
    int venueSet;  // the set after the greeting; -1 for none
  };
  // Outside a career the venue's row is 5 + level: level 3 gives 8, and level 31 gives 36. In a
  // career the row is 37 + opener, so opener 5 gives 42, and the level is ignored. A number out of
  // range adds no row; it does not fall back to the other kind.
  const Case cases[] = {
      {"single race, level 3", 0, 3, 0, 4 + 1 + 3},
      {"single race, level 31", 0, 31, 0, 4 + 1 + 31},
      {"single race, level out of range", 0, 32, 0, -1},
      {"career, opener 5", 1, 3, 5, 37 + 5},
      {"career, opener out of range", 1, 3, 49, -1},
  };
  // Each set gets a take, so a row absent from the intro was left out by choice and not for want
  // of a file.
  for (const CommentarySet& set : kCommentarySets)
    io.AddTakes(set.name, 1);
  commentary.CountSamples();
  for (const Case& c : cases) {
    commentary.race.career = c.career;
    commentary.race.levelIndex = c.levelIndex;
    commentary.race.careerOpener = c.opener;
    // Reset comes after the race fields are changed and before Preload, which builds the intro
    // list from them.
    commentary.Reset();
    commentary.Preload(0);
    const std::set<int> sets = VariantSets(0);
    // The greeting is expected in all cases, including those whose venue or opener is out of
    // range.
    EXPECT_TRUE(sets.count(kGreeting)) << c.what;
    // The chance sets (groups 0, 4, 5) are rows 0, 2 and 3; anything else
    // is the venue or the opener.
    std::set<int> offsetSets;
    for (int set : sets)
      if (set > 3)
        offsetSets.insert(set);
    EXPECT_EQ(offsetSets, c.venueSet < 0 ? std::set<int>{} : std::set<int>{c.venueSet}) << c.what;
  }
}

TEST_F(CommentaryTest, RacerInfoOutsideTheNationsIsSkipped)
{
  struct Case {
    int nation;
    int set;  // the racer info set; -1 for none
  };
  // The row is 119 + nation: 5 gives 124, and 18 gives 137, the last one. Nations 19 and -1 would
  // land on rows of other sets, so they must add none.
  const Case cases[] = {{0, 119}, {5, 124}, {18, 137}, {19, -1}, {-1, -1}};
  for (const Case& c : cases) {
    commentary.race.nation = c.nation;
    commentary.Reset();
    // Each preload takes the least-used group of the topic, so a few turn
    // through every group of topic 1.
    std::set<int> racerInfo;
    // The rows are gathered over all rounds, so a wrong nation's row turning up even once fails
    // the comparison.
    for (int round = 0; round < 12; round++) {
      commentary.Preload(1);
      for (int set : VariantSets(1))
        if (set >= 119 && set <= 137)
          racerInfo.insert(set);
    }
    EXPECT_EQ(racerInfo, c.set < 0 ? std::set<int>{} : std::set<int>{c.set}) << "nation " << c.nation;
  }
}

TEST_F(CommentaryTest, LineSpeedAndRatingTopicsSpeakOfTheirSituation)
{
  struct Case {
    const char* what;
    int topic;
    void (*set)(CommentarySituation&);
    const char* take;  // the set whose take streams; null for none
  };
  // The middle number of a take is the chosen variant plus one: speed 60 picks variant 2 and
  // streams 38_03_, and a hit with a race message picks variant 0 and streams 31_01_. This ties
  // the choices tested by kind above to the sound that is really played.
  const Case cases[] = {
      {"line, no hit", 3, [](CommentarySituation&) {}, nullptr},
      {"line, hit in slalom", 3, [](CommentarySituation& s) { s.trackerFirstFlag = 1; s.discipline = 3; }, nullptr},
      {"line, hit", 3, [](CommentarySituation& s) { s.trackerFirstFlag = 1; }, "31_03_"},
      {"line, hit while disqualified", 3,
       [](CommentarySituation& s) { s.trackerFirstFlag = 1; s.raceMessage = 1; }, "31_01_"},
      {"speed, slow", 5, [](CommentarySituation& s) { s.speed = 20.0f; }, nullptr},
      {"speed, quick", 5, [](CommentarySituation& s) { s.speed = 60.0f; }, "38_03_"},
      {"speed, fast", 5, [](CommentarySituation& s) { s.speed = 90.0f; }, "38_04_"},
      {"rating, weak", 6, [](CommentarySituation& s) { s.rating = 0.3f; }, "40_01_"},
      {"rating, good", 6, [](CommentarySituation& s) { s.rating = 0.8f; }, "40_03_"},
      {"rating, top", 6, [](CommentarySituation& s) { s.rating = 0.95f; }, "40_04_"},
  };
  for (const CommentarySet& set : kCommentarySets)
    io.AddTakes(set.name, 1);
  // Topic 0 is never preloaded in this test, so no pending intro holds the comments back.
  Start();
  for (const Case& c : cases) {
    // Each comment uses up its take, so the topic is loaded anew for every case.
    commentary.Preload(c.topic);
    CommentarySituation s;
    c.set(s);
    // Only what this case streams may be compared; a silent case has to leave the list empty.
    io.streamed.clear();
    EXPECT_EQ(commentary.Comment(c.topic, s), c.take != nullptr) << c.what;
    const std::vector<std::string> streamed =
        c.take ? std::vector<std::string>{RecordingIo::Name(c.take, 1)} : std::vector<std::string>{};
    // Checked besides the return value, so a refusal that still streamed something would fail.
    EXPECT_EQ(io.streamed, streamed) << c.what;
  }
}

TEST(CareerOpener, ByTheEventsStageInItsSeries)
{
  // A giant slalom series of four January races and a special final in
  // February; the other series are empty.
  League league;
  // The index has to match kGiantSlalom below, which is what CareerOpener is asked for.
  EventSeries& series = league.series[2];
  // The count includes the special event, which is stored apart from the four regular ones in
  // events.
  series.count = 5;
  for (int j = 0; j < 4; j++) {
    series.events[j].venue = j;
    series.events[j].day = 5 + 7 * j;
    series.events[j].month = 1;
  }
  series.special.venue = 4;
  series.special.day = 20;
  series.special.month = 2;
  series.special.special = 1;
  constexpr int kGiantSlalom = 2, kClass = 1;
  // Three openers for each discipline and sixteen for each class, counted from 1: here 1 + 6 + 16
  // = 23.
  const int regular = 1 + 3 * kGiantSlalom + 16 * kClass;
  struct Case {
    int position;
    int opener;
  };
  // The regular races give 23 for the first, 24 for those between and 25 for position 3. The
  // special event has its own range, 13 + 16 + 2 = 31, and a position past the last event gives 0.
  const Case cases[] = {
      {0, regular + 0},                      // the series' first race
      {1, regular + 1},                      // between
      {2, regular + 1},                      // between
      {3, regular + 2},                      // the last but one of the count
      {4, 13 + 16 * kClass + kGiantSlalom},  // the special event
      {5, 0},                                // no event there
  };
  for (const Case& c : cases)
    EXPECT_EQ(CareerOpener(league, c.position, kGiantSlalom, kClass), c.opener) << "position " << c.position;
}

}  // namespace
