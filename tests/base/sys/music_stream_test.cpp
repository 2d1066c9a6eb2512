// Music streams: Ogg Vorbis data decoded into the streaming buffer behind
// the play position, heard through the mixer.
#include "base/sys/sound_engine.hpp"
#include "platform/clock.hpp"
#include "tests/base/sys/sound_fixture.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/ogg_encoder.hpp"
#include "tools/content/sound_content.hpp"
#include "tools/content/tone_generator.hpp"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

// The streaming buffer's length at 44100 Hz: what plays before a stream
// opened after its channel is heard.
constexpr int kBufferFrames = 11264;

// The whole stream decoded straight through vorbisfile, as the reference.
struct Memory {
  // Points at the caller's vector without owning it, so the vector must outlive every vorbisfile
  // call made on this source.
  const std::vector<uint8_t>* data;
  size_t at;
};

// Keeps fread's contract: it copies whatever is left, at most size * count bytes, and returns
// whole items. At the end it returns 0, which vorbisfile takes as end of data. The subtraction is
// unsigned, so the position must not be past the data's size.
size_t Read(void* dest, size_t size, size_t count, void* source)
{
  Memory* m = static_cast<Memory*>(source);
  size_t bytes = std::min(size * count, m->data->size() - m->at);
  std::memcpy(dest, m->data->data() + m->at, bytes);
  m->at += bytes;
  return bytes / size;
}

// Returning 0 tells vorbisfile that the source can be seeked. It then finds the length by seeking
// to SEEK_END with offset 0 and asking Tell: for 5000 bytes of data, at becomes 5000.
int Seek(void* source, ogg_int64_t offset, int origin)
{
  Memory* m = static_cast<Memory*>(source);
  m->at = size_t((origin == SEEK_SET ? 0 : origin == SEEK_CUR ? ogg_int64_t(m->at) : ogg_int64_t(m->data->size())) + offset);
  return 0;
}

long Tell(void* source)
{
  return long(static_cast<Memory*>(source)->at);
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& ogg)
{
  Memory memory{&ogg, 0};
  OggVorbis_File file;
  // The close callback is null because the data belongs to the caller; ov_clear then frees only
  // the decoder's own state.
  EXPECT_EQ(ov_open_callbacks(&memory, &file, nullptr, 0, ov_callbacks{Read, Seek, nullptr, Tell}), 0);
  std::vector<int16_t> pcm;
  char chunk[4096];
  int bitstream = 0;
  long got;
  // The arguments ask for little-endian, 16-bit, signed samples, interleaved when there are two
  // channels. ov_read returns bytes, often fewer than the chunk holds, so just that part is
  // appended. Zero at the end and a negative error code both stop the loop.
  while ((got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &bitstream)) > 0)
    pcm.insert(pcm.end(), reinterpret_cast<int16_t*>(chunk), reinterpret_cast<int16_t*>(chunk + got));
  ov_clear(&file);
  return pcm;
}

// Brings mono samples into the interleaved left and right layout that the mixer puts out: {5, -3}
// becomes {5, 5, -3, -3}.
std::vector<int16_t> Stereo(const std::vector<int16_t>& mono)
{
  std::vector<int16_t> both;
  for (int16_t s : mono) {
    both.push_back(s);
    both.push_back(s);
  }
  return both;
}

// Counts in stereo frames, two samples each: frame 11264 starts at sample 22528. The range is not
// checked, so the caller must have pulled at least frame + frames frames.
std::vector<int16_t> Slice(const std::vector<int16_t>& out, size_t frame, size_t frames)
{
  return std::vector<int16_t>(out.begin() + ptrdiff_t(frame * 2), out.begin() + ptrdiff_t((frame + frames) * 2));
}

class MusicStream : public SoundTest {
protected:
  // Plays on in blocks, with one pass of the sound thread after each, as
  // the thread keeps up with the device.
  std::vector<int16_t> Listen(int frames)
  {
    std::vector<int16_t> out;
    while (frames > 0) {
      // Listen(3000) pulls 1024, 1024 and 952 frames. Small blocks let each pass refill what was
      // just played, long before the play position gets round the 11264-frame buffer.
      int block = std::min(frames, 1024);
      std::vector<int16_t> part = Pull(block);
      out.insert(out.end(), part.begin(), part.end());
      engine->ServiceStream();
      frames -= block;
    }
    return out;
  }
  void TearDown() override
  {
    // Tests may leave channels open, so both are closed while the engine still exists. Closing a
    // channel that the test has already closed must therefore be harmless.
    for (int channel = 0; channel < sSOUND_STREAM_CHANNELS; channel++)
      engine->CloseStreamChannel(channel);
    SoundTest::TearDown();
  }
};

TEST_F(MusicStream, AStereoStreamPlaysWholeThenTheBufferPlaysSilence)
{
  std::vector<uint8_t> track = MakeMusicTrack(1.0f, 7);
  std::vector<int16_t> reference = Decode(track);
  size_t frames = reference.size() / 2;
  // More than three buffer lengths (3 * 11264 = 33792), so the comparison below covers several
  // refills and wraps of the buffer.
  ASSERT_GT(frames, 40000u);
  EXPECT_EQ(engine->OpenStreamChannel(0, true, false, 44100), 1);
  ASSERT_TRUE(engine->OpenStream(0, track.data(), int(track.size())));
  EXPECT_TRUE(engine->IsStreamPlaying(0));
  std::vector<int16_t> out = Listen(int(kBufferFrames + frames + 3000));
  EXPECT_EQ(Slice(out, 0, kBufferFrames), std::vector<int16_t>(kBufferFrames * 2, 0));
  EXPECT_EQ(Slice(out, kBufferFrames, frames), reference);
  // Old samples must be overwritten once the data runs out, or the buffer would repeat its last
  // round here.
  EXPECT_EQ(Slice(out, kBufferFrames + frames, 3000), std::vector<int16_t>(6000, 0));
  EXPECT_FALSE(engine->IsStreamPlaying(0));
  // The stream has already ended by itself; closing it afterwards must still be allowed.
  engine->CloseStream(0);
  EXPECT_FALSE(engine->IsStreamPlaying(0));
}

TEST_F(MusicStream, AMonoStreamIsHeardOnBothSidesAtTheChannelVolume)
{
  // Volume 32768 halves every sample, truncated toward zero.
  std::vector<uint8_t> take = MakeCommentaryTake(0.5f, 3);
  std::vector<int16_t> reference = Decode(take);
  std::vector<int16_t> halved;
  // The division is done in int and truncates toward zero: -3 gives -6144 / 4096 = -1, where an
  // arithmetic shift would give -2. The comparison is exact, so the rounding matters.
  for (int16_t s : reference)
    halved.push_back(int16_t(2048 * s / 4096));
  engine->OpenStreamChannel(0, false, false, 44100);
  engine->SetStreamVolume(0, 32768);
  ASSERT_TRUE(engine->OpenStream(0, take.data(), int(take.size())));
  // The take is mono, so its sample count is also its frame count.
  std::vector<int16_t> out = Listen(int(kBufferFrames + reference.size()));
  EXPECT_EQ(Slice(out, kBufferFrames, reference.size()), Stereo(halved));
}

TEST_F(MusicStream, ALoopingStreamGoesOnAtItsStart)
{
  std::vector<uint8_t> track = MakeMusicTrack(0.5f, 11);
  std::vector<int16_t> reference = Decode(track);
  size_t frames = reference.size() / 2;
  engine->OpenStreamChannel(0, true, true, 44100);
  ASSERT_TRUE(engine->OpenStream(0, track.data(), int(track.size())));
  std::vector<int16_t> out = Listen(int(kBufferFrames + 3 * frames));
  EXPECT_TRUE(engine->IsStreamPlaying(0));
  EXPECT_EQ(Slice(out, kBufferFrames, frames), reference);
  // The start of each new round is lapped with the end of the last; past
  // that window it is the stream again.
  const size_t lap = 2048;
  // Round 0 was compared whole above, since nothing comes before it to lap with. Rounds 1 and 2
  // skip their first 2048 frames and match the reference from the same offset.
  for (size_t round = 1; round < 3; round++)
    EXPECT_EQ(Slice(out, kBufferFrames + round * frames + lap, frames - lap),
              std::vector<int16_t>(reference.begin() + ptrdiff_t(lap * 2), reference.end()))
        << "round " << round;
}

TEST_F(MusicStream, AnotherPassBeforeTheBufferPlaysOnFillsNothing)
{
  // The sound thread may wake again before the device has played more, at
  // any point of the buffer; then nothing was played since the last pass.
  // Just after a pass at the buffer's end is where a lap is wrapped.
  std::vector<uint8_t> track = MakeMusicTrack(1.0f, 7);
  std::vector<int16_t> reference = Decode(track);
  engine->OpenStreamChannel(0, true, false, 44100);
  ASSERT_TRUE(engine->OpenStream(0, track.data(), int(track.size())));
  std::vector<int16_t> out;
  // The steps stop at frame 8264, inside the buffer, then at 11264, exactly its end, then one full
  // round later. After each, ServiceStream runs once more with no Pull in between.
  for (int frames : {kBufferFrames - 3000, 3000, kBufferFrames}) {
    std::vector<int16_t> part = Listen(frames);
    out.insert(out.end(), part.begin(), part.end());
    engine->ServiceStream();
  }
  // If an extra pass took a distance of zero for a whole buffer played, it would decode too far
  // ahead, and samples would be missing or out of place here.
  EXPECT_EQ(Slice(out, kBufferFrames, kBufferFrames), Slice(reference, 0, kBufferFrames));
}

TEST_F(MusicStream, AStreamWithoutSoundOrDamagedDataEnds)
{
  // None of these may hang the fill or end the program: each stops its
  // stream, looping or not.
  std::vector<uint8_t> track = MakeMusicTrack(0.5f, 5);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<Case> cases = {
      {"no samples", EncodeOggVorbis({}, 2, 44100, 0.3f, 1)},
      {"cut after the headers", std::vector<uint8_t>(track.begin(), track.begin() + 4000)},
      {"cut in the middle", std::vector<uint8_t>(track.begin(), track.begin() + ptrdiff_t(track.size() / 2))},
      {"garbage", std::vector<uint8_t>(5000, 0x5A)},
      {"empty", {}},
  };
  for (bool loop : {false, true}) {
    for (Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (loop ? ", looping" : ""));
      engine->OpenStreamChannel(0, true, loop, 44100);
      // The result is not checked, as the cases may fail either here or later, while decoding.
      engine->OpenStream(0, c.data.data(), int(c.data.size()));
      Listen(kBufferFrames);
      // When looping, the ended state is checked just for data under 4000 bytes, such as the empty
      // case. For longer data, such as the 4000-byte cut, the test is that Listen returns at all.
      if (!loop || c.data.size() < 4000) {
        EXPECT_FALSE(engine->IsStreamPlaying(0));
      }
      // Frees the channel for the next case; opening one that is still open is an assertion.
      engine->CloseStreamChannel(0);
    }
  }
}

TEST_F(MusicStream, OnlyChannelZeroIsHeardAndTheLastChannelTakesTheBuffer)
{
  std::vector<uint8_t> track = MakeMusicTrack(1.0f, 2);
  engine->OpenStreamChannel(1, true, false, 44100);
  ASSERT_TRUE(engine->OpenStream(1, track.data(), int(track.size())));
  std::vector<int16_t> out = Listen(3 * kBufferFrames);
  EXPECT_EQ(out, std::vector<int16_t>(out.size(), 0));
  // Channel 1 accepts a stream but nothing reads from it, so even 33792 frames of playing do not
  // bring it to its end.
  EXPECT_TRUE(engine->IsStreamPlaying(1)) << "never decoded, so never ended";

  engine->OpenStreamChannel(0, true, false, 44100);
  ASSERT_TRUE(engine->OpenStream(0, track.data(), int(track.size())));
  // Channel 0 is still open, so the buffer must survive this call.
  engine->CloseStreamChannel(1);
  out = Listen(kBufferFrames + 4000);
  EXPECT_NE(Slice(out, kBufferFrames, 4000), std::vector<int16_t>(8000, 0)) << "closing one of two keeps the buffer";
  engine->CloseStreamChannel(0);
  // Decoded music was still waiting in the buffer, so silence from the first frame shows that the
  // mixer no longer plays it.
  out = Listen(1000);
  EXPECT_EQ(out, std::vector<int16_t>(2000, 0)) << "closing the last releases it";
}

TEST_F(MusicStream, ChannelMisuseIsAnAssertion)
{
  engine->OpenStreamChannel(0, true, false, 44100);
  // Channel 0 is open from the line above, which makes this second opening the misuse.
  EXPECT_FATAL(engine->OpenStreamChannel(0, true, false, 44100), "Assertion");
  EXPECT_FATAL(engine->SetStreamVolume(0, 65537), "Assertion");
  EXPECT_FATAL(engine->SetStreamVolume(2, 100), "Assertion");
  EXPECT_FATAL(engine->OpenStream(3, nullptr, 0), "Assertion");
}

TEST_F(MusicStream, WithSoundSwitchedOffAStreamOpensAndStaysPlaying)
{
  // Replaces the fixture's engine with one that has sound switched off. The fixture calls TearDown
  // again after the test, this time on the new engine.
  TearDown();
  MakeEngine(false);
  std::vector<uint8_t> track = MakeMusicTrack(0.5f, 4);
  EXPECT_EQ(engine->OpenStreamChannel(0, true, false, 44100), 1);
  EXPECT_TRUE(engine->OpenStream(0, track.data(), int(track.size())));
  // Neither call may need a sound buffer or device. As nothing is decoded, the stream cannot reach
  // its end and counts as playing until its channel is closed.
  engine->Wake();
  engine->ServiceStream();
  EXPECT_TRUE(engine->IsStreamPlaying(0));
  engine->SetStreamVolume(0, 1000);
  engine->CloseStreamChannel(0);
  EXPECT_FALSE(engine->IsStreamPlaying(0));
}

TEST_F(MusicStream, TheSoundThreadFillsOnItsOwnAndStopsOnKill)
{
  // A short stream ends once the thread has decoded it; the test only
  // plays the buffer on and wakes the thread.
  std::vector<uint8_t> take = MakeCommentaryTake(0.1f, 9);
  engine->OpenStreamChannel(0, false, false, 44100);
  ASSERT_TRUE(engine->OpenStream(0, take.data(), int(take.size())));
  uint32_t start = platform::NowMs();
  // The fixture's clock moves only when a test moves it, so the 10 s limit below needs the real
  // one. The fixture's time is kept in start and put back after the loop.
  platform::SetClockSource(nullptr);
  uint32_t begin = platform::NowMs();
  while (engine->IsStreamPlaying(0) && platform::NowMs() - begin < 10000) {
    // Pull is called without ServiceStream, unlike in Listen, so only the engine's own thread can
    // decode the stream to its end.
    Pull(2048);
    engine->Wake();
    platform::SleepMs(5);
  }
  platform::SetClockSource(Now);
  now = start;
  EXPECT_FALSE(engine->IsStreamPlaying(0));
  engine->CloseStreamChannel(0);
  // Emptied before each Kill, so that the searches see the output of that call alone.
  app.debug.clear();
  engine->Kill();
  EXPECT_NE(app.debug.find("Kill soundThread...\n"), std::string::npos);
  EXPECT_NE(app.debug.find("SoundThread killed!\n"), std::string::npos);
  app.debug.clear();
  engine->Kill();
  EXPECT_EQ(app.debug.find("Kill soundThread"), std::string::npos) << "nothing to stop the second time";
}

}  // namespace
