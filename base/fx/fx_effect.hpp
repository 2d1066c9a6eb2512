#pragma once
// FxEffect: the base of every scenery effect that the FX manager holds in
// its list. The manager calls the passes of every active effect; an effect
// becomes active when its Init succeeds (FxMan::InitEffects).

#include <cstdint>

class FxMan;

class FxEffect {
public:
  FxEffect() = default;
  FxEffect(const FxEffect&) = delete;
  FxEffect& operator=(const FxEffect&) = delete;

  // The operations in slot order; every base one but Init does nothing.
  virtual ~FxEffect() = default;
  // True when the effect can run; the base cannot.
  virtual bool Init();
  virtual void PrePaint();
  virtual void Paint();
  virtual void PostPaint();
  virtual void Paint2D();
  virtual void PreCalc();
  virtual void Calc(int ms);
  virtual void PostCalc();
  virtual void Key(uint32_t key);
  virtual void PostInit();

  FxEffect* next = nullptr;  // the next effect of the manager's list
  uint8_t active = 0;        // set by FxMan::InitEffects when Init succeeds
  FxMan* owner = nullptr;    // set by FxMan::AddEffect
};
