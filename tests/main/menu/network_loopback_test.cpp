// Two games over the loopback address, each a process of its own (the
// test's peer program) with its own ports' settings and data folder: the
// host sets up a game of three players and two races and opens it, the
// joiner finds it by the LAN search and joins; they chat, the host's ready
// waits for the joiner's, the race of round 0 starts on both, and the
// host's leaving ends the game for the joiner.
#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "base/sys/net_socket.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kTimeoutSeconds = 480;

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

TEST(NetworkLoopback, TwoGamesHostJoinChatReadyRaceAndLeave)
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
  EXPECT_EQ(hostLines,
            "hosting\nchat seen\nready enabled once the other was ready\nrace started with 2 players\nfarewell\n"
            "back at the setup\ndone\n");
  EXPECT_EQ(joinLines, "listed at 127.0.0.1\nchat seen\nrace started with 2 players\ngame ended\nback at the search\ndone\n");
}

}  // namespace
