#pragma once
// The game's application object. Until the application flow lands, Init
// opens the game's archives and ends.

#include "base/sys/application.hpp"

class GameApp : public sApplication {
public:
  GameApp();
  void Init() override;
  void Exit() override;
};

extern GameApp* sGameApp;
