#pragma once
// What the content tool makes: the four archives the game opens and the
// loose files beside them, collected in memory and then written to the
// install folder.

#include "base/core/pack_writer.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The archives in the order the game opens them.
enum class ContentArchive { Packfile, Balance, Levels, Speech };
constexpr int kContentArchiveCount = 4;
extern const char* const kContentArchiveNames[kContentArchiveCount];

class ContentOutput {
public:
  // A file inside an archive, under its name as the game asks for it.
  void Add(ContentArchive archive, const char* name, const std::vector<uint8_t>& bytes);
  // Files inside an archive in their order, packed on several threads.
  void AddAll(ContentArchive archive, const std::vector<sPackWriter::File>& files);
  // A file in the install folder itself (music and commentary).
  void AddLoose(const char* path, std::vector<uint8_t> bytes);
  // Writes every archive and loose file below `folder` (made when missing);
  // false, naming the file on standard error, when one cannot be written.
  bool Write(const char* folder) const;
  // Bytes of the unpacked files, for the progress line.
  size_t FileBytes() const { return fileBytes_; }

private:
  sPackWriter archives_[kContentArchiveCount];
  std::vector<std::pair<std::string, std::vector<uint8_t>>> loose_;
  size_t fileBytes_ = 0;
};
