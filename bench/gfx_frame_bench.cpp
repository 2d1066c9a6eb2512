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
#include "tests/base/gfx/null_device.hpp"

// Must stand before SDL_opengl.h is included: the macro makes the header declare entry points such
// as glGenBuffers and glBindBuffer, which FrameDirectGl calls by name.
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
// Placements fills rows of 20, so rows 0 to 19 exist, and one frame draws 400 x 12 = 4800
// triangles.
constexpr int kCubes = 400;  // 20 x 20, 12 triangles each

// Position, then normal, 24 bytes without padding. Both paths depend on this layout: EngineScene
// copies the raw bytes into the geometry, and FrameDirectGl gives the normal's offset as a literal
// 12.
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
    // b is n x a. For n = (1,0,0), a is (0,0,1) and b is (0,-1,0), and a x b gives n again. This
    // keeps the winding the same on all six faces.
    float b[3] = {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
    // Taken before the face's corners are appended, so the indices below are relative to them.
    // Faces share no corners because their normals differ, which gives 24 vertices and 36 indices.
    uint16_t first = uint16_t(vertices.size());
    for (int c = 0; c < 4; c++) {
      // Bit 0 of c picks the side along a, bit 1 the side along b: corners 0 to 3 are (-,-),
      // (+,-), (-,+), (+,+).
      float s = (c & 1) ? 0.5f : -0.5f, t = (c & 2) ? 0.5f : -0.5f;
      vertices.push_back({n[0] * 0.5f + a[0] * s + b[0] * t, n[1] * 0.5f + a[1] * s + b[1] * t,
                          n[2] * 0.5f + a[2] * s + b[2] * t, n[0], n[1], n[2]});
    }
    // In the (a, b) plane both 0,1,3 and 0,3,2 turn counter-clockwise. GL_CULL_FACE in
    // FrameDirectGl would drop the outer faces if this order were reversed.
    for (int i : {0, 1, 3, 0, 3, 2})
      indices.push_back(uint16_t(first + i));
  }
}

// Object matrices: a 20 x 20 wall of turned cubes 40 units ahead.
std::vector<sFMatrix> Placements()
{
  std::vector<sFMatrix> matrices(kCubes);
  for (int i = 0; i < kCubes; i++) {
    // The periods 7, 5 and 3 have no common factor, so a combination of angles returns only after
    // 105 cubes.
    matrices[i].SetRotation(0.3f * float(i % 7), 0.2f * float(i % 5), 0.1f * float(i % 3));
    // The translation sits in row 3. Cube 45 is in column 5 of row 2, at x = -9 and y = -11.25;
    // the whole wall is centred, from -19 to 19 and from -14.25 to 14.25.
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
// Shared by every EngineScene, which opens the device when built and closes it when destroyed, so
// two scenes must not be alive at once.
sEngine gEngine;

int IgnoreMessages(const platform::WindowMessage&)
{
  return 0;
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
    // Chosen before OpenDevice, so that the device opened below comes from the selected adapter.
    sSetAdapterFactory(nullDevice ? MakeNullAdapter : nullptr);
    sPlatformState& p = sPlatform;
    // Two benchmarks build scenes in one process; the reset keeps state left by the earlier one
    // out of this one.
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
    // A raw copy of 24 x 24 = 576 bytes: the flags passed to AllocMemory must describe exactly the
    // layout of CubeVertex. Both arrays are filled before Upload.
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
  // Geometry and material go while the device is still open, and the device before its window.
  // Clearing the factory keeps a null adapter from reaching the next scene.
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
      // The address points into the scene's own vector, which is not resized after construction,
      // so it stays valid through EndFrame.
      sRenderJob* job = gEngine.AddJob(cube, material, &matrix);
      job->kind = RJ_CALLBACK;
      job->callback = LitDraw;
      // Bits 0 and 1 are set, matching the two slots filled by SetLight in the constructor.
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
  // Counts each cube as one item, so the items rate is jobs per second, with BeginView, EndView
  // and EndFrame spread over the 400 jobs.
  state.SetItemsProcessed(state.iterations() * kCubes);
}

// ---------------------------------------------------------------- plain OpenGL

void FrameDirectGl(benchmark::State& state)
{
  // Attributes affect only windows and contexts created afterwards. The compatibility profile is
  // required because the core profile has no glLightfv, glLoadMatrixf or client-state arrays.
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
  // With a buffer bound to GL_ARRAY_BUFFER the pointer arguments are byte offsets into it, so the
  // binding above must come first.
  glVertexPointer(3, GL_FLOAT, sizeof(CubeVertex), nullptr);
  glNormalPointer(GL_FLOAT, sizeof(CubeVertex), reinterpret_cast<const void*>(12));
  glViewport(0, 0, kWidth, kHeight);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // With w = 0 this is a direction towards the light, hence the negated form of the engine light's
  // direction.
  const GLfloat direction[4] = {0.3f, 0.5f, 0.8f, 0.0f};
  const GLfloat diffuse[4] = {0.9f, 0.9f, 0.9f, 1.0f};
  const GLfloat ambient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Half extents of 1 and 0.75 at distance 1 become 40 and 30 at the wall's distance of 40, so
  // every cube is in view.
  glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // OpenGL transforms the position by the modelview matrix current at this call. The identity must
  // be loaded first, or the light would turn with it.
  glLightfv(GL_LIGHT0, GL_POSITION, direction);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  std::vector<sFMatrix> matrices = Placements();
  for (auto _ : state) {
    // The engine's clear colour: 0x20, 0x30 and 0x40 over 256 are 0.125, 0.1875 and 0.25.
    glClearColor(0.125f, 0.1875f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const sFMatrix& m : matrices) {
      // OpenGL reads columns, so row 3 in memory becomes the translation column and no transpose
      // is needed.
      glLoadMatrixf(&m.m[0][0]);
      glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    }
    SDL_GL_SwapWindow(window);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  // The buffers need their context current to be deleted, and the context goes before its window.
  glDeleteBuffers(2, buffers);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

}  // namespace

// With UseRealTime the rate counter divides by wall-clock time, while the CPU column covers all
// threads of the process.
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
  // Keeps SDL's video up for the whole run; FrameDirectGl creates its window without initialising
  // SDL itself.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Comes after the benchmarks, when each scene has released its geometry and material.
  sDelete(sBrokerInstance);
  return 0;
}
