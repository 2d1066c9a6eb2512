/*
 * Times repeated starts of the game by forking a child and reading stamped lines from its error
 * output through a pipe. The child writes an exec line just before it becomes the game; present
 * lines and the backdrop message follow on the same pipe, and Run turns them into time stamps. The
 * parent kills the child once the intro picture is known, the pipe ends or time runs out. Medians
 * over the runs form the result.
 */
#include "bench/start_replay.hpp"

#include "platform/window.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRunSeconds = 20;
const char kBackdropLine[] = ">>> setting backdrop image to: 0";
const char kPresentLine[] = "present ";
const char kExecLine[] = "exec ";

// Nanoseconds on the system-wide monotonic clock; the stamps in present lines must use the same
// clock for the later subtractions to hold.
long long NowNs()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Run {
  long long exec = 0, firstPresent = 0, introPicture = 0;
  bool backdrop = false;

  // Takes one line of the game's error output.
  void Take(const std::string& line)
  {
    if (line.rfind(kExecLine, 0) == 0) {
      exec = std::atoll(line.c_str() + sizeof kExecLine - 1);
    } else if (line.rfind(kPresentLine, 0) == 0) {
      long long at = std::atoll(line.c_str() + sizeof kPresentLine - 1);
      if (!firstPresent)
        firstPresent = at;
      // Only a present after the backdrop line counts: exec 100, present 300, backdrop, present
      // 900 gives firstPresent 300 and introPicture 900.
      if (backdrop && !introPicture)
        introPicture = at;
    } else if (line.find(kBackdropLine) != std::string::npos) {
      backdrop = true;
    }
  }
  bool Done() const { return introPicture != 0; }
};

// The child: its error output into the pipe, the probe loaded, a user
// folder of its own; writes the time of the exec first.
[[noreturn]] void StartGame(int errorOut, const char* contentFolder, const char* userFolder)
{
  dup2(errorOut, 2);
  int null = open("/dev/null", O_RDWR);
  dup2(null, 0);
  dup2(null, 1);
  setenv("LD_PRELOAD", KANDRELL_PRESENT_PROBE, 1);
  setenv("VARNO2006_PFAD", contentFolder, 1);
  setenv("XDG_DATA_HOME", userFolder, 1);
  std::string line = std::string(kExecLine) + std::to_string(NowNs()) + "\n";
  if (write(2, line.data(), line.size()) == ssize_t(line.size())) {
    char* argv[] = {const_cast<char*>(KANDRELL_GAME_BINARY), const_cast<char*>("-f"), nullptr};
    execv(argv[0], argv);
  }
  // Reached when the write or execv fails; _exit skips the exit handlers and stdio buffers copied
  // from the parent.
  _exit(127);
}

// One start of the game, read until its intro picture, the game's end or
// the time limit; the game is stopped then.
Run StartOnce(const char* contentFolder)
{
  Run run;
  int ends[2];
  if (pipe(ends) != 0)
    return run;
  char userFolder[] = "/tmp/kandrell_start_replay_XXXXXX";
  if (!mkdtemp(userFolder)) {
    close(ends[0]);
    close(ends[1]);
    return run;
  }
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    StartGame(ends[1], contentFolder, userFolder);
  }
  // While the parent held this write end, read could not report end of file after the game exits.
  close(ends[1]);
  std::string pending;
  const long long deadline = NowNs() + kRunSeconds * 1000000000LL;
  while (child > 0 && !run.Done()) {
    long long left = (deadline - NowNs()) / 1000000;
    pollfd wait{ends[0], POLLIN, 0};
    // The time left is worked out anew each round, so neither steady output nor an interrupted
    // poll extends the deadline.
    int ready = left > 0 ? poll(&wait, 1, int(left)) : 0;
    if (ready == 0 || (ready < 0 && errno != EINTR))
      break;
    if (ready < 0)
      continue;
    char block[4096];
    ssize_t n = read(ends[0], block, sizeof block);
    if (n <= 0)
      break;
    pending.append(block, size_t(n));
    // A read may end inside a line; the unfinished tail stays in pending until its newline
    // arrives.
    for (size_t end; (end = pending.find('\n')) != std::string::npos && !run.Done(); pending.erase(0, end + 1))
      run.Take(pending.substr(0, end));
  }
  if (child > 0) {
    // The child is reaped before its user folder is removed, so it can no longer write there.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(ends[0]);
  std::error_code ignored;
  std::filesystem::remove_all(userFolder, ignored);
  return run;
}

double Median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle: 1, 2, 3, 4 gives 3. The list must not be empty.
  return values[values.size() / 2];
}

}  // namespace

StartReplayResult RunStartReplay(const char* contentFolder, int runs)
{
  StartReplayResult result;
  std::vector<double> first, intro;
  for (int i = 0; i < runs; i++) {
    Run run = StartOnce(contentFolder);
    // One incomplete run ends the whole measurement, with ok still false and the times zero.
    if (!run.Done() || !run.exec)
      return result;
    first.push_back(double(run.firstPresent - run.exec) * 1e-9);
    intro.push_back(double(run.introPicture - run.exec) * 1e-9);
  }
  result.ok = runs > 0;
  result.mapped = platform::HasWindowSystem();
  result.firstPresentS = result.ok ? Median(first) : 0;
  result.introPictureS = result.ok ? Median(intro) : 0;
  return result;
}
