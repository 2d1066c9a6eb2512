#pragma once
// The race levels of the content tool: one generated level for every name
// of the race's level table, each with a seed of its own.

#include "tools/content/content_output.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The finest level of detail the content tool's levels hold heights at:
// samples every 8 m keep the 32 levels small and quick to make.
constexpr int kContentLevelDetail = 2;

class sBroker;
class sSimpleObject;

// A broker with the engine's classes for the level streams while it lives,
// when none exists yet.
class LevelBroker {
public:
  LevelBroker();
  ~LevelBroker();
  LevelBroker(const LevelBroker&) = delete;
  LevelBroker& operator=(const LevelBroker&) = delete;

private:
  sBroker* own_ = nullptr;
};

// The object stream of a root (a broker must exist), which is released;
// `capacity` bytes must hold it.
std::vector<uint8_t> StreamOfRoot(sSimpleObject* root, size_t capacity);
// Whether a stream reads, under a LevelBroker, into a root that `check`
// accepts.
bool CheckStreamRoot(const uint8_t* data, size_t size, const std::function<bool(const sSimpleObject&)>& check);

// The files of level number 0 to 31, generated, under their archive names.
// A broker must exist.
std::vector<std::pair<std::string, std::vector<uint8_t>>> RaceLevelFiles(int level);
// The discipline the level table gives a level: that of the first venue
// and discipline whose course it holds (downhill for none).
int LevelTableDiscipline(int level);
// Every level of the table.
void MakeRaceLevels(ContentOutput& out);
