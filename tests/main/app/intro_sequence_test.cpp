// The intro and outro pictures with a test clock: the order per language,
// the step counts, the overlay, skipping, and the flow requests at the end;
// and what their frames show, drawn headless.
#include "main/app/game_app.hpp"
#include "main/app/intro_sequence.hpp"
#include "platform/clock.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/support/harness.hpp"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

uint32_t gNow = 5000;
uint32_t Clock()
{
  return gNow;
}

struct Intro : testing::Test {
  IntroSequence intro;
  void SetUp() override
  {
    platform::SetClockSource(Clock);
    Open({});
    sGameApp->RequestFlowState(FS_IDLE);
  }
  void TearDown() override
  {
    intro.Free();
    platform::SetClockSource(nullptr);
    ClosePackFiles();
  }
  // Opens archives made with the given changes.
  void Open(const ArchiveChanges& changes)
  {
    ClosePackFiles();
    std::string folder = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteGameArchives(folder, changes);
    OpenPackFile((folder + "/packfile.pak").c_str());
  }
  // One frame of one step.
  void Step()
  {
    gNow += 10;
    intro.Frame();
  }
  // The pictures shown, in order, until the flow asks for another state.
  std::vector<int> Shown(int limit = 5000)
  {
    std::vector<int> shown;
    for (int i = 0; i < limit && sGameApp->RequestedState() == FS_IDLE; i++) {
      Step();
      if (intro.State() == IntroSequence::kFadeIn && (shown.empty() || shown.back() != intro.ShownPicture()))
        shown.push_back(intro.ShownPicture());
    }
    return shown;
  }
};

TEST_F(Intro, PicturesByLanguage)
{
  const struct {
    bool outro, english;
    std::vector<int> shown;
    int request;
  } cases[] = {
      {false, false, {0, 1, 2}, FS_MENU},
      {false, true, {0, 1, 5}, FS_MENU},
      {true, false, {3, 4}, FS_QUIT},
      {true, true, {6, 7}, FS_QUIT},
  };
  for (const auto& c : cases) {
    sGameApp->RequestFlowState(FS_IDLE);
    intro.Load(c.outro, c.english);
    EXPECT_EQ(Shown(), c.shown) << c.outro << c.english;
    EXPECT_EQ(sGameApp->RequestedState(), c.request);
  }
}

TEST_F(Intro, EachPictureWaitsShowsFadesHoldsAndFades)
{
  intro.Load(false, false);
  EXPECT_EQ(intro.State(), IntroSequence::kWait);
  int steps = 0;
  while (intro.Picture() == 0) {
    Step();
    steps++;
  }
  // 11 waiting, 1 showing, 64 fading in, 256 holding, 64 fading out.
  EXPECT_EQ(steps, 11 + 1 + 64 + 256 + 64);

  // Two frames 25 ms apart run two steps and keep the rest.
  intro.Load(false, false);
  gNow += 25;
  intro.Frame();
  gNow += 5;
  intro.Frame();
  int waited = 0;
  while (intro.State() == IntroSequence::kWait) {
    Step();
    waited++;
  }
  EXPECT_EQ(waited, 11 - 3);
}

TEST_F(Intro, OverlayFadesFromBlackFirstThenFromWhite)
{
  intro.Load(false, false);
  for (int i = 0; i < 12; i++)
    Step();
  ASSERT_EQ(intro.State(), IntroSequence::kFadeIn);
  EXPECT_EQ(intro.OverlayColour(), 0xFF000000u) << "the first picture comes out of black";
  for (int i = 0; i < 64; i++)
    Step();
  ASSERT_EQ(intro.State(), IntroSequence::kHold);
  EXPECT_EQ(intro.OverlayColour() >> 24, 0u);
  for (int i = 0; i < 257; i++)
    Step();
  ASSERT_EQ(intro.State(), IntroSequence::kFadeOut);
  EXPECT_EQ(intro.OverlayColour() & 0xFFFFFF, 0xFFFFFFu) << "and goes into white";
}

TEST_F(Intro, LastPictureStaysWhiteWhileTheFlowChanges)
{
  intro.Load(false, false);
  Shown();
  EXPECT_EQ(sGameApp->RequestedState(), FS_MENU);
  // The switch waits for the next paint; meanwhile more steps run.
  for (int i = 0; i < 500; i++)
    Step();
  EXPECT_EQ(intro.OverlayColour(), 0xFFFFFFFFu);
}

TEST_F(Intro, SkipJumpsToTheLastPictureOnce)
{
  intro.Load(false, false);
  for (int i = 0; i < 30; i++)
    Step();
  intro.Key(' ' | 0x80000000u);  // a release does not skip
  Step();
  EXPECT_EQ(intro.Picture(), 0);
  intro.Key(' ');
  Step();
  EXPECT_EQ(intro.Picture(), 2);
  EXPECT_EQ(intro.State(), IntroSequence::kFadeIn);
  for (int i = 0; i < 20; i++)
    Step();
  intro.Key(' ');
  Step();
  EXPECT_EQ(intro.State(), IntroSequence::kFadeIn) << "a second skip does nothing";

  // A logical action skips too.
  intro.Load(false, false);
  Step();
  sGameApp->input.actions[2].pressed = 1;
  Step();
  sGameApp->input.actions[2].pressed = 0;
  EXPECT_EQ(intro.Picture(), 2);

  // The outro skips only while a picture holds, straight to its fade-out.
  intro.Load(true, false);
  intro.Key(' ');
  for (int i = 0; i < 20; i++)
    Step();
  EXPECT_EQ(intro.Picture(), 3);
  EXPECT_EQ(intro.State(), IntroSequence::kFadeIn);
  for (int i = 0; i < 80; i++)
    Step();
  ASSERT_EQ(intro.State(), IntroSequence::kHold);
  intro.Key(' ');
  Step();
  EXPECT_EQ(intro.State(), IntroSequence::kFadeOut);
}

// Each picture of one colour of its own, 800x600 ARGB8888, on a real
// (offscreen) device in a window of 64x48.
struct IntroFrames : GfxTest {
  static constexpr uint32_t kColours[IntroSequence::kPictures] = {0xC03010, 0x20A040, 0x3050D0, 0xD0C020,
                                                                  0x9020B0, 0x10B0B0, 0xE07090, 0x708090};
  std::unique_ptr<IntroSequence> intro;
  void SetUp() override
  {
    GfxTest::SetUp();
    platform::SetClockSource(Clock);
    std::string folder = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    const char* const names[IntroSequence::kPictures] = {
        "gfx/main/zub_intro_pch.raw",     "gfx/main/vx_intro_pch.raw",       "gfx/main/demo_intro_pch.raw",
        "gfx/main/demo_extro_pch.raw",    "gfx/main/demo_extro2_pch.raw",    "gfx/main/demo_intro_en_pch.raw",
        "gfx/main/demo_extro_en_pch.raw", "gfx/main/demo_extro2_en_pch.raw",
    };
    sPackWriter pack;
    for (int i = 0; i < IntroSequence::kPictures; i++) {
      std::vector<uint32_t> pixels(800 * 600, 0xFF000000 | kColours[i]);
      pack.Add(names[i], pixels.data(), pixels.size() * 4, sPackStorage::LZ);
    }
    pack.Save((folder + "/packfile.pak").c_str());
    OpenPackFile((folder + "/packfile.pak").c_str());
    intro = std::make_unique<IntroSequence>();
  }
  void TearDown() override
  {
    intro.reset();
    ClosePackFiles();
    platform::SetClockSource(nullptr);
    GfxTest::TearDown();
  }
};

// Every frame shows the current picture (black before the first) under the
// overlay's colour at the overlay's alpha: the fade from black, the hold,
// the fades through white, the next picture.
TEST_F(IntroFrames, EachFrameShowsThePictureUnderTheOverlay)
{
  for (bool outro : {false, true}) {
    sGameApp->RequestFlowState(FS_IDLE);
    intro->Load(outro, true);
    int fading = 0;
    bool shown = false;
    // Three steps a frame.
    for (int frame = 0; frame < 1000 && sGameApp->RequestedState() == FS_IDLE; frame++) {
      gNow += 30;
      Frame(0xFF000000, [&] { intro->Frame(); });
      shown = shown || intro->State() != IntroSequence::kWait;
      uint32_t picture = shown ? kColours[intro->ShownPicture()] : 0;
      uint32_t overlay = intro->OverlayColour(), alpha = overlay >> 24;
      uint32_t expected = 0;
      for (int shift : {0, 8, 16}) {
        uint32_t p = (picture >> shift) & 0xFF, o = (overlay >> shift) & 0xFF;
        expected |= (p * (255 - alpha) + o * alpha + 127) / 255 << shift;
      }
      ASSERT_TRUE(NearColour(Pixel(kWidth / 2, kHeight / 2), expected, 2))
          << "outro " << outro << " frame " << frame << " picture " << intro->ShownPicture() << " overlay "
          << std::hex << overlay;
      ASSERT_EQ(Pixel(0, 0), Pixel(kWidth - 1, kHeight - 1)) << "the whole window";
      fading += alpha > 0 && alpha < 255;
    }
    EXPECT_NE(sGameApp->RequestedState(), FS_IDLE) << "the sequence ended";
    EXPECT_GT(fading, 50) << "frames in the fades";
  }
}

TEST_F(Intro, MissingOrUnshowablePictureIsFatal)
{
  Open({{}, {"gfx/main/vx_intro_pch.raw"}});
  EXPECT_FATAL(intro.Load(false, false), "gfx/main/vx_intro_pch.raw has a size");
  Open({{"gfx/main/demo_extro2_en_pch.raw"}, {}});
  EXPECT_FATAL(intro.Load(false, false), "gfx/main/demo_extro2_en_pch.raw is missing");
}

}  // namespace
