#pragma once
// A stand-in for the archive unit, linked into the application's flow tests
// in its place: the game's files come from memory, so the flow runs on
// content the test makes itself. It defines every operation of
// base/core/pack_archive.hpp, so the real unit is never linked beside it.

#include <cstdint>
#include <string>
#include <vector>

void AddFakePackFile(const std::string& name, std::vector<uint8_t> bytes);
void ClearFakePackFiles();
// Every name asked of LoadPackFile, in order.
const std::vector<std::string>& FakeLoadedFiles();
// The archives opened, in order.
const std::vector<std::string>& FakeOpenedArchives();

// The content the application needs to start: both text tables ("EN <id>"
// and "DE <id>"), the eight intro pictures and the loading pictures, each
// of the smallest size the background shows.
void InstallFakeGameContent();
