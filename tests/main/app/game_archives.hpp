#pragma once
// The archives the application opens at start, made by the PACK writer for
// the application's tests: "packfile.pak" holds both text tables ("EN <id>"
// and "DE <id>"), the content tool's time table, cups and menu tables, the
// eight intro pictures and the loading pictures, each of the smallest size
// the background shows, the race's sound bank and model and sprite banks,
// the application's sprite banks, the award bank; "levels.pak" the levels of the first
// venue's downhill, the third venue's super-G and the ninth venue's giant
// slalom; the other two are empty.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Leaves out the named files, or gives them a size the background cannot
// show.
struct ArchiveChanges {
  std::vector<std::string> missing;
  std::vector<std::string> unshowable;
  // The archives are in the folder already (written by another process):
  // a GameFolder writes none.
  bool written = false;
  // Race levels "levels.pak" holds besides the three above.
  std::vector<int> moreLevels = {};
};

void WriteGameArchives(const std::string& folder, const ArchiveChanges& changes = {});

// An archive of what the menu's constructor and Enter read (the cups and
// the menu's tables of the content tool), with `replaced` files in place of
// theirs, for the tests and benchmarks of the menu alone.
void WriteMenuArchive(const std::string& path,
                      const std::vector<std::pair<std::string, std::vector<uint8_t>>>& replaced = {});

// A folder of the game's own for a test or a benchmark: the archives made
// there, the user's data folder set to it, and it made the current folder
// (the install folder the application opens its archives from) until the
// end, when the archives are closed and the former folder is current again.
struct GameFolder {
  explicit GameFolder(const std::string& path, const ArchiveChanges& changes = {});
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  std::string folder;
  std::filesystem::path before = std::filesystem::current_path();
};
