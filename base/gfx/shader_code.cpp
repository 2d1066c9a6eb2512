#include "base/gfx/shader_code.hpp"

#include "base/core/debug.hpp"
#include "platform/gpu.hpp"

#include <cstdio>
#include <cstring>

using namespace platform::gpu;

// Shader strings, one character a token, in stack notation:
//
//   char    pops      pushes  instruction (d: r0, or r1 while r0 is on the stack)
//   0-3     -         cN      c0 = 0, c1 = 1, c2 = 0.5 (defined on first use);
//                             c3 is the layer's blend factor
//   A-D     -         tN      tex tN in the header (once)
//   I J     -         v0 v1   the diffuse and specular colours
//   X       -         r1
//   *       a b       d       mul d, a, b
//   +       a b       d       add d, a, b
//   -       a b       d       sub d, a, b
//   &       a b f     d       lrp d, f, b, a    (a + f * (b - a))
//   >       a b s     d       cnd d, s, a, b    (s > 0.5 ? a : b)
//   <       a b s     d       cnd d, s, b, a    (s > 0.5 ? b : a)
//   !       a         d       mov d, 1 - a
//   ~       a         d       mov d, -a
//   _       a         d       mov_sat d, a
//   a       a         d       mov d, a.wwww
//   0xB0    a b       d       dp3 d, a, b
//
// Any other character: "unknown token", "0" is compiled at that point and
// reading goes on. An operation with too few operands: "stack empty", and
// the string ends there as "0". A value needing a third temporary, or more
// operands than the stack holds: "too many temporaries" or "too much left
// on stack", and the string ends there as "0".

namespace {

constexpr uint32_t Instruction(uint32_t opcode, int parameters)
{
  return opcode | uint32_t(parameters) << kShaderLengthShift;
}

uint32_t Source(uint32_t reg)
{
  return reg | kSwizzleIdentity;
}

const uint32_t kR0 = ShaderParam(SPR_TEMP, 0);
const uint32_t kR1 = ShaderParam(SPR_TEMP, 1);

void Report(const char* text)
{
  sDPrintF("shader string error: %s\n", text);
}

bool OnStack(const sShaderCode& code, uint32_t reg)
{
  for (int i = 0; i < code.stackCount; i++)
    if (code.stack[i] == reg)
      return true;
  return false;
}

// What a character pushes as an operand; 0 when it is no operand.
uint32_t Operand(sShaderCode& code, uint8_t c)
{
  static const float kValues[3] = {0.0f, 1.0f, 0.5f};
  if (c >= '0' && c <= '3') {
    int n = c - '0';
    if (n < 3)
      code.DefineConstant(n, kValues[n], kValues[n], kValues[n], kValues[n]);
    return ShaderParam(SPR_CONST, uint32_t(n));
  }
  if (c >= 'A' && c <= 'D') {
    code.SampleTexture(c - 'A');
    return ShaderParam(SPR_TEXTURE, uint32_t(c - 'A'));
  }
  if (c == 'I' || c == 'J')
    return ShaderParam(SPR_INPUT, uint32_t(c - 'I'));
  if (c == 'X')
    return kR1;
  return 0;
}

struct Operation {
  uint8_t c;
  int pops;
};
const Operation kOperations[] = {
    {'*', 2}, {'+', 2}, {'-', 2}, {'&', 3}, {'>', 3}, {'<', 3}, {'!', 1}, {'~', 1}, {'_', 1}, {'a', 1}, {0xB0, 2},
};

int Pops(uint8_t c)
{
  for (const Operation& op : kOperations)
    if (op.c == c)
      return op.pops;
  return -1;
}

// Emits the operation on the popped operands s[] into d.
void EmitOperation(sShaderCode& code, uint8_t c, uint32_t d, const uint32_t* s)
{
  uint32_t dest = d | kWriteAll;
  switch (c) {
  case '*': code.EmitAlu(Instruction(SIO_MUL, 3), dest, Source(s[0]), Source(s[1])); break;
  case '+': code.EmitAlu(Instruction(SIO_ADD, 3), dest, Source(s[0]), Source(s[1])); break;
  case '-': code.EmitAlu(Instruction(SIO_SUB, 3), dest, Source(s[0]), Source(s[1])); break;
  case '&': code.EmitAlu(Instruction(SIO_LRP, 4), dest, Source(s[2]), Source(s[1]), Source(s[0])); break;
  case '>': code.EmitAlu(Instruction(SIO_CND, 4), dest, Source(s[2]), Source(s[0]), Source(s[1])); break;
  case '<': code.EmitAlu(Instruction(SIO_CND, 4), dest, Source(s[2]), Source(s[1]), Source(s[0])); break;
  case '!': code.EmitAlu(Instruction(SIO_MOV, 2), dest, Source(s[0]) | SRCMOD_COMP); break;
  case '~': code.EmitAlu(Instruction(SIO_MOV, 2), dest, Source(s[0]) | SRCMOD_NEG); break;
  case '_': code.EmitAlu(Instruction(SIO_MOV, 2), dest | PSMOD_SATURATE, Source(s[0])); break;
  case 'a': code.EmitAlu(Instruction(SIO_MOV, 2), dest, s[0] | kSwizzleW); break;
  default: code.EmitAlu(Instruction(SIO_DP3, 3), dest, Source(s[0]), Source(s[1])); break;
  }
}

// Compiles "0" on an empty stack, keeping the stack as it was.
void CompileZero(sShaderCode& code)
{
  uint32_t saved[sShaderCode::kMaxStack];
  int savedCount = code.stackCount;
  std::memcpy(saved, code.stack, sizeof saved);
  code.stackCount = 0;
  sShaderCode::CompileString(&code, "0");
  std::memcpy(code.stack, saved, sizeof saved);
  code.stackCount = savedCount;
}

// Reports the error and ends the string as "0".
void Fail(sShaderCode& code, const char* text)
{
  Report(text);
  code.stackCount = 0;
  CompileZero(code);
}

}  // namespace

sShaderCode::sShaderCode()
{
  EmitHeader(kShaderVersion11);
}

void sShaderCode::Append(uint32_t* list, int& count, int limit, uint32_t token)
{
  sVERIFY(count < limit);
  list[count++] = token;
}

void sShaderCode::DefineConstant(int reg, float x, float y, float z, float w)
{
  sVERIFY(reg >= 0 && reg < 4);
  if (definedConstants & (1u << reg))
    return;
  definedConstants |= 1u << reg;
  float* v = constants[reg];
  v[0] = x, v[1] = y, v[2] = z, v[3] = w;
  uint32_t bits[4];
  std::memcpy(bits, v, sizeof bits);
  EmitHeader(Instruction(SIO_DEF, 5), ShaderParam(SPR_CONST, uint32_t(reg)) | kWriteAll);
  EmitHeader(bits[0], bits[1], bits[2], bits[3]);
}

void sShaderCode::SampleTexture(int texture)
{
  sVERIFY(texture >= 0 && texture < 4);
  if (sampledTextures & (1u << texture))
    return;
  sampledTextures |= 1u << texture;
  EmitHeader(Instruction(SIO_TEX, 1), ShaderParam(SPR_TEXTURE, uint32_t(texture)) | kWriteAll);
}

void sShaderCode::CompileString(sShaderCode* code, const char* string)
{
  for (const char* p = string; *p; p++) {
    uint8_t c = uint8_t(*p);
    if (uint32_t operand = Operand(*code, c)) {
      if (code->stackCount == kMaxStack)
        return Fail(*code, "too much left on stack");
      code->stack[code->stackCount++] = operand;
      continue;
    }
    int pops = Pops(c);
    if (pops < 0) {
      Report("unknown token");
      CompileZero(*code);
      continue;
    }
    if (code->stackCount < pops)
      return Fail(*code, "stack empty");
    code->stackCount -= pops;
    const uint32_t* s = code->stack + code->stackCount;
    uint32_t d = !OnStack(*code, kR0) ? kR0 : !OnStack(*code, kR1) ? kR1 : 0;
    if (!d)
      return Fail(*code, "too many temporaries");
    EmitOperation(*code, c, d, s);
    code->stack[code->stackCount++] = d;
  }
  if (code->stackCount >= 2)
    return Fail(*code, "too much left on stack");
  if (code->stackCount == 0)
    return Fail(*code, "stack empty");
  if (code->stack[0] != kR0)
    code->EmitAlu(Instruction(SIO_MOV, 2), kR0 | kWriteXYZ, Source(code->stack[0]));
}

int sShaderCode::Tokens(uint32_t* out) const
{
  std::memcpy(out, header, size_t(headerCount) * 4);
  std::memcpy(out + headerCount, alu, size_t(aluCount) * 4);
  out[headerCount + aluCount] = kShaderEnd;
  return headerCount + aluCount + 1;
}

// ---------------------------------------------------------------- dump

namespace {

const char* OpcodeName(uint32_t opcode)
{
  switch (opcode) {
  case SIO_MOV: return "mov";
  case SIO_ADD: return "add";
  case SIO_SUB: return "sub";
  case SIO_MAD: return "mad";
  case SIO_MUL: return "mul";
  case SIO_DP3: return "dp3";
  case SIO_DP4: return "dp4";
  case SIO_LRP: return "lrp";
  case SIO_TEX: return "tex";
  case SIO_CND: return "cnd";
  case SIO_DEF: return "def";
  case SIO_CMP: return "cmp";
  default: return "?";
  }
}

void AppendRegister(char* line, size_t size, uint32_t token)
{
  static const char* kRastOut[3] = {"oPos", "oFog", "oPsize"};
  static const char* kLetters[4] = {"r", "v", "c", "t"};
  uint32_t type = ShaderParamType(token), number = token & 0x7FF;
  size_t used = std::strlen(line);
  if (type < 4)
    std::snprintf(line + used, size - used, "%s%d", kLetters[type], int(number));
  else if (type == SPR_RASTOUT && number < 3)
    std::snprintf(line + used, size - used, "%s", kRastOut[number]);
  else if (type == SPR_LABEL)
    std::snprintf(line + used, size - used, "label");
  else
    std::snprintf(line + used, size - used, "?%d", int(number));
}

void Append(char* line, size_t size, const char* text)
{
  size_t used = std::strlen(line);
  std::snprintf(line + used, size - used, "%s", text);
}

void AppendDest(char* line, size_t size, uint32_t token)
{
  if (token & PSMOD_SATURATE)
    Append(line, size, "_sat");
  Append(line, size, " ");
  AppendRegister(line, size, token);
  uint32_t mask = token >> kWriteMaskShift & 0xF;
  if (mask != 0xF) {
    const char* xyzw = "xyzw";
    char text[8];
    std::snprintf(text, sizeof text, ".%c%c%c%c", mask & 1 ? xyzw[0] : '_', mask & 2 ? xyzw[1] : '_',
                  mask & 4 ? xyzw[2] : '_', mask & 8 ? xyzw[3] : '_');
    Append(line, size, text);
  }
}

void AppendSource(char* line, size_t size, uint32_t token)
{
  Append(line, size, ", ");
  uint32_t modifier = token & SRCMOD_MASK;
  if (modifier == SRCMOD_NEG)
    Append(line, size, "-");
  else if (modifier == SRCMOD_COMP)
    Append(line, size, "1-");
  AppendRegister(line, size, token);
  uint32_t swizzle = token >> kSwizzleShift & 0xFF;
  if (swizzle != 0xE4) {
    const char* xyzw = "xyzw";
    char text[8];
    std::snprintf(text, sizeof text, ".%c%c%c%c", xyzw[swizzle & 3], xyzw[swizzle >> 2 & 3], xyzw[swizzle >> 4 & 3],
                  xyzw[swizzle >> 6 & 3]);
    Append(line, size, text);
  }
}

}  // namespace

void sDumpShaderTokens(const uint32_t* tokens, int count)
{
  if (count < 1)
    return;
  char line[256];
  std::snprintf(line, sizeof line, "%04d %s_%d_%d\n", 0, (tokens[0] >> 16) == 0xFFFE ? "vs" : "ps",
                int(tokens[0] >> 8 & 0xFF), int(tokens[0] & 0xFF));
  sDPrintF("%s", line);
  for (int at = 1, number = 1; at < count; number++) {
    uint32_t instruction = tokens[at];
    if (instruction == kShaderEnd)
      break;
    int length = int(instruction >> kShaderLengthShift & 0xF);
    if (at + 1 + length > count)
      break;
    const uint32_t* p = tokens + at + 1;
    std::snprintf(line, sizeof line, "%04d %s", number, OpcodeName(instruction & 0xFFFF));
    if (length > 0)
      AppendDest(line, sizeof line, p[0]);
    if ((instruction & 0xFFFF) == SIO_DEF) {
      for (int i = 1; i < length; i++) {
        float value;
        std::memcpy(&value, &p[i], sizeof value);
        char text[32];
        std::snprintf(text, sizeof text, ", %g", double(value));
        Append(line, sizeof line, text);
      }
    } else {
      for (int i = 1; i < length; i++)
        AppendSource(line, sizeof line, p[i]);
    }
    Append(line, sizeof line, "\n");
    sDPrintF("%s", line);
    at += 1 + length;
  }
}
