// The sound engine's slots, voices and banks, heard through the mixer.
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/sys/sound_bank.hpp"
#include "base/sys/sound_engine.hpp"
#include "tests/base/sys/sound_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/sound_bank_writer.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/tone_generator.hpp"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Builds a rising sawtooth that wraps every 30000 and stays within -15000 to 14999 for the
// non-negative steps used here. With step 37 it starts -15000, -14963, and first wraps at index
// 811, where 30007 % 30000 gives -14993. Neighbouring values differ, so a comparison against it
// notices a shifted, dropped or repeated sample, which a constant signal would hide.
std::vector<int16_t> Ramp(int samples, int step)
{
  std::vector<int16_t> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; i++)
    pcm[size_t(i)] = int16_t((i * step) % 30000 - 15000);
  return pcm;
}

// The engine takes lengths in bytes, not samples: 1000 mono samples are passed as 2000.
int Bytes(const std::vector<int16_t>& pcm)
{
  return int(pcm.size() * sizeof(int16_t));
}

// Left or right channel of pulled output.
std::vector<int16_t> Side(const std::vector<int16_t>& out, int side)
{
  std::vector<int16_t> one;
  for (size_t i = side; i < out.size(); i += 2)
    one.push_back(out[i]);
  return one;
}

using SoundEngineMix = SoundTest;

TEST_F(SoundEngineMix, FullVolumeSampleComesOutUnchangedOnBothSides)
{
  std::vector<int16_t> pcm = Ramp(1000, 37);
  // The low bits of the flags are the number of voices the slot gets, here 1; the looping and
  // stereo flags are or'ed on top. The last argument is the sample's own volume, where 0 is full.
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1, 44100, 0));
  // The arguments after the slot are frequency, volume and pan. Frequency 0 keeps the sample's
  // rate, and the result is a voice handle, or 0 when nothing was started.
  ASSERT_NE(engine->PlaySample(0, 0, 0, 0), 0);
  std::vector<int16_t> out = Pull(1200);
  std::vector<int16_t> left = Side(out, 0), right = Side(out, 1);
  EXPECT_EQ(std::vector<int16_t>(left.begin(), left.begin() + 1000), pcm);
  EXPECT_EQ(std::vector<int16_t>(right.begin(), right.begin() + 1000), pcm);
  EXPECT_EQ(std::vector<int16_t>(left.begin() + 1000, left.end()), std::vector<int16_t>(200, 0)) << "a finished sample is silent";
}

TEST_F(SoundEngineMix, StereoSampleKeepsItsSides)
{
  std::vector<int16_t> pcm;
  for (int i = 0; i < 500; i++) {
    pcm.push_back(int16_t(i * 10));
    // The right side is the negated left, so swapped or averaged channels could not pass the
    // comparison. Length and order match what Pull returns, 500 frames of two values.
    pcm.push_back(int16_t(-i * 10));
  }
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1 | sSAMPLE_STEREO, 44100, 0));
  engine->PlaySample(0, 0, 0, 0);
  std::vector<int16_t> out = Pull(500);
  EXPECT_EQ(out, pcm);
}

TEST_F(SoundEngineMix, VolumeAndPanAttenuateByTheDecibelLaw)
{
  // Volume and pan in hundredths of a decibel; the pan takes its amount off
  // the far side only, and the engine's pan 0x8000 is the device's 5000.
  struct Case {
    // Left and right are the expected amplitude factors, 10 to the power of hundredths / 2000.
    // Volume -600 gives 10^-0.3, about 0.501, so 20000 comes out near 10024; pan 0x8000 takes 5000
    // off the left, 10^-2.5, which leaves about 63.
    int volume, pan;
    double left, right;
  };
  const Case cases[] = {
      {-600, 0, std::pow(10.0, -0.3), std::pow(10.0, -0.3)},
      {0, -0x10000, 1.0, 0.0},
      {0, 0x10000, 0.0, 1.0},
      {0, 0x8000, std::pow(10.0, -2.5), 1.0},
      {-10000, 0, 0.0, 0.0},
  };
  std::vector<int16_t> pcm(2000, 20000);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1, 44100, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    // The slot has a single voice, so each play replaces the one of the case before and nothing is
    // summed across cases.
    engine->PlaySample(0, 0, c.volume, c.pan);
    std::vector<int16_t> out = Pull(100);
    // Index 100 is the left value of frame 50 and 101 its right value. The tolerance of 1 covers
    // rounding to whole samples.
    EXPECT_NEAR(out[100], 20000 * c.left, 1.0);
    EXPECT_NEAR(out[101], 20000 * c.right, 1.0);
  }
}

TEST_F(SoundEngineMix, OtherRatesAreResampledAndFrequencyZeroIsTheOwnRate)
{
  // A 22050 Hz sample lasts twice as many output frames, the frames between
  // its own lying half way; played at 88200 Hz it takes half as many.
  std::vector<int16_t> pcm = Ramp(400, 50);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1, 22050, 0));
  engine->PlaySample(0, 0, 0, 0);
  std::vector<int16_t> left = Side(Pull(900), 0);
  // The loop ends at 399 because the last sample has no successor to be averaged with. The ramp
  // reaches only 399 * 50 = 19950 and so never wraps, which keeps every halfway value meaningful.
  for (int i = 0; i < 399; i++) {
    EXPECT_EQ(left[size_t(2 * i)], pcm[size_t(i)]) << i;
    EXPECT_NEAR(left[size_t(2 * i + 1)], (pcm[size_t(i)] + pcm[size_t(i + 1)]) / 2.0, 1.0) << i;
  }
  EXPECT_EQ(left[801], 0) << "done after 800 frames";

  engine->PlaySample(0, 0, 0, 0);
  // The frequency is changed after the start and acts on the voice already playing. At 88200 Hz
  // each output frame advances two samples, so 400 samples are used up after 200 frames.
  EXPECT_EQ(engine->SetSampleFrequency(0, 88200), 1);
  left = Side(Pull(300), 0);
  for (int i = 0; i < 200; i++)
    EXPECT_EQ(left[size_t(i)], pcm[size_t(2 * i)]) << i;
  EXPECT_EQ(left[200], 0);
}

TEST_F(SoundEngineMix, VoicesAreSummedAndClipped)
{
  std::vector<int16_t> loud(1000, 20000), quiet(1000, -25000);
  // Two voices per slot let the same sample sound twice at once; with one, the second play would
  // restart the first and the sums below would be half as large.
  ASSERT_TRUE(engine->CreateSample(0, loud.data(), Bytes(loud), 2, 44100, 0));
  ASSERT_TRUE(engine->CreateSample(1, quiet.data(), Bytes(quiet), 2, 44100, 0));
  engine->PlaySample(0, 0, 0, 0);
  engine->PlaySample(0, 0, 0, 0);
  std::vector<int16_t> out = Pull(10);
  EXPECT_EQ(out[0], 32767);
  engine->PlaySample(1, 0, 0, 0);
  engine->PlaySample(1, 0, 0, 0);
  out = Pull(10);
  // Clipping applies to the finished sum only. Clipping after each added voice could give 20000,
  // 32767, 7767, -17233 instead of -10000.
  EXPECT_EQ(out[0], 2 * 20000 - 2 * 25000);
  engine->StopSample(0);
  out = Pull(10);
  // Both voices of slot 0 must have stopped for this value: with one left the sum would be 20000 -
  // 50000 = -30000, which is not clipped.
  EXPECT_EQ(out[0], -32768);
  engine->StopSample(1);
  out = Pull(10);
  EXPECT_EQ(out, std::vector<int16_t>(20, 0)) << "stopped voices are silent";
}

TEST_F(SoundEngineMix, LoopingSampleWrapsUntilStopped)
{
  std::vector<int16_t> pcm = Ramp(100, 300);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1 | sSAMPLE_LOOP, 44100, 0));
  int handle = engine->PlaySample(0, 0, 0, 0);
  // 350 frames are three and a half laps of the 100 samples, so the wrap is crossed three times.
  std::vector<int16_t> left = Side(Pull(350), 0);
  for (int i = 0; i < 350; i++)
    ASSERT_EQ(left[size_t(i)], pcm[size_t(i % 100)]) << i;
  // Pulling output does not move this clock; the test advances it by hand, in milliseconds. One
  // lap lasts little more than 2 ms, so a voice judged by its duration would be long finished.
  now += 1000000;
  EXPECT_TRUE(engine->IsVoicePlaying(handle)) << "a loop never finishes by the clock";
  engine->StopVoice(handle);
  EXPECT_FALSE(engine->IsVoicePlaying(handle));
  EXPECT_EQ(Pull(10), std::vector<int16_t>(20, 0));
}

TEST_F(SoundEngineMix, APlayPositionStaysInsideALoopingBuffer)
{
  // The stream service reads the play position of its looping buffer: a
  // position at the end would read as a whole lap played.
  struct Case {
    int rate;
    bool loop;
    int pulled;  // output frames
    // In source frames, not output frames: at 22050 Hz, 512 output frames consume 256 and land
    // back on 0. A buffer played once stops at 256, its end, while a looping one stays in 0 to
    // 255.
    int frame;   // where the buffer of 256 stereo frames plays next
  };
  const Case cases[] = {
      {44100, true, 256, 0}, {44100, true, 300, 44}, {44100, true, 512, 0},
      {22050, true, 512, 0}, {44100, false, 256, 256}, {44100, false, 400, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << (c.loop ? "looping" : "once") << ", " << c.pulled << " frames");
    platform::audio::Buffer* buffer = platform::audio::CreateBuffer(2, c.rate, 256 * 4, true);
    ASSERT_NE(buffer, nullptr);
    platform::audio::Play(buffer, c.loop);
    Pull(c.pulled);
    // The position is in bytes, four per stereo frame of 16-bit samples, so frame 44 reads as 176.
    EXPECT_EQ(platform::audio::GetPlayPosition(buffer), c.frame * 4);
    platform::audio::ReleaseBuffer(buffer);
  }
}

using SoundEngineVoices = SoundTest;

TEST_F(SoundEngineVoices, AOneVoiceSlotRestartsItsVoice)
{
  std::vector<int16_t> pcm(44100, 1000);  // one second
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1, 44100, 0));
  int first = engine->PlaySample(0, 0, 0, 0);
  now += 10;
  int second = engine->PlaySample(0, 0, 0, 0);
  EXPECT_NE(first, second);
  // The handle names one start and not the voice itself, so it goes stale as soon as the voice is
  // taken for another play.
  EXPECT_FALSE(engine->IsVoicePlaying(first));
  EXPECT_TRUE(engine->IsVoicePlaying(second));
  EXPECT_EQ(engine->CountPlaying(0), 1);
}

TEST_F(SoundEngineVoices, AFourthPlayTakesTheVoiceStartedEarliest)
{
  std::vector<int16_t> pcm(44100, 1000);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 3, 44100, 0));
  int handles[3];
  for (int& handle : handles) {
    handle = engine->PlaySample(0, 0, 0, 0);
    // Moving the clock gives each start its own time, which makes the earliest one unambiguous.
    // The whole test spans 30 ms of a one-second sample, so no voice is free by having finished.
    now += 10;
  }
  EXPECT_EQ(engine->CountPlaying(0), 3);
  int fourth = engine->PlaySample(0, 0, 0, 0);
  EXPECT_FALSE(engine->IsVoicePlaying(handles[0]));
  EXPECT_TRUE(engine->IsVoicePlaying(handles[1]));
  EXPECT_TRUE(engine->IsVoicePlaying(handles[2]));
  EXPECT_TRUE(engine->IsVoicePlaying(fourth));
  // The next steal is the second start.
  engine->PlaySample(0, 0, 0, 0);
  EXPECT_FALSE(engine->IsVoicePlaying(handles[1]));
  EXPECT_TRUE(engine->IsVoicePlaying(handles[2]));
}

TEST_F(SoundEngineVoices, AVoiceFinishesByTheClockAtTheSampleDuration)
{
  // 4410 samples at 44100 Hz are exactly 100 ms. Nothing is pulled in this test: whether a voice
  // is playing follows from the clock alone, and it counts as finished once the full duration has
  // passed, not one millisecond later.
  std::vector<int16_t> pcm(4410, 1000);  // 100 ms
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 2, 44100, 0));
  sSampleInfo info;
  engine->GetSampleInfo(0, &info);
  EXPECT_EQ(info.duration, 100);
  EXPECT_EQ(info.rate, 44100);
  EXPECT_EQ(info.loop, 0);
  int handle = engine->PlaySample(0, 0, 0, 0);
  now += 99;
  EXPECT_TRUE(engine->IsVoicePlaying(handle));
  now += 1;
  EXPECT_FALSE(engine->IsVoicePlaying(handle));
  EXPECT_EQ(engine->CountPlaying(0), 0);
  // A finished voice is free again: the next play takes it and not the
  // other one.
  int next = engine->PlaySample(0, 0, 0, 0);
  EXPECT_TRUE(engine->IsVoicePlaying(next));
  EXPECT_EQ(engine->CountPlaying(0), 1);
}

TEST_F(SoundEngineVoices, HandlesCarryBitThirtyOneAndRestartAfterReset)
{
  std::vector<int16_t> pcm(100, 1);
  ASSERT_TRUE(engine->CreateSample(7, pcm.data(), Bytes(pcm), 1, 44100, 0));
  // Handles are numbered per play with bit 31 set, so they are negative as int and have to be
  // compared unsigned. Callers can test for 0 as failure but not for a positive value.
  EXPECT_EQ(uint32_t(engine->PlaySample(7, 0, 0, 0)), 0x80000001u);
  EXPECT_EQ(uint32_t(engine->PlaySample(7, 0, 0, 0)), 0x80000002u);
  // Reset empties the slots and restarts the numbering, so a handle value from before it can be
  // issued again to a different voice.
  engine->Reset();
  EXPECT_EQ(engine->PlaySample(7, 0, 0, 0), 0) << "the slot was freed";
  ASSERT_TRUE(engine->CreateSample(7, pcm.data(), Bytes(pcm), 1, 44100, 0));
  EXPECT_EQ(uint32_t(engine->PlaySample(7, 0, 0, 0)), 0x80000001u);
  // Slots run from 0 to 255. Indices outside that range and the empty slot 8 give the same 0.
  EXPECT_EQ(engine->PlaySample(-1, 0, 0, 0), 0);
  EXPECT_EQ(engine->PlaySample(256, 0, 0, 0), 0);
  EXPECT_EQ(engine->PlaySample(8, 0, 0, 0), 0);
}

TEST_F(SoundEngineVoices, TheVolumeSumIsClampedToTheDeviceRange)
{
  std::vector<int16_t> pcm(44100, 1000);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1 | sSAMPLE_LOOP, 44100, -2000));
  engine->SetMasterVolume(-9000);
  int handle = engine->PlaySample(0, 0, 0, 0);
  // A voice's volume is the sum of the sample's, the master's and its own: -2000 - 9000 + 0 =
  // -11000, held at the floor of -10000. The next check sums to -2000 - 100 - 300 = -2400.
  EXPECT_EQ(engine->GetVoiceVolume(handle), -10000);
  engine->SetMasterVolume(-100);
  engine->SetVoiceVolume(handle, -300);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -2400);
  // This replaces the playing voice's -300 by 0 and leaves the volume given at creation alone,
  // hence -2000 - 100 + 0 = -2100.
  EXPECT_EQ(engine->SetSampleVolume(0, 0), 1);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -2100);
  // A handle that belongs to no voice reads as the silent end of the range.
  EXPECT_EQ(engine->GetVoiceVolume(0x12345678), -10000);
}

TEST_F(SoundEngineVoices, IllegalParametersAreReportedAndNotClamped)
{
  std::vector<int16_t> pcm(44100, 1000);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1 | sSAMPLE_LOOP, 44100, 0));
  // Each of the three values is out of range: frequency 200000, volume 5 above the maximum of 0,
  // and pan 0x20000 beyond 0x10000. The play still goes ahead, and its volume reads back as 0.
  int handle = engine->PlaySample(0, 200000, 5, 0x20000);
  EXPECT_NE(app.debug.find("Sound: Illegal Volume"), std::string::npos);
  EXPECT_NE(app.debug.find("Sound: Illegal Freq"), std::string::npos);
  EXPECT_NE(app.debug.find("Sound: Illegal Pan"), std::string::npos);
  EXPECT_TRUE(engine->IsVoicePlaying(handle));
  EXPECT_EQ(engine->GetVoiceVolume(handle), 0);
}

TEST_F(SoundEngineVoices, SampleCreationChecksSlotsPoolAndFormat)
{
  std::vector<int16_t> pcm(100, 1);
  struct Case {
    const char* what;
    int slot, flags, rate;
    bool ok;
    const char* message;
  };
  // The order matters, since all cases share one engine. Slot 3 is refused twice for its rate and
  // then accepted, so a refused format leaves the slot free; the last case needs the success
  // before it.
  const Case cases[] = {
      {"slot below range", -1, 1, 44100, false, "sSoundEngine: Too many samples used!"},
      {"slot above range", 256, 1, 44100, false, "sSoundEngine: Too many samples used!"},
      {"rate zero", 3, 1, 0, false, "Illegal sample format"},
      {"rate beyond the device", 3, 1, 100001, false, "Illegal sample format"},
      {"first use", 3, 1, 44100, true, ""},
      {"slot in use", 3, 1, 44100, false, "<SOUND> Sample already in use! Release beforehand!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two pairs of cases expect the same message, so text left from the case before would satisfy
    // the search.
    app.debug.clear();
    EXPECT_EQ(engine->CreateSample(c.slot, pcm.data(), Bytes(pcm), c.flags, c.rate, 0), c.ok);
    EXPECT_NE(app.debug.find(c.message), std::string::npos) << app.debug;
  }
}

TEST_F(SoundEngineVoices, VoiceCountZeroGivesOneVoiceAndThePoolRunsOut)
{
  std::vector<int16_t> pcm(44100, 1);
  ASSERT_TRUE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 0, 44100, 0));
  engine->PlaySample(0, 0, 0, 0);
  engine->PlaySample(0, 0, 0, 0);
  EXPECT_EQ(engine->CountPlaying(0), 1);

  // 1 + 255 + 255 of the 512 voices are taken; the next chain gets the
  // last one only, and after that no sample can be made.
  ASSERT_TRUE(engine->CreateSample(1, pcm.data(), Bytes(pcm), 255, 44100, 0));
  ASSERT_TRUE(engine->CreateSample(2, pcm.data(), Bytes(pcm), 255, 44100, 0));
  app.debug.clear();
  // Creation succeeds with fewer voices than asked for, here 1 of 10, and only the debug line
  // tells. It fails outright only when no voice at all is left.
  ASSERT_TRUE(engine->CreateSample(3, pcm.data(), Bytes(pcm), 10, 44100, 0));
  EXPECT_NE(app.debug.find("sSoundEngine: Too many sample-buffers used!"), std::string::npos);
  for (int i = 0; i < 5; i++)
    engine->PlaySample(3, 0, 0, 0);
  EXPECT_EQ(engine->CountPlaying(3), 1);
  EXPECT_FALSE(engine->CreateSample(4, pcm.data(), Bytes(pcm), 1, 44100, 0));
  engine->FreeAllSamples();
  // Freeing the samples returns their voices to the pool, so a chain of 255 fits again.
  EXPECT_TRUE(engine->CreateSample(4, pcm.data(), Bytes(pcm), 255, 44100, 0));
}

TEST_F(SoundEngineVoices, WithoutSoundEverySampleCallDoesNothing)
{
  // SetUp has already started an engine, which must be shut down before another takes its place.
  // MakeEngine then installs the clock and pull mode again, and the fixture's own TearDown
  // disposes of the second engine.
  TearDown();
  MakeEngine(false);
  std::vector<int16_t> pcm(100, 1);
  EXPECT_FALSE(engine->CreateSample(0, pcm.data(), Bytes(pcm), 1, 44100, 0));
  EXPECT_EQ(engine->PlaySample(0, 0, 0, 0), 0);
  EXPECT_EQ(engine->CountPlaying(0), 0);
  EXPECT_EQ(engine->SetSampleParams(0, 0, 0, 0), 0);
  engine->LoadBank("sound/missing.snd");  // no assertion without a device
  EXPECT_FALSE(engine->IsVoicePlaying(0x80000001));
  engine->Wake();
}

TEST_F(SoundEngineVoices, TheHostMixerAndTheCdPlayerAreAbsent)
{
  engine->OpenMixer();
  sMixerVolumes volumes;
  // The fill pattern makes the zeros below proof that the call wrote them; the same goes for the
  // disc information.
  std::memset(&volumes, 0x55, sizeof volumes);
  engine->GetMixerVolumes(&volumes);
  EXPECT_EQ(volumes.words[0], 0u);
  EXPECT_EQ(volumes.words[2], 0u);
  engine->SetMixerVolumes(&volumes);
  sCdInfo info;
  std::memset(&info, 0x55, sizeof info);
  engine->CdPlayTrack(1);
  engine->CdGetInfo(&info);
  EXPECT_EQ(info.trackCount, 0);
  EXPECT_EQ(info.kinds[0], 0) << "no disc";
  EXPECT_TRUE(engine->CdIsPlaying()) << "as whenever no device is open";
  engine->CdClose();
}

// Bank volumes are linear 16.16 and become hundredths of a decibel.
TEST(SoundBank, VolumesBecomeHundredthsOfADecibel)
{
  struct Case {
    uint32_t volume;
    int hundredths;
  };
  // The values follow 1000 * log10(volume / 0x10000): half gives -301, a quarter -602, double
  // +301, and 1 gives -4816. Zero has no logarithm and maps to the silent -10000.
  const Case cases[] = {{0x10000, 0}, {0x8000, -301}, {0x4000, -602}, {0x20000, 301}, {1, -4816}, {0, -10000}};
  for (const Case& c : cases)
    EXPECT_EQ(BankVolumeToHundredths(c.volume), c.hundredths) << std::hex << c.volume;
}

// The layout that the offsets in these tests rely on: a 16-byte header, three 16-byte entries,
// then 882, 400 and 100 bytes of samples, 1446 in all.
std::vector<uint8_t> ThreeSampleBank()
{
  return WriteSoundBank({
      {1, 0x10000, 44100, MakeTone(441, 1, 44100, 1000.0f, 10000)},
      {2 | sSAMPLE_LOOP | sSAMPLE_STEREO, 0x8000, 22050, MakeTone(100, 2, 22050, 500.0f, 8000)},
      {4, 0x4000, 11025, MakeTone(50, 1, 11025, 300.0f, 5000)},
  });
}

void PutWord(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
  std::memcpy(file.data() + at, &value, 4);
}

TEST(SoundBank, DamagedBanksAreRejected)
{
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool ok;
  };
  // Words 4 and 8 hold version and count, and each entry has its length at offset 4. The large
  // values would wrap in 32 bits: 0x10000000 entries of 16 bytes come to 0, and 64 + 0xFFFFFFF0
  // comes to 48, both of which would seem to fit the file. Bytes after the last sample are
  // tolerated.
  const Case cases[] = {
      {"intact", [](std::vector<uint8_t>&) {}, true},
      {"wrong magic", [](std::vector<uint8_t>& f) { f[0] = 'S'; }, false},
      {"version 1", [](std::vector<uint8_t>& f) { PutWord(f, 4, 1); }, false},
      {"version 3", [](std::vector<uint8_t>& f) { PutWord(f, 4, 3); }, false},
      {"count beyond the table", [](std::vector<uint8_t>& f) { PutWord(f, 8, 0x10000000); }, false},
      {"count of all ones", [](std::vector<uint8_t>& f) { PutWord(f, 8, 0xFFFFFFFF); }, false},
      {"last length past the end", [](std::vector<uint8_t>& f) { PutWord(f, 16 + 32 + 4, 102); }, false},
      {"huge length", [](std::vector<uint8_t>& f) { PutWord(f, 16 + 4, 0xFFFFFFF0); }, false},
      {"one byte short", [](std::vector<uint8_t>& f) { f.pop_back(); }, false},
      {"a byte more", [](std::vector<uint8_t>& f) { f.push_back(0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> file = ThreeSampleBank();
    c.damage(file);
    sSoundBankEntry entries[4];
    int count = -1;
    EXPECT_EQ(ReadSoundBank(file.data(), file.size(), entries, 4, &count), c.ok);
    if (c.ok) {
      EXPECT_EQ(count, 3);
      EXPECT_EQ(entries[1].flags, 2u | sSAMPLE_LOOP | sSAMPLE_STEREO);
      // Entries point into the file's memory, here at offset 1346, so the file has to outlive
      // them.
      EXPECT_EQ(entries[2].data, file.data() + 16 + 48 + 882 + 400);
    }
  }
  // Every cut of the file short of its end is rejected.
  std::vector<uint8_t> file = ThreeSampleBank();
  for (size_t size = 0; size < file.size(); size++) {
    sSoundBankEntry entries[4];
    int count;
    ASSERT_FALSE(ReadSoundBank(file.data(), size, entries, 4, &count)) << size;
  }
}

using SoundEngineBanks = SoundTest;

TEST_F(SoundEngineBanks, ABankFillsSlotsFromZeroWithItsVolumes)
{
  std::vector<uint8_t> file = ThreeSampleBank();
  ASSERT_TRUE(engine->LoadBankData(file.data(), int(file.size())));
  sSampleInfo info;
  engine->GetSampleInfo(1, &info);
  EXPECT_EQ(info.loop, 1);
  EXPECT_EQ(info.stereo, 1);
  EXPECT_EQ(info.rate, 22050);
  // 4.535 ms, with the fraction dropped.
  EXPECT_EQ(info.duration, 4);  // 400 bytes at 88200 bytes per second
  int handle = engine->PlaySample(1, 0, 0, 0);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -301);
  handle = engine->PlaySample(2, 0, 0, 0);
  EXPECT_EQ(engine->GetVoiceVolume(handle), -602);
  EXPECT_EQ(engine->PlaySample(3, 0, 0, 0), 0);

  // A damaged bank leaves every slot free; so does loading the next one.
  file[0] = 'x';
  EXPECT_FALSE(engine->LoadBankData(file.data(), int(file.size())));
  EXPECT_EQ(engine->PlaySample(0, 0, 0, 0), 0);
}

TEST_F(SoundEngineBanks, EntriesBeyondTheSlotsOrWithoutARateAreSkipped)
{
  // 300 entries meet 256 slots, so the last 44 are dropped while the load still succeeds. An entry
  // keeps its index as slot number: the one without a rate leaves slot 5 empty, and entry 6 does
  // not move down.
  std::vector<SoundBankSample> samples(300, SoundBankSample{1, 0x10000, 44100, std::vector<int16_t>(4, 100)});
  samples[5].rate = 0;
  std::vector<uint8_t> file = WriteSoundBank(samples);
  ASSERT_TRUE(engine->LoadBankData(file.data(), int(file.size())));
  EXPECT_NE(app.debug.find("sSoundEngine: Too many samples used!"), std::string::npos);
  EXPECT_EQ(engine->PlaySample(5, 0, 0, 0), 0);
  EXPECT_NE(engine->PlaySample(6, 0, 0, 0), 0);
  EXPECT_NE(engine->PlaySample(255, 0, 0, 0), 0);
}

TEST_F(SoundEngineBanks, BanksLoadFromTheArchivesAndBadOnesAreAssertions)
{
  std::vector<uint8_t> menu = MakeMenuSoundBank();
  std::vector<uint8_t> damaged = ThreeSampleBank();
  damaged.pop_back();
  sPackWriter pack;
  pack.Add("sound/menusound_pch.snd", menu.data(), menu.size());
  pack.Add("sound/damaged.snd", damaged.data(), damaged.size());
  std::string archive = TestTempDir("sound_banks") + "/sound.pak";
  ASSERT_TRUE(pack.Save(archive.c_str()));
  // Banks are looked up by name in the open archives, so this has to come before the first
  // LoadBank. The archive is closed at the end so that it does not stay open for later tests.
  OpenPackFile(archive.c_str());
  engine->LoadBank("sound/menusound_pch.snd");
  for (int slot = 0; slot < 8; slot++)
    EXPECT_NE(engine->PlaySample(slot, 0, 0, 0), 0) << slot;
  EXPECT_EQ(engine->PlaySample(8, 0, 0, 0), 0) << "an empty slot plays nothing";
  EXPECT_NE(engine->PlaySample(11, 0, 0, 0), 0) << "the workout's sample";
  EXPECT_FATAL(engine->LoadBank("sound/damaged.snd"), "Assertion");
  EXPECT_FATAL(engine->LoadBank("sound/none.snd"), "Assertion");
  EXPECT_EQ(engine->PlaySample(0, 0, 0, 0), 0) << "the old bank went first";
  ClosePackFiles();
}

}  // namespace
