#include "tools/content/level_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/sys/engine_classes.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/race_levels.hpp"
#include "tools/content/level_generator.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

int LevelTableDiscipline(int level)
{
  for (int venue = 0; venue < kRaceVenues; venue++)
    for (int discipline = 0; discipline < kDisciplineCount; discipline++)
      if (RaceLevelNumber(venue, discipline) == level)
        return discipline;
  return Downhill;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> RaceLevelFiles(int level)
{
  const char* name = RaceLevelName(level);
  sVERIFY(name);
  fs::path folder = fs::temp_directory_path() / ("kandrell_levels_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string stem = (folder / "level").string();
  LevelGeneratorOptions options;
  options.seed = uint32_t(level + 1);
  options.name = name + 6;  // without "level/"
  options.finestLevel = kContentLevelDetail;
  options.objectsDiscipline = LevelTableDiscipline(level);
  if (!WriteGeneratedLevel(options, stem.c_str()))
    sFatal("mkcontent: could not write level %s\n", name);
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  for (const LevelFileName& file : LevelFileNames()) {
    std::ifstream in(stem + file.written, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files.emplace_back(std::string(name) + file.stored, std::move(bytes));
  }
  fs::remove_all(folder);
  return files;
}

LevelBroker::LevelBroker()
{
  if (sBrokerInstance)
    return;
  own_ = sNEW(sBroker);
  sBrokerInstance = own_;
  for (int i = 0; i < kEngineClassCount; i++)
    if (sSimpleObject* prototype = kEngineClasses[i].make())
      sBrokerInstance->AddClass(prototype);
}

LevelBroker::~LevelBroker()
{
  if (!own_)
    return;
  own_->FreeObjects();
  sDelete(own_);
  sBrokerInstance = nullptr;
}

std::vector<uint8_t> StreamOfRoot(sSimpleObject* root, size_t capacity)
{
  std::vector<uint8_t> bytes(capacity);
  sWordWriter out(bytes.data(), bytes.size());
  sVERIFY(sBrokerInstance->WriteStream(out, root));
  bytes.resize(out.Written());
  root->Release();
  return bytes;
}

bool CheckStreamRoot(const uint8_t* data, size_t size, const std::function<bool(const sSimpleObject&)>& check)
{
  LevelBroker broker;
  sWordReader in(data, size);
  sSimpleObject* root = sBrokerInstance->ReadStream(in);
  if (!root)
    return false;
  bool ok = check(*root);
  root->Release();
  return ok;
}

namespace {

using LevelFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// A level's files in one file of a worker process: per file its name's
// length, the name, its size and its bytes.
void SaveLevelFiles(const LevelFiles& files, const fs::path& path)
{
  std::ofstream out(path, std::ios::binary);
  for (const auto& [name, bytes] : files) {
    uint32_t nameSize = uint32_t(name.size());
    uint64_t size = bytes.size();
    out.write(reinterpret_cast<const char*>(&nameSize), sizeof nameSize);
    out.write(name.data(), nameSize);
    out.write(reinterpret_cast<const char*>(&size), sizeof size);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
  }
  if (!out.flush())
    sFatal("mkcontent: could not write %s\n", path.c_str());
}

LevelFiles LoadLevelFiles(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    sFatal("mkcontent: a level worker left no %s\n", path.c_str());
  LevelFiles files;
  uint32_t nameSize;
  while (in.read(reinterpret_cast<char*>(&nameSize), sizeof nameSize)) {
    std::string name(nameSize, '\0');
    uint64_t size = 0;
    in.read(name.data(), nameSize);
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    std::vector<uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
      sFatal("mkcontent: %s is cut short\n", path.c_str());
    files.emplace_back(std::move(name), std::move(bytes));
  }
  return files;
}

}  // namespace

// The levels are made by worker processes (the level generator works on the
// engine's global broker and random generator, so threads could not share
// it), each taking every n-th level; each level has a seed of its own, so the
// files do not depend on who made them. They are added in level order.
void MakeRaceLevels(ContentOutput& out)
{
  const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  fs::path folder = fs::temp_directory_path() / ("kandrell_level_workers_" + std::to_string(getpid()));
  fs::create_directories(folder);
  auto levelPath = [&](int level) { return folder / ("level" + std::to_string(level) + ".bin"); };
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<pid_t> children;
  for (int worker = 0; worker < workers; worker++) {
    pid_t pid = fork();
    if (pid < 0)
      sFatal("mkcontent: could not start a level worker\n");
    if (pid == 0) {
      {
        LevelBroker broker;
        for (int level = worker; level < kRaceLevels; level += workers)
          SaveLevelFiles(RaceLevelFiles(level), levelPath(level));
      }
      std::fflush(stdout);
      _exit(0);
    }
    children.push_back(pid);
  }
  bool failed = false;
  for (pid_t pid : children) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      failed = true;
  }
  if (failed) {
    fs::remove_all(folder);
    sFatal("mkcontent: a level worker failed\n");
  }
  LevelFiles files;
  for (int level = 0; level < kRaceLevels; level++)
    for (auto& file : LoadLevelFiles(levelPath(level)))
      files.push_back(std::move(file));
  fs::remove_all(folder);
  out.AddAll(ContentArchive::Levels, files);
}
