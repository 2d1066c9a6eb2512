// What each shading mode, blend word and test flag draws: a quad drawn
// with the material over a known background, read back at its centre.
#include "base/core/matrix.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/state_buffer.hpp"
#include "base/gfx/texture.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>

namespace {

using namespace platform::gpu;

constexpr uint32_t kQuadFlags = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE | GF_TWO_PAIRS;
constexpr uint32_t kWorldFlags = sKindFlags(GK_TRIANGLES) | GF_DIFFUSE;

// The texels and colours of the cases.
constexpr uint32_t kTexel = 0x80FF8040;       // alpha 0.5, (1, 0.5, 0.25)
constexpr uint32_t kGrey = 0xFF808080;        // the second texture
constexpr uint32_t kBackground = 0xFF204080;  // what the quad is drawn over
constexpr uint32_t kVertex = 0xFF808080;      // vertex colour: grey 0.5

// Opaque, no alpha test, no culling, no depth: the shading alone.
constexpr uint32_t kPlain = 0x78;

struct QuadVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u0, v0, u1, v1;
};

struct MaterialDraw : GfxTest {
  void SetUp() override
  {
    GfxTest::SetUp();
    sResetStateBuffers();
  }
  void TearDown() override
  {
    GfxTest::TearDown();
    sResetStateBuffers();
  }
  // A 1x1 texture of the texel.
  sTexture* Texture(uint32_t texel)
  {
    sTexture* texture = sNEW(sTexture);
    EXPECT_FALSE(Failed(sGfx.device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture->device)));
    LockedRect locked{};
    EXPECT_FALSE(Failed(texture->device->LockRect(0, locked, nullptr, 0)));
    std::memcpy(locked.bits, &texel, 4);
    EXPECT_FALSE(Failed(texture->device->UnlockRect(0)));
    texture->width = texture->height = 1;
    return texture;
  }
  // A material of the mode and flags with textures 0, 1 and 3 (0: none).
  sMaterial* Make(int mode, uint32_t flags, uint32_t texel0 = kTexel, uint32_t texel1 = 0, uint32_t texel3 = 0)
  {
    sMaterial* m = Material();
    m->shadingMode = mode;
    m->flags = flags;
    const uint32_t texels[4] = {texel0, texel1, 0, texel3};
    for (int slot = 0; slot < 4; slot++)
      if (uint32_t texel = texels[slot]) {
        sTexture* texture = Texture(texel);
        m->SetTexture(slot, texture);
        texture->Release();
      }
    return m;
  }
  // A screen quad over pixels [at, at + 16) at depth z in the colour.
  sGeometry* Quad(uint32_t colour, float z = 0.5f, float at = 8)
  {
    float a = at - 0.5f, b = at + 15.5f;
    const QuadVertex v[4] = {{a, a, z, 1, colour, 0, 0, 0, 0},
                             {b, a, z, 1, colour, 1, 0, 1, 0},
                             {a, b, z, 1, colour, 0, 1, 0, 1},
                             {b, b, z, 1, colour, 1, 1, 1, 1}};
    return QuadGeometry(Geometry(), v, sizeof v[0], kQuadFlags);
  }
  // The centre of the quad drawn with the material over the background.
  uint32_t Draw(sMaterial* m, uint32_t colour = kVertex)
  {
    sGeometry* quad = Quad(colour);
    Frame(kBackground, [&] { engine.AddJob(quad, m, nullptr); });
    return Pixel(16, 16);
  }
};

TEST_F(MaterialDraw, ShadingModes)
{
  struct Case {
    const char* name;
    int mode;
    uint32_t texel1;
    uint32_t colour;
    uint32_t expected;
    bool texture0 = true;
    uint32_t texel3 = 0;
  } cases[] = {
      {"1: the vertex colour", 1, 0, kVertex, 0x808080},
      {"2: the texture", 2, 0, kVertex, 0xFF8040},
      {"3: texture x vertex", 3, 0, kVertex, 0x804020},
      {"3 without a texture: the vertex colour", 3, 0, kVertex, 0x808080, false},
      {"an unknown mode draws as 3", 7, 0, kVertex, 0x804020},
      {"4: texture x texture x vertex", 4, kGrey, kVertex, 0x402010},
      {"4 without texture 1: as 3", 4, 0, kVertex, 0x804020},
      {"5: texture x vertex x texture x 2", 5, kGrey, kVertex, 0x804020},
      {"5 without texture 1: as 3", 5, 0, kVertex, 0x804020},
      {"11: the vertex colour, opaque here", 11, 0, 0xFF30C060, 0x30C060},
      {"21: texture + vertex", 21, 0, kVertex, 0xFFFFC0},
      // Each tap weighted before the sum: red 0.5 + 0.25 does not saturate.
      {"22: texture x vertex + texture x vertex", 22, kGrey, kVertex, 0xBF8060},
      {"23: texture x vertex x 2", 23, 0, kVertex, 0xFF8040},
      {"25: vertex alpha 1 shows texture 0", 25, kGrey, 0xFF000000, 0xFF8040},
      {"25: vertex alpha 0 shows texture 1", 25, kGrey, 0x00000000, 0x808080},
      {"25: vertex alpha 0.5 fades", 25, kGrey, 0x80000000, 0xBF8060},
      {"26: vertex alpha 0 shows texture 0 x vertex", 26, kGrey, 0x00808080, 0x804020},
      {"26: vertex alpha 1 shows texture 1 x vertex", 26, kGrey, 0xFF808080, 0x404040},
      {"26: vertex alpha 0.5 fades", 26, kGrey, 0x80808080, 0x604030},
      {"26: times texture 3", 26, kGrey, 0xFF808080, 0x202020, true, kGrey},
  };
  for (const Case& c : cases) {
    sMaterial* m = Make(c.mode, kPlain, c.texture0 ? kTexel : 0, c.texel1, c.texel3);
    EXPECT_TRUE(NearColour(Draw(m, c.colour), c.expected, 2)) << c.name << ": " << std::hex << Pixel(16, 16);
  }
}

TEST_F(MaterialDraw, ATextureIsMadeFromItsSourceWhenFirstDrawn)
{
  sBitmap* bitmap = sNEW(sBitmap);
  bitmap->Create(BK_ARGB8888, 1, 1, 1);
  bitmap->Fill(0xFF00FF00);
  sTexture* texture = sNEW(sTexture);
  texture->source = bitmap;
  sMaterial* m = Material();
  m->shadingMode = 2;
  m->flags = kPlain;
  m->SetTexture(0, texture);
  texture->Release();
  EXPECT_TRUE(NearColour(Draw(m), 0x00FF00, 1)) << std::hex << Pixel(16, 16);
  EXPECT_NE(texture->device, nullptr);
}

TEST_F(MaterialDraw, AStageLayerDrawsThroughItsPixelShader)
{
  // Stage 0 shows its texture in colour and alpha; the material's own slot
  // 0 is red, what the fixed-function path would draw.
  sMaterial* m = Make(2, kPlain, 0xFFFF0000);
  m->stageLayer = sNEW(sMtrlStageLayer);
  m->stageLayer->Init();
  m->stageLayer->stageOps = 0x00010001;
  m->stageLayer->render = 0x10;
  m->stageLayer->tex.texture[0] = Texture(0xFF00FF00);
  ASSERT_TRUE(sGfx.shaderFlags & SF_STAGES);
  EXPECT_TRUE(NearColour(Draw(m), 0x00FF00, 1)) << std::hex << Pixel(16, 16);
  EXPECT_NE(m->shaderEntry, nullptr);
  EXPECT_EQ(m->stateBuffer, 0);
  EXPECT_EQ(sCurrentStateBuffer, 0);

  // A fixed-function material drawn next has no pixel shader left on.
  EXPECT_TRUE(NearColour(Draw(Make(1, kPlain, 0)), 0x808080, 1)) << std::hex << Pixel(16, 16);

  // Without stage layers the same material takes the fixed-function path.
  m->ReleaseDeviceState();
  sGfx.shaderFlags = SF_FIXED;
  EXPECT_TRUE(NearColour(Draw(m), 0xFF0000, 1)) << std::hex << Pixel(16, 16);
  EXPECT_EQ(m->shaderEntry, nullptr);
  EXPECT_NE(m->stateBuffer, 0);
}

TEST_F(MaterialDraw, BlendWords)
{
  struct Case {
    uint32_t blend;
    uint32_t expected;
  } cases[] = {
      {0x0, 0xFF8040},      // opaque
      {0x1, 0x906060},      // alpha blend
      {0x2, 0xA080A0},      // additive by source alpha
      {0x3, 0x202020},      // multiply
      {0x40000, 0x906060},  // alpha blend
      {0x40001, 0x404040},  // modulate twice
      {0x40002, 0xFF8040},  // the first taps of a blur: replace
      {0x40003, 0xFFC0C0},  // the further taps: add
      {0x80000, 0xFF7050},  // the scene over a glow: s s + d (1 - d)
      {0x80003, 0x202020},  // multiply, alpha kept
      {0xC0003, 0xFF8040},  // not a blend: opaque
  };
  for (const Case& c : cases) {
    sMaterial* m = Make(2, kPlain | c.blend);
    EXPECT_TRUE(NearColour(Draw(m), c.expected, 2)) << std::hex << c.blend << ": " << Pixel(16, 16);
  }
}

// Mode 11 draws the vertex colour through the texture's alpha: blended,
// half of it over the background.
TEST_F(MaterialDraw, TextEntryFrameTakesTheTexturesAlpha)
{
  sMaterial* m = Make(11, kPlain | 0x1);
  EXPECT_TRUE(NearColour(Draw(m, 0xFF30C060), 0x288070, 2)) << std::hex << Pixel(16, 16);
}

TEST_F(MaterialDraw, BlendWordsOfTheTargetsAlpha)
{
  // The quad is drawn into a target of alpha 0.25, which is then drawn
  // over the background blended by its own alpha: the target's alpha
  // shows in the colour.
  struct Case {
    uint32_t blend;
    uint32_t expected;
  } cases[] = {
      {0x0, 0x906060},      // alpha 0.5 written
      {0x80000, 0x584C74},  // s s + d (1 - d), the target keeps 0.25
      {0x80001, 0x384C86},  // added by the target's alpha
      {0x80003, 0x203868},  // multiplied, 0.25 kept
  };
  sTexture* target = sNEW(sTexture);
  ASSERT_TRUE(target->CreateRenderTarget(16, 16, 1, 0));
  sMaterial* show = Make(2, kPlain | 0x1, 0);
  show->SetTexture(0, target);
  target->Release();
  sGeometry* into = Quad(kVertex, 0.5f, 0);
  sGeometry* shown = Quad(kVertex);
  for (const Case& c : cases) {
    sMaterial* m = Make(2, kPlain | c.blend);
    sViewport view = View();
    view.clearColour = 0x40204080;
    engine.BeginView(view, target, nullptr);
    engine.AddJob(into, m, nullptr);
    engine.EndView();
    Frame(kBackground, [&] { engine.AddJob(shown, show, nullptr); });
    EXPECT_TRUE(NearColour(Pixel(16, 16), c.expected, 3)) << std::hex << c.blend << ": " << Pixel(16, 16);
  }
}

TEST_F(MaterialDraw, TheBackBufferReadsItsAlphaAsOne)
{
  // The back buffer's format has no alpha: whatever a clear, a draw or a
  // copy onto it brings, a quad added by the target's alpha adds all of
  // itself to what is there.
  constexpr uint32_t kClear = 0x00102030, kAdded = 0xFF406080, kSum = 0x5080B0;
  sMaterial* add = Make(2, kPlain | 0x80001, kAdded);
  add->drawPriority = 1;
  sGeometry* over = Quad(kVertex);
  sMaterial* transparent = Make(2, kPlain, kClear);
  sGeometry* under = Quad(kVertex);
  sTexture* copied = Texture(kClear);
  Surface* source = copied->device->GetSurfaceLevel(0);
  struct Case {
    const char* name;
    uint32_t clear;
    bool draw, copy;
  } cases[] = {
      {"cleared to alpha 0", kClear, false, false},
      {"drawn with alpha 0", kBackground, true, false},
      {"copied from a texture of alpha 0", kBackground, false, true},
  };
  for (const Case& c : cases) {
    Frame(c.clear, [&] {
      if (c.draw)
        engine.AddJob(under, transparent, nullptr);
      if (c.copy) {
        sRenderJob* job = engine.AllocJob(0);
        job->kind = RJ_SURFACECOPY;
        job->sourceSurface = &source;
      }
      engine.AddJob(over, add, nullptr);
    });
    EXPECT_TRUE(NearColour(Pixel(16, 16), kSum, 2)) << c.name << ": " << std::hex << Pixel(16, 16);
  }
  copied->Release();
}

TEST_F(MaterialDraw, AlphaTestAndCulling)
{
  struct Case {
    const char* name;
    uint32_t flags;
    uint32_t texel;
    bool shown;
  } cases[] = {
      {"alpha 5 fails the reference 6", 0x38, 0x05FF0000, false},
      {"alpha 16 passes the reference 6", 0x38, 0x10FF0000, true},
      {"alpha 80 fails the reference 96", 0x438, 0x50FF0000, false},
      {"no alpha test", 0x78, 0x00FF0000, true},
      {"clockwise culling keeps the quad", 0x70, 0xFFFF0000, true},
      {"counter-clockwise culling drops it", 0x870, 0xFFFF0000, false},
      {"no culling", 0x78 | 0x800, 0xFFFF0000, true},
  };
  for (const Case& c : cases) {
    sMaterial* m = Make(2, c.flags, c.texel);
    uint32_t pixel = Draw(m);
    EXPECT_EQ(pixel == 0xFF0000, c.shown) << c.name << ": " << std::hex << pixel;
    if (!c.shown) {
      EXPECT_EQ(pixel, kBackground & 0xFFFFFF) << c.name;
    }
  }
}

TEST_F(MaterialDraw, DepthFlags)
{
  // A red quad in front (z 0.3), then a green one behind it (z 0.6).
  struct Case {
    const char* name;
    uint32_t front, back;
    uint32_t expected;
  } cases[] = {
      {"the front quad hides the back", 0x48, 0x48, 0xFF0000},
      {"0x10: the front quad writes no depth", 0x58, 0x48, 0x00FF00},
      {"0x20: the back quad is not tested", 0x48, 0x68, 0x00FF00},
  };
  for (const Case& c : cases) {
    sMaterial* front = Make(1, c.front, 0);
    sMaterial* back = Make(1, c.back, 0);
    back->drawPriority = 1;
    sGeometry* near = Quad(0xFFFF0000, 0.3f);
    sGeometry* far = Quad(0xFF00FF00, 0.6f);
    Frame(kBackground, [&] {
      engine.AddJob(near, front, nullptr);
      engine.AddJob(far, back, nullptr);
    });
    EXPECT_TRUE(NearColour(Pixel(16, 16), c.expected, 1)) << c.name << ": " << std::hex << Pixel(16, 16);
  }
}

TEST_F(MaterialDraw, FogByMaterialFlag)
{
  // A quad at depth 20 under blue fog that is full from 9 on.
  const ColourVertex v[4] = {{-20, 20, -20, 0xFFFF0000},
                             {20, 20, -20, 0xFFFF0000},
                             {-20, -20, -20, 0xFFFF0000},
                             {20, -20, -20, 0xFFFF0000}};
  sGeometry* quad = QuadGeometry(Geometry(), v, sizeof v[0], kWorldFlags);
  sFMatrix identity;
  identity.Identity();
  struct Case {
    const char* name;
    uint32_t flags;
    bool viewFog;
    uint32_t expected;
  } cases[] = {
      {"fogged", 0x4048, true, 0x0000FF},
      {"0x4000 in a view without fog: no fog", 0x4048, false, 0xFF0000},
      {"no 0x4000: no fog", 0x48, true, 0xFF0000},
      {"additive fades to black: the background stays", 0x4048 | 0x2, true, 0x204080},
      {"multiply fades to white: the background stays", 0x4048 | 0x3, true, 0x204080},
  };
  for (const Case& c : cases) {
    sMaterial* m = Make(1, c.flags, 0);
    sViewport view = View();
    view.clearColour = kBackground;
    view.fog = c.viewFog;
    view.fogStart = 3;
    view.fogEnd = 9;
    view.fogColour = 0xFF0000FF;
    engine.BeginView(view, nullptr, nullptr);
    engine.AddJob(quad, m, &identity);
    engine.EndView();
    engine.EndFrame();
    Shoot();
    EXPECT_TRUE(NearColour(Pixel(32, 24), c.expected, 2)) << c.name << ": " << std::hex << Pixel(32, 24);
  }
}

}  // namespace
