#pragma once
// sShaderCode: a pixel shader under construction, as device tokens
// (platform/gpu.hpp): a header list (the version, constant definitions,
// texture instructions), an arithmetic list, the constants defined so far,
// the operand stack of the shader-string compiler, and the device states
// that go with the layer the code is built from.

#include "base/gfx/layer_states.hpp"

#include <cstdint>

class sShaderCode {
public:
  static constexpr int kMaxHeader = 255;
  static constexpr int kMaxAlu = 63;
  static constexpr int kMaxStack = 32;
  // Header, arithmetic and the end token.
  static constexpr int kMaxTokens = kMaxHeader + kMaxAlu + 1;

  // Starts with the version token in the header.
  sShaderCode();

  // Append one to five tokens; beyond the list's limit an assertion.
  template <class... Tokens>
  void EmitHeader(Tokens... tokens)
  {
    static_assert(sizeof...(tokens) >= 1 && sizeof...(tokens) <= 5);
    (Append(header, headerCount, kMaxHeader, uint32_t(tokens)), ...);
  }
  template <class... Tokens>
  void EmitAlu(Tokens... tokens)
  {
    static_assert(sizeof...(tokens) >= 1 && sizeof...(tokens) <= 5);
    (Append(alu, aluCount, kMaxAlu, uint32_t(tokens)), ...);
  }

  // A def of constant c0-c3 in the header (once per constant: a second
  // definition is ignored).
  void DefineConstant(int reg, float x, float y, float z, float w);
  // A tex instruction for texture t0-t3 in the header (once per texture).
  void SampleTexture(int texture);

  // Compiles a shader string into the code (see shader_code.cpp for the
  // characters). A bad string is reported and compiled as "0".
  static void CompileString(sShaderCode* code, const char* string);

  // The finished stream: header, arithmetic, end token. Returns the count.
  int Tokens(uint32_t* out) const;

  uint32_t header[kMaxHeader];
  int headerCount = 0;
  uint32_t alu[kMaxAlu];
  int aluCount = 0;
  float constants[4][4] = {};
  uint32_t definedConstants = 0;  // bit per constant
  uint32_t sampledTextures = 0;   // bit per texture
  uint32_t stack[kMaxStack];      // parameter tokens of the operands
  int stackCount = 0;
  sLayerStates states;

private:
  static void Append(uint32_t* list, int& count, int limit, uint32_t token);
};

// Prints a token stream (up to its end token) as text, one instruction a
// line, through the debug output.
void sDumpShaderTokens(const uint32_t* tokens, int count);
