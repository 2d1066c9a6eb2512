#pragma once
// A hidden window with the graphics device for each test (drawn headless on
// the real device), the broker with the engine's classes and the debug
// print recorded; helpers that build frames and read their pixels back
// through a screenshot of what was shown.

#include "base/core/matrix.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/application.hpp"
#include "tests/base/gfx/recording_device.hpp"
#include "tests/support/harness.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class sGeometry;
class sSimpleObject;
class sMaterial;
struct sRenderJob;

struct GfxApp : sApplication {
  std::string debug;
  int restored = 0;
  void DebugPrint(const char* text) override { debug += text; }
  void OnDeviceRestored() override { restored++; }
};

// A device state for a test's draw: cache index and value.
struct StateValue {
  uint32_t index;
  uint32_t value;
};

class GfxTest : public testing::Test {
protected:
  static constexpr int kWidth = 64, kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  // Creates the window and opens the device (SetUp does so at 64x48
  // windowed unless openInSetUp is false).
  void Open(int width, int height, int flags);
  void Close();

  // A view with the camera at the origin looking down -z.
  static sViewport View();
  // The same view from `height` above the origin looking straight down
  // (the picture's up is -z).
  static sViewport ViewFromAbove(float height);
  // A material of the least kind, owned by the test.
  sMaterial* Material();
  // A geometry owned by the test.
  sGeometry* Geometry();
  // A job that applies the states (after the material's defaults), sets
  // the texture on stage 0 when given, and draws the geometry, with an
  // identity object matrix unless pixels.
  sRenderJob* AddStateJob(sGeometry* geometry, std::initializer_list<StateValue> states, bool pixels = false,
                          platform::gpu::BaseTexture* texture = nullptr);
  // One frame: a view (cleared to `clear`) around what `queue` adds, then
  // the frame end and a screenshot.
  template <class F>
  void Frame(uint32_t clear, F queue)
  {
    sViewport view = View();
    view.clearColour = clear;
    engine.BeginView(view, nullptr, nullptr);
    queue();
    engine.EndView();
    engine.EndFrame();
    Shoot();
  }
  // Takes a screenshot of what was shown.
  void Shoot();
  // The pixel of the last screenshot as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;

  bool openInSetUp = true;
  // Set before SetUp: the device is opened on the recording adapter, whose
  // log starts empty.
  bool recordCalls = false;
  GfxApp app;
  sEngine engine;
  RecordingPlan plan;
  std::vector<uint32_t> shot;
  int shotWidth = 0, shotHeight = 0;

private:
  sApplication* savedApp_ = nullptr;
  sEngine* savedEngine_ = nullptr;
  std::vector<sSimpleObject*> owned_;
};

// Each channel of the two 0xRRGGBB colours within the tolerance.
::testing::AssertionResult NearColour(uint32_t actual, uint32_t expected, int tolerance);

// Vertices of the draw tests.
struct LitVertex {  // position, normal
  float x, y, z, nx, ny, nz;
};
struct ColourVertex {  // position, packed colour
  float x, y, z;
  uint32_t colour;
};
struct ScreenVertex {  // pre-transformed position, packed colour
  float x, y, z, rhw;
  uint32_t colour;
};
// A quad of two triangles (0, 2, 1), (1, 2, 3) over four vertices (top
// left, top right, bottom left, bottom right: counter-clockwise on screen,
// the side the default culling keeps) into
// a static geometry of the format.
sGeometry* QuadGeometry(sGeometry* geometry, const void* vertices, int vertexBytes, uint32_t flags);
