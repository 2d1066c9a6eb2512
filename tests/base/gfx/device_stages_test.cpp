// The device's fixed-function stages, drawn and read back: fog, culling,
// blending, alpha test, texture stage operations, coordinate generation
// and transforms.
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>

namespace {

using namespace platform::gpu;

// These flags describe the vertex layouts and must match the structs field by field. GF_RHW marks
// positions already in screen pixels; without it, vertices go through the view's transforms.
constexpr uint32_t kColourFlags = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE;
constexpr uint32_t kScreenFlags = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE;
constexpr uint32_t kTexturedFlags = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE | GF_ONE_PAIR;

// The field order follows kTexturedFlags: position with rhw, diffuse colour, one coordinate pair.
// sizeof is passed on as the stride, so an added field would also need a flag.
struct TexturedVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// R, T and S map the device's separate state groups to indices of one common list, so a single job
// can mix render, stage and sampler states. S is fixed to sampler 0.
constexpr uint32_t R(RenderState state)
{
  return sRenderStateIndex(state);
}
constexpr uint32_t T(int stage, TextureStageState state)
{
  return sStageStateIndex(stage, state);
}
constexpr uint32_t S(SamplerState state)
{
  return sSamplerStateIndex(0, state);
}

struct DeviceStages : GfxTest {
  // The vector holds bare pointers and would not release them itself. They are given back while
  // the base fixture is still set up, so GfxTest::TearDown has to come last.
  void TearDown() override
  {
    for (Texture* texture : textures_)
      texture->Release();
    GfxTest::TearDown();
  }
  // A managed A8R8G8B8 texture with the texels row by row.
  Texture* MakeTexture(int width, int height, std::initializer_list<uint32_t> texels)
  {
    // The caller passes exactly width * height texels, since the iterator is advanced without a
    // check. Rows are placed by the locked pitch, which may be larger than width * 4. The texture
    // belongs to the fixture and must not be released by the test.
    Texture* texture = nullptr;
    EXPECT_FALSE(Failed(sGfx.device->CreateTexture(uint32_t(width), uint32_t(height), 1, 0, FMT_A8R8G8B8,
                                                     POOL_MANAGED, &texture)));
    LockedRect locked{};
    EXPECT_FALSE(Failed(texture->LockRect(0, locked, nullptr, 0)));
    auto it = texels.begin();
    for (int y = 0; y < height; y++)
      for (int x = 0; x < width; x++)
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, &*it++, 4);
    EXPECT_FALSE(Failed(texture->UnlockRect(0)));
    textures_.push_back(texture);
    return texture;
  }
  // A screen quad over pixels [x0, x0 + size) with the whole texture on it.
  sGeometry* TexturedQuad(float x0, float y0, float size, uint32_t colour)
  {
    // Pixel centres lie on whole coordinates, so edges are moved by -0.5: a quad from 8 with size
    // 16 runs from 7.5 to 23.5 and covers pixels 8 to 23. The corners go top left, top right,
    // bottom left, bottom right.
    float x1 = x0 + size, y1 = y0 + size;
    const TexturedVertex v[4] = {{x0 - 0.5f, y0 - 0.5f, 0.5f, 1, colour, 0, 0},
                                 {x1 - 0.5f, y0 - 0.5f, 0.5f, 1, colour, 1, 0},
                                 {x0 - 0.5f, y1 - 0.5f, 0.5f, 1, colour, 0, 1},
                                 {x1 - 0.5f, y1 - 0.5f, 0.5f, 1, colour, 1, 1}};
    return QuadGeometry(Geometry(), v, sizeof v[0], kTexturedFlags);
  }
  std::vector<Texture*> textures_;
};

TEST_F(DeviceStages, LinearFogFollowsTheViewsRange)
{
  // Red quads at depths 2 (before the fog starts), 6 (half way) and 20
  // (beyond its end) under blue fog from 3 to 9.
  auto quad = [&](float depth, float y0, float y1) {
    // Half the width equals the depth, so perspective always stretches the quad over the full 64
    // pixels. Vertically, a point lands at 24 - 32 * y / depth: y 1 at depth 2 gives row 8.
    float x = depth;
    const ColourVertex v[4] = {{-x, y1, -depth, 0xFFFF0000},
                               {x, y1, -depth, 0xFFFF0000},
                               {-x, y0, -depth, 0xFFFF0000},
                               {x, y0, -depth, 0xFFFF0000}};
    return QuadGeometry(Geometry(), v, sizeof v[0], kColourFlags);
  };
  sGeometry* nearQuad = quad(2, 0.5f, 1.0f);    // pixels 8 to 16
  sGeometry* middle = quad(6, -0.5f, 0.5f);     // pixels 21 to 26
  sGeometry* farQuad = quad(20, -10.0f, -5.0f); // pixels 32 to 40
  sViewport view = View();
  // Fog range and colour belong to the view, so the view is opened and closed by hand here, and
  // the job only switches fog on. The frame must be ended and shot before Pixel can read it.
  view.fog = 1;
  view.fogStart = 3;
  view.fogEnd = 9;
  view.fogColour = 0xFF0000FF;
  engine.BeginView(view, nullptr, nullptr);
  for (sGeometry* g : {nearQuad, middle, farQuad})
    AddStateJob(g, {{R(RS_FOGENABLE), 1}});
  engine.EndView();
  engine.EndFrame();
  Shoot();
  EXPECT_TRUE(NearColour(Pixel(32, 12), 0xFF0000, 1));
  // At depth 6 the fog factor is (9 - 6) / (9 - 3) = 0.5, so half red and half blue remain. Depths
  // 2 and 20 fall outside the range and are clamped to pure red and pure blue.
  EXPECT_TRUE(NearColour(Pixel(32, 24), 0x800080, 2)) << std::hex << Pixel(32, 24);
  EXPECT_TRUE(NearColour(Pixel(32, 36), 0x0000FF, 1));
}

TEST_F(DeviceStages, CullingDropsTheTrianglesOfItsWinding)
{
  // Triangle a runs clockwise on screen, triangle b counter-clockwise.
  const ScreenVertex a[3] = {{4, 4, 0.5f, 1, 0xFFFFFFFF}, {20, 4, 0.5f, 1, 0xFFFFFFFF}, {4, 20, 0.5f, 1, 0xFFFFFFFF}};
  const ScreenVertex b[3] = {{30, 4, 0.5f, 1, 0xFFFFFFFF}, {30, 20, 0.5f, 1, 0xFFFFFFFF}, {46, 4, 0.5f, 1, 0xFFFFFFFF}};
  auto triangle = [&](const ScreenVertex* v) {
    sGeometry* g = Geometry();
    g->AllocMemory(3, 3, kScreenFlags);
    std::memcpy(g->vertices, v, 3 * sizeof *v);
    // The indices keep the vertex order, which is what decides the winding; swapping two of them
    // would swap the expected culling results.
    const uint16_t indices[3] = {0, 1, 2};
    std::memcpy(g->indices, indices, sizeof indices);
    // Upload comes after both copies, when vertices and indices are complete.
    g->Upload();
    return g;
  };
  sGeometry* clockwise = triangle(a);
  sGeometry* counter = triangle(b);
  struct Case {
    uint32_t cull;
    bool clockwiseShown, counterShown;
  } cases[] = {{CULL_NONE, true, true}, {CULL_CW, false, true}, {CULL_CCW, true, false}};
  for (const Case& c : cases) {
    Frame(0xFF000000, [&] {
      // The last argument is true for geometry whose positions are already in screen space, as
      // with kScreenFlags, and false for geometry in camera space.
      AddStateJob(clockwise, {{R(RS_CULLMODE), c.cull}}, true);
      AddStateJob(counter, {{R(RS_CULLMODE), c.cull}}, true);
    });
    // The background reads as 0 because Pixel leaves out alpha, so a non-zero value means the
    // triangle was drawn. Pixel (8, 8) lies inside the first triangle and (34, 8) inside the
    // second.
    EXPECT_EQ(Pixel(8, 8) != 0, c.clockwiseShown) << "cull " << c.cull;
    EXPECT_EQ(Pixel(34, 8) != 0, c.counterShown) << "cull " << c.cull;
  }
}

TEST_F(DeviceStages, BlendingAndTheAlphaTest)
{
  // The quad covers the whole 64x48 target with red at alpha 128, so the probed pixel depends only
  // on the states of the case.
  const ScreenVertex v[4] = {{0, 0, 0.5f, 1, 0x80FF0000},
                             {64, 0, 0.5f, 1, 0x80FF0000},
                             {0, 48, 0.5f, 1, 0x80FF0000},
                             {64, 48, 0.5f, 1, 0x80FF0000}};
  sGeometry* half = QuadGeometry(Geometry(), v, sizeof v[0], kScreenFlags);
  struct Case {
    const char* name;
    // An initializer_list does not own its elements. They live as long as the local array because
    // it is initialised in place; lists copied out of this function would dangle.
    std::initializer_list<StateValue> states;
    uint32_t expected;
  } cases[] = {
      {"alpha blend",
       {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_SRCALPHA}, {R(RS_DESTBLEND), BLEND_INVSRCALPHA}},
       0x80007F},
      {"additive", {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_ONE}, {R(RS_DESTBLEND), BLEND_ONE}}, 0xFF00FF},
      {"multiply", {{R(RS_ALPHABLENDENABLE), 1}, {R(RS_SRCBLEND), BLEND_DESTCOLOR}, {R(RS_DESTBLEND), BLEND_ZERO}},
       0x000000},
      {"separate alpha leaves colour alone",
       {{R(RS_ALPHABLENDENABLE), 1},
        {R(RS_SRCBLEND), BLEND_ZERO},
        {R(RS_DESTBLEND), BLEND_ONE},
        {R(RS_SEPARATEALPHABLENDENABLE), 1},
        {R(RS_SRCBLENDALPHA), BLEND_ONE},
        {R(RS_DESTBLENDALPHA), BLEND_ZERO}},
       0x0000FF},
      {"alpha 128 passes a test above 96",
       {{R(RS_ALPHATESTENABLE), 1}, {R(RS_ALPHAFUNC), CMP_GREATER}, {R(RS_ALPHAREF), 96}},
       0xFF0000},
      {"alpha 128 fails a test above 200",
       {{R(RS_ALPHATESTENABLE), 1}, {R(RS_ALPHAFUNC), CMP_GREATER}, {R(RS_ALPHAREF), 200}},
       0x0000FF},
  };
  for (const Case& c : cases) {
    // Each case starts over on opaque blue, so nothing accumulates. Alpha blending gives 255 * 128
    // / 255 = 0x80 red and 255 * 127 / 255 = 0x7F blue; multiplying red by blue leaves black. A
    // failed alpha test shows the untouched blue.
    Frame(0xFF0000FF, [&] { AddStateJob(half, c.states, true); });
    EXPECT_TRUE(NearColour(Pixel(20, 20), c.expected, 2)) << c.name << ": " << std::hex << Pixel(20, 20);
  }
}

TEST_F(DeviceStages, TexelsLandOnTheirPixels)
{
  Texture* texture = MakeTexture(4, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,  //
                                        0xFF000000, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF});
  // A 4x2 texture over 4x2 pixels: each pixel centre meets its texel's.
  const TexturedVertex v[4] = {{9.5f, 9.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                               {13.5f, 9.5f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                               {9.5f, 11.5f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                               {13.5f, 11.5f, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
  sGeometry* quad = QuadGeometry(Geometry(), v, sizeof v[0], kTexturedFlags);
  // Both filters must give the same picture. Pixel 10 has u = (10 - 9.5) / 4 = 0.125, the centre
  // of the first of four texels, so linear filtering has no neighbour to mix in. A shift of half a
  // pixel would pass with points but blur here.
  for (uint32_t filter : {TEXF_POINT, TEXF_LINEAR}) {
    Frame(0xFF000000, [&] {
      AddStateJob(quad,
                  {{T(0, TSS_COLOROP), TOP_SELECTARG1},
                   {T(0, TSS_COLORARG1), ARG_TEXTURE},
                   {S(SAMP_MINFILTER), filter},
                   {S(SAMP_MAGFILTER), filter},
                   {S(SAMP_ADDRESSU), TADDRESS_CLAMP},
                   {S(SAMP_ADDRESSV), TADDRESS_CLAMP}},
                  true, texture);
    });
    const uint32_t expected[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    // Index i walks the texels row by row: i 6 is pixel (12, 11) and the third texel of the second
    // row, cyan.
    for (int i = 0; i < 8; i++)
      EXPECT_TRUE(NearColour(Pixel(10 + i % 4, 10 + i / 4), expected[i], 2)) << "texel " << i << " filter " << filter;
  }
}

TEST_F(DeviceStages, StageOperationsCombineTheirArguments)
{
  // Texture (0.25, 0.5, 0.75) with alpha 0.5; diffuse grey 0.5; factor 0.25.
  Texture* texture = MakeTexture(1, 1, {0x804080C0});
  sGeometry* quad = TexturedQuad(8, 8, 16, 0xFF808080);
  // The channels are 0x40, 0x80 and 0xC0 against 0x80. Sums and differences are clamped: add gives
  // 0xC0, 0xFF, 0xFF and subtract 0, 0, 0x40. The lerp takes a quarter of the texture and three
  // quarters of the diffuse colour, so red is 0x10 + 0x60 = 0x70. In the two-stage case
  // ARG_CURRENT carries 0x204060 into the second stage, which adds 0x40 to each channel.
  struct Case {
    const char* name;
    std::initializer_list<StateValue> states;
    uint32_t expected;
  } cases[] = {
      {"modulate", {{T(0, TSS_COLOROP), TOP_MODULATE}, {T(0, TSS_COLORARG1), ARG_TEXTURE}, {T(0, TSS_COLORARG2), ARG_DIFFUSE}},
       0x204060},
      {"modulate 2x", {{T(0, TSS_COLOROP), TOP_MODULATE2X}, {T(0, TSS_COLORARG1), ARG_TEXTURE}, {T(0, TSS_COLORARG2), ARG_DIFFUSE}}, 0x4080C0},
      {"add", {{T(0, TSS_COLOROP), TOP_ADD}, {T(0, TSS_COLORARG1), ARG_TEXTURE}, {T(0, TSS_COLORARG2), ARG_DIFFUSE}}, 0xC0FFFF},
      {"subtract", {{T(0, TSS_COLOROP), TOP_SUBTRACT}, {T(0, TSS_COLORARG1), ARG_TEXTURE}, {T(0, TSS_COLORARG2), ARG_DIFFUSE}}, 0x000040},
      {"texture alpha blend", {{T(0, TSS_COLOROP), TOP_BLENDTEXTUREALPHA}, {T(0, TSS_COLORARG1), ARG_TEXTURE}, {T(0, TSS_COLORARG2), ARG_DIFFUSE}},
       0x6080A0},
      {"complement", {{T(0, TSS_COLOROP), TOP_SELECTARG1}, {T(0, TSS_COLORARG1), ARG_TEXTURE | ARG_COMPLEMENT}},
       0xBF7F3F},
      {"alpha replicate",
       {{T(0, TSS_COLOROP), TOP_SELECTARG1}, {T(0, TSS_COLORARG1), ARG_TEXTURE | ARG_ALPHAREPLICATE}},
       0x808080},
      {"lerp by the factor",
       {{T(0, TSS_COLOROP), TOP_LERP},
        {T(0, TSS_COLORARG1), ARG_TEXTURE},
        {T(0, TSS_COLORARG0), ARG_TFACTOR},
        {T(0, TSS_COLORARG2), ARG_DIFFUSE},
        {R(RS_TEXTUREFACTOR), 0x40404040}},
       0x708090},
      {"a second stage adds the factor",
       {{T(0, TSS_COLOROP), TOP_MODULATE},
        {T(0, TSS_COLORARG1), ARG_TEXTURE},
        {T(0, TSS_COLORARG2), ARG_DIFFUSE},
        {T(1, TSS_COLOROP), TOP_ADD},
        {T(1, TSS_COLORARG1), ARG_CURRENT},
        {T(1, TSS_COLORARG2), ARG_TFACTOR},
        {R(RS_TEXTUREFACTOR), 0xFF404040}},
       0x6080A0},
      {"the first stage off shows the diffuse colour", {{T(0, TSS_COLOROP), TOP_DISABLE}}, 0x808080},
  };
  // Each case sets what it depends on: the material's list (replayed
  // before every job) sets the first stage's arguments too.
  for (const Case& c : cases) {
    Frame(0xFF000000, [&] { AddStateJob(quad, c.states, true, texture); });
    EXPECT_TRUE(NearColour(Pixel(16, 16), c.expected, 2)) << c.name << ": " << std::hex << Pixel(16, 16);
  }
}

TEST_F(DeviceStages, GeneratedCoordinatesGoThroughTheTextureMatrix)
{
  Texture* texture = MakeTexture(2, 1, {0xFFFF0000, 0xFF00FF00});
  // A plane at depth 4 from x -2 to 2; the camera-space position becomes
  // u = x / 8 + 0.5, v = 0.5, so the left half is red and the right green.
  const LitVertex v[4] = {{-2, 2, -4, 0, 0, 1}, {2, 2, -4, 0, 0, 1}, {-2, -2, -4, 0, 0, 1}, {2, -2, -4, 0, 0, 1}};
  // The vertices carry a normal but neither colour nor texture coordinates, so the coordinates
  // have to be generated. Lighting is switched off in the job, and the colour comes from the
  // texture alone.
  sGeometry* plane = QuadGeometry(Geometry(), v, sizeof v[0], sKindFlags(GK_TRIANGLES) | GF_NORMAL);
  // Positions are row vectors, so row 3 holds the offsets. Row 1 and row 2 stay zero, which keeps
  // height and depth out of the result: v is 0.5 everywhere and u runs from 0.25 at x -2 to 0.75
  // at x 2.
  Matrix scale{};
  scale.m[0][0] = 0.125f;
  scale.m[3][0] = 0.5f;
  scale.m[3][1] = 0.5f;
  // The matrix is set directly on the device before the frame, not through the job's state list,
  // so it has to be in place before Frame draws.
  ASSERT_FALSE(Failed(sGfx.device->SetTransform(TransformType(TS_TEXTURE0), scale)));
  Frame(0xFF000000, [&] {
    AddStateJob(plane,
                {{R(RS_LIGHTING), 0},
                 {T(0, TSS_COLOROP), TOP_SELECTARG1},
                 {T(0, TSS_COLORARG1), ARG_TEXTURE},
                 {T(0, TSS_TEXCOORDINDEX), TCI_CAMERASPACEPOSITION},
                 {T(0, TSS_TEXTURETRANSFORMFLAGS), TTFF_COUNT2},
                 {S(SAMP_ADDRESSU), TADDRESS_CLAMP}},
                false, texture);
  });
  // The plane spans columns 16 to 48. Column 20 is x -1.5 with u 0.3125, in the red texel; column
  // 44 is x 1.5 with u 0.6875, in the green one. The comparison is exact, so a mix of the two
  // texels would fail.
  EXPECT_EQ(Pixel(20, 24), 0xFF0000u);
  EXPECT_EQ(Pixel(44, 24), 0x00FF00u);
}

}  // namespace
