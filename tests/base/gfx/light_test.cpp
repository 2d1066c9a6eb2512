// Light sets and light slots: what reaches the device, and lit pixels.
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/render_job.hpp"
#include "base/sys/platform_state.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace platform::gpu;

struct Lights : GfxTest {
  void SetUp() override
  {
    // Keeps the base SetUp from opening the device, because the recording has to be configured
    // first.
    openInSetUp = false;
    GfxTest::SetUp();
    plan.noteStates = true;
    // The adapter goes in before Open so that the device is created on it; the base TearDown takes
    // it out again.
    UseRecordingAdapter(&plan);
    Open(kWidth, kHeight, WF_DIRECT3D);
    plan.log.clear();
  }
  // The range matters to point and spot lights only. The position and the cone angles stay zero,
  // so a test that needs them sets them itself.
  static sLight Slot(int kind, float r, float g, float b)
  {
    sLight light{};
    light.kind = kind;
    light.red = r;
    light.green = g;
    light.blue = b;
    light.intensity = 1.0f;
    light.range = 10.0f;
    light.direction.Set(0, 0, -1);
    return light;
  }
};

TEST_F(Lights, ASetAfterSlotLightsTurnsTheSlotsOffThenLoadsTheSet)
{
  engine.SetLight(2, Slot(LK_DIRECTIONAL, 1, 1, 1));
  sLightSet set;
  set.Init();
  set.lightColours[0] = 0xFF808080;
  set.lightColours[1] = 0;  // off, though its direction is set
  set.directions[1].Set(1, 0, 0);
  set.Prepare();
  engine.SetLightSet(3, set);
  // Slot 2 has to be on beforehand, or selecting the set would have nothing to turn off.
  engine.EnableLights(1 << 2);
  plan.log.clear();
  engine.SelectLightSet(3);
  std::vector<std::string> lights;
  // Keeps the SetLight and LightEnable lines and drops the state changes, which are recorded too.
  for (const std::string& line : plan.log)
    if (line.find("Light") != std::string::npos)
      lights.push_back(line);
  // Slot n is device light n + 4, so slot 2 appears as light 6. Lights 0 to 3 belong to the set:
  // the one with a colour is loaded and enabled, the other three are disabled explicitly.
  std::vector<std::string> expected = {"LightEnable 6 0",  "SetLight 0 type 3", "LightEnable 0 1",
                                       "LightEnable 1 0",  "LightEnable 2 0",   "LightEnable 3 0"};
  EXPECT_EQ(lights, expected);
  EXPECT_EQ(sCurrentLights(), 3);
}

TEST_F(Lights, AmbientSlotLightsSumClampedAndSlotsShareMaskBits)
{
  engine.SetLight(0, Slot(LK_AMBIENT, 0.6f, 0.1f, 0.0f));
  engine.SetLight(1, Slot(LK_AMBIENT, 0.6f, 0.1f, 0.0f));
  engine.SetLight(33, Slot(LK_POINT, 1, 1, 1));  // answers to bit 1, as slot 1 does
  plan.log.clear();
  engine.EnableLights(0x3);
  // 0.6 + 0.6 red is 255, not 306; 0.2 green rounds down to 51.
  EXPECT_EQ(GetDeviceState(sRenderStateIndex(RS_AMBIENT)), 0xFFFF3300u);
  // Bit 1 selects slots 1 and 33, as 33 - 32 = 1, and slot 33 is device light 33 + 4 = 37. The
  // ambient slots 0 and 1 enable no device light; they show only in the ambient state.
  EXPECT_EQ(plan.Lines("LightEnable"), std::vector<std::string>{"LightEnable 37 1"});
  EXPECT_EQ(sCurrentLights(), kLightSlotsInUse);
}

TEST_F(Lights, AJobWithASetSelectorAfterAMaskJobSwitchesForms)
{
  sLightSet set;
  set.Init();
  set.lightColours[0] = 0xFFFFFFFF;
  set.Prepare();
  engine.SetLightSet(3, set);
  engine.SetLight(0, Slot(LK_DIRECTIONAL, 1, 1, 1));
  // Stays empty, as the test reads the log and not the pixels.
  sGeometry* geometry = Geometry();
  plan.log.clear();
  Frame(0xFF000000, [&] {
    AddStateJob(geometry, {})->lightSelector = 1;
    AddStateJob(geometry, {})->lightSelector = kLightSetSelector | 3;
  });
  // The mask job enables slot 0 (device light 4); the set job turns it off,
  // then loads the set's light into device light 0.
  auto at = [&](const std::string& line, size_t from) {
    // Returns the log's size when the line is missing. A missing first or second line makes two
    // positions equal and fails a comparison below; the last comparison catches a missing third
    // line.
    return std::find(plan.log.begin() + long(from), plan.log.end(), line) - plan.log.begin();
  };
  size_t on = size_t(at("LightEnable 4 1", 0));
  size_t off = size_t(at("LightEnable 4 0", on));
  size_t loaded = size_t(at("LightEnable 0 1", off));
  EXPECT_LT(on, off);
  EXPECT_LT(off, loaded);
  EXPECT_LT(loaded, plan.log.size());
}

// ---------------------------------------------------------------- lit pixels

// A flat grid facing the camera at depth 4, vertices 0.75 apart from -3 to
// 3, so that pixel (32 + 6k, 24 - 6j) lies on a vertex.
sGeometry* Plane(sGeometry* geometry)
{
  // 9 x 9 vertices make 8 x 8 cells of six indices, 384 in all. Lighting is worked out at the
  // vertices and interpolated between them, so exact brightness can be read only at a vertex.
  constexpr int n = 9;
  geometry->AllocMemory(n * n, (n - 1) * (n - 1) * 6, sKindFlags(GK_TRIANGLES) | GF_NORMAL);
  auto* v = reinterpret_cast<LitVertex*>(geometry->vertices);
  // Row 0 is the top one, y = 3. At depth 4 a step of 0.75 covers 32 * 0.75 / 4 = 6 pixels.
  for (int j = 0; j < n; j++)
    for (int k = 0; k < n; k++)
      v[j * n + k] = LitVertex{-3.0f + 0.75f * float(k), 3.0f - 0.75f * float(j), -4.0f, 0, 0, 1};
  uint16_t* i = geometry->indices;
  for (int j = 0; j + 1 < n; j++)
    for (int k = 0; k + 1 < n; k++) {
      uint16_t tl = uint16_t(j * n + k), tr = uint16_t(tl + 1), bl = uint16_t(tl + n), br = uint16_t(bl + 1);
      // Both triangles wind counter-clockwise on screen, like those of QuadGeometry, so the
      // default culling keeps them.
      const uint16_t cell[6] = {tl, bl, tr, tr, bl, br};
      for (uint16_t index : cell)
        *i++ = index;
    }
  geometry->Upload();
  return geometry;
}

// The brightness the host's fixed-function lighting gives a vertex of the
// plane (normal +z) under a light slot.
float Expected(const sLight& light, float x, float y)
{
  const float px = x, py = y, pz = -4.0f;
  float lx, ly, lz, attenuation = 1.0f;
  if (light.kind == LK_DIRECTIONAL) {
    // The slot's direction is the way the light travels; negated and normalised it points towards
    // the light. The tilted case (0, 0.6, -0.8) gives lz = 0.8.
    float d = std::sqrt(light.direction.Dot(light.direction));
    lx = -light.direction.x / d, ly = -light.direction.y / d, lz = -light.direction.z / d;
  } else {
    float dx = light.position.x - px, dy = light.position.y - py, dz = light.position.z - pz;
    float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
    lx = dx / dist, ly = dy / dist, lz = dz / dist;
    // Nothing is lit beyond twice the range. For the point light at the origin with range 10, the
    // centre vertex is at distance 4: 1 / (0.4 + 1.2) = 0.625.
    attenuation = dist > 2 * light.range ? 0.0f : 1.0f / (dist / light.range + 0.75f / light.range * dist * dist);
    if (light.kind == LK_SPOT) {
      // rho is the cosine between the spot's axis and the ray to the vertex, which needs a
      // direction of length 1. The cone angles are full angles, hence the halves. With cones 0.5
      // and 1.0, the vertex at x = 1.5, y = 0 has rho 0.936 between 0.878 and 0.969, a factor of
      // about 0.64.
      float rho = -(light.direction.x * lx + light.direction.y * ly + light.direction.z * lz);
      float inner = std::cos(light.innerCone / 2), outer = std::cos(light.outerCone / 2);
      attenuation *= rho > inner ? 1.0f : rho <= outer ? 0.0f : (rho - outer) / (inner - outer);
    }
  }
  // The normal is (0, 0, 1), so lz alone is the cosine; a light from behind counts as 0.
  return std::fmin(1.0f, attenuation * std::fmax(0.0f, lz)) * light.intensity;
}

TEST_F(Lights, LitPlanesShowTheExpectedBrightness)
{
  sLight directional = Slot(LK_DIRECTIONAL, 0.5f, 0.25f, 1.0f);
  sLight tilted = Slot(LK_DIRECTIONAL, 1, 1, 1);
  tilted.direction.Set(0, 0.6f, -0.8f);
  sLight point = Slot(LK_POINT, 1, 1, 1);
  point.position.Set(0, 0, 0);
  sLight near = Slot(LK_POINT, 1, 1, 1);  // reaches twice its range: 3.2
  near.position.Set(0, 0, -1);
  near.range = 1.6f;
  sLight spot = Slot(LK_SPOT, 1, 1, 1);
  spot.position.Set(0, 0, 0);
  spot.innerCone = 0.5f;
  spot.outerCone = 1.0f;
  // The spot has to stay the last case, since the check after the loop reads the final screenshot.
  struct Case {
    const char* name;
    sLight light;
  } cases[] = {{"directional", directional}, {"tilted", tilted}, {"point", point}, {"near point", near}, {"spot", spot}};
  sGeometry* plane = Plane(Geometry());
  for (const Case& c : cases) {
    // Each case overwrites the same slot, so the lights never add up.
    engine.SetLight(5, c.light);
    Frame(0xFF000000, [&] { AddStateJob(plane, {{sRenderStateIndex(RS_LIGHTING), 1}})->lightSelector = 1 << 5; });
    // Vertices at x = 0, 1.5, 2.25 and y = 0, 1.5.
    for (int k : {0, 2, 3})
      for (int j : {0, 2}) {
        float x = 0.75f * float(k), y = 0.75f * float(j);
        float b = Expected(c.light, x, y);
        uint32_t expected = uint32_t(std::lround(std::fmin(1.0f, b * c.light.red) * 255)) << 16 |
                            uint32_t(std::lround(std::fmin(1.0f, b * c.light.green) * 255)) << 8 |
                            uint32_t(std::lround(std::fmin(1.0f, b * c.light.blue) * 255));
        EXPECT_TRUE(NearColour(Pixel(32 + 6 * k, 24 - 6 * j), expected, 3))
            << c.name << " at " << x << "," << y << " brightness " << b;
      }
  }
  // Beyond the spot's outer angle it is dark.
  EXPECT_EQ(Pixel(50, 24), 0x000000u);
}

TEST_F(Lights, ALightSetLightsWithItsAmbient)
{
  sLightSet set;
  set.Init();
  set.ambient = 0x00202020;
  // A zero alpha does not turn the light off, and a set may use light 2 while 0 and 1 are dark.
  set.lightColours[2] = 0x00808080;
  // The length of 2 must not change the brightness: the plane faces the light fully, giving 0x20 +
  // 0x80 = 0xA0 in each channel.
  set.directions[2].Set(0, 0, -2);
  set.Prepare();
  engine.SetLightSet(7, set);
  sGeometry* plane = Plane(Geometry());
  Frame(0xFF000000, [&] {
    AddStateJob(plane, {{sRenderStateIndex(RS_LIGHTING), 1}})->lightSelector = kLightSetSelector | 7;
  });
  EXPECT_TRUE(NearColour(Pixel(32, 24), 0xA0A0A0, 2)) << std::hex << Pixel(32, 24);
}

}  // namespace
