/*
 * Collects files in memory, by archive or as loose files, and writes them in one pass, archives
 * first. The byte total grows with every file added and counts unpacked sizes.
 */
#include "tools/content/content_output.hpp"

#include "base/core/files.hpp"

#include <cstdio>
#include <filesystem>

// Indexed by ContentArchive, as archives_ is, so the names must keep the order of the enum.
const char* const kContentArchiveNames[kContentArchiveCount] = {"packfile.pak", "balance.pak", "levels.pak",
                                                                "speech.pak"};

void ContentOutput::Add(ContentArchive archive, const char* name, const std::vector<uint8_t>& bytes)
{
  archives_[int(archive)].Add(name, bytes.data(), bytes.size());
  fileBytes_ += bytes.size();
}

void ContentOutput::AddAll(ContentArchive archive, const std::vector<sPackWriter::File>& files)
{
  archives_[int(archive)].AddAll(files);
  for (const auto& file : files)
    fileBytes_ += file.second.size();
}

void ContentOutput::AddLoose(const char* path, std::vector<uint8_t> bytes)
{
  // Counted before the move below empties the vector.
  fileBytes_ += bytes.size();
  loose_.emplace_back(path, std::move(bytes));
}

bool ContentOutput::Write(const char* folder) const
{
  namespace fs = std::filesystem;
  std::error_code error;
  // The error is not looked at here or below: a folder that could not be made shows as a failed
  // save.
  fs::create_directories(folder, error);
  for (int i = 0; i < kContentArchiveCount; i++) {
    std::string path = (fs::path(folder) / kContentArchiveNames[i]).string();
    if (!archives_[i].Save(path.c_str())) {
      std::fprintf(stderr, "mkcontent: cannot write %s\n", path.c_str());
      return false;
    }
  }
  // A failure stops the run, leaving the files already written in place.
  for (const auto& [name, bytes] : loose_) {
    fs::path path = fs::path(folder) / name;
    fs::create_directories(path.parent_path(), error);
    if (!SaveFile(path.string().c_str(), bytes.data(), bytes.size())) {
      std::fprintf(stderr, "mkcontent: cannot write %s\n", path.string().c_str());
      return false;
    }
  }
  return true;
}
