// The start crew: the crew file's reader over good and faulty files, the
// choice of a crew node's next animation, the lightmaps the dressing has
// rendered a frame by the race's phase, and the content tool's crew file
// (also the fuzz target's seed).
#include "main/race/game.hpp"
#include "main/show/course_dressing.hpp"
#include "main/show/start_crew.hpp"
#include "tools/content/crew_content.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& line, int times)
{
  std::string text;
  for (int i = 0; i < times; i++)
    text += line;
  return text;
}

const std::string kBank = "file \"gfx/game/startcrew\" ;\n";

struct CrewCase {
  const char* what;
  std::string text;
  const char* fault;  // null: it reads
};

TEST(StartCrew, FilesReadOrNameTheirFault)
{
  const std::string object = "object 0 0xae01 ;\n";
  const std::string eight = kBank + Repeat(object, 8);
  const CrewCase cases[] = {
      {"good", kBank + object + "anim 0 0 0 38 ; anim 0 40 40 78 ;", nullptr},
      {"empty", "", nullptr},
      {"comments", "# nothing\n", nullptr},
      {"too many banks", Repeat(kBank, 9), "startcrew.txt: more than 8 banks"},
      {"too many objects", eight + object, "startcrew.txt: more than 8 objects"},
      {"too many animations", kBank + object + Repeat("anim 0 0 0 1 ;\n", 65), "startcrew.txt: more than 64 animations"},
      {"object 8 of 8", eight + "anim 8 0 0 1 ;", "startcrew.txt: an animation of an unknown object"},
      {"object 7 of 8", eight + "anim 7 0 0 1 ;", nullptr},
      {"unknown bank", "object 0 0xae01 ;", "startcrew.txt: an object of an unknown bank"},
      {"stray token", kBank + "crew 1 ;", "error reading startcrew.txt"},
      {"unclosed record", kBank + object + "anim 0 0 0 1", "error reading startcrew.txt"},
      {"bare bank name", "file startcrew ;", "error reading startcrew.txt"},
      {"frames backwards", kBank + object + "anim 0 0 9 1 ;", "error reading startcrew.txt"},
      {"bank leaving the archives", "file \"../startcrew\" ;", "startcrew.txt: a bank name outside the archives"},
      {"bank name too long", "file \"" + std::string(60, 'a') + "\" ;", "startcrew.txt: a bank name too long"},
  };
  for (const CrewCase& c : cases) {
    StartCrew crew;
    const char* fault = ReadStartCrew(c.text.c_str(), crew);
    if (c.fault)
      EXPECT_STREQ(fault, c.fault) << c.what;
    else
      EXPECT_EQ(fault, nullptr) << c.what << ": " << fault;
  }
}

TEST(StartCrew, RecordsHoldTheirValuesAndFramesAreMs)
{
  StartCrew crew;
  ASSERT_EQ(ReadStartCrew((kBank + "object 0 0xae02 ;\nanim 0 30 25 50 ;").c_str(), crew), nullptr);
  ASSERT_EQ(crew.bankCount, 1);
  EXPECT_STREQ(crew.banks[0], "gfx/game/startcrew_pch.fin");
  ASSERT_EQ(crew.objectCount, 1);
  EXPECT_EQ(crew.objects[0].key, 0xAE02u);
  ASSERT_EQ(crew.animationCount, 1);
  EXPECT_EQ(crew.animations[0].chance, 30);
  EXPECT_EQ(crew.animations[0].startMs, 1000);  // frame 25
  EXPECT_EQ(crew.animations[0].endMs, 2000);
}

// Animations of keys 1 and 2 with their chances; the random draws come
// from a list, each one's n recorded.
struct ChoiceCase {
  const char* what;
  std::vector<int> chances;  // of key 1's animations, in order
  std::vector<int> draws;
  int pick;
  int drawsMade;
};

TEST(StartCrew, TheLastReplacingAnimationWins)
{
  const ChoiceCase cases[] = {
      {"chance 0 always", {0}, {}, 0, 0},
      {"the last of two chance 0", {0, 0}, {}, 1, 0},
      {"a drawn one replaces chance 0", {0, 50}, {49}, 1, 1},
      {"a missed draw keeps the pick", {0, 50}, {50}, 0, 1},
      {"chance 0 after a drawn one", {50, 0}, {10}, 1, 1},
      {"none replaces: idle", {20, 30}, {99, 99}, -1, 2},
  };
  for (const ChoiceCase& c : cases) {
    StartCrew crew;
    crew.bankCount = 1;
    crew.objects[0] = {0, 2};
    crew.objects[1] = {0, 1};
    crew.objectCount = 2;
    // Key 2's animation first: it is never looked at for key 1.
    crew.animations[crew.animationCount++] = {0, 0, 0, 40};
    for (int chance : c.chances)
      crew.animations[crew.animationCount++] = {1, chance, 0, 40};
    size_t next = 0;
    int pick = ChooseCrewAnimation(crew, 1, [&](int n) {
      EXPECT_EQ(n, 100) << c.what;
      return next < c.draws.size() ? c.draws[next++] : 0;
    });
    EXPECT_EQ(pick, c.pick < 0 ? -1 : c.pick + 1) << c.what;
    EXPECT_EQ(int(next), c.drawsMade) << c.what;
  }
  StartCrew none;
  EXPECT_EQ(ChooseCrewAnimation(none, 1, [](int) { return 0; }), -1);
}

TEST(StartCrew, LightmapsPerFrameByPhase)
{
  const struct {
    int phase;
    int count;
  } phases[] = {{RP_INTRO, 32}, {RP_READY, 32},  {RP_START, 32},       {RP_COUNTDOWN, 2},     {RP_RUNNING, 2},
                {RP_FINISH, 32}, {RP_REPLAY, 32}, {RP_PASS_RESULTS, 2}, {RP_FINAL_RESULTS, 2}};
  for (const auto& p : phases) {
    EXPECT_EQ(LightmapsPerFrame(p.phase, false), p.count) << p.phase;
    EXPECT_EQ(LightmapsPerFrame(p.phase, true), 64) << p.phase;
  }
}

// The content tool's file reads, names the race's crew bank and gives each
// of the three crew keys an animation that chance 0 always takes; it is the
// fuzz target's seed.
TEST(StartCrew, TheContentFileReadsAndSeedsTheFuzzTarget)
{
  const std::string text = MakeStartCrewText();
  EXPECT_TRUE(CheckStartCrew(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  StartCrew crew;
  ASSERT_EQ(ReadStartCrew(text.c_str(), crew), nullptr);
  for (uint32_t key = 0xAE01; key <= 0xAE03; key++)
    EXPECT_GE(ChooseCrewAnimation(crew, key, [](int) { return 99; }), 0) << std::hex << key;
  const std::string tooLong(StartCrew::kMaxFileBytes, ' ');
  EXPECT_FALSE(CheckStartCrew(reinterpret_cast<const uint8_t*>(tooLong.data()), tooLong.size()));

  std::string path = std::string(FUZZ_CORPUS_DIR) + "/start_crew_fuzz/content";
  if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
    std::ofstream(path, std::ios::binary) << text;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream read;
  read << file.rdbuf();
  EXPECT_EQ(read.str(), text) << path;
}

}  // namespace
