// Sound mixes: the text reader, the curves and rules, and the voices the
// groups drive on the sound engine.
#include "base/core/broker.hpp"
#include "base/core/random.hpp"
#include "base/sys/sound_bank.hpp"
#include "base/sys/sound_mix.hpp"
#include "tests/base/sys/sound_fixture.hpp"
#include "tests/support/harness.hpp"

#include <string>

namespace {

// Exercises the sound mix from text to voices. The curve and rule tests call the calculations
// directly. The others parse a short mix text, then inspect the groups, entries and aliases it
// built, or drive them with StartGroup and Tick and ask the sound engine what is playing and how
// loud. The fixture adds an object broker to the engine of its base class, and each mix is a
// local, so it is gone before TearDown counts the objects still alive.
class SoundMix : public SoundTest {
protected:
  void SetUp() override
  {
    SoundTest::SetUp();
    sBrokerInstance = sNEW(sBroker);
    // A fixed seed gives each test the same random sequence, whatever ran before it.
    sSetRandomSeed(1);
  }
  void TearDown() override
  {
    // The count has to be read before the broker goes. Anything a test created and did not release
    // shows up here, not in the test body.
    EXPECT_EQ(sBrokerInstance->ObjectCount(), 0) << "objects left behind";
    sDelete(sBrokerInstance);
    SoundTest::TearDown();
  }
  // A second of a steady tone in `slot`.
  void MakeSample(int slot, int rate = 44100, int flags = 4)
  {
    pcm.assign(size_t(rate), 1000);
    // The length is in bytes, two for each 16-bit value: 22050 values are 44100 bytes.
    ASSERT_TRUE(engine->CreateSample(slot, pcm.data(), int(pcm.size() * 2), flags, rate, 0));
  }
  std::vector<int16_t> pcm;
};

// A curve has four positions x0 to x3 and four values c0 to c3. Below x0 the result is c0, above
// x3 it is c3, and in between it is interpolated piece by piece.
TEST(SoundCurve, FlatOutsideLinearInsideInOneOrThreePieces)
{
  const int straight[4] = {10, 10, 50, 50};
  const int bent[4] = {0, 20, 60, 100};
  const int c[4] = {0, 80, 40, 100};
  struct Case {
    const int* x;
    int value, expected;
  };
  // With x0 = x1 and x2 = x3 there is a single piece from c0 to c3, and c1 and c2 do not count: 30
  // is halfway from 10 to 50 and gives 50. The bent curve uses all four: 10 is halfway from 0 to
  // 20 and gives 40, 40 is halfway from 80 down to 40 and gives 60, and 80 is halfway from 40 up
  // to 100 and gives 70.
  const Case cases[] = {
      {straight, 5, 0},   {straight, 10, 0},  {straight, 30, 50}, {straight, 50, 100}, {straight, 90, 100},
      {bent, 10, 40},     {bent, 20, 80},     {bent, 40, 60},     {bent, 80, 70},      {bent, 100, 100},
  };
  for (const Case& k : cases)
    EXPECT_EQ(sSoundCurveValue(k.x, c, k.value), k.expected) << k.value;
  // A curve without width leaves nothing to interpolate over, so it acts as a step from c0 to c3
  // at that position.
  const int point[4] = {30, 30, 30, 30};
  EXPECT_EQ(sSoundCurveValue(point, c, 30), 100) << "x0 = x3 gives c3";
  EXPECT_EQ(sSoundCurveValue(point, c, 29), 0);
}

TEST_F(SoundMix, TheVolumeRuleAndThePitchRule)
{
  struct Case {
    int value, offset, master, volume;
  };
  // Value plus offset, scaled by the master percentage, loses 40 units for each step below 100: 1
  // gives 99 * -40 = -3960, and 100 at master 50 counts as 50 and gives -2000. Results are held
  // between -10000 and 0. A plain 0 is a case of its own: it gives -10000, although -50 still
  // gives -6000.
  const Case cases[] = {
      {0, 0, 100, -10000}, {50, 0, 100, -2000}, {100, 0, 100, 0},     {150, 0, 100, 0},
      {1, 0, 100, -3960},  {25, 25, 100, -2000}, {100, 0, 50, -2000}, {-50, 0, 100, -6000}, {-200, 0, 100, -10000},
  };
  for (const Case& c : cases) {
    sSoundMix_ mix(c.master);
    EXPECT_EQ(mix.VolumeRule(c.value, c.offset), c.volume) << c.value << " " << c.offset << " " << c.master;
  }
  // The sample's rate of 22050 is the base of the expected frequencies below.
  MakeSample(4, 22050);
  sSoundMix_ mix(100);
  struct Pitch {
    int pitch, hz;
  };
  // Upwards, 100 doubles the rate: 50 gives 22050 * 150 / 100 = 33075. Downwards, -100 halves it:
  // -50 gives 22050 * 150 / 200 = 16537, with the fraction cut off. The result is held between 0
  // and 100000. Pitch 0 gives 0, not the sample's own rate.
  const Pitch pitches[] = {{0, 0}, {-100, 11025}, {100, 44100}, {50, 33075}, {-50, 16537}, {10000, 100000}, {-300, 0}};
  for (const Pitch& p : pitches)
    EXPECT_EQ(mix.PitchToFrequency(4, p.pitch), p.hz) << p.pitch;
  // Pan is a percentage on this side and a fraction of 0x10000 on the engine's, with the sign
  // kept.
  EXPECT_EQ(sSoundMix_::PanToEngine(100), 0x10000);
  EXPECT_EQ(sSoundMix_::PanToEngine(-50), -0x8000);
}

TEST_F(SoundMix, TextsReadInTheOldAndTheNewFieldOrder)
{
  sSoundMix_ old(100);
  // Without a version line an entry reads as slot, two range ends, fade-in, fade-out, two volumes
  // and two densities. The header gives the group number 3 and the base volume 20.
  ASSERT_TRUE(old.ParseText(":: wind :: 3 20\n"
                            "5 10 50 7 8 80 60 30 90 # a comment\n"));
  ASSERT_EQ(old.GroupCount, 1);
  sSoundGroup* group = old.FindGroup(3);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->BaseVolume, 20);
  ASSERT_EQ(group->EntryCount, 1);
  const sSoundEntry* e = group->Entries[0];
  EXPECT_EQ(e->Slot, 5);
  // The old order has two numbers per curve, and each fills two neighbouring points: 10 50 becomes
  // 10 10 50 50. It has no pitch fields, so pitch stays at zero.
  const int x[4] = {10, 10, 50, 50}, vol[4] = {80, 80, 60, 60}, den[4] = {30, 30, 90, 90}, pit[4] = {0, 0, 0, 0};
  EXPECT_TRUE(std::equal(x, x + 4, e->X));
  EXPECT_TRUE(std::equal(vol, vol + 4, e->Vol));
  EXPECT_TRUE(std::equal(den, den + 4, e->Den));
  EXPECT_TRUE(std::equal(pit, pit + 4, e->Pit));
  EXPECT_EQ(e->FadeIn, 7);
  EXPECT_EQ(e->FadeOut, 8);

  sSoundMix_ mix(100);
  // The version comment switches the reader to the new order: slot, then four numbers each for
  // range, volume, pitch and density, then the two fades. The header here has a plain name where
  // the other text has its second pair of colons, and without a number after the 9 the base volume
  // is 0.
  ASSERT_TRUE(mix.ParseText("# SoundMix Version: 1.02\n"
                            ":: crowd x 9\n"
                            "12 0 10 20 30 1 2 3 4 5 6 7 8 9 10 11 12 13 14\n"
                            "13 40 50\n"));
  group = mix.FindGroup(9);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->BaseVolume, 0);
  ASSERT_EQ(group->EntryCount, 2);
  e = group->Entries[0];
  const int x2[4] = {0, 10, 20, 30}, vol2[4] = {1, 2, 3, 4}, pit2[4] = {5, 6, 7, 8}, den2[4] = {9, 10, 11, 12};
  EXPECT_TRUE(std::equal(x2, x2 + 4, e->X));
  EXPECT_TRUE(std::equal(vol2, vol2 + 4, e->Vol));
  EXPECT_TRUE(std::equal(pit2, pit2 + 4, e->Pit));
  EXPECT_TRUE(std::equal(den2, den2 + 4, e->Den));
  EXPECT_EQ(e->FadeIn, 13);
  EXPECT_EQ(e->FadeOut, 14);
  e = group->Entries[1];
  EXPECT_EQ(e->X[0], 40);
  EXPECT_EQ(e->X[1], 50);
  EXPECT_EQ(e->Vol[0], 100) << "fields not given keep their defaults";
}

// FindAlias returns the position in the alias list, not the number in the text. Alias 2 is
// dropped, so alias 3 moves up to position 1. The two aliases kept take slots 0 and 1, so entries
// given by file name continue at 2 and 3, while an entry with a number keeps that number.
TEST_F(SoundMix, AliasesWithAFileNameCountAndFileEntriesFollowThem)
{
  sSoundMix_ mix(100);
  ASSERT_TRUE(mix.ParseText("..\n"
                            "1 first \"a.wav\"\n"
                            "2 second\n"
                            "3 third \"c.wav\" 90\n"
                            ":: g :: 1\n"
                            "\"x.wav\" 0 100\n"
                            "\"y.wav\" 0 100\n"
                            "7 0 100\n"));
  EXPECT_EQ(mix.Aliases->GetCount(), 2);
  EXPECT_EQ(mix.FindAlias(1), 0);
  EXPECT_EQ(mix.FindAlias(2), -1) << "an alias without a file name is dropped";
  EXPECT_EQ(mix.FindAlias(3), 1);
  sSoundGroup* group = mix.FindGroup(1);
  ASSERT_EQ(group->EntryCount, 3);
  EXPECT_EQ(group->Entries[0]->Slot, 2);
  EXPECT_EQ(group->Entries[1]->Slot, 3);
  EXPECT_EQ(group->Entries[2]->Slot, 7);
}

TEST_F(SoundMix, DamagedTextsStopWithTheMessageAndKeepWhatWasRead)
{
  // One group more than a mix can hold: 0 to 31 are read and the header of 32 stops the scan.
  std::string groups;
  for (int i = 0; i < 33; i++)
    groups += ":: g :: " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
    int groupsRead;
  };
  // The line in the message is that of the offending token, counted from 1. Groups finished before
  // the error stay in the mix, so the last column is 1 even where the group's only entry is bad.
  const Case cases[] = {
      {"a float", ":: g :: 1\n2.5 0 100\n", "got unexpected sTOK_FLOAT token (line 2)", 1},
      {"a name", ":: g :: 1\nwind 0 100\n", "got unexpected sTOK_NAME token (line 2)", 1},
      {"an entry before any group", "4 0 100\n:: g :: 1\n", "got unexpected sTOK_INT token (line 1)", 0},
      {"a slot the engine has not", ":: g :: 1\n300 0 100\n", "got unexpected sTOK_INT token (line 2)", 1},
      {"a stray character", ":: g :: 1\n@\n", "got unexpected sTOK_ERROR token (line 2)", 1},
      {"a thirty-third group", groups, "got unexpected", 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorded output is shared by all cases. Without clearing it, a message from an earlier
    // case could satisfy a later one.
    app.debug.clear();
    sSoundMix_ mix(100);
    EXPECT_FALSE(mix.ParseText(c.text.c_str()));
    EXPECT_NE(app.debug.find(c.message), std::string::npos) << app.debug;
    EXPECT_NE(app.debug.find("[sSoundMix_::ParseText] scan failed\n"), std::string::npos);
    EXPECT_EQ(mix.GroupCount, c.groupsRead);
  }
  sSoundMix_ mix(100);
  std::string entries = ":: g :: 1\n";
  // The 32nd line is one entry too many, so the parse fails there and the 31 before it remain.
  for (int i = 0; i < 32; i++)
    entries += "1 0 100\n";
  EXPECT_FALSE(mix.ParseText(entries.c_str()));
  EXPECT_EQ(mix.Groups[0]->EntryCount, 31) << "a group holds 31 entries";
}

// The flags are read straight after ParseText, so parsing alone has to set them. sSME_VARYING does
// not mean that the numbers differ: four volumes of 100 set it and four of 0 do not. The third row
// has zero volumes as well, yet gets both flags with its density ending at 100 and a fade-out of
// 300. With the last density at 90 and no fades, neither is set.
TEST_F(SoundMix, CurvesAreClassifiedByTheComparisonChain)
{
  sSoundMix_ mix(100);
  ASSERT_TRUE(mix.ParseText("# SoundMix Version: 1.02\n:: g :: 1\n"
                            "1 0 0 100 100\n"                                       // volume 100 x 4: varying
                            "1 0 0 100 100 0 0 0 0\n"                               // volume 0 x 4: constant
                            "1 0 0 100 100 0 0 0 0 0 0 0 0 100 100 50 100 0 300\n"  // a fade-out
                            "1 0 0 100 100 0 0 0 0 0 0 0 0 100 100 50 90\n"));      // not dense at the end
  sSoundEntry* const* e = mix.Groups[0]->Entries;
  EXPECT_TRUE(e[0]->Flags & sSME_VARYING);
  EXPECT_TRUE(e[0]->Flags & sSME_CONTINUOUS);
  EXPECT_FALSE(e[1]->Flags & sSME_VARYING);
  EXPECT_TRUE(e[2]->Flags & sSME_VARYING);
  EXPECT_TRUE(e[2]->Flags & sSME_CONTINUOUS);
  EXPECT_FALSE(e[3]->Flags & sSME_VARYING);
  EXPECT_FALSE(e[3]->Flags & sSME_CONTINUOUS);
}

// ChooseDelay stores the wait in Counter as a negative number: -1 is no wait, -1001 is a wait of
// 1000, and 0 means the entry does not start. The density at the group's parameter decides which
// it is.
TEST_F(SoundMix, DelaysFollowTheDensity)
{
  MakeSample(1);  // 1000 ms
  sSoundMix_ mix(100);
  ASSERT_TRUE(mix.ParseText("# SoundMix Version: 1.02\n:: g :: 1\n"
                            "1 0 0 100 100 100 100 100 100 0 0 0 0 100 100 100 100\n"
                            "1 0 0 100 100 100 100 100 100 0 0 0 0 0 0 0 0\n"
                            "1 0 0 100 100 100 100 100 100 0 0 0 0 50 50 50 50\n"
                            "1 0 25 75 100 100 100 100 100 0 0 0 0 90 200 200 90\n"));
  sSoundGroup* group = mix.Groups[0];
  // The parameter is set directly, without StartGroup, so no voice is involved. At 50 the last
  // entry lies between its points 25 and 75, where the density is 200.
  group->Parameter = 50;
  sSoundEntry* const* e = group->Entries;
  e[0]->ChooseDelay();
  EXPECT_EQ(e[0]->Counter, -1) << "full density starts at once";
  e[1]->ChooseDelay();
  EXPECT_EQ(e[1]->Counter, 0) << "no density never starts";
  // The wait is random, so several draws are checked against the limits and none against an exact
  // value.
  for (int i = 0; i < 20; i++) {
    e[2]->ChooseDelay();
    EXPECT_LE(e[2]->Counter, -1);
    EXPECT_GE(e[2]->Counter, -1001) << "at half density a wait of up to one duration";
  }
  e[3]->ChooseDelay();
  EXPECT_EQ(e[3]->Counter, -1) << "a density above 100 starts at once instead of never";
}

TEST_F(SoundMix, AGroupPlaysItsEntriesWhileTheParameterIsInRange)
{
  MakeSample(2);
  sSoundMix_ mix(100);
  // The range is 20 to 60, and at 40 the density is 100, so the entry starts on the very next
  // tick. The density of 90 at the end keeps it from being continuous, so it is at full volume at
  // once and not faded in from silence.
  ASSERT_TRUE(mix.ParseText("# SoundMix Version: 1.02\n:: g :: 5\n"
                            "2 20 30 50 60 100 100 100 100 0 0 0 0 90 100 100 90\n"));
  mix.StartGroup(5, 10, 0, 0, 0);
  // A group counts as active from StartGroup on, even while its parameter keeps every entry quiet.
  EXPECT_TRUE(mix.IsGroupActive(5));
  mix.Tick(10);
  EXPECT_EQ(engine->CountPlaying(2), 0) << "outside the range";
  // Starting a group that is already active just gives it the new parameter; no stop is needed in
  // between.
  mix.StartGroup(5, 40, 0, 0, 0);
  mix.Tick(10);
  EXPECT_EQ(engine->CountPlaying(2), 1);
  EXPECT_EQ(engine->GetVoiceVolume(mix.Groups[0]->Entries[0]->Handle), 0);

  mix.PauseAll();
  EXPECT_EQ(engine->CountPlaying(2), 0);
  mix.Tick(10);
  EXPECT_EQ(engine->CountPlaying(2), 0) << "paused entries do not start";
  mix.ResumeAll();
  mix.Tick(10);
  EXPECT_EQ(engine->CountPlaying(2), 1);

  mix.StopGroup(5);
  EXPECT_FALSE(mix.IsGroupActive(5));
  EXPECT_EQ(engine->CountPlaying(2), 0);
  // The text has no group 6. An unknown group number is a programming error and asserts, while an
  // unknown alias number is answered with 0 or false.
  EXPECT_FATAL(mix.StartGroup(6, 40, 0, 0, 0), "Assertion");
}

TEST_F(SoundMix, AContinuousEntryFadesOutWhenTheParameterLeaves)
{
  // The sample has to loop, because the voice is watched for far longer than its one second.
  MakeSample(3, 44100, 1 | sSAMPLE_LOOP);
  sSoundMix_ mix(100);
  ASSERT_TRUE(mix.ParseText("# SoundMix Version: 1.02\n:: g :: 1\n"
                            "3 0 0 50 50 100 100 100 100 0 0 0 0 100 100 100 100\n"));
  sSoundEntry* entry = mix.Groups[0]->Entries[0];
  mix.StartGroup(1, 25, 0, 0, 0);
  mix.Tick(10);
  ASSERT_NE(entry->Handle, 0);
  EXPECT_EQ(engine->GetVoiceVolume(entry->Handle), -10000) << "a continuous entry starts silent";
  for (int i = 0; i < 200; i++)
    mix.Tick(10);
  EXPECT_EQ(engine->GetVoiceVolume(entry->Handle), 0) << "and comes up to its curve";

  // 80 is beyond the range's end at 50. The entry now has to fade and may not be cut off.
  mix.StartGroup(1, 80, 0, 0, 0);
  int last = 0;
  bool fell = false;
  // The bound of 2000 ticks lets the test fail, not hang, if the voice never stops.
  for (int i = 0; i < 2000 && entry->Handle; i++) {
    mix.Tick(10);
    // Tick may have stopped the voice and cleared the handle just now, so it is tested again
    // before the engine is asked about it.
    if (entry->Handle) {
      int volume = engine->GetVoiceVolume(entry->Handle);
      // `last` starts at 0, the full volume checked above, so each reading may only be equal or
      // lower.
      EXPECT_LE(volume, last);
      fell |= volume < last;
      last = volume;
    }
  }
  EXPECT_TRUE(fell);
  EXPECT_EQ(entry->Handle, 0) << "stopped once silent";
  EXPECT_EQ(engine->CountPlaying(3), 0);
}

TEST_F(SoundMix, AliasesPlayTheirSlotsByTheRules)
{
  // Aliases take slots in the order of the text, whatever their numbers: alias 4 plays slot 0 and
  // alias 8 slot 1. The different rates show which slot GetAliasInfo has reached.
  MakeSample(0, 22050);
  MakeSample(1);
  sSoundMix_ mix(100);
  ASSERT_TRUE(mix.ParseText("..\n4 a \"a.wav\" 50\n8 b \"b.wav\"\n"));
  // Alias 8 has no number after its file name and gets the offset 100. With value 0 the sum is
  // 100, and with -50 below it is 50, which gives -2000.
  int handle = mix.PlayAlias(8, 0, 0, 0);
  EXPECT_NE(handle, 0);
  EXPECT_EQ(engine->GetVoiceVolume(handle), 0) << "offset 100 at master 100 is full volume";
  EXPECT_TRUE(mix.IsAliasPlaying(8));
  EXPECT_EQ(mix.SetAliasParams(8, -50, 0, 0), 1);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -2000);
  mix.StopAlias(8);
  EXPECT_FALSE(mix.IsAliasPlaying(8));
  EXPECT_EQ(mix.SetAliasParams(8, 0, 0, 0), 0) << "nothing plays";

  handle = mix.PlayAlias(4, 0, 0, 0);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -2000);
  sSampleInfo info;
  ASSERT_TRUE(mix.GetAliasInfo(4, &info));
  EXPECT_EQ(info.rate, 22050);
  EXPECT_EQ(mix.PlayAlias(5, 0, 0, 0), 0);
  EXPECT_FALSE(mix.GetAliasInfo(5, &info));
  EXPECT_FALSE(mix.IsAliasPlaying(5));
}

TEST_F(SoundMix, EntriesCanBeSelectedAddedAndRemoved)
{
  MakeSample(1);
  MakeSample(2);
  sSoundMix_ mix(100);
  ASSERT_TRUE(mix.ParseText("# SoundMix Version: 1.02\n:: g :: 1\n1 0 0 100 100\n2 0 0 100 100\n"));
  sSoundGroup* group = mix.Groups[0];
  mix.StartGroup(1, 50, 0, 0, 0);
  mix.Tick(10);
  EXPECT_EQ(engine->CountPlaying(1) + engine->CountPlaying(2), 2);
  // Selecting stops both voices, and the next tick starts only entry 1 again. Deselecting sets
  // Selected back to -1.
  group->SelectEntry(1, true);
  EXPECT_EQ(engine->CountPlaying(1) + engine->CountPlaying(2), 0) << "selecting stops every entry";
  EXPECT_TRUE(group->Entries[1]->Flags & sSME_SELECTED);
  mix.Tick(10);
  EXPECT_EQ(engine->CountPlaying(1), 0);
  EXPECT_EQ(engine->CountPlaying(2), 1) << "only the selection plays";
  group->SelectEntry(1, false);
  EXPECT_EQ(group->Selected, -1);
  // Two entries from the text and 29 more fill the group to its 31. The next AddEntry returns null
  // and leaves the count alone.
  for (int i = 0; i < 29; i++)
    EXPECT_NE(group->AddEntry("more"), nullptr);
  EXPECT_EQ(group->AddEntry("one too many"), nullptr);
  // An index beyond the last entry is ignored. Removing entry 0 moves the rest down, so the entry
  // with slot 2 becomes the first and 30 remain.
  group->RemoveEntry(40);
  group->RemoveEntry(0);
  EXPECT_EQ(group->EntryCount, 30);
  EXPECT_EQ(group->Entries[0]->Slot, 2);
}

TEST_F(SoundMix, RangePositionsAndAliasFileNames)
{
  sSoundEntry* entry = sNEW(sSoundEntry);
  const int x[4] = {20, 30, 40, 60};
  std::copy(x, x + 4, entry->X);
  EXPECT_FLOAT_EQ(entry->RangePosition(10), 0.0f);
  // The position is the share of the way from X[0] to X[3], the two inner points not counting: (30
  // - 20) / (60 - 20) = 0.25. Outside the range it stays at 0 or 1.
  EXPECT_FLOAT_EQ(entry->RangePosition(30), 0.25f);
  EXPECT_FLOAT_EQ(entry->RangePosition(70), 1.0f);
  // Now the range has no width. The answer is 1, with no division by zero.
  entry->X[3] = 20;
  EXPECT_FLOAT_EQ(entry->RangePosition(20), 1.0f);
  // Entries and aliases are reference counted, so they are released, not deleted; a forgotten
  // Release would fail the count in TearDown.
  entry->Release();
  sSoundAlias* alias = sNEW(sSoundAlias);
  EXPECT_EQ(alias->GetFileName(), nullptr);
  alias->SetFileName("sound/wind.wav");
  EXPECT_STREQ(alias->GetFileName(), "sound/wind.wav");
  alias->Release();
}

TEST_F(SoundMix, AMissingMixWarns)
{
  sSoundMix_ mix(100);
  // A file that cannot be read is no fatal error: the caller gets false and the path appears in
  // the debug output.
  EXPECT_FALSE(mix.LoadMix("sound/none.mix"));
  EXPECT_NE(app.debug.find("[sSoundMix_::LoadMix] WARNING: Unable to load text from file sound/none.mix\n"), std::string::npos);
}

}  // namespace
