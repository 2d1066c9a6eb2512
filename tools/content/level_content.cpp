#include "tools/content/level_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/sys/engine_classes.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/race_levels.hpp"
#include "tools/content/level_generator.hpp"
#include "tools/content/worker_processes.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

template <class T>
void Append(std::vector<uint8_t>& out, const T* data, size_t count)
{
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

// A level's files in one block of a worker process: per file its name's
// length, the name, its size and its bytes.
std::vector<uint8_t> JoinLevelFiles(const LevelFiles& files)
{
  std::vector<uint8_t> block;
  for (const auto& [name, bytes] : files) {
    const uint32_t nameSize = uint32_t(name.size());
    const uint64_t size = bytes.size();
    Append(block, &nameSize, 1);
    Append(block, name.data(), nameSize);
    Append(block, &size, 1);
    Append(block, bytes.data(), bytes.size());
  }
  return block;
}

// Reads `size` bytes of the block at `at`; false when the block ends first.
bool Take(const std::vector<uint8_t>& block, size_t& at, void* to, size_t size)
{
  if (block.size() - at < size)
    return false;
  std::memcpy(to, block.data() + at, size);
  at += size;
  return true;
}

void SplitLevelFiles(const std::vector<uint8_t>& block, int level, LevelFiles& files)
{
  for (size_t at = 0; at < block.size();) {
    uint32_t nameSize = 0;
    uint64_t size = 0;
    std::string name;
    if (Take(block, at, &nameSize, sizeof nameSize))
      name.resize(nameSize);
    if (name.size() != nameSize || !Take(block, at, name.data(), nameSize) || !Take(block, at, &size, sizeof size) ||
        block.size() - at < size)
      sFatal("mkcontent: the files of level %d are cut short\n", level);
    files.emplace_back(std::move(name), std::vector<uint8_t>(block.begin() + long(at), block.begin() + long(at + size)));
    at += size;
  }
}

}  // namespace

// The levels are made by worker processes (the level generator works on the
// engine's global broker and random generator, so threads could not share
// it), each taking every n-th level on a broker of its own; each level has a
// seed of its own, so the files do not depend on who made them. They are
// added in level order.
void MakeRaceLevels(ContentOutput& out)
{
  std::vector<std::vector<uint8_t>> blocks;
  {
    LevelBroker broker;
    blocks = MakeInWorkers(kRaceLevels, ContentWorkerCount(), "level",
                           [](int level) { return JoinLevelFiles(RaceLevelFiles(level)); });
  }
  LevelFiles files;
  for (int level = 0; level < kRaceLevels; level++) {
    SplitLevelFiles(blocks[size_t(level)], level, files);
    std::vector<uint8_t>().swap(blocks[size_t(level)]);
  }
  out.AddAll(ContentArchive::Levels, files);
}
