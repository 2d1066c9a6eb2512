/*
 * Fills the scenery effects from their constructor arguments; flags and boards look up their mesh
 * through owner, which must be set before Init.
 */
#include "base/fx/fx_scenery_effects.hpp"

#include "base/core/random.hpp"
#include "base/fx/fx_man.hpp"

FxAudienceEffect::FxAudienceEffect(const char* file) : animationFile(file) {}

bool FxAudienceEffect::Init()
{
  return true;
}

FxFlagEffect::FxFlagEffect(const sLightSet* lightTemplate)
{
  if (lightTemplate)
    light = *lightTemplate;
}

bool FxFlagEffect::Init()
{
  meshIndex = owner->GetMesh(meshId);
  return true;
}

void FxFlagEffect::SetFlagNations(int first, int second)
{
  // The draw is made anew for each picture, so about 35 in 100 show the first nation and the
  // others the second.
  for (int& picture : pictures)
    picture = kNationFlags + (sRandom(100) < 35 ? first : second);
}

FxDisplayBoardEffect::FxDisplayBoardEffect(mFont* font_, const char16_t* const* texts_, const sLightSet* lightTemplate)
    : font(font_), texts(texts_)
{
  if (lightTemplate)
    light = *lightTemplate;
}

bool FxDisplayBoardEffect::Init()
{
  meshIndex = owner->GetMesh(meshId);
  ready = 1;
  return true;
}

// The texts are not drawn yet; the request is taken.
void FxDisplayBoardEffect::PrePaint()
{
  redraw = 0;
}
