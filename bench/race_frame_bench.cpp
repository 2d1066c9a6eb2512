// Frames of a race level's landscape (a generated 2048 x 1024 level) drawn
// along the downhill course at 800x600, 1024x768 and 1280x1024 on the real
// device (Mesa llvmpipe): the engine's tiles selected by distance and
// blended between levels, against the same heightfield drawn whole at its
// full resolution, textured, by the simplest OpenGL code in the same run.
// The camera flies the same path in both: a point of the course every
// frame, 4 m above the snow, looking down the course.
//
// With a display (DISPLAY or WAYLAND_DISPLAY, and no headless
// SDL_VIDEODRIVER) every window is shown and its events pumped, as a
// player's is; without one everything draws offscreen. The labels say
// which.
//
// The whole race frame (bench/race_replay.*) is measured first, each size
// in a process of its own: wall-clock frames per second (with the offscreen
// figure beside the mapped one), processor time per frame (llvmpipe draws
// on worker threads), the resident memory while racing. Frames per second
// and resident memory are set against a peer game's figures on this
// machine, processor time against the plain heightfield, and frames per
// second once more against the plain heightfield's. The start of the game binary
// (bench/start_replay.*) gives the time from exec to its first picture and
// to its intro's first picture, the latter against the peer's first
// picture. The landscape frame alone and the share of the race frame spent
// painting follow without a reference.

#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/texture.hpp"
#include "base/gfx/viewport.hpp"
#include "bench/bench_window.hpp"
#include "bench/race_replay.hpp"
#include "bench/start_replay.hpp"
#include "main/race/landscape.hpp"
#include "main/race/landscape_material.hpp"
#include "main/race/level_data.hpp"
#include "platform/window.hpp"
#include "tools/content/level_generator.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kEyeHeight = 4.0f;
constexpr float kNear = 0.5f, kFar = 5000.0f;
constexpr int kPathPoints = 240;

struct Pose {
  sFVector position, right, up, back;
};

sFVector Cross(const sFVector& a, const sFVector& b)
{
  return sFVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

sFVector Unit(const sFVector& v)
{
  float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return sFVector{v.x / length, v.y / length, v.z / length};
}

// The level and the camera path, made once for every benchmark.
struct Level {
  Level()
  {
    GenerateLevel(LevelGeneratorOptions(), landscape, data);
    const Course& course = data.courses[0];
    // Points evenly along the course's nodes, each looking at the next.
    std::vector<sFVector> at;
    for (int i = 0; i < kPathPoints + 1; i++) {
      float f = float(i) / float(kPathPoints) * float(course.nodeCount - 1);
      int n = std::min(int(f), course.nodeCount - 2);
      float t = f - float(n);
      const sFVector& a = course.nodes[n].aim;
      const sFVector& b = course.nodes[n + 1].aim;
      sFVector p{a.x + (b.x - a.x) * t, 0, a.z + (b.z - a.z) * t};
      p.y = data.HeightAt(p) + kEyeHeight;
      at.push_back(p);
    }
    for (int i = 0; i < kPathPoints; i++) {
      Pose pose;
      pose.position = at[size_t(i)];
      sFVector ahead = at[size_t(i + 1)];
      sFVector forward = Unit(sFVector{ahead.x - pose.position.x, -0.2f * std::hypot(ahead.x - pose.position.x, ahead.z - pose.position.z), ahead.z - pose.position.z});
      pose.right = Unit(Cross(forward, sFVector{0, 1, 0}));
      pose.up = Cross(pose.right, forward);
      pose.back = sFVector{-forward.x, -forward.y, -forward.z};
      path.push_back(pose);
    }
  }
  Landscape landscape;
  LevelData data;
  std::vector<Pose> path;
};

Level& TheLevel()
{
  static Level level;
  return level;
}

// ---------------------------------------------------------------- ours

// A copy of the level's material whose textures are new ones of the same
// pictures: a texture keeps the device texture it was first drawn with,
// and that goes with the device a run closes.
LandscapeMaterial* MaterialOfThisDevice(const LandscapeMaterial& level)
{
  LandscapeMaterial* material = sNEW(LandscapeMaterial);
  material->Copy(&level);
  for (int slot = 0; slot < 4; slot++) {
    if (!level.textures[slot])
      continue;
    sTexture* texture = sNEW(sTexture);
    texture->source = level.textures[slot]->source;
    if (texture->source)
      texture->source->AddRef();
    material->SetTexture(slot, texture);
    texture->Release();
  }
  return material;
}

void RaceFrameOurs(benchmark::State& state, int width, int height)
{
  Level& level = TheLevel();
  // Windowed: a full-screen window would take the display's own size.
  OpenBenchWindow(width, height, true);
  // The generated level's textures and lightmaps.
  LandscapeMaterial* material = MaterialOfThisDevice(*level.data.material);
  level.landscape.ApplyMaterial(material);
  size_t frame = 0;
  int64_t tiles = 0;
  for (auto _ : state) {
    platform::PumpMessages();
    const Pose& pose = level.path[frame++ % level.path.size()];
    sViewport view;
    view.Init();
    view.rotation.m[0][0] = pose.right.x, view.rotation.m[0][1] = pose.right.y, view.rotation.m[0][2] = pose.right.z;
    view.rotation.m[1][0] = pose.up.x, view.rotation.m[1][1] = pose.up.y, view.rotation.m[1][2] = pose.up.z;
    view.rotation.m[2][0] = pose.back.x, view.rotation.m[2][1] = pose.back.y, view.rotation.m[2][2] = pose.back.z;
    view.position = pose.position;
    view.nearPlane = kNear;
    view.farPlane = kFar;
    view.clearColour = 0xFF8090B0;
    level.landscape.SelectTiles(view);
    level.landscape.DrawTiles();
    gBenchEngine.BeginView(view, nullptr, nullptr);
    level.landscape.Paint(view);
    gBenchEngine.EndView();
    gBenchEngine.EndFrame();
    tiles += level.landscape.DrawnCount();
  }
  // Every row of this program has the same counter: "value" (with a label
  // for a figure that is not a time).
  state.counters["value"] = 0;
  // The render objects go while the device is open; the next size makes
  // its own.
  LandscapeMaterial* bare = sNEW(LandscapeMaterial);
  bare->flatShaded = 1;
  level.landscape.ApplyMaterial(bare);
  bare->Release();
  material->Release();
  CloseBenchWindow();
}

// ---------------------------------------------------------------- plain OpenGL

// The whole grid at full resolution in one static buffer, textured with a
// small generated checker, drawn in one call a frame. Its frames per second
// go to `fps`.
void RaceFramePlainGl(benchmark::State& state, int width, int height, double* fps)
{
  Level& level = TheLevel();
  const Landscape& land = level.landscape;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  SDL_GL_SetSwapInterval(0);

  struct Vertex {
    float x, y, z, u, v;
  };
  const int w = land.Width() + 1, d = land.Depth() + 1;
  std::vector<Vertex> vertices;
  vertices.reserve(size_t(w) * size_t(d));
  for (int z = 0; z < d; z++)
    for (int x = 0; x < w; x++)
      vertices.push_back(Vertex{land.OriginX() + land.Cell() * float(x), land.GridHeight(x, z),
                                land.OriginZ() + land.Cell() * float(z), float(x) / 8.0f, float(z) / 8.0f});
  std::vector<uint32_t> indices;
  indices.reserve(size_t(w - 1) * size_t(d - 1) * 6);
  for (int z = 0; z + 1 < d; z++)
    for (int x = 0; x + 1 < w; x++) {
      uint32_t l = uint32_t(z * w + x);
      for (uint32_t i : {l, l + uint32_t(w) + 1, l + 1, l, l + uint32_t(w), l + uint32_t(w) + 1})
        indices.push_back(i);
    }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(Vertex), nullptr);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(12));

  std::vector<uint32_t> checker(64 * 64);
  for (int i = 0; i < 64 * 64; i++)
    checker[size_t(i)] = ((i / 8 + i / 512) & 1) ? 0xFFE0E0E0u : 0xFFB0B0B8u;
  GLuint texture;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker.data());
  glEnable(GL_TEXTURE_2D);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  double aspect = double(height) / double(width);
  glFrustum(-kNear, kNear, -kNear * aspect, kNear * aspect, kNear, kFar);
  glMatrixMode(GL_MODELVIEW);
  size_t frame = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    const Pose& pose = level.path[frame++ % level.path.size()];
    const sFVector& r = pose.right;
    const sFVector& u = pose.up;
    const sFVector& b = pose.back;
    const sFVector& e = pose.position;
    const GLfloat view[16] = {r.x, u.x, b.x, 0, r.y, u.y, b.y, 0, r.z, u.z, b.z, 0,
                              -(r.x * e.x + r.y * e.y + r.z * e.z), -(u.x * e.x + u.y * e.y + u.z * e.z),
                              -(b.x * e.x + b.y * e.y + b.z * e.z), 1};
    glLoadMatrixf(view);
    glClearColor(0.5f, 0.56f, 0.69f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    SDL_GL_SwapWindow(window);
  }
  *fps = double(state.iterations()) / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["value"] = 0;
  glDeleteTextures(1, &texture);
  glDeleteBuffers(2, buffers);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

// A figure measured elsewhere as a row of its own: `value` in `unit`.
void RegisterValue(const std::string& name, bool ok, std::function<double()> value, std::string unit)
{
  benchmark::RegisterBenchmark(name.c_str(),
                               [=](benchmark::State& state) {
                                 for (auto _ : state) {
                                 }
                                 if (!ok)
                                   state.SkipWithError("the run failed");
                                 state.counters["value"] = value();
                                 state.SetLabel(unit);
                               })
      ->Iterations(1);
}

std::string Where(bool mapped)
{
  return mapped ? "(mapped window)" : "(offscreen: no display)";
}

// What a peer open-source 3D ski racing game measures on this machine and
// renderer (Mesa llvmpipe, 15 cores): its race's frames per second at a
// size (the middle of five runs) and, at 1024x768, its resident memory
// while racing (the middle of its range, 163-173 MB); its first menu
// picture comes 0.25-0.31 s after its start.
struct PeerFigures {
  double fps;
  double residentMb;
};
constexpr PeerFigures kPeer800{192, 0}, kPeer1024{155, 168}, kPeer1280{118.5, 0};
constexpr double kPeerFirstPictureS = 0.28;

struct SizeRuns {
  RaceReplayResult race;       // on the display when there is one
  RaceReplayResult offscreen;  // the same offscreen, when there is a display
  double plainFps = 0;         // the plain heightfield's, set by its row
};

// The whole race frame of a size (measured before any window opened):
// frames per second and resident memory against the peer's, processor
// time and frames per second against the plain heightfield; the landscape
// frame alone and the engine's share of the race frame follow.
void Register(const char* size, int width, int height, SizeRuns& runs, const PeerFigures& peer, bool display)
{
  const RaceReplayResult& race = runs.race;
  const std::string where = Where(race.mapped);
  RegisterValue(std::string("RaceFrame") + size + "/ours", race.ok, [&race] { return race.cpuMs; },
                "ms per run of processor time " + where);
  benchmark::RegisterBenchmark((std::string("RaceFrame") + size + "/ref:plain-gl").c_str(),
                               [=, &runs](benchmark::State& state) {
                                 RaceFramePlainGl(state, width, height, &runs.plainFps);
                               })
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  RegisterValue(std::string("RaceFrameFps") + size + "/ours", race.ok, [&race] { return 1000.0 / race.frameMs; },
                "fps " + where);
  RegisterValue(std::string("RaceFrameFps") + size + "/ref:peer", true, [peer] { return peer.fps; },
                "fps (the peer's race on this machine)");
  RegisterValue(std::string("RaceFrameFpsVsPlainGl") + size + "/ours", race.ok,
                [&race] { return 1000.0 / race.frameMs; }, "fps " + where);
  RegisterValue(std::string("RaceFrameFpsVsPlainGl") + size + "/ref:plain-gl", true, [&runs] { return runs.plainFps; },
                "fps of the plain heightfield " + where);
  if (display) {
    const RaceReplayResult& off = runs.offscreen;
    RegisterValue(std::string("RaceFrameFpsOffscreen") + size + "/ours", off.ok,
                  [&off] { return 1000.0 / off.frameMs; }, "fps (offscreen)");
  }
  RegisterValue(std::string("RaceResident") + size + "/ours", race.ok, [&race] { return race.residentMb; },
                "MB resident while racing");
  if (peer.residentMb > 0)
    RegisterValue(std::string("RaceResident") + size + "/ref:peer", true, [peer] { return peer.residentMb; },
                  "MB resident while racing");
  benchmark::RegisterBenchmark((std::string("RaceLandscape") + size + "/ours").c_str(),
                               [=](benchmark::State& state) { RaceFrameOurs(state, width, height); })
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  RegisterValue(std::string("RaceFrameEngineShare") + size + "/ours", race.ok,
                [&race] { return race.paintShare * 100.0; }, "% of the frame painting");
}

// The race frame at 1024x768 with the post-processing passes (option 2)
// against the same run without them (option 1: the same landscape
// shading, which option 0 changes), processor time a frame.
void RegisterPostFx(const RaceReplayResult& on, const RaceReplayResult& off)
{
  RegisterValue("RaceFramePostFx1024/ours", on.ok, [&on] { return on.cpuMs; }, "ms per run");
  RegisterValue("RaceFramePostFx1024/ref:no-postfx", off.ok, [&off] { return off.cpuMs; }, "ms per run");
}

// The content tool's files for the game's start: the folder the
// environment names (VARNO2006_PFAD, as the game reads it), else made here
// below `scratch`.
std::string ContentFolder(const std::string& scratch)
{
  if (const char* given = std::getenv("VARNO2006_PFAD"))
    return given;
  std::string folder = scratch + "/content";
  std::string command = std::string(KANDRELL_MKCONTENT) + " " + folder + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0 ? folder : std::string();
}

}  // namespace

int main(int argc, char** argv)
{
  // On the display when there is one, else headless.
  const bool display = platform::HasWindowSystem();
  if (!display)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The whole races and the game's starts first, each in a process of its
  // own, before this one opens anything.
  constexpr int kRaceFrames = 300;
  constexpr int kStarts = 5;
  static SizeRuns runs[3];
  for (int i = 0; i < 3; i++) {
    runs[i].race = RunRaceReplay(i, kRaceFrames, !display);
    if (display)
      runs[i].offscreen = RunRaceReplay(i, kRaceFrames, true);
  }
  static const RaceReplayResult postFx = RunRaceReplay(1, kRaceFrames, !display, 2);
  char scratch[] = "/tmp/kandrell_race_frame_XXXXXX";
  StartReplayResult start;
  if (mkdtemp(scratch)) {
    std::string content = ContentFolder(scratch);
    if (!content.empty())
      start = RunStartReplay(content.c_str(), kStarts);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
  }
  StartBenchEngine();
  RegisterValue("StartToFirstFrame/ours", start.ok, [&start] { return start.firstPresentS; },
                "s from exec to the first picture " + Where(start.mapped));
  RegisterValue("StartToFirstIntroFrame/ours", start.ok, [&start] { return start.introPictureS; },
                "s from exec to the intro's first picture " + Where(start.mapped));
  RegisterValue("StartToFirstIntroFrame/ref:peer", true, [] { return kPeerFirstPictureS; },
                "s from exec to the peer's first menu picture");
  Register("800", 800, 600, runs[0], kPeer800, display);
  Register("1024", 1024, 768, runs[1], kPeer1024, display);
  Register("1280", 1280, 1024, runs[2], kPeer1280, display);
  RegisterPostFx(postFx, runs[1].race);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
