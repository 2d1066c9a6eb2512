// Least form until the race presentation lands.
#include "main/show/race_effect.hpp"

void Effect::Init(Game*, SkierPhysics*) {}
void Effect::Reset() {}
void Effect::SetPhase(int) {}
void Effect::Calc(int, int) {}
void Effect::Paint() {}
void Effect::Key(uint32_t) {}
void Effect::Exit() {}
