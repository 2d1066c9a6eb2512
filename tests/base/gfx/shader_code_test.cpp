// Shader strings into pixel-shader tokens, the token lists and their
// limits, the token dump and the code of the two layer kinds.
#include "base/core/matrix.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/material_layers.hpp"
#include "base/gfx/material_shader.hpp"
#include "base/gfx/shader_code.hpp"
#include "base/sys/application.hpp"
#include "tests/support/harness.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::gpu;

namespace {

// Appends instead of replacing, so a test can compare a whole run of messages, in order, as one
// string.
struct CaptureApp : sApplication {
  std::string debug;
  void DebugPrint(const char* text) override { debug += text; }
};

// Puts the capturing application in the global sApp for the length of a test, since the shader
// code reports errors and dumps through it, and puts the earlier one back afterwards.
class ShaderCode : public testing::Test {
protected:
  void SetUp() override
  {
    saved_ = sApp;
    sApp = &app;
  }
  void TearDown() override { sApp = saved_; }

  // The buffer is as large as the longest possible stream, because Tokens writes first and returns
  // the count only afterwards; the vector is then cut to that count.
  static std::vector<uint32_t> Stream(const sShaderCode& code)
  {
    std::vector<uint32_t> tokens(sShaderCode::kMaxTokens);
    tokens.resize(size_t(code.Tokens(tokens.data())));
    return tokens;
  }
  static std::vector<uint32_t> Compile(const char* string)
  {
    sShaderCode code;
    sShaderCode::CompileString(&code, string);
    return Stream(code);
  }

  CaptureApp app;

private:
  sApplication* saved_ = nullptr;
};

// An instruction token also carries the number of parameter tokens that follow it, so a reader can
// step over it: Op(SIO_MUL, 3) is followed by one destination and two sources.
constexpr uint32_t Op(uint32_t opcode, int parameters)
{
  return opcode | uint32_t(parameters) << kShaderLengthShift;
}
constexpr uint32_t Reg(ShaderRegister type, uint32_t n)
{
  return ShaderParam(type, n);
}
// A destination without any write mask bits would write nothing, so all four channels are the
// default.
constexpr uint32_t Dst(ShaderRegister type, uint32_t n, uint32_t mask = kWriteAll)
{
  return Reg(type, n) | mask;
}
// The identity swizzle has to be stated: with those bits at zero a source would read x into all
// four channels.
constexpr uint32_t Src(ShaderRegister type, uint32_t n)
{
  return Reg(type, n) | kSwizzleIdentity;
}
// Copies the bit pattern, as constants stand in the stream as raw floats: 1.0 is 0x3F800000.
uint32_t Bits(float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

const uint32_t kTex0[] = {Op(SIO_TEX, 1), Dst(SPR_TEXTURE, 0)};
const uint32_t kTex1[] = {Op(SIO_TEX, 1), Dst(SPR_TEXTURE, 1)};

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts)
{
  std::vector<uint32_t> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The code that "0" leaves at the end of a bad string.
const std::vector<uint32_t> kZeroDef = {Op(SIO_DEF, 5), Dst(SPR_CONST, 0), 0, 0, 0, 0};
// Only xyz is written, as for any bare value left at the end of a string.
const std::vector<uint32_t> kZeroMove = {Op(SIO_MOV, 2), Dst(SPR_TEMP, 0, kWriteXYZ), Src(SPR_CONST, 0)};

TEST_F(ShaderCode, CharactersEmitTheirInstructions)
{
  const std::vector<uint32_t> tex0(std::begin(kTex0), std::end(kTex0)), tex1(std::begin(kTex1), std::end(kTex1));
  const uint32_t r0 = Dst(SPR_TEMP, 0), r1 = Dst(SPR_TEMP, 1);
  struct Case {
    const char* string;
    std::vector<uint32_t> tokens;  // between the version and the end token
  } cases[] = {
      {"A", Join({tex0, {Op(SIO_MOV, 2), Dst(SPR_TEMP, 0, kWriteXYZ), Src(SPR_TEXTURE, 0)}})},
      {"AI*", Join({tex0, {Op(SIO_MUL, 3), r0, Src(SPR_TEXTURE, 0), Src(SPR_INPUT, 0)}})},
      {"0", Join({kZeroDef, kZeroMove})},
      {"1", {Op(SIO_DEF, 5), Dst(SPR_CONST, 1), Bits(1), Bits(1), Bits(1), Bits(1), Op(SIO_MOV, 2),
             Dst(SPR_TEMP, 0, kWriteXYZ), Src(SPR_CONST, 1)}},
      {"3J+", {Op(SIO_ADD, 3), r0, Src(SPR_CONST, 3), Src(SPR_INPUT, 1)}},
      {"IJ-", {Op(SIO_SUB, 3), r0, Src(SPR_INPUT, 0), Src(SPR_INPUT, 1)}},
      // a b f &: a + f (b - a)
      {"IJA&", Join({tex0, {Op(SIO_LRP, 4), r0, Src(SPR_TEXTURE, 0), Src(SPR_INPUT, 1), Src(SPR_INPUT, 0)}})},
      {"IJA>", Join({tex0, {Op(SIO_CND, 4), r0, Src(SPR_TEXTURE, 0), Src(SPR_INPUT, 0), Src(SPR_INPUT, 1)}})},
      {"IJA<", Join({tex0, {Op(SIO_CND, 4), r0, Src(SPR_TEXTURE, 0), Src(SPR_INPUT, 1), Src(SPR_INPUT, 0)}})},
      {"I!", {Op(SIO_MOV, 2), r0, Src(SPR_INPUT, 0) | SRCMOD_COMP}},
      {"I~", {Op(SIO_MOV, 2), r0, Src(SPR_INPUT, 0) | SRCMOD_NEG}},
      {"I_", {Op(SIO_MOV, 2), r0 | PSMOD_SATURATE, Src(SPR_INPUT, 0)}},
      {"Ia", {Op(SIO_MOV, 2), r0, Reg(SPR_INPUT, 0) | kSwizzleW}},
      {"IJ\xB0", {Op(SIO_DP3, 3), r0, Src(SPR_INPUT, 0), Src(SPR_INPUT, 1)}},
      // A second value while r0 is on the stack goes to r1.
      {"AB*IJ*+", Join({tex0, tex1,
                        {Op(SIO_MUL, 3), r0, Src(SPR_TEXTURE, 0), Src(SPR_TEXTURE, 1), Op(SIO_MUL, 3), r1,
                         Src(SPR_INPUT, 0), Src(SPR_INPUT, 1), Op(SIO_ADD, 3), r0, Src(SPR_TEMP, 0), Src(SPR_TEMP, 1)}})},
      // X names r1: a result does not overwrite it while it is on the stack.
      {"XI*", {Op(SIO_MUL, 3), r0, Src(SPR_TEMP, 1), Src(SPR_INPUT, 0)}},
      {"AA*", Join({tex0, {Op(SIO_MUL, 3), r0, Src(SPR_TEXTURE, 0), Src(SPR_TEXTURE, 0)}})},
  };
  for (const Case& c : cases) {
    // Texture samples and constant definitions are gathered in the header list, so they precede
    // the arithmetic wherever their character stands in the string.
    std::vector<uint32_t> expected = Join({{kShaderVersion11}, c.tokens, {kShaderEnd}});
    EXPECT_EQ(Compile(c.string), expected) << c.string;
  }
  // No valid string may print an error.
  EXPECT_EQ(app.debug, "");
}

// An error never leaves the stream without a result: the code of "0" is put in its place. Texture
// samples already in the header stay, as for "AB", and a constant already defined is not defined
// again, so the single space yields one definition but two moves.
TEST_F(ShaderCode, BadStringsAreReportedAndCompiledAsZero)
{
  const uint32_t r0 = Dst(SPR_TEMP, 0);
  struct Case {
    const char* string;
    const char* messages;
    // Between the version and the end token; an empty list means the exact stream is not compared,
    // only its ending.
    std::vector<uint32_t> tokens;
  } cases[] = {
      {"AB", "shader string error: too much left on stack\n",
       Join({{kTex0[0], kTex0[1], kTex1[0], kTex1[1]}, kZeroDef, kZeroMove})},
      {"", "shader string error: stack empty\n", Join({kZeroDef, kZeroMove})},
      {"*", "shader string error: stack empty\n", Join({kZeroDef, kZeroMove})},
      // The space compiles "0" where it stands; reading goes on.
      {"I J*", "shader string error: unknown token\n",
       Join({kZeroDef, kZeroMove, {Op(SIO_MUL, 3), r0, Src(SPR_INPUT, 0), Src(SPR_INPUT, 1)}})},
      // A space alone: "0" for the space, then nothing is left.
      {" ", "shader string error: unknown token\nshader string error: stack empty\n",
       Join({kZeroDef, kZeroMove, kZeroMove})},
      // A third temporary does not exist.
      {"IJ*IJ*IJ*++", "shader string error: too many temporaries\n", {}},
  };
  for (const Case& c : cases) {
    // Messages pile up in the application, so each string starts with none.
    app.debug.clear();
    std::vector<uint32_t> tokens = Compile(c.string);
    EXPECT_EQ(app.debug, c.messages) << "'" << c.string << "'";
    if (!c.tokens.empty()) {
      EXPECT_EQ(tokens, Join({{kShaderVersion11}, c.tokens, {kShaderEnd}})) << "'" << c.string << "'";
    }
    // Whatever went before, a string that fails as a whole ends by moving
    // c0 = 0 into r0.
    ASSERT_GE(tokens.size(), 4u);
    // The last token is the end mark, so the three tokens of the move begin four from the end.
    bool endsAsZero = std::equal(kZeroMove.begin(), kZeroMove.end(), tokens.end() - 4);
    // "I J*" is the one exception: the bad character is replaced on the spot, and the valid
    // multiplication after it has the last word.
    EXPECT_EQ(endsAsZero, std::string(c.string) != "I J*") << "'" << c.string << "'";
  }
}

// Both lists refuse a token that does not fit by a fatal error instead of writing past their
// storage, and the count stays as it was.
TEST_F(ShaderCode, TokenListsHoldTheirLimits)
{
  sShaderCode code;
  EXPECT_EQ(code.headerCount, 1) << "the version";
  code.EmitHeader(1, 2, 3, 4, 5);
  code.EmitHeader(6, 7, 8, 9);
  code.EmitHeader(10, 11, 12);
  code.EmitHeader(13, 14);
  // The version, then 5 + 4 + 3 + 2 tokens: 1 + 14 = 15, so the last one lies at index 14.
  EXPECT_EQ(code.headerCount, 15);
  EXPECT_EQ(code.header[14], 14u);
  while (code.headerCount < sShaderCode::kMaxHeader)
    code.EmitHeader(0);
  EXPECT_FATAL(code.EmitHeader(0), "");
  EXPECT_EQ(code.headerCount, 255);
  // 12 x 5 + 3 = 63 tokens fill the arithmetic list, and a single further one is refused.
  for (int i = 0; i < 12; i++)
    code.EmitAlu(1, 2, 3, 4, 5);
  code.EmitAlu(1, 2, 3);
  EXPECT_EQ(code.aluCount, 63);
  EXPECT_FATAL(code.EmitAlu(0), "");
  // A def and a tex only once each.
  sShaderCode twice;
  twice.DefineConstant(2, 1, 2, 3, 4);
  twice.DefineConstant(2, 5, 6, 7, 8);
  twice.SampleTexture(1);
  twice.SampleTexture(1);
  // The version takes 1 token, a definition 6 and a sample 2. The repeated calls add none.
  EXPECT_EQ(twice.headerCount, 1 + 6 + 2);
  // Index 3 is the first value of the definition, after the version, the instruction and the
  // register. It is still 1, so the first definition wins over the second.
  EXPECT_EQ(twice.header[3], Bits(1));
}

TEST_F(ShaderCode, LongStringsOverflowTheArithmeticList)
{
  // 16 operations of four tokens fill more than 63.
  EXPECT_FATAL(Compile("IJ*J*J*J*J*J*J*J*J*J*J*J*J*J*J*J*"), "");
}

TEST_F(ShaderCode, DumpPrintsOneInstructionALine)
{
  sShaderCode code;
  sShaderCode::CompileString(&code, "AI*_1+");
  std::vector<uint32_t> tokens = Stream(code);
  sDumpShaderTokens(tokens.data(), int(tokens.size()));
  // The def line stands above the mul although "1" comes after "*" in the string, because the
  // header list is written out first.
  EXPECT_EQ(app.debug, "0000 ps_1_1\n"
                       "0001 tex t0\n"
                       "0002 def c1, 1, 1, 1, 1\n"
                       "0003 mul r0, t0, v0\n"
                       "0004 mov_sat r0, r0\n"
                       "0005 add r0, r0, c1\n");
  app.debug.clear();
  sShaderCode negated;
  sShaderCode::CompileString(&negated, "I~a!");
  tokens = Stream(negated);
  sDumpShaderTokens(tokens.data(), int(tokens.size()));
  // Each of "~", "a" and "!" emits a move of its own rather than joining its modifier to the one
  // before.
  EXPECT_EQ(app.debug, "0000 ps_1_1\n"
                       "0001 mov r0, -v0\n"
                       "0002 mov r0, r0.wwww\n"
                       "0003 mov r0, 1-r0\n");
  app.debug.clear();
  // A vertex shader built by hand, as the string compiler makes pixel shaders only. The mask 0x3
  // writes x and y, and the dump shows the two missing channels as underscores.
  const uint32_t vertex[] = {0xFFFE0101, Op(SIO_MOV, 2), Dst(SPR_RASTOUT, 0, 0x3 << kWriteMaskShift),
                             Src(SPR_CONST, 2), kShaderEnd};
  sDumpShaderTokens(vertex, 5);
  EXPECT_EQ(app.debug, "0000 vs_1_1\n0001 mov oPos.xy__, c2\n");
}

// ---------------------------------------------------------------- layers

bool HasState(const sLayerStates& states, uint32_t index, uint32_t value)
{
  // The first entry with the index decides. An index that is absent gives false just like one with
  // another value, so a false result does not tell the two apart.
  for (int i = 0; i < states.count; i++)
    if (states.index[i] == index)
      return states.value[i] == value;
  return false;
}

TEST_F(ShaderCode, StageLayerRunsItsStagesAndEndsTheChain)
{
  sMtrlStageLayer layer;
  layer.translation = 7;
  // The colour operations lie in the low half, eight bits apart, and the alpha operations in the
  // high half. So 1 << 16 is the alpha operation of stage 0, and stage 1 has colour operation 0.
  layer.stageOps = 3 | 1 << 16;  // stage 0: colour cur * t, alpha t; stage 1 unused
  sShaderCode one;
  sTranslateStageLayer(one, layer);
  EXPECT_EQ(layer.translation, 0u);
  std::vector<uint32_t> expected = {kShaderVersion11,
                                    kTex0[0],
                                    kTex0[1],
                                    Op(SIO_MUL, 3),
                                    Dst(SPR_TEMP, 0, kWriteXYZ),
                                    Src(SPR_INPUT, 0),
                                    Src(SPR_TEXTURE, 0),
                                    Op(SIO_MOV, 2),
                                    Dst(SPR_TEMP, 0, kWriteW),
                                    Src(SPR_TEXTURE, 0),
                                    kShaderEnd};
  EXPECT_EQ(Stream(one), expected);
  // The stage after the last used one is switched off in both colour and alpha, which ends the
  // fixed stage chain there.
  EXPECT_TRUE(HasState(one.states, sStageStateIndex(1, TSS_COLOROP), TOP_DISABLE));
  EXPECT_TRUE(HasState(one.states, sStageStateIndex(1, TSS_ALPHAOP), TOP_DISABLE));

  // Now 5 << 8 gives stage 1 a colour operation, and the end of the chain moves on to stage 2.
  layer.stageOps = 3 | 5 << 8 | 2 << 16;  // stage 1: colour r0 + t1; its alpha op 0 keeps r0.w
  sShaderCode two;
  sTranslateStageLayer(two, layer);
  std::vector<uint32_t> tokens = Stream(two);
  const uint32_t add[] = {Op(SIO_ADD, 3), Dst(SPR_TEMP, 0, kWriteXYZ) | PSMOD_SATURATE, Src(SPR_TEMP, 0),
                          Src(SPR_TEXTURE, 1)};
  // Only the new instruction is looked for, since the rest of the stream is not the point here.
  EXPECT_NE(std::search(tokens.begin(), tokens.end(), std::begin(add), std::end(add)), tokens.end());
  EXPECT_TRUE(HasState(two.states, sStageStateIndex(2, TSS_COLOROP), TOP_DISABLE));
  EXPECT_FALSE(HasState(two.states, sStageStateIndex(1, TSS_COLOROP), TOP_DISABLE));
}

// Bit s of the expected translation stands for a stage the mode leaves out: mode 1 gives 12 for
// stages 2 and 3, mode 2 gives 8 for stage 3. Modes 0 and 3 leave out none.
TEST_F(ShaderCode, ShaderLayerModesLimitTheirStages)
{
  struct Case {
    uint32_t mode;
    uint32_t translation;
  } cases[] = {{0, 0}, {1, 12}, {2, 8}, {3, 0}};
  for (const Case& c : cases) {
    sMtrlShaderLayer layer;
    layer.mode = c.mode;
    layer.texWord[0] = 0xD00;  // projected
    layer.texWord[1] = 0x100;  // coordinate set 1
    std::strcpy(layer.shader, "AB*");
    sShaderCode code;
    sCompileShaderLayer(code, layer);
    EXPECT_EQ(layer.translation, c.translation) << c.mode;
    EXPECT_TRUE(HasState(code.states, sStageStateIndex(0, TSS_TEXTURETRANSFORMFLAGS), TTFF_PROJECTED));
    EXPECT_TRUE(HasState(code.states, sStageStateIndex(1, TSS_TEXTURETRANSFORMFLAGS), TTFF_DISABLE));
    for (int s = 0; s < 4; s++)
      EXPECT_TRUE(HasState(code.states, sStageStateIndex(s, TSS_TEXCOORDINDEX), uint32_t(s)));
    // Stage 0 (0xD00) adds no coordinate flag; stage 1 adds set 1's; stages 2
    // and 3 of modes 1 and 2 pass 0xF00, the others word 0 (set 0).
    uint32_t flags = c.mode == 1 || c.mode == 2 ? 0x20u : 0x30u;
    EXPECT_EQ(code.states.flags, flags) << c.mode;
  }
  struct Bad {
    uint32_t mode;
    int stage;
  } bad[] = {{4, 0}, {1, 2}, {1, 3}, {2, 3}};
  // Mode 4 is out of range by itself. The other rows set a texture word on a stage that their mode
  // leaves out, which is fatal rather than ignored.
  for (const Bad& b : bad) {
    sMtrlShaderLayer layer;
    layer.mode = b.mode;
    layer.texWord[b.stage] = b.stage ? 1 : 0;
    sShaderCode code;
    EXPECT_FATAL(sCompileShaderLayer(code, layer), "");
  }
}

TEST_F(ShaderCode, ShaderLayerDefinesItsBlendFactorAsC3)
{
  sMtrlShaderLayer layer;
  layer.blendFactor = 0xFF336699;
  // A string filling its whole storage without an end.
  std::memset(layer.shader, 'I', sizeof layer.shader);
  sShaderCode code;
  sCompileShaderLayer(code, layer);
  EXPECT_EQ(app.debug, "shader string error: too much left on stack\n");
  // The factor is an ARGB word: red 0x33 becomes 0.2 in x and blue 0x99 becomes 0.6 in z. The
  // constant is defined even though the string itself failed.
  EXPECT_NEAR(code.constants[3][0], 0x33 / 255.0f, 1e-6f);
  EXPECT_NEAR(code.constants[3][2], 0x99 / 255.0f, 1e-6f);
  EXPECT_EQ(code.constants[3][3], 1.0f);
}

}  // namespace

namespace {

TEST_F(ShaderCode, OldTransformSettersSaySoAndStillSet)
{
  sEngine engine;
  sFMatrix m;
  m.Identity();
  // Neither call needs an open window or a device, so a bare engine object is enough.
  engine.SetTexTransform(48, m);
  engine.SetTransform(TS_WORLD, m);
  EXPECT_EQ(app.debug, "sEngine::SetTexTransform: No longer in use, replaced by sMaterial->Transform\n"
                       "sEngine::SetTransform: No longer in use, replaced by sMaterial->Transform\n");
  // The next check compares the whole text, so the first two messages have to go.
  app.debug.clear();
  // The notice about the old call is printed before the state number is checked, so both lines
  // appear before the fatal error.
  EXPECT_FATAL(engine.SetTexTransform(8, m), "");
  EXPECT_EQ(app.debug, "sEngine::SetTexTransform: No longer in use, replaced by sMaterial->Transform\n"
                       "Unknown TransformState!!!\n");
}

}  // namespace
