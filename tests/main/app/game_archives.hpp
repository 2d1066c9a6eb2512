#pragma once
// The archives the application opens at start, made by the PACK writer for
// the application's tests: "packfile.pak" holds both text tables ("EN <id>"
// and "DE <id>"), the content tool's time table, the eight intro pictures
// and the loading pictures, each of the smallest size the background
// shows, the race's sound bank and model and sprite banks, the
// application's sprite banks; "levels.pak" the levels of the first
// venue's downhill, the third venue's super-G and the ninth venue's giant
// slalom; the other two are empty.

#include <string>
#include <vector>

// Leaves out the named files, or gives them a size the background cannot
// show.
struct ArchiveChanges {
  std::vector<std::string> missing;
  std::vector<std::string> unshowable;
};

void WriteGameArchives(const std::string& folder, const ArchiveChanges& changes = {});
