/*
 * Puts the test's own application and engine into the globals, opens a window and device around
 * each test, and undoes this afterwards. Jobs queued between the engine's view calls are drawn at
 * the frame end; Shoot then copies the shown picture into `shot`, which Pixel reads. State jobs
 * keep their settings in a file-wide list keyed by job pointer: AddStateJob fills it, the callback
 * reads it while drawing, and TearDown empties it.
 */
#include "tests/base/gfx/gfx_fixture.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/window.hpp"

#include <cstdlib>
#include <cstring>

namespace {

int IgnoreMessages(const platform::WindowMessage&)
{
  return 0;
}

// What a state job sets, by job (the callback has only the job).
struct StateJob {
  sRenderJob* job;
  std::vector<StateValue> states;
  platform::gpu::BaseTexture* texture;
};
std::vector<StateJob> gStateJobs;

// The entry is found by pointer, since the job carries no settings itself. A null texture is
// passed on as well, so a job without one unbinds stage 0 instead of drawing with what an earlier
// job left there. A job with no entry still draws.
void StateCallback(sRenderJob* job)
{
  for (const StateJob& entry : gStateJobs)
    if (entry.job == job) {
      for (const StateValue& s : entry.states)
        SetDeviceState(s.index, s.value);
      sDX(sGfx.device->SetTexture(0, entry.texture));
    }
  job->geometry->Draw();
}

}  // namespace

void GfxTest::SetUp()
{
  savedApp_ = sApp;
  savedEngine_ = sEng;
  sApp = &app;
  sEng = &engine;
  StartEngine();
  sPlatform = sPlatformState{};
  sClearLights();
  sForgetLights();
  if (recordCalls)
    UseRecordingAdapter(&plan);
  if (openInSetUp)
    Open(kWidth, kHeight, WF_DIRECT3D);
  plan.log.clear();
}

void GfxTest::TearDown()
{
  sDropFrame();
  // The entries hold raw job pointers, which a job of a later test could match by address.
  gStateJobs.clear();
  // The references made by Material and Geometry end here, while the device is still open.
  for (sSimpleObject* object : owned_)
    object->Release();
  owned_.clear();
  Close();
  UseRecordingAdapter(nullptr);
  sDelete(sBrokerInstance);
  // Restored last, so that the steps above still run with the test's application and engine in the
  // globals.
  sApp = savedApp_;
  sEng = savedEngine_;
}

void GfxTest::Open(int width, int height, int flags)
{
  sPlatformState& p = sPlatform;
  p.clientWidth = p.deviceWidth = width;
  p.clientHeight = p.deviceHeight = height;
  p.windowFlags = flags;
  p.aspect = 1.3333334f;
  platform::WindowDesc desc{"gfx test", width, height, (flags & WF_FULLSCREEN) != 0, true, true};
  // A failure returns from Open alone, with no device opened. Close checks for the device and the
  // window separately, so it copes with that state.
  ASSERT_TRUE(platform::CreateMainWindow(desc, IgnoreMessages));
  p.windowExists = true;
  engine.OpenDevice(true, width, height);
}

void GfxTest::Close()
{
  if (engine.HasDevice())
    engine.CloseDevice();
  if (platform::WindowExists())
    platform::DestroyMainWindow();
  sPlatform.windowExists = false;
}

sViewport GfxTest::View()
{
  sViewport view;
  view.Init();
  view.farPlane = 100.0f;
  view.nearPlane = 0.5f;
  return view;
}

sViewport GfxTest::ViewFromAbove(float height)
{
  sViewport view = View();
  // The rows are the camera's right, up and backward axes in world space. Backward is +y here, so
  // the camera looks along -y, and up is -z.
  const float rows[3][3] = {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  for (int row = 0; row < 3; row++)
    for (int i = 0; i < 3; i++)
      view.rotation.m[row][i] = rows[row][i];
  view.position = sFVector{0, height, 0};
  return view;
}

sMaterial* GfxTest::Material()
{
  // The list takes over the new object's reference and TearDown releases it, so a test must not
  // release it too.
  sMaterial* material = sNEW(sMaterial);
  owned_.push_back(material);
  return material;
}

sGeometry* GfxTest::Geometry()
{
  sGeometry* geometry = sNEW(sGeometry);
  owned_.push_back(geometry);
  return geometry;
}

sRenderJob* GfxTest::AddStateJob(sGeometry* geometry, std::initializer_list<StateValue> states, bool pixels,
                                 platform::gpu::BaseTexture* texture)
{
  sFMatrix identity;
  identity.Identity();
  sRenderJob* job = engine.AddJob(geometry, Material(), pixels ? nullptr : &identity);
  job->kind = RJ_CALLBACK;
  job->callback = StateCallback;
  // Job slots are reused frame after frame: an older entry of the slot goes.
  std::erase_if(gStateJobs, [job](const StateJob& entry) { return entry.job == job; });
  gStateJobs.push_back(StateJob{job, std::vector<StateValue>(states), texture});
  return job;
}

void GfxTest::Shoot()
{
  sBitmap* picture = engine.Screenshot();
  shotWidth = picture->width;
  shotHeight = picture->height;
  // The copy takes four bytes a pixel and rows without padding, the layout that Pixel indexes.
  shot.resize(size_t(shotWidth) * size_t(shotHeight));
  std::memcpy(shot.data(), picture->pixels, shot.size() * 4);
  picture->Release();
}

uint32_t GfxTest::Pixel(int x, int y) const
{
  // Pixels inside are masked to 24 bits, so none can equal the value returned for a point outside.
  if (x < 0 || y < 0 || x >= shotWidth || y >= shotHeight)
    return 0xDEADBEEF;
  return shot[size_t(y) * size_t(shotWidth) + size_t(x)] & 0xFFFFFF;
}

::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance)
{
  // Compares blue, green and red in turn; the top byte is ignored.
  for (int shift = 0; shift < 24; shift += 8) {
    int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "colour " << actual << " is not near " << expected;
  }
  return ::testing::AssertionSuccess();
}

sGeometry* QuadGeometry(sGeometry* geometry, const void* vertices, int vertexBytes, uint32_t flags)
{
  geometry->AllocMemory(4, 6, flags);
  std::memcpy(geometry->vertices, vertices, size_t(vertexBytes) * 4);
  const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
  std::memcpy(geometry->indices, indices, sizeof indices);
  geometry->Upload();
  return geometry;
}
