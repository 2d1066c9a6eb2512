#include "base/fx/fx_placed_effects.hpp"

#include "base/fx/fx_man.hpp"

bool FxMeshInstancesEffect::Init()
{
  meshIndex = owner->GetMesh(meshId);
  return true;
}

bool FxLodMeshEffect::Init()
{
  for (int i = 0; i < kParts; i++)
    meshIndex[i] = owner->GetMesh(0xF1400 + uint32_t(i));
  return true;
}

FxPathAnimEffect::FxPathAnimEffect()
{
  for (auto& group : timers)
    for (float& timer : group)
      timer = kTimerStart;
}

bool FxPathAnimEffect::Init()
{
  return true;
}

// Without placements no group has paths, so the current group stays.
void FxPathAnimEffect::Restart()
{
  if (groupsWithPaths > 0)
    current = (current + 1) % groupsWithPaths;
  for (auto& group : timers)
    for (float& timer : group)
      timer = kTimerStart;
}

bool FxBurstEffect::Init()
{
  return true;
}

FxSunGlareEffect::FxSunGlareEffect(const float* sun)
{
  if (!sun)
    return;
  enabled = 1;
  for (int i = 0; i < 3; i++)
    position[i] = sun[i];
}

bool FxSunGlareEffect::Init()
{
  return true;
}
