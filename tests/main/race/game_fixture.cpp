/*
 * Puts the engine, sound, time table and menu globals in place, builds a Game on top of them and
 * then steps it by hand. A test fills the menu's RaceSetup through SetUpRace, calls the game's
 * Init and points its input at the fixture's. After that, time passes only through Frame, which
 * both phase runners repeat. Confirm and ConfirmIntro stand in for the player between frames.
 */
#include "tests/main/race/game_fixture.hpp"

#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/render_job.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/system.hpp"
#include "main/app/time_table.hpp"
#include "main/menu/menu.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"

#include <cstdlib>
#include <string>

void GameTest::SetUp()
{
  BrokerTest::SetUp();
  const char* folder = std::getenv("VARNO2006_PFAD");
  ASSERT_NE(folder, nullptr) << "the content folder";
  for (const char* archive : {"packfile.pak", "levels.pak"})
    OpenPackFile((std::string(folder) + "/" + archive).c_str());
  // The clock is static and outlives a test, so it is set back here for equal start times.
  now = 100000;
  platform::SetClockSource(Now);
  platform::audio::SetPullMode(true);
  sound = sNEW(sSoundEngine);
  sSound = sound;
  sound->Start();
  // The menu loads the save game (of the test's own data folder) through it.
  sSys = sNEW(sSystem);
  // The renderer without a device: the race queues its jobs, the frame
  // drops them.
  sEng = sNEW(sEngine);
  times = sNEW(sTimeTable);
  times->Build();
  sTimeTab = times;
  menu = sNEW(Menu, true);
  sMenu = menu;
  game = std::make_unique<Game>();
  // Seeded last, so random numbers drawn during the set-up cannot shift a test's sequence.
  sSetRandomSeed(1);
}

void GameTest::TearDown()
{
  // The game goes first, while the menu, engine and sound it was built on still exist.
  game.reset();
  sDelete(menu);
  sMenu = nullptr;
  sDelete(sEng);
  sDelete(sSys);
  sDelete(times);
  sTimeTab = nullptr;
  sound->Kill();
  sDelete(sound);
  sSound = nullptr;
  platform::audio::SetPullMode(false);
  platform::SetClockSource(nullptr);
  ClosePackFiles();
  BrokerTest::TearDown();
}

RaceSetup& GameTest::race()
{
  return menu->race;
}

void GameTest::SetUpRace(int mode, int venue, int discipline, const std::vector<DriverRecord*>& starters)
{
  RaceSetup& r = race();
  // Init comes before the fields below, so that it cannot overwrite them.
  r.Init(mode);
  r.venue = venue;
  r.discipline = discipline;
  r.starters = int(starters.size());
  for (size_t i = 0; i < starters.size(); i++)
    r.startOrder[i] = starters[i];
  r.volume = menu->data.options.volume;
  r.autopilot = 1;
}

DriverRecord* GameTest::Human(int id, int difficulty)
{
  auto driver = std::make_unique<DriverRecord>();
  driver->Reset();
  driver->human = 1;
  driver->id = id;
  driver->difficulty = difficulty;
  driver->athlete.Set(50, 50, 50, 50);
  driver->talents.Set(2, 2, 2, 2);
  driver->rating = 0.5f;
  // The list owns the record through a pointer, so the returned address stays valid as more
  // drivers are added.
  drivers.push_back(std::move(driver));
  return drivers.back().get();
}

DriverRecord* GameTest::Computer(int id)
{
  auto driver = std::make_unique<DriverRecord>();
  driver->Reset();
  driver->human = 0;
  driver->id = id;
  // The id rotates the four values: 101 gives 1, 2, 3, 0 and 102 gives 2, 3, 0, 1.
  driver->talents.Set(id % 4, (id + 1) % 4, (id + 2) % 4, (id + 3) % 4);
  driver->rating = 0.5f;
  drivers.push_back(std::move(driver));
  return drivers.back().get();
}

void GameTest::Frame()
{
  now += 10;
  game->Calc(now, 10);
  game->Paint();
  game->Paint2D();
  // No device here: the frame's jobs and draw lists are dropped as a frame
  // end would.
  sDropFrame();
  // A press lasts for one frame only.
  for (InputFlags& action : input.actions)
    action.pressed = 0;
}

bool GameTest::RunUntilPhase(int phase, int limit)
{
  for (int i = 0; i < limit; i++) {
    if (game->phase == phase)
      return true;
    Frame();
  }
  // Catches a phase reached by the very last frame.
  return game->phase == phase;
}

int GameTest::RunWhilePhase(int phase, int limit)
{
  int frames = 0;
  while (game->phase == phase && frames < limit) {
    Frame();
    frames++;
  }
  // A result equal to the limit can mean that the phase still lasts.
  return frames;
}

void GameTest::Confirm()
{
  game->Key(uint32_t(race().raceKeys.keys[7]));
}

void GameTest::ConfirmIntro()
{
  input.actions[1].pressed = 1;
}
