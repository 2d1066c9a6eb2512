#pragma once
// A broker as the start-up makes it, and generated levels packed into an
// archive of the test's own, opened for LevelData::Load.

#include "tests/base/core/broker_fixture.hpp"
#include "tools/content/level_generator.hpp"

#include <string>

class RaceTest : public BrokerTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Generates a level, packs its files under "level/<name>..." into an
  // archive in the test's folder and opens the archive.
  void PackLevel(const LevelGeneratorOptions& options, const std::string& name);
  // The test's own folder.
  const std::string& Folder() const { return folder_; }

private:
  std::string folder_;
  int archives_ = 0;
};

// The bytes of a whole disk file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
