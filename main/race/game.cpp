// Least form until the race unit lands.
#include "main/race/game.hpp"

#include "main/app/game_app.hpp"

void Game::Init()
{
  if (sGameApp)
    sGameApp->LoadingProgress(25);
}

void Game::Exit() {}

void Game::Key(uint32_t) {}

void Game::Calc(uint32_t, int) {}

void Game::Paint() {}

void Game::Paint2D() {}
