#pragma once
// The race tests' fixtures on generated levels. Which to use:
// - RaceTest: levels loaded as the race loads them, from archives of the
//   test's own folder (level data, the generator, the landscape selection).
// - RacePartsTest: a level in memory with the skier physics on one of its
//   courses (the physics, the camera, the course tracker); RaceParts alone
//   gives the same to a fixture with another base, such as a drawing one.
// - HeadlessRace (race_harness.hpp): whole runs of the physics through the
//   race phases on the race-sized level, written as traces.
// - GameTest (game_fixture.hpp): the race object with all its parts on the
//   content tool's content (the race's rules and flow).
// - QuickRace (tests/main/app/quick_race.hpp): a race through the whole
//   application on a window (what the player sees).

#include "base/core/random.hpp"
#include "main/race/camera.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/main/race/race_harness.hpp"
#include "tools/content/level_generator.hpp"

#include <string>

// A broker as the start-up makes it, and generated levels packed into an
// archive of the test's own, opened for LevelData::Load.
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

// A generated level in memory with its borders prepared, the skier physics
// bound to one course of it, and the race's global view.
class RaceParts {
protected:
  // Generates the level and opens the global view (call with a broker).
  void Generate();
  // The physics on a discipline's course, standing at the start.
  void Start(int discipline);
  void Free();

  Landscape landscape_;
  LevelData level_;
  SkierPhysics physics_;
  PhysicsRace race_;
  sAnimationScript animations_;  // the headless race's
  Course* course_ = nullptr;
};

class RacePartsTest : public BrokerTest, protected RaceParts {
protected:
  void SetUp() override;
  void TearDown() override;
};

// Writes a generated level at `stem`, packs its files under
// "level/<name>..." into `archive` and opens it; false when a file could not
// be written or read.
bool PackGeneratedLevel(const LevelGeneratorOptions& options, const std::string& stem, const std::string& name,
                        const std::string& archive);

// The bytes of a whole disk file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
