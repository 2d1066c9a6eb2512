#include "main/show/race_effect.hpp"

void Effect::Init(Game* game_, SkierPhysics* physics_)
{
  game = game_;
  physics = physics_;
  phase = -1;
  commentarySpeaking = 0;
}

void Effect::Reset() {}

void Effect::SetPhase(int phase_)
{
  phase = phase_;
}

void Effect::Calc(int, int) {}

void Effect::PrePaint() {}

void Effect::Paint() {}

void Effect::Key(uint32_t) {}

void Effect::Exit()
{
  game = nullptr;
  physics = nullptr;
}
