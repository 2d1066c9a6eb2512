// Pixel shaders drawn on the device: shader strings, a shader layer and a
// stage layer through the shader cache, the alpha test after the shader,
// and token streams the device refuses.
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/material_shader.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/shader_cache.hpp"
#include "base/gfx/shader_code.hpp"
#include "tests/base/gfx/gfx_fixture.hpp"

#include <cstring>
#include <utility>
#include <vector>

using namespace platform::gpu;

namespace {

constexpr uint32_t kScreenFlags = sKindFlags(GK_TRIANGLES) | GF_RHW | GF_DIFFUSE;
constexpr uint32_t kTexel = 0xFF20C040;
constexpr uint32_t kDiffuse = 0x80808080;

// What the draw callback sets before it draws.
const sShaderCacheEntry* gEntry = nullptr;
BaseTexture* gTexture = nullptr;
std::vector<StateValue> gStates;

void ShaderCallback(sRenderJob* job)
{
  // A code without layer states draws whatever the material left: no alpha
  // test (strings leave r0.w at 0) and no blending unless the case says so.
  SetDeviceState(sRenderStateIndex(RS_ALPHATESTENABLE), 0);
  SetDeviceState(sRenderStateIndex(RS_ALPHABLENDENABLE), 0);
  sShaderCacheApply(gEntry);
  for (const StateValue& s : gStates)
    SetDeviceState(s.index, s.value);
  sDX(sGfx.device->SetTexture(0, gTexture));
  job->geometry->Draw();
  sShaderCacheApply(nullptr);
}

class ShaderDraw : public GfxTest {
protected:
  void SetUp() override
  {
    GfxTest::SetUp();
    ASSERT_TRUE(engine.HasDevice());
    Texture* texture = nullptr;
    ASSERT_FALSE(Failed(sGfx.device->CreateTexture(1, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture)));
    LockedRect locked;
    ASSERT_FALSE(Failed(texture->LockRect(0, locked, nullptr, 0)));
    std::memcpy(locked.bits, &kTexel, 4);
    texture->UnlockRect(0);
    texture_ = texture;
    const ScreenVertex v[4] = {{0, 0, 0.5f, 1, kDiffuse},
                               {64, 0, 0.5f, 1, kDiffuse},
                               {0, 48, 0.5f, 1, kDiffuse},
                               {64, 48, 0.5f, 1, kDiffuse}};
    quad_ = QuadGeometry(Geometry(), v, sizeof v[0], kScreenFlags);
  }
  void TearDown() override
  {
    gEntry = nullptr;
    gTexture = nullptr;
    gStates.clear();
    if (texture_)
      texture_->Release();
    GfxTest::TearDown();
  }
  // Draws the quad with the code's shader over a blue screen; the pixel in
  // the middle.
  uint32_t Draw(const sShaderCode& code, std::initializer_list<StateValue> states = {})
  {
    sShaderCacheEntry* entry = sShaderCacheLookup(code);
    gEntry = entry;
    gTexture = texture_;
    gStates = states;
    Frame(0xFF0000FF, [&] {
      sRenderJob* job = engine.AddJob(quad_, Material(), nullptr);
      job->kind = RJ_CALLBACK;
      job->callback = ShaderCallback;
    });
    sShaderCacheRelease(entry);
    return Pixel(32, 24);
  }
  uint32_t DrawString(const char* string)
  {
    sShaderCode code;
    sShaderCode::CompileString(&code, string);
    return Draw(code);
  }

  Texture* texture_ = nullptr;
  sGeometry* quad_ = nullptr;
};

TEST_F(ShaderDraw, ShaderStringsDrawTheirColours)
{
  struct Case {
    const char* string;
    uint32_t expected;
  } cases[] = {
      {"A", 0x20C040},      // texture 0
      {"AI*", 0x106020},    // texture times the diffuse colour (0.5)
      {"I", 0x808080},      // the diffuse colour
      {"1", 0xFFFFFF},      // the constant one
      {"0", 0x000000},
      {"2", 0x808080},
      {"I!", 0x7F7F7F},     // 1 - diffuse
      {"AI+", 0xA0FFC0},    // clamped on the way out
      {"AI-", 0x004000},
      {"AA*_", 0x049010},
      {"IA1&", 0x20C040},   // a lerp all the way to the texture
      {"IA0&", 0x808080},
      {"AI2>", 0x808080},   // 0.5 is not above 0.5: the second
      {"AI1>", 0x20C040},
      {"AI1<", 0x808080},
      {"AI\xB0", 0x919191},  // dp3: 0.5 * (0x20 + 0xC0 + 0x40) / 255 in every channel
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(NearColour(DrawString(c.string), c.expected, 2)) << c.string << ": " << std::hex
                                                                    << Pixel(32, 24);
  }
  EXPECT_EQ(app.debug.find("shader string error"), std::string::npos) << app.debug;
}

TEST_F(ShaderDraw, ConstantsComeFromTheDeviceOrTheLayer)
{
  const float c3[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  sDX(sGfx.device->SetPixelShaderConstantF(3, c3, 1));
  EXPECT_TRUE(NearColour(DrawString("3"), 0x4080BF, 2)) << std::hex << Pixel(32, 24);
  EXPECT_TRUE(Failed(sGfx.device->SetPixelShaderConstantF(7, c3, 2)));

  // A shader layer defines c3 as its blend factor, which wins.
  sMtrlShaderLayer layer;
  layer.blendFactor = 0xFF336699;
  std::strcpy(layer.shader, "3");
  sShaderCode code;
  sCompileShaderLayer(code, layer);
  EXPECT_TRUE(NearColour(Draw(code), 0x336699, 2)) << std::hex << Pixel(32, 24);
}

TEST_F(ShaderDraw, StageLayerOperations)
{
  struct Case {
    uint32_t ops;
    uint32_t expected;
  } cases[] = {
      {0, 0x808080},           // the diffuse colour
      {1, 0x20C040},           // the texture
      {3, 0x106020},           // modulate
      {4, 0x20C040},           // modulate twice
      {5, 0xA0FFC0},           // add
      {7, 0x20C040},           // blend by the texture's alpha (1)
      {8, 0x50A060},           // blend by the diffuse alpha (0.5)
      {3 | 2 << 8, 0x808080},  // stage 1 takes the diffuse colour again
      {1 | 6 << 8, 0x20C040},  // stage 1 subtracts its texture: none, so black
  };
  for (const Case& c : cases) {
    sMtrlStageLayer layer;
    layer.stageOps = c.ops;
    sShaderCode code;
    sTranslateStageLayer(code, layer);
    EXPECT_TRUE(NearColour(Draw(code), c.expected, 2)) << std::hex << c.ops << ": " << Pixel(32, 24);
  }
}

TEST_F(ShaderDraw, AlphaTestFollowsTheShader)
{
  // AI* writes all of r0: alpha 1 * 0.5.
  sShaderCode code;
  sShaderCode::CompileString(&code, "AI*");
  uint32_t passes = Draw(code, {{sRenderStateIndex(RS_ALPHATESTENABLE), 1},
                                {sRenderStateIndex(RS_ALPHAFUNC), CMP_GREATER},
                                {sRenderStateIndex(RS_ALPHAREF), 96}});
  EXPECT_TRUE(NearColour(passes, 0x106020, 2)) << std::hex << passes;
  uint32_t fails = Draw(code, {{sRenderStateIndex(RS_ALPHATESTENABLE), 1},
                               {sRenderStateIndex(RS_ALPHAFUNC), CMP_GREATER},
                               {sRenderStateIndex(RS_ALPHAREF), 200}});
  EXPECT_EQ(fails, 0x0000FFu);
}

TEST_F(ShaderDraw, StreamsThatDoNotTranslateAreRefused)
{
  constexpr uint32_t kMov = SIO_MOV | 2 << kShaderLengthShift;
  const uint32_t r0 = ShaderParam(SPR_TEMP, 0) | kWriteAll;
  const uint32_t v0 = ShaderParam(SPR_INPUT, 0) | kSwizzleIdentity;
  struct Case {
    const char* name;
    std::vector<uint32_t> tokens;
  } cases[] = {
      {"a vertex shader version", {0xFFFE0101, kShaderEnd}},
      {"version 3.0", {0xFFFF0300, kShaderEnd}},
      {"an unknown opcode", {kShaderVersion11, 6 | 2 << kShaderLengthShift, r0, v0, kShaderEnd}},
      {"a wrong length", {kShaderVersion11, SIO_MOV | 3 << kShaderLengthShift, r0, v0, v0, kShaderEnd}},
      {"a constant as destination", {kShaderVersion11, kMov, ShaderParam(SPR_CONST, 0) | kWriteAll, v0, kShaderEnd}},
      {"temporary r2", {kShaderVersion11, kMov, ShaderParam(SPR_TEMP, 2) | kWriteAll, v0, kShaderEnd}},
      {"texture t4", {kShaderVersion11, SIO_TEX | 1 << kShaderLengthShift, ShaderParam(SPR_TEXTURE, 4), kShaderEnd}},
      {"no write mask", {kShaderVersion11, kMov, ShaderParam(SPR_TEMP, 0), v0, kShaderEnd}},
      {"an unknown source modifier", {kShaderVersion11, kMov, r0, v0 | 2 << 24, kShaderEnd}},
      {"a non-finite constant",
       {kShaderVersion11, SIO_DEF | 5 << kShaderLengthShift, ShaderParam(SPR_CONST, 0), 0x7F800000, 0, 0, 0,
        kShaderEnd}},
  };
  for (const Case& c : cases) {
    PixelShader* shader = nullptr;
    EXPECT_EQ(sGfx.device->CreatePixelShader(c.tokens.data(), &shader), ERR_INVALIDCALL) << c.name;
  }
  // A stream without an end is refused once it runs past the limit.
  std::vector<uint32_t> endless(5000, 0);
  endless[0] = kShaderVersion11;
  for (size_t i = 1; i + 3 <= endless.size(); i += 3) {
    endless[i] = kMov;
    endless[i + 1] = r0;
    endless[i + 2] = v0;
  }
  PixelShader* shader = nullptr;
  EXPECT_EQ(sGfx.device->CreatePixelShader(endless.data(), &shader), ERR_INVALIDCALL);

  // Through the cache a refused stream is fatal.
  sShaderCode bad;
  bad.EmitAlu(6 | 2 << kShaderLengthShift, r0, v0);
  EXPECT_FATAL(sShaderCacheLookup(bad), "dx error");
  EXPECT_NE(app.debug.find("Pixel Shader Failed\n"), std::string::npos);
}

TEST_F(ShaderDraw, TexturesAreReadAtTheirStageCoordinates)
{
  // Two texels, red and green, stretched over the screen by coordinate set 0.
  Texture* texture = nullptr;
  ASSERT_FALSE(Failed(sGfx.device->CreateTexture(2, 1, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, &texture)));
  LockedRect locked;
  ASSERT_FALSE(Failed(texture->LockRect(0, locked, nullptr, 0)));
  const uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
  std::memcpy(locked.bits, texels, sizeof texels);
  texture->UnlockRect(0);
  struct UvVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
  };
  const UvVertex v[4] = {{0, 0, 0.5f, 1, kDiffuse, 0, 0},
                         {64, 0, 0.5f, 1, kDiffuse, 1, 0},
                         {0, 48, 0.5f, 1, kDiffuse, 0, 1},
                         {64, 48, 0.5f, 1, kDiffuse, 1, 1}};
  quad_ = QuadGeometry(Geometry(), v, sizeof v[0], kScreenFlags | GF_ONE_PAIR);
  std::swap(texture_, texture);
  texture->Release();
  sShaderCode code;
  sShaderCode::CompileString(&code, "A");
  auto S = [](SamplerState state) { return sSamplerStateIndex(0, state); };
  Draw(code, {{S(SAMP_MAGFILTER), TEXF_POINT}, {S(SAMP_MINFILTER), TEXF_POINT}, {S(SAMP_MIPFILTER), TEXF_NONE}});
  EXPECT_EQ(Pixel(8, 24), 0xFF0000u);
  EXPECT_EQ(Pixel(56, 24), 0x00FF00u);
}

TEST_F(ShaderDraw, TheLayerStatesComeWithTheShader)
{
  // Blend word 0x10302: source alpha (0.5 from AI*) over the blue screen.
  sMtrlShaderLayer layer;
  layer.blend = 0x10302;
  std::strcpy(layer.shader, "AI*");
  sShaderCode code;
  sCompileShaderLayer(code, layer);
  EXPECT_TRUE(NearColour(Draw(code), 0x08308F, 2)) << std::hex << Pixel(32, 24);
}

TEST_F(ShaderDraw, OldTransformSettersReachTheDevice)
{
  sFMatrix m;
  m.Identity();
  engine.SetTexTransform(16, m);
  engine.SetTransform(TS_VIEW, m);
  EXPECT_NE(app.debug.find("sEngine::SetTransform: No longer in use"), std::string::npos);
}

TEST_F(ShaderDraw, EqualShadersShareOneDeviceShader)
{
  sShaderCode code;
  sShaderCode::CompileString(&code, "AI*");
  sShaderCacheEntry* a = sShaderCacheLookup(code);
  sShaderCacheEntry* b = sShaderCacheLookup(code);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(sShaderCacheIsCompiled(a));
  sShaderCacheRelease(a);
  sShaderCacheRelease(b);
}

}  // namespace
