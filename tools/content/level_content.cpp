#include "tools/content/level_content.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/memory.hpp"
#include "base/sys/engine_classes.hpp"
#include "main/race/physics_setup.hpp"
#include "main/race/race_levels.hpp"
#include "tools/content/level_generator.hpp"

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

void MakeRaceLevels(ContentOutput& out)
{
  LevelBroker broker;
  for (int level = 0; level < kRaceLevels; level++)
    for (const auto& [name, bytes] : RaceLevelFiles(level))
      out.Add(ContentArchive::Levels, name.c_str(), bytes);
}
