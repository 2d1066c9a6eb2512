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
#include "fuzz/support/record_round_trip.hpp"

#include <cstdint>
#include <vector>

namespace {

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
    painter->HasSubMesh(0x1301);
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

}  // namespace

// Older records come back in the current version, which may be longer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  return FuzzStreamRoundTrip(data, size, size * 4 + 4096, StartFuzzEngine, Ask);
}
