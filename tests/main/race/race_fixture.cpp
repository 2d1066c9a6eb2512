/*
 * Builds generated levels for tests in two ways: packed into an archive that is then opened, or
 * kept in memory with the skier physics bound to one course. In memory, Generate comes before
 * Start, which takes its course from the generated level, and Free ends both. The fixture classes
 * set up their broker base first and tear it down last.
 */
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
  // The counter steps only here, so both names share a number: generated0 goes with levels0.pak,
  // then generated1 with levels1.pak.
  std::string archive = folder_ + "/levels" + std::to_string(archives_++) + ".pak";
  ASSERT_TRUE(PackGeneratedLevel(options, stem, name, archive)) << stem;
}

void RaceParts::Generate()
{
  GenerateLevel(LevelGeneratorOptions(), landscape_, level_);
  sSetRandomSeed(1);
  for (int i = 3; i >= 0; i--)
    level_.PrepareBorders(i);
  sRaceView.Init();
  sRaceView.farPlane = 7000.0f;
}

void RaceParts::Start(int discipline)
{
  sSetRandomSeed(7);
  HeadlessRace::SetUp(discipline);
  race_ = PhysicsRace();
  course_ = &level_.courses[discipline];
  // The script is kept between calls; filling it again on a second Start would add the sequences
  // twice.
  if (animations_.Count() == 0)
    MakeHarnessAnimations(animations_);
  physics_.Init(&race_, &level_, course_, &animations_);
}

void RaceParts::Free()
{
  // The physics holds pointers into the level, so it is freed first.
  physics_.Free();
  level_.Release();
}

void RacePartsTest::SetUp()
{
  BrokerTest::SetUp();
  Generate();
}

void RacePartsTest::TearDown()
{
  Free();
  BrokerTest::TearDown();
}

bool PackGeneratedLevel(const LevelGeneratorOptions& options, const std::string& stem, const std::string& name,
                        const std::string& archive)
{
  if (!WriteGeneratedLevel(options, stem.c_str()))
    return false;
  sPackWriter writer;
  for (const LevelFileName& file : LevelFileNames()) {
    std::string bytes = ReadBytes(stem + file.written);
    // ReadBytes gives an empty string for an unreadable file, so empty means failure here.
    if (bytes.empty())
      return false;
    writer.Add(("level/" + name + file.stored).c_str(), bytes.data(), bytes.size(), sPackStorage::Stored);
  }
  if (!writer.Save(archive.c_str()))
    return false;
  OpenPackFile(archive.c_str());
  return true;
}

std::string ReadBytes(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}
