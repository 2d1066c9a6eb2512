#pragma once
// Pixel-shader token streams (platform/gpu.hpp) translated into the body of
// a GLSL fragment program. The pipeline wraps the body with the inputs it
// reads (colours, the stages' texture coordinates and samplers, constants)
// and with alpha test and fog after it.

#include "platform/gl/gl_common.hpp"

#include <string>

namespace platform::gpu::gl {

constexpr int kPixelConstants = 8;
constexpr int kPixelTextures = 4;

struct PixelProgram {
  // GLSL statements that leave the result in r0. They read v_diffuse,
  // v_specular, u_c[0..7] and call ps_sampleN() for each texture N.
  std::string body;
  uint32_t textures = 0;  // bit N: texture N is sampled
  uint32_t serial = 0;    // distinct for every shader a device made
};

// False when the stream does not translate: a missing or unknown version,
// an unknown opcode, a wrong length, a register out of range, a non-finite
// constant or no end token within the limit.
bool TranslatePixelShader(const uint32_t* tokens, PixelProgram& out);

class GlDevice;

class GlPixelShader final : public PixelShader {
public:
  GlPixelShader(GlDevice* device, PixelProgram program);
  void Release() override;

  GlDevice* device_;
  PixelProgram program_;

protected:
  ~GlPixelShader() override = default;
};

}  // namespace platform::gpu::gl
