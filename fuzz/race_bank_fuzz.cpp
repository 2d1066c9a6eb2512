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

// Reads the last item of every group the effects ask for and evaluates
// every track of the paths along its whole range.
void AskPlacements(const FxPlacements& placements)
{
  volatile float sum = 0;
  for (uint32_t id : {0x3000u, 0x3001u}) {
    const FxPoint* points = nullptr;
    int count = placements.FindPoints(id, &points);
    for (int i = 0; i < count; i++)
      sum = sum + float(points[i].value[3]);
  }
  for (uint32_t id : {0x100u, 0u}) {
    const sBillboard* billboards = nullptr;
    int count = placements.FindBillboards(id, &billboards);
    if (count)
      sum = sum + billboards[count - 1].size;
  }
  for (uint32_t id : {0x1000u, 0x1100u, 0x1200u, 0x1300u, 0x1400u}) {
    const sFMatrix* transforms = nullptr;
    int count = placements.FindTransforms(id, &transforms);
    if (count)
      sum = sum + transforms[count - 1].m[3][3];
  }
  for (uint32_t group = 0; group < 8; group++) {
    const std::unique_ptr<FxPath>* paths = nullptr;
    int count = placements.FindPaths(0x2000 + group * 256, &paths);
    for (int i = 0; i < count; i++)
      for (const std::unique_ptr<FxTrack>& track : paths[i]->tracks) {
        if (!track)
          continue;
        float out[FxTrack::kMaxComponents] = {};
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
          track->EvalAtTime(out, t);
          track->EvalUniform(out, t);
        }
        sum = sum + out[0];
      }
  }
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
    painter->HasSubMesh(0x1301);
    break;
  }
  case sClassCode::FxPlacements:
    AskPlacements(*static_cast<FxPlacements*>(root));
    break;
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
