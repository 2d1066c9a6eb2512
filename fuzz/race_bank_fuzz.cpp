// The readers of the race's banks over arbitrary bytes: static and bone
// painters, sprite sets and effect placements read through the broker. A
// bank that reads is asked what the race asks of it (parts by key, bones,
// meshes, points), written again, and must read back to the same words.
// After every input the broker must hold nothing but the prototypes and no
// heap block may be left over.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/core/types.hpp"
#include "base/draw/bone_painter.hpp"
#include "base/draw/static_painter.hpp"
#include "base/fx/fx_placements.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstdint>
#include <vector>

namespace {

int gBaseBlocks = 0;

std::vector<uint8_t> Write(sSimpleObject* root, size_t room)
{
  std::vector<uint8_t> buffer(room);
  sWordWriter out(buffer.data(), buffer.size());
  if (!sBrokerInstance->WriteStream(out, root))
    return {};
  buffer.resize(out.Written());
  return buffer;
}

// The lookups of the race; every answer must lie inside the bank.
void Ask(sSimpleObject* root)
{
  switch (root->GetClass()) {
  case sClassCode::StaticPainter: {
    auto* painter = static_cast<sStaticPainter*>(root);
    int taken = 0;
    for (sStaticPart* part = painter->TakeParts(0x1200, 0xFFFFFF00); part; part = part->next)
      taken++;
    for (int i = 0; i < painter->PartCount(); i++)
      if (painter->TakeParts(painter->Part(i).key, 0xFFFFFFFF))
        taken++;
    if (taken > painter->PartCount())
      __builtin_trap();
    break;
  }
  case sClassCode::BonePainter: {
    auto* painter = static_cast<sBonePainter*>(root);
    int bone = painter->FindBone(0xF431);
    if (bone >= painter->BoneCount())
      __builtin_trap();
    painter->HasMesh(0x1301);
    break;
  }
  case sClassCode::FxPlacements: {
    auto* placements = static_cast<FxPlacements*>(root);
    for (uint32_t id : {0x3000u, 0x3001u}) {
      const FxPoint* points = nullptr;
      int count = placements->FindPoints(id, &points);
      volatile uint32_t sum = 0;
      for (int i = 0; i < count; i++)
        sum = sum + points[i].value[3];
    }
    break;
  }
  default:
    break;
  }
}

void ReadAskWrite(const uint8_t* data, size_t size)
{
  sWordReader in(data, size);
  sSimpleObject* root = sBrokerInstance->ReadStream(in);
  if (!root)
    return;
  // Older records come back in the current version, which may be longer.
  std::vector<uint8_t> first = Write(root, size * 4 + 4096);
  Ask(root);
  sRelease(root);
  if (first.empty())
    __builtin_trap();
  sWordReader again(first.data(), first.size());
  sSimpleObject* copy = sBrokerInstance->ReadStream(again);
  if (!copy)
    __builtin_trap();
  std::vector<uint8_t> second = Write(copy, first.size());
  sRelease(copy);
  if (second != first)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (StartFuzzEngine(), gBaseBlocks = sGetMemoryStats().liveBlocks, true);
  (void)started;
  try {
    ReadAskWrite(data, size);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
  return 0;
}
