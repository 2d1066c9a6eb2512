/*
 * Supplies empty passes, so an effect overrides just those it needs, and an Init that refuses.
 */
#include "base/fx/fx_effect.hpp"

bool FxEffect::Init()
{
  return false;
}

void FxEffect::PrePaint() {}
void FxEffect::Paint() {}
void FxEffect::PostPaint() {}
void FxEffect::Paint2D() {}
void FxEffect::PreCalc() {}
void FxEffect::Calc(int) {}
void FxEffect::PostCalc() {}
void FxEffect::Key(uint32_t) {}
void FxEffect::PostInit() {}
