#pragma once
// A headless race on the content tool's content: the archives of the
// install folder, a broker, a sound engine that mixes into memory on a
// driven clock, the time table and the menu with its race setup. The race
// runs one frame (Paint and Paint2D) after every 10 ms tick. For the race
// object's rules and flow; race_fixture.hpp lists the other race fixtures.

#include "base/core/pack_archive.hpp"
#include "base/sys/engine_scope.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/game_input.hpp"
#include "main/app/race_setup.hpp"
#include "main/race/game.hpp"
#include "tests/base/core/broker_fixture.hpp"

#include <memory>
#include <optional>
#include <vector>

class Menu;
class sTimeTable;

class GameTest : public BrokerTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A race setup of a mode at a venue and discipline with the drivers
  // (start order: the first starts last).
  void SetUpRace(int mode, int venue, int discipline, const std::vector<DriverRecord*>& drivers);
  // The player: steered by the physics' developer steering.
  DriverRecord* Human(int id, int difficulty = 0);
  DriverRecord* Computer(int id);

  // One tick and one frame; the clock moves on 10 ms.
  void Frame();
  // Frames until the race is in the phase; false after `limit` frames.
  bool RunUntilPhase(int phase, int limit);
  // Frames while the phase lasts; the frames it took.
  int RunWhilePhase(int phase, int limit);
  // The confirm key, as the player presses it.
  void Confirm();
  // Confirms the intro through the input's actions.
  void ConfirmIntro();

  static inline uint32_t now = 0;
  static uint32_t Now() { return now; }

  RaceSetup& race();
  std::unique_ptr<Game> game;
  GameInput input;
  std::optional<sEngineScope> engine;
  Menu* menu = nullptr;
  sTimeTable* times = nullptr;
  std::vector<std::unique_ptr<DriverRecord>> drivers;
};
