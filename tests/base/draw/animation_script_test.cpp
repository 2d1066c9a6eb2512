// Animation scripts and their players: the text parser and its messages,
// the text and binary forms, the time lookups, the weighted pick and the
// player's advance through sequences and follow-ups.
#include "base/draw/animation_script.hpp"

#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "tests/support/debug_capture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
  size_t n = 0;
  if (part.empty())
    return 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    n++;
  return n;
}

sAnimationSequence Make(int32_t id, int32_t start, int32_t stop, int32_t ms = 40)
{
  sAnimationSequence s;
  s.nameId = id;
  s.startFrame = start;
  s.stopFrame = stop;
  s.msPerFrame = ms;
  return s;
}

// A candidate array of the script's first sequences, as the player owns it.
const sAnimationSequence** Candidates(const sAnimationScript& script, int count)
{
  auto** list = static_cast<const sAnimationSequence**>(sALLOC(sizeof(sAnimationSequence*) * size_t(count)));
  for (int i = 0; i < count; i++)
    list[i] = script.Sequence(i);
  return list;
}

struct ParseCase {
  const char* name;
  const char* text;
  bool result;
  int count;
  std::vector<int32_t> first;  // the first sequence's eight values, if any
  const char* message;         // printed, with its count
  size_t times;
};

TEST(AnimationScript, ParsesTheTextForm)
{
  const ParseCase cases[] = {
      {"two integers take the defaults", "0x0101 10\n", true, 1, {0x101, 10, 10, 40, 50, 0, 0, 0}, "", 0},
      {"every value in its place", "# c\n\n0x200 4 10 60 100 0x10 80 0x300\n", true, 1,
       {0x200, 4, 10, 80, 60, 100, 0x10, 0x300}, "", 0},
      {"a ninth integer begins the next sequence", "1 2 4 5 6 7 8 9 10 12\n", true, 2, {1, 2, 4, 8, 5, 6, 7, 9}, "", 0},
      {"signed and hexadecimal values", "0X1A -2 -2 -50", true, 1, {0x1A, -2, -2, 40, -50, 0, 0, 0}, "", 0},
      {"one odd start frame", "0x100 3 4\n", true, 1, {0x100, 3, 4, 40, 50, 0, 0, 0}, "Odd frame number 3", 1},
      {"odd start and stop frames", "0x100 3 5\n", true, 1, {}, "not ps2 compatible", 2},
      {"an odd single frame counts twice", "0x100 7\n", true, 1, {}, "Odd frame number 7", 2},
      {"an empty text", "", false, 0, {}, "No sequences found in prescan", 1},
      {"comments only", "# one\n  # two\n\n", false, 0, {}, "No sequences found in prescan", 1},
      {"a name ends the script", "0x100 0 10\n0x101 10 20\nstand 0 4\n0x102 0 2\n", true, 2,
       {0x100, 0, 10, 40, 50, 0, 0, 0}, "Expected integer token, got 4 instead", 2},
      {"a start frame that is no integer", "0x100 stand\n", false, 1, {}, "scan failed", 2},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    DebugCapture capture;
    sAnimationScript script;
    EXPECT_EQ(script.ParseText(c.text), c.result);
    EXPECT_EQ(script.Count(), c.count);
    if (!c.first.empty()) {
      ASSERT_GE(script.Count(), 1);
      const sAnimationSequence& s = *script.Sequence(0);
      EXPECT_EQ((std::vector<int32_t>{s.nameId, s.startFrame, s.stopFrame, s.msPerFrame, s.parameter, s.probability,
                                      s.flags, s.data}),
                c.first);
    }
    EXPECT_EQ(CountOf(capture.Text(), c.message), c.times) << capture.Text();
    if (c.times == 0) {
      EXPECT_EQ(CountOf(capture.Text(), "[sAnimationScript"), 0u) << capture.Text();
    }
  }
}

TEST(AnimationScript, LooksSequencesUp)
{
  sAnimationScript script;
  ASSERT_TRUE(script.ParseText("0x100 4 10 50 0 0 80\n0x100 0 2\n0x200 22 22\n0x300 30 40 50 0 0 0\n"));
  EXPECT_EQ(script.GetStartTime(0x100), 320);
  EXPECT_EQ(script.GetDuration(0x100), 480);
  EXPECT_EQ(script.GetStartTime(0x999), -1);
  EXPECT_EQ(script.GetDuration(0x999), 0);
  EXPECT_EQ(script.GetFlags(0x999), 0);
  EXPECT_EQ(script.GetLoopedTime(0x100, 500), 320 + 20);
  EXPECT_EQ(script.GetLoopedTime(0x200, 500), 880);
  EXPECT_EQ(script.GetLoopedTime(0x999, 500), 0);
  EXPECT_EQ(script.GetTimeAtFraction(0x100, 2.25f), 320 + 120);
  EXPECT_EQ(script.FindAtTime(880), script.Find(0x200));
  EXPECT_FLOAT_EQ(script.GetFractionAt(320 + 240), 0.5f);
  // A sequence of no length, and one of 0 ms per frame, divide by nothing.
  EXPECT_EQ(script.GetFractionAt(880), 0.0f);
  sAnimationPlayer player;
  player.Start(0x300);
  player.AddTime(100);
  EXPECT_EQ(script.GetFrameTime(player), 0);
  EXPECT_EQ(script.GetProgress(player), 100.0f / 400.0f);
  player.Start(0x200);
  EXPECT_EQ(script.GetProgress(player), 0.0f);
  player.Start(0x100);
  player.AddTime(160);
  EXPECT_EQ(script.GetFrameTime(player), 320 + 80);
  script.SetProgress(player, 1.0f);
  EXPECT_EQ(player.GetTime(), 479);
}

// The text SaveText writes parses back to the same sequences, speeds and
// follow-ups included; the binary form reads back too.
TEST(AnimationScript, TextAndBinaryFormsRoundTrip)
{
  sAnimationScript script;
  ASSERT_TRUE(script.ParseText("0x0101 10\n0x200 4 10 60 100 0x111 80 0x300\n-1 -2 -4 -5 -6 -7 -8 -9\n"));
  std::vector<char> text(4096);
  ASSERT_GT(script.FormatText(text.data(), int(text.size())), 0);
  EXPECT_EQ(script.FormatText(text.data(), 20), -1);
  sAnimationScript again;
  ASSERT_TRUE(again.ParseText(text.data()));
  std::vector<uint32_t> a(script.WrittenWords()), b(again.WrittenWords());
  ASSERT_TRUE(script.Write(a.data()));
  ASSERT_TRUE(again.Write(b.data()));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[2 + 8 + 6], 80u);  // ms per frame is stored after the flags

  sAnimationScript read;
  ASSERT_TRUE(read.Read(a.data(), a.size() * 4));
  ASSERT_TRUE(read.Read(a.data(), a.size() * 4));  // appends
  EXPECT_EQ(read.Count(), 6);
  DebugCapture capture;
  std::vector<uint32_t> damaged = a;
  damaged[0] = 2;
  EXPECT_FALSE(read.Read(damaged.data(), damaged.size() * 4));
  EXPECT_TRUE(capture.Saw("Wrong script version 2 (!= 1)"));
  damaged = a;
  damaged[1] = 4;  // more sequences than the data hold
  EXPECT_FALSE(read.Read(damaged.data(), damaged.size() * 4));
  EXPECT_EQ(read.Count(), 6);
}

TEST(AnimationPlayer, PicksByWeight)
{
  sAnimationScript script;
  sAnimationSequence zero = Make(0xA001, 0, 10), ten = Make(0xA002, 0, 10);
  ten.probability = 10;
  script.AddSequence(zero);
  script.AddSequence(ten);
  // r = 0 takes the first candidate although its weight is 0: the first
  // draw below 1/10 of the range.
  int firsts = 0;
  sSetRandomSeed(7);
  for (int i = 0; i < 1000; i++) {
    sAnimationPlayer player;
    player.SetSequences(0, 2, Candidates(script, 2), -1, 1.0f);
    firsts += player.GetCurrent() == 0xA001;
  }
  EXPECT_GT(firsts, 60);
  EXPECT_LT(firsts, 140);

  struct WeightCase {
    int32_t probability, candidate, player;
    float scale;
    int32_t flags, weight;
  };
  const WeightCase weights[] = {
      {100, 60, 50, 0.25f, 0, 60}, {100, 60, 50, 0.0f, 0, 0},  {100, 50, 50, 0.0f, 0, 100},
      {100, 60, -1, 0.25f, 0, 100}, {100, 90, 50, 0.25f, 0x100, 100}, {10, 90, 50, 1.0f, 0, 0},
      {-20, 50, -1, 1.0f, 0, 0},  // a negative weight from the file counts as none
  };
  for (const WeightCase& w : weights) {
    sAnimationScript one;
    sAnimationSequence s = Make(0xA000, 0, 2);
    s.probability = w.probability;
    s.parameter = w.candidate;
    s.flags = w.flags;
    one.AddSequence(s);
    sAnimationPlayer player;
    player.SetSequences(0xA000, 1, Candidates(one, 1), w.player, w.scale);
    EXPECT_EQ(player.Weight(s), w.weight) << w.probability << " " << w.candidate << " " << w.scale;
  }
}

TEST(AnimationPlayer, AdvancesThroughSequences)
{
  sAnimationScript script;
  script.AddSequence(Make(0x100, 4, 10, 80));
  script.AddSequence(Make(0x101, 10, 10));
  script.AddSequence(Make(0x102, 0, 2));
  sAnimationSequence once = Make(0x103, 2, 4);
  once.flags = sANIM_PLAY_ONCE;
  once.probability = 100;
  script.AddSequence(once);

  sAnimationPlayer player;
  player.Start(0x100);
  EXPECT_EQ(player.Advance(script, 100), 4 * 40 + 100 * 40 / 80);
  // No length: start x 40, the time kept at 0.
  player.Start(0x101);
  EXPECT_EQ(player.Advance(script, 30), 400);
  EXPECT_EQ(player.GetTime(), 0);
  // Without candidates a started sequence loops (it queued itself).
  player.Start(0x102);
  EXPECT_EQ(player.Advance(script, 100), 20 * 40 / 40);
  // Nothing queued: it holds the last frame once it has run out.
  player.SetQueued(0);
  EXPECT_EQ(player.Advance(script, 100), 2 * 40);
  EXPECT_EQ(player.Advance(script, 500), 2 * 40);
  // Once the sequence has run out a forced one comes first, then the
  // queued one.
  player.Start(0x102);
  player.Force(0x100, 0x101);
  EXPECT_TRUE(player.HasPending());
  EXPECT_EQ(player.Advance(script, 80 + 40), 4 * 40 + 40 * 40 / 80);
  EXPECT_EQ(player.GetCurrent(), 0x100);
  EXPECT_EQ(player.Advance(script, 480), 400);
  EXPECT_EQ(player.GetCurrent(), 0x101);

  // A play-once candidate is chosen once until the candidates are set again.
  sAnimationPlayer picker;
  picker.SetList(script, std::vector<int32_t>{0x103}.data(), 1, -1, 1.0f);
  EXPECT_EQ(picker.GetCurrent(), 0x103);
  EXPECT_EQ(picker.CandidateCount(), 0);
  picker.SetList(script, std::vector<int32_t>{0x103, 0x102}.data(), 2, -1, 1.0f);
  EXPECT_EQ(picker.GetCurrent(), 0x103);
  EXPECT_EQ(picker.CandidateCount(), 2);
  EXPECT_EQ(picker.PickNext(), 0x103);
  EXPECT_EQ(picker.CandidateCount(), 1);
  EXPECT_EQ(picker.PickNext(), 0x102);
  EXPECT_EQ(picker.PickNext(), 0x102);
}

TEST(AnimationPlayer, GroupsAreTheScriptsSequencesOfTheGroup)
{
  sAnimationScript script;
  for (int32_t id : {0xA001, 0xB001, 0xA0FF, 0x1A00})
    script.AddSequence(Make(id, 0, 4));
  sAnimationPlayer player;
  player.SetGroup(script, 0xA000, -1, 0.25f);
  ASSERT_EQ(player.CandidateCount(), 2);
  EXPECT_EQ(player.Candidate(0)->nameId, 0xA001);
  EXPECT_EQ(player.Candidate(1)->nameId, 0xA0FF);
  EXPECT_NE(player.GetCurrent(), -1);
  player.Reset(0);
  EXPECT_EQ(player.CandidateCount(), 0);
}

// The fuzz target's seeds are what the writers make: a script's text form
// and its binary form, each behind the byte that chooses the reader
// (KANDRELL_REMAKE_FUZZ_SEEDS=1 writes them again).
TEST(AnimationScript, TheFuzzSeedsAreTheWritersOutput)
{
  sAnimationScript script;
  script.AddSequence(Make(0x100, 0, 50));
  sAnimationSequence follow = Make(0xA001, 4, 20, 80);
  follow.flags = sANIM_QUEUE_DATA | sANIM_PLAY_ONCE;
  follow.data = 0xA002;
  follow.probability = 60;
  script.AddSequence(follow);
  script.AddSequence(Make(0xA002, 20, 30));
  std::vector<char> text(1024);
  int length = script.FormatText(text.data(), int(text.size()));
  ASSERT_GT(length, 0);
  std::vector<uint32_t> words(script.WrittenWords());
  script.Write(words.data());
  const auto* binary = reinterpret_cast<const char*>(words.data());
  const std::pair<const char*, std::string> seeds[] = {
      {"text", "\x01" + std::string(text.data(), size_t(length))},
      {"binary", std::string(1, '\0') + std::string(binary, words.size() * 4)},
  };
  for (const auto& [name, data] : seeds) {
    std::string path = std::string(FUZZ_CORPUS_DIR) + "/animation_script_fuzz/" + name;
    if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
      std::ofstream(path, std::ios::binary) << data;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    EXPECT_EQ(read.str(), data) << path;
  }
}

}  // namespace
