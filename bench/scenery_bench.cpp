// The forest and the crowd beside a course at 1024x768 on the real device
// (Mesa llvmpipe): 4000 placed trees and 1500 spectators drawn by the trees
// and audience effects as impostors (the atlases of four tree versions and
// eight posed spectators drawn every frame, then one billboard each),
// against the same trees and spectators drawn each as its mesh. The camera looks
// along the forest from its near end, as a racer does. And the impostor
// renderer's ordering of 5000 instances into its depth bands (buckets, no
// sort) against sorting their copies by depth.
#include "base/core/broker.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"
#include "base/core/random.hpp"
#include "base/draw/impostor_renderer.hpp"
#include "base/fx/fx_audience_effect.hpp"
#include "base/fx/fx_man.hpp"
#include "base/fx/fx_placements.hpp"
#include "base/fx/fx_trees_effect.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/application.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/startup.hpp"
#include "platform/window.hpp"
#include "tools/content/fx_content.hpp"
#include "tools/content/level_content.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTrees = 4000;
constexpr int kSpectators = 1500;
constexpr int kFrameMs = 16;
constexpr int kInstances = 5000;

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

// Two belts of trees along -z, 10 to 80 m either side of a course.
std::vector<FxBillboardSource> Forest()
{
  sRandomGen random{11};
  std::vector<FxBillboardSource> trees;
  for (int i = 0; i < kTrees; i++) {
    float side = i % 2 ? 1.0f : -1.0f;
    float x = side * (10.0f + random.Float(70.0f));
    float z = -random.Float(1500.0f);
    trees.push_back({x, 0.0f, z, 10.0f, 0xFFC0C0C0, 0});
  }
  return trees;
}

// Spectators in rows 6 to 12 m either side of the course over its first
// 600 m.
std::vector<FxBillboardSource> Crowd()
{
  sRandomGen random{12};
  std::vector<FxBillboardSource> crowd;
  for (int i = 0; i < kSpectators; i++) {
    float side = i % 2 ? 1.0f : -1.0f;
    crowd.push_back({side * (6.0f + random.Float(6.0f)), 0.0f, -random.Float(600.0f), 1.5f, 0xFFC0C0C0, 0});
  }
  return crowd;
}

// The effect banks and the forest's and crowd's placements in an archive of
// their own.
std::string WriteArchive()
{
  sPackWriter writer;
  for (const NamedBank& file : MakeFxFiles())
    writer.Add(file.name, file.bytes.data(), file.bytes.size(), sPackStorage::Stored);
  auto* placements = sNEW(FxPlacements);
  std::vector<FxBillboardSource> trees = Forest();
  placements->AddBillboards(FxTreesEffect::kId, trees.data(), int(trees.size()));
  std::vector<FxBillboardSource> crowd = Crowd();
  placements->AddBillboards(FxAudienceEffect::kId, crowd.data(), int(crowd.size()));
  std::vector<uint8_t> bytes = StreamOfRoot(placements, 1 << 20);
  writer.Add("level/forest_fx.scl", bytes.data(), bytes.size(), sPackStorage::Stored);
  std::string path = (std::filesystem::temp_directory_path() / "kandrell_scenery_bench.pak").string();
  writer.Save(path.c_str());
  return path;
}

sViewport Camera()
{
  sViewport view;
  view.Init();
  view.position = sFVector{0.0f, 4.0f, 20.0f};
  view.nearPlane = 0.5f;
  view.farPlane = 5000.0f;
  view.clearColour = 0xFF8FB4DC;
  view.clearFlags = 3;
  return view;
}

void OpenDevice()
{
  sPlatformState& p = sPlatform;
  p = sPlatformState{};
  p.clientWidth = p.deviceWidth = kWidth;
  p.clientHeight = p.deviceHeight = kHeight;
  p.windowFlags = WF_DIRECT3D;
  p.aspect = float(kWidth) / float(kHeight);
  platform::WindowDesc desc{"bench", kWidth, kHeight, false, true, true};
  platform::CreateMainWindow(desc, IgnoreMessages);
  gEngine.OpenDevice(true, kWidth, kHeight);
}

void CloseDevice()
{
  gEngine.CloseDevice();
  platform::DestroyMainWindow();
}

// A manager with the placements and the static and bone banks.
FxMan* ForestManager()
{
  auto* man = sNEW(FxMan);
  man->LoadPlacements("level/forest_fx.scl");
  man->LoadStaticMeshes("gfx/fx_man/fx_static_pch.fin");
  man->LoadBoneMeshes("gfx/fx_man/fx_bone_pch.fin");
  return man;
}

void SceneryImpostors(benchmark::State& state)
{
  OpenDevice();
  sSetRandomSeed(3);
  FxMan* man = ForestManager();
  auto* trees = sNEW(FxTreesEffect, nullptr);
  trees->textureDetail = 1;
  man->AddEffect(trees);
  auto* audience = sNEW(FxAudienceEffect, kAudienceScript);
  audience->resolution = 2;
  man->AddEffect(audience);
  man->InitEffects();
  sViewport view = Camera();
  for (auto _ : state) {
    platform::PumpMessages();
    man->Calc(kFrameMs);
    man->SetView(view);
    man->PrePaint();
    gEngine.BeginView(view, nullptr, nullptr);
    man->Paint();
    gEngine.EndView();
    gEngine.EndFrame();
  }
  state.counters["value"] = 0;
  sDelete(man);
  CloseDevice();
}

void SceneryMeshes(benchmark::State& state)
{
  OpenDevice();
  FxMan* man = ForestManager();
  int mesh = man->GetMesh(FxTreesEffect::kMeshId + 16);
  std::vector<FxBillboardSource> forest = Forest();
  std::vector<sFMatrix> placed(forest.size());
  for (size_t i = 0; i < forest.size(); i++) {
    placed[i].Identity();
    placed[i].m[3][0] = forest[i].x;
    placed[i].m[3][2] = forest[i].z;
  }
  std::vector<FxBillboardSource> crowd = Crowd();
  std::vector<sFMatrix> standing(crowd.size());
  for (size_t i = 0; i < crowd.size(); i++) {
    standing[i].Identity();
    standing[i].m[3][0] = crowd[i].x;
    standing[i].m[3][2] = crowd[i].z;
  }
  int spectators[FxAudienceEffect::kCells];
  for (int i = 0; i < FxAudienceEffect::kCells; i++)
    spectators[i] = man->GetMesh(FxAudienceEffect::kMeshId + uint32_t(i));
  sViewport view = Camera();
  sFMatrix identity;
  identity.Identity();
  float frame = 0.0f;
  for (auto _ : state) {
    platform::PumpMessages();
    man->SetView(view);
    gEngine.BeginView(view, nullptr, nullptr);
    for (const sFMatrix& m : placed)
      man->DrawMesh(mesh, &m, 0x80000001, 0.0f, -1);
    // Each spectator posed once a frame, shared by its standing places.
    frame += float(kFrameMs) * 0.04f;
    for (int spectator : spectators)
      man->DrawMeshAnimated(spectator, identity, 0x80000003, frame);
    for (size_t i = 0; i < standing.size(); i++)
      man->DrawMesh(spectators[i % FxAudienceEffect::kCells], &standing[i], 0x80000003, frame, -1);
    gEngine.EndView();
    gEngine.EndFrame();
  }
  state.counters["value"] = 0;
  sDelete(man);
  CloseDevice();
}

// Instances spread over the depth range ahead of a camera at the origin
// looking down -z.
std::vector<sBillboard> Instances()
{
  sRandomGen random{5};
  std::vector<sBillboard> instances(kInstances);
  for (sBillboard& b : instances)
    b.Init({random.Float(200.0f) - 100.0f, 0.0f, -random.Float(3200.0f)}, 10.0f, 0xFFFFFFFF);
  return instances;
}

void ImpostorOrderOurs(benchmark::State& state)
{
  std::vector<sBillboard> instances = Instances();
  constexpr int kLevels = 7, kBuckets = 8192;
  int limits[2 * kLevels + 1];
  impostor::BandLimits(kLevels, kBuckets, 40.0f, 2.0f, 0.1f, limits);
  std::vector<int> heads(kBuckets), next(kInstances);
  std::vector<sBillboard> out(kInstances);
  impostor::BandRun runs[2 * kLevels];
  for (auto _ : state) {
    int n = impostor::OrderByBands(instances.data(), kInstances, {0, 0, 1}, 0.0f, kBuckets / 3072.0f, limits,
                                   kLevels, 3072.0f, heads.data(), next.data(), out.data(), runs);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["value"] = 0;
}

void ImpostorOrderSort(benchmark::State& state)
{
  std::vector<sBillboard> instances = Instances();
  std::vector<std::pair<float, int>> keyed(kInstances);
  std::vector<sBillboard> out(kInstances);
  for (auto _ : state) {
    for (int i = 0; i < kInstances; i++)
      keyed[size_t(i)] = {instances[size_t(i)].position.z, i};
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < kInstances; i++)
      out[size_t(i)] = instances[size_t(keyed[size_t(i)].second)];
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["value"] = 0;
}

}  // namespace

int main(int argc, char** argv)
{
  if (!platform::HasWindowSystem())
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  sApp = &gApp;
  sEng = &gEngine;
  StartEngine();
  sInitMathTables();
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  std::string archive;
  {
    LevelBroker broker;
    archive = WriteArchive();
  }
  LevelBroker broker;
  OpenPackFile(archive.c_str());
  benchmark::RegisterBenchmark("SceneryFrame1024/ours", SceneryImpostors)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("SceneryFrame1024/ref:meshes", SceneryMeshes)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("ImpostorPaint/ours", ImpostorOrderOurs)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ImpostorPaint/ref:sort", ImpostorOrderSort)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ClosePackFiles();
  std::filesystem::remove(archive);
  return 0;
}
