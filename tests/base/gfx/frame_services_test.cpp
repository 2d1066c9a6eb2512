// Frame services: the background, screenshots, statistics, timing marks
// and capability queries.
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/buffer_pool.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/draw_list.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/render_stats.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/cpu_detect.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"
#include "tests/support/harness.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace platform::gpu;

// Checks what the engine offers around a frame: a background picture, screenshots, counters and
// timing marks, and answers about processor and device. Most tests run a small frame, or just
// build a job, and then look at the structures or files it leaves. Shoot captures the window for
// Pixel, and the saved screenshot is compared with that capture. Statistics exist twice: the live
// block sStats fills during a frame, and GetStats returns the last finished one.
struct FrameServices : GfxTest {};

TEST_F(FrameServices, TheBackgroundIsAWindowQuadOfItsPicture)
{
  EXPECT_EQ(engine.DrawBackground(), nullptr) << "no background, no job";
  // 800 * 600 * 4 bytes; the byte count alone tells the engine the picture's size.
  std::vector<uint8_t> pixels(1920000, 0x40);
  engine.SetBackgroundPixels(pixels.data(), int(pixels.size()));
  sRenderJob* job = engine.DrawBackground();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->matrixMode, MM_PIXELS);
  sMaterial* material = job->material;
  EXPECT_EQ(material->shadingMode, 2);
  EXPECT_EQ(material->flags, 120u);
  EXPECT_EQ(material->wordA, 0x304u);
  ASSERT_NE(material->textures[0], nullptr);
  EXPECT_EQ(material->textures[0]->width, 800);
  EXPECT_EQ(material->textures[0]->height, 600);
  EXPECT_EQ(material->textures[0]->kind, 5);
  // One quad of 24-byte vertices: the window's corners, the texture inset
  // by half a texel.
  sDrawCommand* quad = job->geometry->listHead;
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->kind, DC_QUADS24);
  EXPECT_EQ(quad->count, 1);
  float v[24];
  // The vertices follow the command's 32-byte header. A vertex is six floats wide, x, y, z,
  // colour, u, v, so v[6] is the second corner's x, v[19] the fourth's y and v[23] its v.
  std::memcpy(v, reinterpret_cast<uint8_t*>(quad) + 32, sizeof v);
  EXPECT_EQ(v[0], 0.0f);
  EXPECT_EQ(v[4], 0.5f / 800);
  EXPECT_EQ(v[5], 0.5f / 600);
  EXPECT_EQ(v[6], float(kWidth));
  EXPECT_EQ(v[10], 1.0f - 0.5f / 800);
  EXPECT_EQ(v[19], float(kHeight));
  EXPECT_EQ(v[23], 1.0f - 0.5f / 600);
  // The job was built but not drawn, so its recorded quad is thrown away here.
  sDropFrame();
  engine.ClearBackground();
  EXPECT_EQ(engine.DrawBackground(), nullptr);
}

TEST_F(FrameServices, BackgroundPixelsComeInThreeSizesOnly)
{
  std::vector<uint8_t> pixels(0x500000);
  // One byte more than the 800x600 picture matches no known size and is an assertion, not a
  // rounding down.
  EXPECT_FATAL(engine.SetBackgroundPixels(pixels.data(), 1920001), "Assertion");
  engine.SetBackground(pixels.data(), 0xA0000);
  sRenderJob* job = engine.DrawBackground();
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(job->material->textures[0]->width, 640);
  EXPECT_EQ(job->material->textures[0]->kind, 5) << "the screen texture takes ARGB8888 when the device does";
  sDropFrame();
  sBitmap* picture = sNEW(sBitmap);
  picture->Create(BK_ARGB8888, 16, 16, 1);
  engine.SetBackgroundBitmap(picture);
  // One reference belongs to the test and one to the background. ClearBackground gives back the
  // second, and the test's own Release must still follow.
  EXPECT_EQ(picture->GetRefCount(), 2) << "the background holds the picture";
  engine.SetBackgroundBitmap(picture);
  EXPECT_EQ(picture->GetRefCount(), 2) << "the current one again changes nothing";
  engine.ClearBackground();
  EXPECT_EQ(picture->GetRefCount(), 1);
  picture->Release();
}

TEST_F(FrameServices, AScreenshotFileReadsBackAsTheFrame)
{
  // Two views split the window at its middle and clear to different colours, so a mirrored or
  // shifted file would not match.
  sViewport left = View(), right = View();
  left.x1 = 0.5f;
  left.clearColour = 0xFFC03010;
  right.x0 = 0.5f;
  right.clearColour = 0xFF2080F0;
  engine.BeginView(left, nullptr, nullptr);
  engine.EndView();
  engine.BeginView(right, nullptr, nullptr);
  engine.EndView();
  engine.EndFrame();
  Shoot();
  ASSERT_TRUE(sSaveScreenshot(3));
  char path[1024];
  ASSERT_TRUE(sScreenshotPath(3, path, sizeof path));
  EXPECT_NE(std::string(path).find("/kandrell2006/screenshots/sq00003.bmp"), std::string::npos) << path;
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A BMP header is 54 bytes and rows are padded to a multiple of four; 64 * 3 = 192 needs no
  // padding, so the file has 54 + 9216 bytes.
  ASSERT_EQ(bmp.size(), 54u + 64u * 3 * 48);
  auto word = [&](size_t at) { return uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24); };
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(word(18), 64u);
  EXPECT_EQ(word(22), 48u);
  EXPECT_EQ(bmp[28], 24);
  for (int y = 0; y < 48; y++)
    for (int x = 0; x < 64; x++) {
      // Rows are stored bottom up with blue first: window row 0 is file row 47, at 54 + 47 * 192.
      const uint8_t* p = &bmp[54 + size_t(47 - y) * 64 * 3 + size_t(x) * 3];
      uint32_t colour = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      ASSERT_EQ(colour, Pixel(x, y)) << x << "," << y;
    }
  EXPECT_EQ(Pixel(10, 10), 0xC03010u);
  EXPECT_EQ(Pixel(50, 10), 0x2080F0u);
}

// Screenshots and the save game share one data folder whatever the
// environment says: a relative XDG_DATA_HOME counts for neither.
TEST(Screenshots, LandInTheSaveGamesDataFolder)
{
  std::string home = TestTempDir("screenshot_home");
  ScopedEnvironment relative("XDG_DATA_HOME", "relative/folder");
  // With the relative folder ignored, both paths fall back to .local/share under HOME, which
  // points to a temporary folder.
  ScopedEnvironment homeFolder("HOME", home.c_str());
  char shot[4096], card[4096];
  ASSERT_TRUE(sScreenshotPath(7, shot, sizeof shot));
  ASSERT_TRUE(sSystem::MemcardPath(card, sizeof card));
  EXPECT_EQ(std::string(shot), home + "/.local/share/kandrell2006/screenshots/sq00007.bmp");
  EXPECT_EQ(std::string(card), home + "/.local/share/kandrell2006/memcard.raw");
}

TEST_F(FrameServices, AScreenshotOfAWindowPartlyOffTheDesktopIsClipped)
{
  // The fixture has already opened a device at its usual size, so that one is closed first.
  Close();
  // Wider than the desktop of 1024: centred, its left columns are off it.
  int width = int(sGfx.desktop.width) + 76;
  Open(width, 8, WF_DIRECT3D);
  engine.ClearTarget(nullptr, 0xFFFFFFFF, 3);
  engine.EndFrame();
  Shoot();
  ASSERT_EQ(shotWidth, width);
  // The window is 1024 + 76 = 1100 wide, so about 38 columns hang off either side. They read as
  // black although the whole window was cleared to white.
  EXPECT_EQ(Pixel(0, 4), 0x000000u) << "off the desktop";
  EXPECT_EQ(Pixel(width / 2, 4), 0xFFFFFFu);
  EXPECT_EQ(Pixel(width - 1, 4), 0x000000u);
}

TEST_F(FrameServices, StatisticsKeepTheLastFrameAndItsScales)
{
  engine.ClearTarget(nullptr, 0xFF000000, 3);
  engine.EndFrame();
  sRenderStats stats;
  engine.GetStats(stats);
  // ClearTarget counts as one view, although the test opens none itself.
  EXPECT_EQ(stats.counter[STAT_BEGINVIEW], 1u);
  EXPECT_EQ(stats.counter[STAT_SCALE_A], 0x8000000u);
  EXPECT_EQ(stats.counter[STAT_SCALE_B], 0x2000000u);
  EXPECT_EQ(stats.counter[STAT_BUFFERS], uint32_t(sPoolCount()));
  EXPECT_GT(stats.counter[STAT_MEMUSED], 0u);
  ASSERT_GE(stats.markCount, 1u);
  EXPECT_EQ(stats.marks[stats.markCount - 1][0], 0xFFFF0000u) << "the frame end's mark";
  EXPECT_EQ(sStats.counter[STAT_BEGINVIEW], 0u) << "the live block starts over";
  EXPECT_EQ(sStats.marks[0][0], 0xFF00FF00u);
}

TEST_F(FrameServices, The513thTimingMarkIsDropped)
{
  // Ending a frame starts a fresh block that already holds a mark, so the loop fills up to the
  // limit instead of adding a fixed number.
  engine.EndFrame();
  while (sStats.markCount < uint32_t(kMaxTimeMarks))
    engine.TimeMark(7);
  EXPECT_EQ(engine.TimeMark(8), 0u);
  EXPECT_EQ(sStats.markCount, uint32_t(kMaxTimeMarks));
  // The last slot still holds 7: the refused mark returned 0 and overwrote nothing.
  EXPECT_EQ(sStats.marks[kMaxTimeMarks - 1][0], 7u);
}

TEST_F(FrameServices, QueriesFollowTheProcessorAndTheDevice)
{
  // The processor flags are global, so they are put back below. The checks in between are EXPECTs,
  // which let the test run on to that line after a failure.
  uint32_t saved = sCpuFlags;
  sCpuFlags = CPU_SSE;
  EXPECT_EQ(engine.GetShaderLevel(), 2);
  // SSE or the extended 3DNow! each give level 2 by themselves; MMX alone gives 0.
  sCpuFlags = CPU_3DNOW2;
  EXPECT_EQ(engine.GetShaderLevel(), 2);
  sCpuFlags = CPU_MMX;
  EXPECT_EQ(engine.GetShaderLevel(), 0);
  EXPECT_EQ(engine.GetCpuFlags(), uint32_t(CPU_MMX));
  sCpuFlags = saved;

  engine.SetShaderFlags(3);
  EXPECT_EQ(sGfx.shaderFlags, 3);
  engine.SetShaderFlags(7);
  EXPECT_EQ(sGfx.shaderFlags, 7);

  // The anisotropy goes to the samplers' largest anisotropy, not their
  // level-of-detail bias.
  engine.SetMaxAnisotropy(8);
  for (int sampler = 0; sampler < 4; sampler++) {
    EXPECT_EQ(GetDeviceState(sSamplerStateIndex(sampler, SAMP_MAXANISOTROPY)), 8u);
    EXPECT_EQ(GetDeviceState(sSamplerStateIndex(sampler, SAMP_MIPMAPLODBIAS)), kStateUnknown);
  }
  engine.SetHint(1);
}

}  // namespace
