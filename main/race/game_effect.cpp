// Least form until the course tracker lands.
#include "main/race/game_effect.hpp"

void GameEffect::Init(SkierPhysics*, LevelData*, Course*, sViewport*) {}
void GameEffect::Reset() {}
void GameEffect::ResetNodes() {}
void GameEffect::LoadMeshes() {}
void GameEffect::Calc(int, int) {}
void GameEffect::Paint(sViewport*) {}
void GameEffect::Exit() {}
