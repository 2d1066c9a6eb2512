#include "main/app/game_app.hpp"

#include "base/core/pack_archive.hpp"

GameApp* sGameApp = nullptr;

namespace {
// The static application instance; constructing it sets the global pointers.
GameApp gGameApp;

// Archive order is part of the data's meaning: the first one that holds a
// name wins.
const char* const kArchives[] = {"packfile.pak", "balance.pak", "levels.pak", "speech.pak"};
}  // namespace

GameApp::GameApp()
{
  sApp = this;
  sGameApp = this;
}

void GameApp::Init()
{
  for (const char* archive : kArchives)
    OpenPackFile(archive);
}

void GameApp::Exit() {}
