#include "tests/main/race/race_fixture.hpp"

#include "base/core/pack_archive.hpp"
#include "base/core/pack_writer.hpp"

#include <fstream>
#include <sstream>

void RaceTest::SetUp()
{
  BrokerTest::SetUp();
  ClosePackFiles();
  folder_ = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
}

void RaceTest::TearDown()
{
  ClosePackFiles();
  BrokerTest::TearDown();
}

void RaceTest::PackLevel(const LevelGeneratorOptions& options, const std::string& name)
{
  std::string stem = folder_ + "/generated" + std::to_string(archives_);
  ASSERT_TRUE(WriteGeneratedLevel(options, stem.c_str()));
  sPackWriter writer;
  for (const LevelFileName& file : LevelFileNames()) {
    std::string bytes = ReadBytes(stem + file.written);
    ASSERT_FALSE(bytes.empty()) << stem << file.written;
    writer.Add(("level/" + name + file.stored).c_str(), bytes.data(), bytes.size(), sPackStorage::Stored);
  }
  std::string archive = folder_ + "/levels" + std::to_string(archives_++) + ".pak";
  ASSERT_TRUE(writer.Save(archive.c_str()));
  OpenPackFile(archive.c_str());
}

std::string ReadBytes(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
