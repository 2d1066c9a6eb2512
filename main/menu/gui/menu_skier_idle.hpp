#pragma once
// The menu skier's idle animation: it stands (sequence 256) and now and
// then plays one of the next three sequences of its script, then stands
// again. The skier preview poses the model at AnimationTime().

#include "base/draw/animation_script.hpp"

#include <cstdint>

class MenuSkierIdle {
public:
  static constexpr int32_t kBase = 256;
  static constexpr const char* kScriptFile = "gfx/skier/animations_menu.txt";

  // Loads the script (a missing one leaves the skier at time 0) and starts
  // on one of the first four sequences, by chance.
  void Init();
  // Advances by `ms`; at the end of a sequence the next one starts.
  void Tick(int ms);
  // The model's animation time now.
  int32_t AnimationTime() const { return end_ - (timeLeft_ > 0 ? timeLeft_ : 0); }
  int32_t Current() const { return current_; }

  // The script the animation reads; tests fill it directly.
  sAnimationScript script;

private:
  void Start(int32_t sequence);

  int32_t current_ = kBase;
  int32_t forcedNext_ = -1;
  int32_t timeLeft_ = 0;
  int32_t start_ = 0;
  int32_t end_ = 0;
};
