#pragma once
// The race parts' tests: a generated level with its borders prepared, the
// skier physics bound to one course of it and the race's global view.

#include "base/core/random.hpp"
#include "main/race/camera.hpp"
#include "main/race/landscape.hpp"
#include "main/race/level_data.hpp"
#include "main/race/skier_physics.hpp"
#include "tests/base/core/broker_fixture.hpp"
#include "tests/main/race/race_harness.hpp"
#include "tools/content/level_generator.hpp"

class RacePartsTest : public BrokerTest {
protected:
  void SetUp() override
  {
    BrokerTest::SetUp();
    GenerateLevel(LevelGeneratorOptions(), landscape_, level_);
    sSetRandomSeed(1);
    for (int i = 3; i >= 0; i--)
      level_.PrepareBorders(i);
    sRaceView.Init();
    sRaceView.farPlane = 7000.0f;
  }
  void TearDown() override
  {
    physics_.Free();
    level_.Release();
    BrokerTest::TearDown();
  }
  // The physics on a discipline's course, standing at the start.
  void Start(int discipline)
  {
    sSetRandomSeed(7);
    HeadlessRace::SetUp(discipline);
    race_ = PhysicsRace();
    physics_.Init(&race_, &level_, &level_.courses[discipline], &HarnessAnimations());
    course_ = &level_.courses[discipline];
  }

  Landscape landscape_;
  LevelData level_;
  SkierPhysics physics_;
  PhysicsRace race_;
  Course* course_ = nullptr;
};
