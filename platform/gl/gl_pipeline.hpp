#pragma once
// The fixed-function stages as GLSL programs: lighting with any number of
// lights (range, attenuation and spot falloff), vertex fog, texture
// coordinate generation and transforms, the texture-stage operations,
// alpha test and the specular add, or a pixel shader in place of the
// stage operations. A program is generated for each
// combination of states that shapes the code and kept in a cache; the
// values (matrices, colours, fog range) are uniforms uploaded when they
// changed since the program last saw them.

#include "platform/gl/gl_common.hpp"
#include "platform/gl/gl_pixel_shader.hpp"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gpu::gl {

// Texture kinds a stage can sample.
enum TextureKind : uint8_t { TEXKIND_NONE = 0, TEXKIND_2D = 1, TEXKIND_CUBE = 2 };

// The device's states that the stages read. The device writes it and bumps
// the counter of what it changed.
struct FixedState {
  uint32_t render[kRenderStateCount];
  uint32_t stage[kMaxTextureStages][kTextureStageStateCount];
  Matrix world, view, projection;
  Matrix texture[kMaxTextureStages];
  Material material;
  std::vector<Light> lights;       // by light index
  std::vector<uint8_t> enabled;    // by light index
  uint8_t textureKind[kMaxTextureStages] = {};
  uint32_t fvf = 0;
  Viewport viewport{};
  // The pixel shader in place of the stage operations (null none) and its
  // constants.
  const PixelProgram* pixel = nullptr;
  float pixelConstants[kPixelConstants][4] = {};

  // Change counters.
  uint32_t shapeVersion = 1;      // anything that changes the generated code
  uint32_t transformVersion = 1;  // world, view, projection
  uint32_t lightVersion = 1;      // lights, their enabling, the view
  uint32_t materialVersion = 1;   // material, ambient
  uint32_t valueVersion = 1;      // fog values, alpha reference, factor, texture matrices, viewport
};

class Pipeline {
public:
  Pipeline();
  ~Pipeline();
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Makes the program of the current states current and brings its
  // uniforms up to date. False when it could not be built (logged once).
  bool Use(const FixedState& state);
  // Forgets every program (the context is going away).
  void Clear();
  int ProgramCount() const { return int(programs_.size()); }

private:
  struct Program;
  std::string MakeKey(const FixedState& state) const;
  Program* Build(const std::string& key, const FixedState& state);
  void Upload(Program& program, const FixedState& state);

  std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
  Program* current_ = nullptr;
  uint32_t keyVersion_ = 0;  // shapeVersion the current key was made for
  std::vector<int> activeLights_;
};

}  // namespace platform::gpu::gl
