/*
 * Translates pixel-shader token streams into GLSL statements and gives the result to an object
 * that lives as long as its owner wants it. TranslatePixelShader walks the stream one instruction
 * at a time: a table gives the source count of an opcode, the parameters become GLSL register
 * names, and one assignment per instruction is appended as text. Constant definitions gather in a
 * string of their own that goes ahead of the code. The walk gives up at the first token it cannot
 * express, and the body is written only when the end token is reached. The shader object holds a
 * reference on its device until it is released.
 */
#include "platform/gl/gl_pixel_shader.hpp"

#include "platform/gl/gl_device.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform::gpu::gl {

namespace {

// A stream longer than this without its end token is refused.
constexpr int kMaxTokens = 4096;

// The source count fixes the length of an instruction: one destination plus the sources, so
// SIO_MAD must carry 4 parameters. SIO_TEX has no source because its destination number also names
// the texture.
struct OpInfo {
  uint32_t opcode;
  int sources;
};
const OpInfo kOps[] = {
    {SIO_MOV, 1}, {SIO_ADD, 2}, {SIO_SUB, 2}, {SIO_MAD, 3}, {SIO_MUL, 2}, {SIO_DP3, 2},
    {SIO_DP4, 2}, {SIO_LRP, 3}, {SIO_TEX, 0}, {SIO_CND, 3}, {SIO_CMP, 3},
};

const OpInfo* FindOp(uint32_t opcode)
{
  for (const OpInfo& op : kOps)
    if (op.opcode == opcode)
      return &op;
  return nullptr;
}

// The GLSL name of a register a parameter may name; empty when it may not.
std::string RegisterName(uint32_t token, bool destination)
{
  // A token without this bit is no parameter at all.
  if (!(token & kParamBit))
    return {};
  uint32_t number = token & 0x7FF;
  switch (ShaderParamType(token)) {
  // The limits match the variables the body declares: r0 and r1, t0 to t3, v0 and v1, c0 to c7.
  // Inputs and constants have no name as a destination, which keeps instructions from writing
  // them; SIO_DEF asks with destination false to get past that.
  case SPR_TEMP: return number < 2 ? "r" + std::to_string(number) : std::string();
  case SPR_TEXTURE: return number < uint32_t(kPixelTextures) ? "t" + std::to_string(number) : std::string();
  case SPR_INPUT: return !destination && number < 2 ? "v" + std::to_string(number) : std::string();
  case SPR_CONST: return !destination && number < uint32_t(kPixelConstants) ? "c" + std::to_string(number) : std::string();
  default: return {};
  }
}

const char kComponents[] = "xyzw";

bool Source(uint32_t token, std::string& out)
{
  std::string name = RegisterName(token, false);
  if (name.empty())
    return false;
  // Two bits per component, x in the lowest pair. 0xE4 is 11 10 01 00, the plain xyzw order, and
  // needs no suffix; 0x1B gives ".wzyx".
  uint32_t swizzle = token >> kSwizzleShift & 0xFF;
  if (swizzle != 0xE4) {
    name += '.';
    for (int i = 0; i < 4; i++)
      name += kComponents[swizzle >> (2 * i) & 3];
  }
  // The modifier goes around the swizzled name in parentheses, so Expression can join it to
  // operators or append ".xyz" to it as one operand.
  switch (token & SRCMOD_MASK) {
  case SRCMOD_NONE: break;
  case SRCMOD_NEG: name = "(-" + name + ")"; break;
  case SRCMOD_COMP: name = "(vec4(1.0) - " + name + ")"; break;
  default: return false;
  }
  out = name;
  return true;
}

std::string FloatText(uint32_t bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof value);
  char text[32];
  // Nine significant digits bring a 32-bit float back exactly.
  std::snprintf(text, sizeof text, "%.9g", double(value));
  std::string s = text;
  // A whole number prints without a point: "1" becomes "1.0", a float literal, while "1e+10" stays
  // as it is.
  if (s.find_first_of(".e") == std::string::npos)
    s += ".0";
  return s;
}

// Infinities and NaN have no GLSL literal, so constants pass through here before FloatText prints
// them.
bool Finite(uint32_t bits)
{
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return std::isfinite(value);
}

// Each result is a vec4, which the component selection of the caller relies on. GLSL's mix(a, b,
// t) gives a at t = 0, so the second and third sources swap places and the first becomes the
// weight. SIO_CND takes s[1] where s[0] is above 0.5; the default is SIO_CMP, the one table opcode
// left, and takes s[1] where s[0] is at least 0.
std::string Expression(uint32_t opcode, const std::string* s)
{
  switch (opcode) {
  case SIO_MOV: return s[0];
  case SIO_ADD: return s[0] + " + " + s[1];
  case SIO_SUB: return s[0] + " - " + s[1];
  case SIO_MAD: return s[0] + " * " + s[1] + " + " + s[2];
  case SIO_MUL: return s[0] + " * " + s[1];
  case SIO_DP3: return "vec4(dot(" + s[0] + ".xyz, " + s[1] + ".xyz))";
  case SIO_DP4: return "vec4(dot(" + s[0] + ", " + s[1] + "))";
  case SIO_LRP: return "mix(" + s[2] + ", " + s[1] + ", " + s[0] + ")";
  case SIO_CND: return "mix(" + s[2] + ", " + s[1] + ", vec4(greaterThan(" + s[0] + ", vec4(0.5))))";
  default: return "mix(" + s[2] + ", " + s[1] + ", vec4(greaterThanEqual(" + s[0] + ", vec4(0.0))))";
  }
}

}  // namespace

bool TranslatePixelShader(const uint32_t* tokens, PixelProgram& out)
{
  out = PixelProgram{};
  uint32_t version = tokens[0];
  if ((version >> 16) != 0xFFFF || (version & 0xFFFF) < 0x101 || (version & 0xFFFF) > 0x200)
    return false;
  std::string defs, code;
  for (int at = 1; at < kMaxTokens;) {
    uint32_t instruction = tokens[at];
    uint32_t opcode = instruction & 0xFFFF;
    if (instruction == kShaderEnd) {
      // The definitions follow the c0 to c7 loads, so a constant defined in the shader wins over
      // the uploaded value.
      out.body = "  vec4 r0 = vec4(0.0), r1 = vec4(0.0);\n"
                 "  vec4 t0 = vec4(0.0), t1 = vec4(0.0), t2 = vec4(0.0), t3 = vec4(0.0);\n"
                 "  vec4 v0 = v_diffuse, v1 = v_specular;\n"
                 "  vec4 c0 = u_c[0], c1 = u_c[1], c2 = u_c[2], c3 = u_c[3];\n"
                 "  vec4 c4 = u_c[4], c5 = u_c[5], c6 = u_c[6], c7 = u_c[7];\n" +
                 defs + code;
      return true;
    }
    if (instruction & 0x80000000u)
      return false;
    int length = int(instruction >> kShaderLengthShift & 0xF);
    if (at + 1 + length >= kMaxTokens)
      return false;
    const uint32_t* p = tokens + at + 1;
    // Stepping on before the checks lets each continue below land on the next instruction.
    at += 1 + length;
    if (opcode == SIO_DEF) {
      std::string name = RegisterName(p[0], false);
      if (length != 5 || ShaderParamType(p[0]) != SPR_CONST || name.empty())
        return false;
      for (int i = 1; i < 5; i++)
        if (!Finite(p[i]))
          return false;
      defs += "  " + name + " = vec4(" + FloatText(p[1]) + ", " + FloatText(p[2]) + ", " + FloatText(p[3]) + ", " +
              FloatText(p[4]) + ");\n";
      continue;
    }
    const OpInfo* op = FindOp(opcode);
    if (!op || length != 1 + op->sources)
      return false;
    std::string dest = RegisterName(p[0], true);
    if (dest.empty())
      return false;
    if (opcode == SIO_TEX) {
      if (ShaderParamType(p[0]) != SPR_TEXTURE)
        return false;
      // RegisterName has already held the number below kPixelTextures.
      uint32_t n = p[0] & 0x7FF;
      out.textures |= 1u << n;
      code += "  " + dest + " = ps_sample" + std::to_string(n) + "();\n";
      continue;
    }
    std::string s[3];
    for (int i = 0; i < op->sources; i++)
      if (!Source(p[1 + i], s[i]))
        return false;
    std::string value = Expression(opcode, s);
    if (p[0] & PSMOD_SATURATE)
      value = "clamp(" + value + ", 0.0, 1.0)";
    if ((p[0] & ~(0xFu << kWriteMaskShift | PSMOD_SATURATE | 0xF0007FFFu)) != 0)
      return false;  // shifts and other result modifiers
    uint32_t mask = p[0] >> kWriteMaskShift & 0xF;
    if (mask == 0)
      return false;
    std::string components;
    for (int i = 0; i < 4; i++)
      if (mask & (1u << i))
        components += kComponents[i];
    // Selecting the same components on both sides keeps the others unchanged: mask 0x7 writes
    // "r0.xyz = (...).xyz".
    code += "  " + dest + "." + components + " = (" + value + ")." + components + ";\n";
  }
  // The limit was reached without an end token.
  return false;
}

GlPixelShader::GlPixelShader(GlDevice* device, PixelProgram program) : device_(device), program_(std::move(program))
{
  device_->AddRef();
}

void GlPixelShader::Release()
{
  // The device drops its pointer while the object still exists. Its address is then kept in a
  // local, since members are gone after the delete, and Unref comes last because this may have
  // been the last reference.
  device_->Forget(this);
  GlDevice* device = device_;
  delete this;
  device->Unref();
}

}  // namespace platform::gpu::gl
