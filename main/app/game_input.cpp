// Least form until the input unit lands.
#include "main/app/game_input.hpp"

void GameInput::Init()
{
  lastDevice_ = kNone;
}

void GameInput::Poll() {}

void GameInput::KeyEvent(uint32_t) {}

void GameInput::Tick(int) {}
