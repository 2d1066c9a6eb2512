// The generated race skier posed and skinned on the processor, as one frame
// of the race does it: Animate at the frame's time, then every sub-mesh
// skinned with the palette. The reference is the 10 ms of one race tick.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/sys/engine_classes.hpp"
#include "tools/content/skeleton_content.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

struct Skier {
  sBonePainter* model = nullptr;
  std::vector<float> out;

  Skier()
  {
    sBrokerInstance = sNEW(sBroker);
    for (int i = 0; i < kEngineClassCount; i++)
      if (sSimpleObject* prototype = kEngineClasses[i].make())
        sBrokerInstance->AddClass(prototype);
    model = MakeSkierModel();
    int most = 0;
    for (int i = 0; i < model->SubMeshCount(); i++)
      most += model->SubMesh(i).vertexCount;
    out.resize(size_t(most) * kBoneOutputWords);
  }
};

Skier& TheSkier()
{
  static Skier skier;
  return skier;
}

void PoseAndSkin(benchmark::State& state)
{
  Skier& skier = TheSkier();
  int32_t time = 0;
  for (auto _ : state) {
    skier.model->Animate(time, 0, time, nullptr);
    float* at = skier.out.data();
    for (int i = 0; i < skier.model->SubMeshCount(); i++) {
      const sBoneSubMesh& mesh = skier.model->SubMesh(i);
      sBonePainter::Skin(mesh.vertices, mesh.vertexCount, skier.model->Palette(), at);
      at += size_t(mesh.vertexCount) * kBoneOutputWords;
    }
    benchmark::DoNotOptimize(skier.out.data());
    time = (time + 17) % 40000;
  }
}

// The budget: one tick of the race, 10 ms.
void Tick(benchmark::State& state)
{
  for (auto _ : state) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
    while (std::chrono::steady_clock::now() < end) {
    }
  }
}

}  // namespace

BENCHMARK(PoseAndSkin)->Name("BoneSkier/ours");
BENCHMARK(Tick)->Name("BoneSkier/ref:10ms-tick");

BENCHMARK_MAIN();
