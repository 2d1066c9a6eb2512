// Frames of lit cubes at 1024x768 on the real device (Mesa llvmpipe when
// there is no GPU): the engine's frame (jobs, sort, state cache, generated
// lighting programs, present) against the same cubes drawn by the simplest
// fixed-function OpenGL code in the same run; and the engine's own cost per
// job, measured on a device that does nothing.
//
// The engine runs full screen, as the game does by default. Frame times are
// the process's CPU time per frame (llvmpipe draws on worker threads); the
// frames per second by the clock are printed as the "fps" counter.

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/device_context.hpp"
#include "base/gfx/device_state.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/geometry.hpp"
#include "base/gfx/light.hpp"
#include "base/gfx/material.hpp"
#include "base/gfx/render_job.hpp"
#include "base/gfx/viewport.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/window.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace platform::gpu;

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kCubes = 400;  // 20 x 20, 12 triangles each

struct CubeVertex {
  float x, y, z, nx, ny, nz;
};

// A unit cube, counter-clockwise from outside.
void Cube(std::vector<CubeVertex>& vertices, std::vector<uint16_t>& indices)
{
  static const float kFaces[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const auto& n : kFaces) {
    // Two axes across the face with (a x b) = n.
    float a[3] = {n[1], n[2], n[0]};
    float b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
    uint16_t first = uint16_t(vertices.size());
    for (int c = 0; c < 4; c++) {
      float s = (c & 1) ? 0.5f : -0.5f, t = (c & 2) ? 0.5f : -0.5f;
      vertices.push_back({n[0] * 0.5f + a[0] * s + b[0] * t, n[1] * 0.5f + a[1] * s + b[1] * t,
                          n[2] * 0.5f + a[2] * s + b[2] * t, n[0], n[1], n[2]});
    }
    for (int i : {0, 1, 3, 0, 3, 2})
      indices.push_back(uint16_t(first + i));
  }
}

// Object matrices: a 20 x 20 wall of turned cubes 40 units ahead.
std::vector<sFMatrix> Placements()
{
  std::vector<sFMatrix> matrices(kCubes);
  for (int i = 0; i < kCubes; i++) {
    matrices[i].SetRotation(0.3f * float(i % 7), 0.2f * float(i % 5), 0.1f * float(i % 3));
    matrices[i].m[3][0] = -19.0f + 2.0f * float(i % 20);
    matrices[i].m[3][1] = -14.25f + 1.5f * float(i / 20);
    matrices[i].m[3][2] = -40.0f;
  }
  return matrices;
}

class QuietApp : public sApplication {
public:
  void DebugPrint(const char*) override {}
};
QuietApp gApp;
sEngine gEngine;

int IgnoreMessages(const platform::WindowMessage&)
{
  return 0;
}

// ---------------------------------------------------------------- a device that does nothing

class NullSurface final : public Surface {
public:
  explicit NullSurface(const SurfaceDesc& desc) : desc_(desc), bits_(size_t(desc.width) * desc.height * 4) {}
  void Release() override { delete this; }
  void GetDesc(SurfaceDesc& desc) override { desc = desc_; }
  Result LockRect(LockedRect& locked, const Rect*, uint32_t) override
  {
    locked = {int(desc_.width) * 4, bits_.data()};
    return OK;
  }
  Result UnlockRect() override { return OK; }

private:
  SurfaceDesc desc_;
  std::vector<uint8_t> bits_;
};

class NullTexture final : public Texture {
public:
  NullTexture(uint32_t w, uint32_t h) : level_(new NullSurface({FMT_A8R8G8B8, 0, POOL_MANAGED, w, h})) {}
  void Release() override
  {
    level_->Release();
    delete this;
  }
  uint32_t GetLevelCount() override { return 1; }
  Surface* GetSurfaceLevel(uint32_t) override { return level_; }
  Result LockRect(uint32_t, LockedRect& locked, const Rect* rect, uint32_t flags) override
  {
    return level_->LockRect(locked, rect, flags);
  }
  Result UnlockRect(uint32_t) override { return OK; }

private:
  NullSurface* level_;
};

class NullCube final : public CubeTexture {
public:
  void Release() override { delete this; }
  uint32_t GetLevelCount() override { return 1; }
  Result LockRect(uint32_t, uint32_t, LockedRect& locked, const Rect* rect, uint32_t flags) override
  {
    return face_.LockRect(locked, rect, flags);
  }
  Result UnlockRect(uint32_t, uint32_t) override { return OK; }

private:
  struct Face {
    std::vector<uint8_t> bits = std::vector<uint8_t>(64 * 64 * 4);
    Result LockRect(LockedRect& locked, const Rect*, uint32_t)
    {
      locked = {256, bits.data()};
      return OK;
    }
  } face_;
};

template <class Base>
class NullBuffer final : public Base {
public:
  explicit NullBuffer(uint32_t length) : memory_(length) {}
  void Release() override { delete this; }
  Result Lock(uint32_t offset, uint32_t, void** data, uint32_t) override
  {
    *data = memory_.data() + offset;
    return OK;
  }
  Result Unlock() override { return OK; }

private:
  std::vector<uint8_t> memory_;
};

class NullDevice final : public Device {
public:
  NullDevice(uint32_t w, uint32_t h) : back_({FMT_X8R8G8B8, USAGE_RENDERTARGET, POOL_DEFAULT, w, h}),
                                       depth_({FMT_D24X8, USAGE_DEPTHSTENCIL, POOL_DEFAULT, w, h}) {}
  void Release() override { delete this; }
  Result TestCooperativeLevel() override { return OK; }
  Result Reset(PresentParams&) override { return OK; }
  Result Present(const Rect*, const Rect*) override { return OK; }
  void GetDeviceCaps(Caps& caps) override
  {
    caps = Caps{};
    caps.vertexShaderVersion = 0xFFFE0200;
    caps.pixelShaderVersion = 0xFFFF0200;
    caps.maxTextureWidth = caps.maxTextureHeight = 4096;
    caps.separateAlphaBlend = true;
  }
  Result GetBackBuffer(Surface** surface) override { return Keep(&back_, surface); }
  Result GetDepthStencilSurface(Surface** surface) override { return Keep(&depth_, surface); }
  Result GetFrontBufferData(Surface*) override { return OK; }
  Result CreateTexture(uint32_t w, uint32_t h, uint32_t, uint32_t, Format, Pool, Texture** texture) override
  {
    *texture = new NullTexture(w, h);
    return OK;
  }
  Result CreateCubeTexture(uint32_t, uint32_t, uint32_t, Format, Pool, CubeTexture** texture) override
  {
    *texture = new NullCube();
    return OK;
  }
  Result CreateOffscreenPlainSurface(uint32_t w, uint32_t h, Format format, Pool pool, Surface** surface) override
  {
    *surface = new NullSurface({format, 0, pool, w, h});
    return OK;
  }
  Result CreateDepthStencilSurface(uint32_t w, uint32_t h, Format format, Surface** surface) override
  {
    *surface = new NullSurface({format, USAGE_DEPTHSTENCIL, POOL_DEFAULT, w, h});
    return OK;
  }
  Result CreateVertexBuffer(uint32_t length, uint32_t, uint32_t, Pool, VertexBuffer** buffer) override
  {
    *buffer = new NullBuffer<VertexBuffer>(length);
    return OK;
  }
  Result CreateIndexBuffer(uint32_t length, uint32_t, Format, Pool, IndexBuffer** buffer) override
  {
    *buffer = new NullBuffer<IndexBuffer>(length);
    return OK;
  }
  Result SetRenderTarget(uint32_t, Surface*) override { return OK; }
  Result SetDepthStencilSurface(Surface*) override { return OK; }
  Result SetViewport(const Viewport&) override { return OK; }
  Result Clear(uint32_t, uint32_t, float, uint32_t) override { return OK; }
  Result BeginScene() override { return OK; }
  Result EndScene() override { return OK; }
  Result StretchRect(Surface*, const Rect*, Surface*, const Rect*, uint32_t) override { return OK; }
  Result ColorFill(Surface*, const Rect*, uint32_t) override { return OK; }
  Result SetTransform(TransformType, const Matrix&) override { return OK; }
  Result SetVertexShaderConstantF(uint32_t, const float*, uint32_t) override { return OK; }
  Result CreatePixelShader(const uint32_t*, PixelShader** shader) override
  {
    *shader = nullptr;
    return ERR_INVALIDCALL;
  }
  Result SetPixelShader(PixelShader*) override { return OK; }
  Result SetPixelShaderConstantF(uint32_t, const float*, uint32_t) override { return OK; }
  Result SetMaterial(const Material&) override { return OK; }
  Result SetLight(uint32_t, const Light&) override { return OK; }
  Result LightEnable(uint32_t, bool) override { return OK; }
  Result SetRenderState(RenderState, uint32_t) override { return OK; }
  Result SetTextureStageState(uint32_t, TextureStageState, uint32_t) override { return OK; }
  Result SetSamplerState(uint32_t, SamplerState, uint32_t) override { return OK; }
  Result SetTexture(uint32_t, BaseTexture*) override { return OK; }
  Result SetFVF(uint32_t) override { return OK; }
  Result SetStreamSource(uint32_t, VertexBuffer*, uint32_t, uint32_t) override { return OK; }
  Result SetIndices(IndexBuffer*) override { return OK; }
  Result DrawIndexedPrimitive(PrimitiveType, int32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return OK; }
  Result DrawPrimitive(PrimitiveType, uint32_t, uint32_t) override { return OK; }
  void ForceDeviceLost(int) override {}
  const char* RendererName() override { return "none"; }

private:
  // The device's own surfaces: a release by the engine keeps them.
  class Own final : public Surface {
  public:
    explicit Own(const SurfaceDesc& desc) : desc_(desc) {}
    void Release() override {}
    void GetDesc(SurfaceDesc& desc) override { desc = desc_; }
    Result LockRect(LockedRect&, const Rect*, uint32_t) override { return ERR_INVALIDCALL; }
    Result UnlockRect() override { return ERR_INVALIDCALL; }

  private:
    SurfaceDesc desc_;
  };
  static Result Keep(Own* own, Surface** surface)
  {
    *surface = own;
    return OK;
  }
  Own back_, depth_;
};

class NullAdapter final : public Adapter {
public:
  void Release() override { delete this; }
  Result GetDisplayMode(DisplayMode& mode) override
  {
    mode = {kWidth, kHeight, 60, FMT_X8R8G8B8};
    return OK;
  }
  Result CheckDeviceFormat(Format, uint32_t usage, ResourceType, Format format) override
  {
    if (usage & USAGE_DEPTHSTENCIL)
      return format == FMT_D24X8 ? OK : ERR_NOTAVAILABLE;
    return OK;
  }
  Result CheckDepthStencilMatch(Format, Format, Format) override { return OK; }
  Result CreateDevice(uint32_t, PresentParams& params, Device** device) override
  {
    // A size of 0 is the window's.
    *device = new NullDevice(params.backBufferWidth ? params.backBufferWidth : kWidth,
                             params.backBufferHeight ? params.backBufferHeight : kHeight);
    return OK;
  }
};

Adapter* MakeNullAdapter()
{
  return new NullAdapter();
}

// ---------------------------------------------------------------- the engine's frame

void LitDraw(sRenderJob* job)
{
  SetDeviceState(sRenderStateIndex(RS_LIGHTING), 1);
  job->geometry->Draw();
}

// A window with the engine's device, a cube geometry and a light.
struct EngineScene {
  explicit EngineScene(bool nullDevice)
  {
    sSetAdapterFactory(nullDevice ? MakeNullAdapter : nullptr);
    sPlatformState& p = sPlatform;
    p = sPlatformState{};
    p.clientWidth = p.deviceWidth = kWidth;
    p.clientHeight = p.deviceHeight = kHeight;
    p.windowFlags = WF_DIRECT3D | WF_FULLSCREEN;
    p.aspect = 1.3333334f;
    platform::WindowDesc desc{"bench", kWidth, kHeight, true, true, true};
    platform::CreateMainWindow(desc, IgnoreMessages);
    gEngine.OpenDevice(true, kWidth, kHeight);
    std::vector<CubeVertex> vertices;
    std::vector<uint16_t> indices;
    Cube(vertices, indices);
    cube = sNEW(sGeometry);
    cube->AllocMemory(int(vertices.size()), int(indices.size()), sKindFlags(GK_TRIANGLES) | GF_NORMAL);
    std::memcpy(cube->vertices, vertices.data(), vertices.size() * sizeof vertices[0]);
    std::memcpy(cube->indices, indices.data(), indices.size() * 2);
    cube->Upload();
    material = sNEW(sMaterial);
    matrices = Placements();
    sLight light{};
    light.kind = LK_DIRECTIONAL;
    light.red = light.green = light.blue = 0.9f;
    light.intensity = 1.0f;
    light.direction.Set(-0.3f, -0.5f, -0.8f);
    gEngine.SetLight(0, light);
    sLight ambient{};
    ambient.kind = LK_AMBIENT;
    ambient.red = ambient.green = ambient.blue = 0.15f;
    gEngine.SetLight(1, ambient);
  }
  ~EngineScene()
  {
    cube->Release();
    material->Release();
    gEngine.CloseDevice();
    platform::DestroyMainWindow();
    sSetAdapterFactory(nullptr);
  }
  void Frame()
  {
    sViewport view;
    view.Init();
    view.farPlane = 100.0f;
    view.nearPlane = 1.0f;
    view.clearColour = 0xFF203040;
    gEngine.BeginView(view, nullptr, nullptr);
    for (const sFMatrix& matrix : matrices) {
      sRenderJob* job = gEngine.AddJob(cube, material, &matrix);
      job->kind = RJ_CALLBACK;
      job->callback = LitDraw;
      job->lightSelector = 0x3;
    }
    gEngine.EndView();
    gEngine.EndFrame();
  }
  sGeometry* cube;
  sMaterial* material;
  std::vector<sFMatrix> matrices;
};

void FrameOurs(benchmark::State& state)
{
  EngineScene scene(false);
  for (auto _ : state)
    scene.Frame();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void JobCostOurs(benchmark::State& state)
{
  EngineScene scene(true);
  for (auto _ : state)
    scene.Frame();
  state.SetItemsProcessed(state.iterations() * kCubes);
}

// ---------------------------------------------------------------- plain OpenGL

void FrameDirectGl(benchmark::State& state)
{
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  SDL_GL_SetSwapInterval(1);
  std::vector<CubeVertex> vertices;
  std::vector<uint16_t> indices;
  Cube(vertices, indices);
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof vertices[0]), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(CubeVertex), nullptr);
  glNormalPointer(GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(12));
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat direction[4] = {0.3f, 0.5f, 0.8f, 0.0f};
  const GLfloat diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
  const GLfloat ambient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  std::vector<sFMatrix> matrices = Placements();
  for (auto _ : state) {
    glClearColor(0.125f, 0.1875f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const sFMatrix& m : matrices) {
      glLoadMatrixf(&m.m[0][0]);
      glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
    SDL_GL_SwapWindow(window);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  glDeleteBuffers(2, buffers);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

}  // namespace

BENCHMARK(FrameOurs)->Name("Frame/ours")->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDirectGl)
    ->Name("Frame/ref:direct-gl")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(JobCostOurs)->Name("JobCost/ours");

int main(int argc, char** argv)
{
  // Headless unless told otherwise, so that no display's refresh rate caps
  // the frames.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sApp = &gApp;
  sEng = &gEngine;
  StartEngine();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sDelete(sBrokerInstance);
  return 0;
}
