// Two games over the loopback address, each a process of its own (the
// test's peer program) with its own ports' settings and data folder: the
// host sets up a game of three players and two races and opens it, the
// joiner finds it by the LAN search and joins; they chat, the host's ready
// waits for the joiner's, and the race of round 0 starts on both. Each
// races it on the autopilot: the session agrees on the vote of each pass
// on both sides, both show the same results with both players' times, and
// both come back to the lobby, where a chat line after the race is seen
// before the host's leaving ends the game for the joiner.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/sys/net_socket.hpp"
#include "main/app/race_setup.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Two races of 48 starters at once, on a loaded machine.
constexpr int kTimeoutSeconds = 840;

std::string ReadFile(const std::string& path)
{
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

pid_t Spawn(const std::string& role, int gamePort, int masterPort, const std::string& log)
{
  std::string game = std::to_string(gamePort), master = std::to_string(masterPort);
  char* args[] = {const_cast<char*>(NET_PEER_PATH), const_cast<char*>(role.c_str()), game.data(), master.data(),
                  const_cast<char*>(log.c_str()), nullptr};
  pid_t pid = -1;
  return posix_spawn(&pid, NET_PEER_PATH, nullptr, nullptr, args, environ) == 0 ? pid : -1;
}

// The line of the log that starts with `prefix`; empty for none.
std::string LineStartingWith(const std::string& log, const std::string& prefix)
{
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0)
      return line;
  return "";
}

// The exit code, or -1 when the peer had to be stopped.
int Wait(pid_t pid, std::chrono::steady_clock::time_point deadline)
{
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NetworkLoopback, TwoGamesChatRaceTheirRoundAndShowTheSameResults)
{
  // Two ports nothing is bound to (the socket library needs a broker).
  sBrokerInstance = sNEW(sBroker);
  int ports[2];
  for (int& port : ports) {
    sNetSocket* probe = sNEW(sNetSocket);
    probe->Create();
    probe->Bind(0);
    port = probe->GetLocalPort();
    probe->Release();
  }
  sDelete(sBrokerInstance);
  std::string folder = TestTempDir("logs");
  std::string hostLog = folder + "/host.log", joinLog = folder + "/join.log";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  pid_t host = Spawn("host", ports[0], ports[1], hostLog);
  ASSERT_GT(host, 0);
  pid_t joiner = Spawn("join", ports[0], ports[1], joinLog);
  ASSERT_GT(joiner, 0);
  int hostCode = Wait(host, deadline), joinCode = Wait(joiner, deadline);
  std::string hostLines = ReadFile(hostLog), joinLines = ReadFile(joinLog);
  EXPECT_EQ(hostCode, 0) << hostLines;
  EXPECT_EQ(joinCode, 0) << joinLines;
  // Both players placed with a time, the same two on both sides.
  std::string results = LineStartingWith(hostLines, "results: ");
  const std::string run = "\\d+\\. (Hanna Host|Jo Joiner) \\d+:\\d\\d:\\d\\d";
  std::smatch players;
  EXPECT_TRUE(std::regex_match(results, players, std::regex("results: " + run + ", " + run)) &&
              players[1] != players[2])
      << results;
  EXPECT_EQ(LineStartingWith(joinLines, "results: "), results);
  // Every starter's run the same on both sides: the computers' runs too,
  // which the host's race computes for each pass and the session carries.
  std::string field = LineStartingWith(hostLines, "field: ");
  EXPECT_EQ(std::count(field.begin(), field.end(), ' '), 2 * kStarters) << field;
  EXPECT_EQ(LineStartingWith(joinLines, "field: "), field);
  EXPECT_EQ(hostLines, "hosting\nchat seen\nready enabled once the other was ready\nrace started with 2 players\n"
                       "votes agreed: 0 1 2\n" +
                           results + "\n" + field +
                           "\nback in the lobby\nchat after the race seen\nfarewell\nback at the setup\n"
                           "screens: main menu network game setup race editor game setup race editor game setup "
                           "lobby race intro pass results run pass results final results lobby game setup\ndone\n");
  EXPECT_EQ(joinLines, "listed at 127.0.0.1\nchat seen\nrace started with 2 players\nvotes agreed: 0 1 2\n" + results +
                           "\n" + field +
                           "\nback in the lobby\ngame ended\nback at the search\n"
                           "screens: main menu network server search lobby race intro pass results run pass results "
                           "final results lobby server search\ndone\n");
}

}  // namespace
