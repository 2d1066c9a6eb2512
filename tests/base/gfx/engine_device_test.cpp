// sEngine's device: formats, the creation and reset ladders, the
// device-wide objects, a lost device, resizes and the device-state cache.
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/texture.hpp"
#include "base/sys/platform_state.hpp"
#include "platform/window.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>

namespace {

using namespace platform::gpu;

// Opens, loses, resets and resizes the engine's device, and checks which device calls it makes and
// what sizes and states it ends up with. A recording adapter stands between engine and device: its
// plan logs calls by name and can refuse a creation, a reset or a format. Faults therefore go into
// the plan before the call they are to hit. Results are read from three places: the plan's log,
// the text in app.debug, and the shared sGfx and sPlatform. Calling OpenDevice with false on an
// open device resets it.
constexpr uint32_t kColourFlags = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE;

struct EngineDevice : GfxTest {
  // The base set-up must not open a device here: the recording adapter goes in after it, and each
  // test then calls Open with its own mode and faults.
  void SetUp() override
  {
    openInSetUp = false;
    GfxTest::SetUp();
    UseRecordingAdapter(&plan);
  }
  // A quad over the whole window in pixel coordinates.
  sGeometry* Cover(uint32_t colour)
  {
    // 4000 pixels reach far past the 64x48 window, so the quad covers it whole.
    const ColourVertex v[4] = {{0, 0, 0.5f, colour}, {4000, 0, 0.5f, colour}, {0, 4000, 0.5f, colour},
                               {4000, 4000, 0.5f, colour}};
    return QuadGeometry(Geometry(), v, sizeof v[0], kColourFlags);
  }
};

TEST(DeviceObjects, IndexPatternsAndTheNormalCube)
{
  // The constants are byte sizes; halving them gives the number of 16-bit indices.
  std::vector<uint16_t> quads(kQuadIndexBytes / 2);
  sFillQuadIndices(quads.data());
  // Quad n uses vertices 4n to 4n + 3 as the triangles (3, 1, 2) and (2, 1, 0). The pattern ends
  // on offset 0, so the buffer's last index is the first vertex of its last quad.
  EXPECT_EQ(std::vector<uint16_t>(quads.begin(), quads.begin() + 12),
            (std::vector<uint16_t>{3, 1, 2, 2, 1, 0, 7, 5, 6, 6, 5, 4}));
  EXPECT_EQ(quads.back(), uint16_t(kQuadVertices - 4));
  std::vector<uint16_t> grid(kGridIndexBytes / 2);
  sFillGridIndices(grid.data());
  // A patch has 9 vertices a row, so the cell at vertex i uses i, i + 1, i + 9 and i + 10. The
  // first cell gives (1, 0, 9) and (1, 9, 10).
  EXPECT_EQ(std::vector<uint16_t>(grid.begin(), grid.begin() + 12),
            (std::vector<uint16_t>{1, 0, 9, 1, 9, 10, 2, 1, 10, 2, 10, 11}));
  // A patch is 8 * 8 cells of 6 indices, 384 in all, and 81 vertices; index 384 is therefore 81 +
  // 1.
  EXPECT_EQ(grid[384], 82) << "patch 1 starts at vertex 81";
  EXPECT_EQ(grid.back(), uint16_t(81 * 302 + 9 * 7 + 7 + 10));
  // Face +x: its corners point along (1, 1, 1) and (1, -1, -1); channels
  // are x * 127 + 128 rounded down, alpha 0.
  EXPECT_EQ(sNormalCubeTexel(0, 0, 0), 0x00C9C9C9u);
  // A corner's components are 1/sqrt(3) = 0.577 in size: 0.577 * 127 + 128 = 201.3 gives 0xC9, and
  // -0.577 gives 54.7, cut to 0x36.
  EXPECT_EQ(sNormalCubeTexel(0, 63, 63), 0x00C93636u);
  EXPECT_EQ(sNormalCubeTexel(5, 0, 0), 0x00C9C936u) << "face -z";
}

TEST_F(EngineDevice, FormatsFollowTheModeAndTheColourPreference)
{
  struct Case {
    int flags, colourFormat;
    const char* printed;
    Format renderTarget;
    int screenKind;
  } cases[] = {
      {WF_DIRECT3D, 0, "sformat 22 zformat 77\n", FMT_A8R8G8B8, 5},
      {WF_DIRECT3D | WF_FULLSCREEN, 0, "sformat 21 zformat 77\n", FMT_A8R8G8B8, 5},
      {WF_DIRECT3D | WF_FULLSCREEN, 1, "sformat 23 zformat 77\n", FMT_R5G6B5, 1},
  };
  for (const Case& c : cases) {
    // The debug text, and the restore count at the loop's end, are cleared so that a case sees
    // what its own Open did.
    app.debug.clear();
    // The preference is read while the device opens, so it has to be set first.
    sPlatform.colourFormat = c.colourFormat;
    Open(kWidth, kHeight, c.flags);
    EXPECT_NE(app.debug.find(c.printed), std::string::npos) << app.debug;
    EXPECT_EQ(sGfx.renderTargetFormat, c.renderTarget);
    EXPECT_EQ(sGfx.screenKind, c.screenKind);
    EXPECT_EQ(sGfx.depthBits, 24);
    EXPECT_EQ(sGfx.alphaTargetFormat, FMT_A8R8G8B8);
    EXPECT_EQ(sGfx.shaderFlags, SF_FIXED | SF_STAGES | SF_STRINGS);
    EXPECT_TRUE(sGfx.textureSupport[5] && sGfx.textureSupport[1] && !sGfx.textureSupport[6]);
    EXPECT_NE(app.debug.find("new viewport 64 x 48\n"), std::string::npos);
    EXPECT_EQ(app.restored, 1);
    sViewport view;
    view.Init();
    // Init picks the near plane from the open device's depth bits, so the view is made before
    // Close.
    EXPECT_EQ(view.nearPlane, 0.21f) << "24 depth bits";
    Close();
    app.restored = 0;
  }
}

TEST_F(EngineDevice, AFullScreenDeviceThatFailsComesUpAt800x600)
{
  // Width 1600 is refused in hardware and in software, which sends the engine down to 800x600,
  // where hardware succeeds at once.
  plan.createFault = [](uint32_t w, uint32_t) { return w == 1600 ? ERR_NOTAVAILABLE : OK; };
  Open(1600, 1200, WF_DIRECT3D | WF_FULLSCREEN);
  EXPECT_NE(app.debug.find("mega-retry from 1600x1200!\n"), std::string::npos) << app.debug;
  EXPECT_EQ(plan.Lines("CreateDevice"),
            (std::vector<std::string>{"CreateDevice 1600x1200 hardware refused", "CreateDevice 1600x1200 software refused",
                                      "CreateDevice 800x600 hardware"}));
  EXPECT_EQ(sPlatform.deviceWidth, 800);
  EXPECT_EQ(sPlatform.deviceHeight, 600);
  EXPECT_EQ(sGfx.lastGoodWidth, 800);
}

TEST_F(EngineDevice, AWindowedDeviceThatFailsIsFatalAtOnce)
{
  plan.createFault = [](uint32_t, uint32_t) { return ERR_NOTAVAILABLE; };
  // 2154 is the low 16 bits of the error code: 0x086A.
  EXPECT_FATAL(Open(kWidth, kHeight, WF_DIRECT3D), "dx error 2154 (8876086a)");
  EXPECT_EQ(plan.Lines("CreateDevice").size(), 2u) << "no 800x600 retry";
  EXPECT_EQ(app.debug.find("mega-retry"), std::string::npos);
}

TEST_F(EngineDevice, AFailedResetTriesTheLastGoodSizeThen800x600)
{
  // A successful open makes 640x480 the last good size, the second rung of the reset ladder below.
  Open(640, 480, WF_DIRECT3D | WF_FULLSCREEN);
  plan.resetFault = [](uint32_t w, uint32_t) { return w == 800 ? OK : ERR_INVALIDCALL; };
  sPlatform.deviceWidth = 1024;
  sPlatform.deviceHeight = 768;
  engine.OpenDevice(false, 1024, 768);
  EXPECT_EQ(plan.Lines("Reset"),
            (std::vector<std::string>{"Reset 1024x768 refused", "Reset 640x480 refused", "Reset 800x600"}));
  EXPECT_NE(app.debug.find("*** Lost Device Reset 8876086c 2156\n"), std::string::npos);
  EXPECT_NE(app.debug.find("*** Lost Device Reacquired\n"), std::string::npos);
  // The size that worked replaces the requested 1024x768 in the platform state, for device and
  // client alike.
  EXPECT_EQ(sPlatform.deviceWidth, 800);
  EXPECT_EQ(sPlatform.clientWidth, 800);

  // With 800x600 refused as well, no rung is left and the reset ends in a fatal error.
  plan.resetFault = [](uint32_t, uint32_t) { return ERR_INVALIDCALL; };
  EXPECT_FATAL(engine.OpenDevice(false, 800, 600), "problem setting display mode");
}

TEST_F(EngineDevice, AFailedWindowedResetIsFatal)
{
  Open(kWidth, kHeight, WF_DIRECT3D);
  plan.resetFault = [](uint32_t, uint32_t) { return ERR_INVALIDCALL; };
  EXPECT_FATAL(engine.OpenDevice(false, kWidth, kHeight), "problem setting display mode");
  // A windowed reset has one attempt, with no fallback to another size.
  EXPECT_EQ(plan.Lines("Reset").size(), 1u);
}

TEST_F(EngineDevice, WithoutAnAlphaTargetFormatTheDeviceStillOpens)
{
  // Refuses whatever format is asked about for render-target use; other uses still pass.
  plan.refuseFormat = [](Format, uint32_t usage) { return (usage & USAGE_RENDERTARGET) != 0; };
  Open(kWidth, kHeight, WF_DIRECT3D);
  EXPECT_TRUE(engine.HasDevice());
  EXPECT_EQ(sGfx.alphaTargetFormat, FMT_UNKNOWN);
  EXPECT_NE(app.debug.find("Warning: Device does not support a rendertarget format with alpha\n"), std::string::npos);
}

TEST_F(EngineDevice, TheBigDepthFlagMakesTheSharedDepthSurface)
{
  Open(kWidth, kHeight, WF_DIRECT3D | WF_BIGDEPTH);
  EXPECT_EQ(plan.Lines("CreateDepthStencilSurface 1024x1024").size(), 1u);
  EXPECT_NE(sGfx.sharedDepth, nullptr);
}

TEST_F(EngineDevice, ALostDeviceIsResetAndDrawsAgain)
{
  Open(kWidth, kHeight, WF_DIRECT3D);
  sGeometry* green = Cover(0xFF00FF00);
  sGeometry* dynamic = Geometry();
  dynamic->Lock(4, 0, kColourFlags);
  dynamic->Unlock(false, 4, 0);
  // Read after the dynamic lock, because a lock can raise the generation itself when its buffer is
  // full.
  int generation = sGfx.bufferGeneration;
  // The loss is arranged before the frame, and the frame end notices it.
  sGfx.device->ForceDeviceLost(1);
  engine.ClearTarget(nullptr, 0xFF000000, 3);
  engine.EndFrame();
  EXPECT_EQ(sPlatform.deviceLost, DLS_LOST);
  EXPECT_NE(app.debug.find("*** Device Lost\n"), std::string::npos);
  // The same question gets two answers in turn: first lost, then ready to be reset. The order of
  // these two lines matters.
  EXPECT_EQ(engine.TestCooperativeLevel(), ERR_DEVICELOST);
  EXPECT_EQ(engine.TestCooperativeLevel(), ERR_DEVICENOTRESET);
  engine.OpenDevice(false, kWidth, kHeight);
  EXPECT_EQ(sPlatform.deviceLost, DLS_USABLE);
  EXPECT_EQ(app.restored, 2);
  EXPECT_EQ(sGfx.bufferGeneration, generation + 2) << "the painted frame and the reset";
  EXPECT_FALSE(dynamic->Draw()) << "locked before the reset";
  // The quad is drawn without being filled again, while the dynamic geometry above has to be
  // locked anew.
  Frame(0xFF000000, [&] { engine.AddJob(green, Material(), nullptr); });
  EXPECT_EQ(Pixel(30, 30), 0x00FF00u) << "the static geometry survives the reset";
}

TEST_F(EngineDevice, AViewResizesTheDeviceToTheClientSize)
{
  Open(kWidth, kHeight, WF_DIRECT3D);
  sTexture* target = sNEW(sTexture);
  target->flags = TF_RENDERTARGET | TF_SCREENSIZE;
  target->usage = USAGE_RENDERTARGET;
  target->mipLevels = 1;
  target->width = kWidth;
  target->height = kHeight;
  ASSERT_FALSE(Failed(sGfx.device->CreateTexture(kWidth, kHeight, 1, USAGE_RENDERTARGET, sGfx.renderTargetFormat,
                                                 POOL_DEFAULT, &target->device)));
  // The test builds the target by hand, so it also enters it in the slot table; Release empties
  // the slot again.
  sRenderTargetSlots[0] = target;
  // The window and the recorded client size change together. The next view finds 80x60 against a
  // device of 64x48 and resets it.
  platform::SetWindowSize(80, 60);
  sPlatform.clientWidth = 80;
  sPlatform.clientHeight = 60;
  Frame(0xFF0000FF, [] {});
  EXPECT_NE(app.debug.find("resize 64 48 -> 80 60\n"), std::string::npos) << app.debug;
  EXPECT_NE(app.debug.find("new viewport 80 x 60\n"), std::string::npos);
  EXPECT_EQ(sPlatform.deviceWidth, 80);
  // This pixel lies outside the old 64x48, so blue here shows that the back buffer grew.
  EXPECT_EQ(Pixel(75, 55), 0x0000FFu);
  EXPECT_EQ(target->width, 80) << "a screen-size target follows the resize";
  EXPECT_NE(target->device, nullptr);
  target->Release();
  EXPECT_EQ(sRenderTargetSlots[0], nullptr);
}

TEST_F(EngineDevice, TheStateCacheSkipsRepeatsUntilAReset)
{
  plan.noteStates = true;
  Open(kWidth, kHeight, WF_DIRECT3D);
  // Opening the device sets states too, so the log is emptied to leave those of the loop.
  plan.log.clear();
  uint32_t fog = sRenderStateIndex(RS_FOGENABLE);
  uint32_t stage = sStageStateIndex(1, TSS_COLOROP);
  uint32_t sampler = sSamplerStateIndex(2, SAMP_MAXANISOTROPY);
  for (int i = 0; i < 2; i++) {
    SetDeviceState(fog, 1);
    SetDeviceState(stage, TOP_ADD);
    SetDeviceState(sampler, 4);
  }
  // Six calls leave three lines, because the second round repeats values the cache already holds.
  EXPECT_EQ(plan.log, (std::vector<std::string>{"SetRenderState 28 00000001", "SetTextureStageState 1 1 7",
                                                "SetSamplerState 2 10 4"}));
  EXPECT_EQ(GetDeviceState(fog), 1u);
  engine.OpenDevice(false, kWidth, kHeight);
  EXPECT_EQ(GetDeviceState(fog), kStateUnknown);
  plan.log.clear();
  SetDeviceState(fog, 1);
  EXPECT_EQ(plan.Lines("SetRenderState").size(), 1u) << "a reset makes every state unknown";
}

}  // namespace
