// Shader strings of any bytes: the compiler ends every string with one
// value in r0 or rejects it by overflowing its arithmetic list, and the
// stream it leaves is well formed: instruction lengths walk from the
// version to the end token, within the list limits.

#include "base/gfx/shader_code.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "platform/gpu.hpp"

#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

void CheckStream(const sShaderCode& code)
{
  Check(code.headerCount <= sShaderCode::kMaxHeader && code.aluCount <= sShaderCode::kMaxAlu);
  Check(code.stackCount <= 1);
  uint32_t tokens[sShaderCode::kMaxTokens];
  int count = code.Tokens(tokens);
  Check(tokens[0] == platform::gpu::kShaderVersion11);
  int at = 1;
  while (at < count - 1)
    at += 1 + int(tokens[at] >> platform::gpu::kShaderLengthShift & 0xF);
  Check(at == count - 1 && tokens[at] == platform::gpu::kShaderEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool started = false;
  if (!started) {
    StartFuzzEngine();
    started = true;
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  sShaderCode code;
  try {
    sShaderCode::CompileString(&code, text.c_str());
  } catch (const FuzzRejected&) {
    // The arithmetic list overflowed: a fatal limit, nothing to reset.
    return 0;
  }
  CheckStream(code);
  return 0;
}
