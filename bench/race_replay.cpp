#include "bench/race_replay.hpp"

#include "base/sys/engine_scope.hpp"
#include "main/app/game_app.hpp"
#include "main/race/game.hpp"
#include "platform/window.hpp"
#include "tests/main/app/game_archives.hpp"
#include "tests/main/app/quick_race.hpp"
#include "tests/main/app/resident_memory.hpp"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Seconds()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ProcessSeconds()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One frame of the application as its loop runs it: the window's events,
// `ticks` ticks, then a paint; the paint's time is added to `painting`.
void Frame(int ticks, double& painting)
{
  platform::PumpMessages();
  for (int i = 0; i < ticks; i++) {
    gRunNow += 10;
    sGameApp->OnTick(gRunNow, 10);
  }
  double start = Seconds();
  sGameApp->OnPaint();
  painting += Seconds() - start;
}

RaceReplayResult Race(const char* folder, int sizeIndex, int frames, bool offscreen)
{
  RaceReplayResult result;
  if (offscreen)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ArchiveChanges present;
  present.written = true;
  GameFolder files(folder, present);
  sEngineScope engine(GameRunOptions(sizeIndex));
  StartGameApp();
  platform::ShowMainWindow();
  result.mapped = platform::HasWindowSystem();
  double painting = 0;
  QuickRace race([&painting](int ticks) { Frame(ticks, painting); });
  Game* game = race.Start();
  if (!game)
    return result;
  // To half a second into the run, as the player plays it: confirms while
  // the race waits for them, "race this run" to the training question.
  while (race.frames < 60000 && !(game->phase == RP_RUNNING && game->msInPhase > 500))
    race.Play(QuickRace::kRaceThisRun);
  if (game->phase != RP_RUNNING)
    return result;
  painting = 0;
  double start = Seconds();
  double startCpu = ProcessSeconds();
  for (int i = 0; i < frames && game->phase == RP_RUNNING; i++, result.frames++)
    Frame(1, painting);
  double total = Seconds() - start;
  double cpu = ProcessSeconds() - startCpu;
  result.ok = result.frames > 0;
  result.frameMs = result.ok ? total * 1000.0 / result.frames : 0;
  result.cpuMs = result.ok ? cpu * 1000.0 / result.frames : 0;
  result.paintShare = total > 0 ? painting / total : 0;
  result.residentMb = ResidentMb();
  return result;
}

// Writes the race's files in a process of its own, so that the racing
// process's memory holds nothing of their making.
bool WriteArchives(const char* folder)
{
  pid_t writer = fork();
  if (writer == 0) {
    WriteGameArchives(folder);
    _exit(0);
  }
  int status = 0;
  return writer > 0 && waitpid(writer, &status, 0) == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Races in a process of its own and reads its result through a pipe.
RaceReplayResult RaceInChild(const char* folder, int sizeIndex, int frames, bool offscreen)
{
  RaceReplayResult result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return result;
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    RaceReplayResult raced = Race(folder, sizeIndex, frames, offscreen);
    ssize_t written = write(pipeEnds[1], &raced, sizeof raced);
    // The child ends here, without the exit handlers of the parent's code.
    _exit(written == ssize_t(sizeof raced) ? 0 : 1);
  }
  close(pipeEnds[1]);
  if (child > 0) {
    if (read(pipeEnds[0], &result, sizeof result) != ssize_t(sizeof result))
      result = RaceReplayResult{};
    waitpid(child, nullptr, 0);
  }
  close(pipeEnds[0]);
  return result;
}

}  // namespace

RaceReplayResult RunRaceReplay(int sizeIndex, int frames, bool offscreen)
{
  RaceReplayResult result;
  char folder[] = "/tmp/kandrell_race_replay_XXXXXX";
  if (!mkdtemp(folder))
    return result;
  if (WriteArchives(folder))
    result = RaceInChild(folder, sizeIndex, frames, offscreen);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return result;
}
