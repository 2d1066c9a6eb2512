#include "bench/race_replay.hpp"

#include "base/core/broker.hpp"
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/gdi_painter.hpp"
#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"
#include "main/app/driver_record.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/menu.hpp"
#include "main/race/game.hpp"
#include "main/show/cockpit.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/window.hpp"
#include "tests/main/app/game_archives.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

uint32_t gNow = 100000;
uint32_t Clock()
{
  return gNow;
}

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

// The process's resident memory in megabytes (VmRSS), 0 when unknown.
double ResidentMb()
{
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status)
    return 0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
      break;
  std::fclose(status);
  return double(kb) / 1024.0;
}

// One frame of the application as its loop runs it: the window's events,
// a tick, then a paint; the paint's time is added to `painting`.
void Frame(double& painting)
{
  platform::PumpMessages();
  gNow += 10;
  sGameApp->OnTick(gNow, 10);
  double start = Seconds();
  sGameApp->OnPaint();
  painting += Seconds() - start;
}

RaceReplayResult Race(const char* folder, int sizeIndex, int frames, bool offscreen)
{
  RaceReplayResult result;
  if (offscreen)
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("XDG_DATA_HOME", folder, 1);
  if (chdir(folder) != 0)
    return result;
  platform::SetClockSource(Clock);
  StartEngine();
  sSys = sNEW(sSystem);
  sEng = sNEW(sEngine);
  sGdi = sNEW(sGdiPainter);
  sSound = sNEW(sSoundEngine);
  sSys->ParseShellParameters("-f -s");
  sApp = sGameApp;
  char path[4096];
  const int32_t size = sizeIndex;
  if (!platform::UserDataPath("res.sav", path, sizeof path) || !SaveFile(path, &size, sizeof size))
    return result;
  sGameApp->Init();
  platform::ShowMainWindow();
  result.mapped = platform::HasWindowSystem();
  sPlatform.runState = RS_RUNNING;
  sPlatform.active = true;
  sGameApp->RequestFlowState(FS_MENU);
  sGameApp->OnPaint();
  Menu* menu = sGameApp->GetMenu();
  DriverRecord player;
  player.Reset();
  player.id = 1;
  player.human = 1;
  player.talents.Set(2, 2, 2, 2);
  menu->race.Init(RM_SINGLE);
  menu->race.starters = 1;
  menu->race.startOrder[0] = &player;
  menu->race.autopilot = 1;
  sGameApp->RequestFlowState(FS_RACE);
  double painting = 0;
  for (int i = 0; i < 200 && sGameApp->CurrentState() != FS_RACE; i++)
    Frame(painting);
  Game* game = sGameApp->GetGame();
  if (sGameApp->CurrentState() != FS_RACE || !game->IsInitialised())
    return result;
  // To half a second into the run: confirms every 50 frames while the race
  // waits for them, "race this run" to the training question.
  const uint32_t confirm = uint32_t(menu->race.raceKeys.keys[7]);
  for (int i = 0; i < 60000 && !(game->phase == RP_RUNNING && game->msInPhase > 500); i++) {
    if (game->questionOpen && !game->cockpit->question->answered) {
      game->cockpit->question->selection = 0;
      game->cockpit->question->answered = 1;
    }
    bool press = i % 50 == 0;
    if (press)
      sGameApp->OnKey(confirm);
    Frame(painting);
    if (press)
      sGameApp->OnKey(confirm | sKey::Release);
  }
  if (game->phase != RP_RUNNING)
    return result;
  painting = 0;
  double start = Seconds();
  double startCpu = ProcessSeconds();
  for (int i = 0; i < frames && game->phase == RP_RUNNING; i++, result.frames++)
    Frame(painting);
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
    // The application is left as it is: the process ends here.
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
