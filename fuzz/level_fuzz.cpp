// The level file reader over arbitrary bytes, on a landscape of 16 x 8
// cells (the size of the seeds, which the level generator makes small
// enough for the fuzzing frame's 4096 bytes). A file
// that reads is written again; what the writer makes must read back and
// write as many words (the course times pass through seconds and
// milliseconds, so their bits may move). After every input the level is
// released, the landscape emptied, and no object or heap block may be left
// over.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "fuzz/support/fuzz_support.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"

#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 16;
constexpr int kDepth = 8;

Landscape* gLandscape = nullptr;
int gBaseBlocks = 0;

void Start()
{
  StartFuzzEngine();
  gLandscape = sNEW(Landscape);
  gLandscape->Create(kWidth, kDepth, 2.0f);
  gBaseBlocks = sGetMemoryStats().liveBlocks;
}

std::vector<uint32_t> Write(LevelData& level, size_t words)
{
  std::vector<uint32_t> buffer(words);
  sWordWriter out(buffer.data(), buffer.size() * 4);
  if (!level.WriteFile(out))
    __builtin_trap();
  buffer.resize(out.Written() / 4);
  return buffer;
}

void ReadWriteRead(LevelData& level, const uint8_t* data, size_t size)
{
  level.landscape = gLandscape;
  level.SetDefaults();
  sWordReader in(data, size);
  if (!level.ReadFile(in, "fuzz.mnt"))
    return;
  // The queries over what was read.
  sFVector point;
  point.Set(float(int8_t(size)), 0.0f, float(int8_t(size >> 8)));
  level.HeightAt(point);
  level.CalcNormal(point);
  FlyByKey pose{};
  pose.time = 1.0f;
  for (int camera = 0; camera < level.flyByCount; camera++)
    level.FlyByPose(camera, pose);
  // A name of 255 characters and records of the sizes read: the writer
  // needs no more room than the input plus a little.
  std::vector<uint32_t> first = Write(level, size / 4 + 64);
  level.Release();
  level.SetDefaults();
  sWordReader again(first.data(), first.size() * 4);
  if (!level.ReadFile(again, "fuzz.mnt"))
    __builtin_trap();
  if (Write(level, first.size() + 1).size() != first.size())
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (Start(), true);
  (void)started;
  {
    LevelData level;
    try {
      ReadWriteRead(level, data, size);
    } catch (const FuzzRejected&) {
      // A fatal error of the reader: rejected input.
    }
  }
  gLandscape->Create(kWidth, kDepth, 2.0f);
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
  return 0;
}
