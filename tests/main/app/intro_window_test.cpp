// The real game in a real window (run under an X server, see
// tests/support/under_xvfb.sh): what the server shows in the game's window,
// read back from the server, at the first intro picture and at the switch
// to the menu, whose loading screen shows its picture. The game runs on the
// content tool's content (VARNO2006_PFAD) in English; its log says when
// each moment comes.
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/x11_window.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The game as a child process with its log (standard output and error) on
// a pipe; killed when the test ends, whatever state it is in.
class GameProcess {
public:
  GameProcess(const char* binary, const std::vector<const char*>& arguments)
  {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
      return;
    fd_ = pipeEnds[0];
    fcntl(fd_, F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv = {const_cast<char*>(binary)};
    for (const char* argument : arguments)
      argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary, &actions, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
  }
  ~GameProcess()
  {
    if (pid_ > 0) {
      Signal(SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0)
      close(fd_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Reads the log until a line holds the text; false at the deadline or
  // when the game has closed its log.
  bool WaitFor(const char* text, Clock::time_point deadline)
  {
    while (log_.find(text) == std::string::npos) {
      if (Clock::now() >= deadline || !Read(50))
        return false;
    }
    return true;
  }
  // Takes what the log holds now, so that the game never waits on a full
  // pipe; false once the game has closed it.
  bool Read(int waitMs)
  {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, waitMs) <= 0)
      return true;
    char buffer[4096];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0)
      log_.append(buffer, size_t(n));
    return n != 0;
  }
  void Pause() { Signal(SIGSTOP); }
  void Resume() { Signal(SIGCONT); }
  const std::string& Log() const { return log_; }

private:
  void Signal(int signal)
  {
    if (pid_ > 0)
      kill(pid_, signal);
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string log_;
};

// A screen picture from the archives: 800x600 ARGB8888, blue first.
struct Picture {
  static constexpr int kWidth = 800, kHeight = 600;
  std::vector<uint8_t> bytes;
  explicit Picture(const char* name)
  {
    int size = 0;
    void* data = LoadPackFile(name, &size);
    if (data && size == kWidth * kHeight * 4)
      bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    if (data)
      sFreeMem(data);
  }
  uint32_t Rgb(size_t index) const
  {
    const uint8_t* p = &bytes[index * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

// The share of the window's pixels whose channels all lie within the
// tolerance of the picture's; 0 for a window of another size.
double Matching(const WindowImage& shown, const Picture& picture, int tolerance)
{
  if (shown.width != Picture::kWidth || shown.height != Picture::kHeight || picture.bytes.empty())
    return 0;
  size_t close = 0;
  for (size_t i = 0; i < shown.pixels.size(); i++) {
    uint32_t a = shown.pixels[i], b = picture.Rgb(i);
    bool near = true;
    for (int shift : {0, 8, 16})
      near = near && std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= tolerance;
    close += near;
  }
  return double(close) / double(shown.pixels.size());
}

struct IntroWindow : testing::Test {
  XWindowReader x;
  std::unique_ptr<GameProcess> game;
  unsigned long window = 0;
  WindowImage shown;
  double best = 0;  // the best match of the last watch

  std::string folder = TestTempDir("intro_window");

  void TearDown() override
  {
    if (HasFailure() && game)
      std::printf("--- the game's log\n%s\n", game->Log().c_str());
    game.reset();
    ClosePackFiles();
  }

  // Reads the window until it shows the picture (the share of its pixels
  // within the tolerance at least `share`); false at the deadline. With
  // `stepped` the game runs only in short slices between the reads, so
  // that a picture shown for a few frames is not missed however the two
  // processes are scheduled. The last read is kept as `name`.ppm.
  bool Watch(const char* name, const Picture& picture, int tolerance, double share, Clock::time_point deadline,
             bool stepped)
  {
    bool seen = Look(picture, tolerance, share, deadline, stepped);
    std::string path = folder + "/" + name + ".ppm";
    if (shown.SavePpm(path))
      std::printf("the window as read last: %s\n", path.c_str());
    return seen;
  }
  bool Look(const Picture& picture, int tolerance, double share, Clock::time_point deadline, bool stepped)
  {
    best = 0;
    while (Clock::now() < deadline) {
      if (stepped)
        game->Pause();
      bool read = x.Read(window, shown);
      if (stepped)
        game->Resume();
      if (read) {
        double matching = Matching(shown, picture, tolerance);
        best = std::max(best, matching);
        if (matching >= share)
          return true;
      }
      if (!game->Read(stepped ? 1 : 10))
        return false;
    }
    return false;
  }
};

TEST_F(IntroWindow, TheServerShowsTheFirstIntroPictureAndTheLoadingScreen)
{
  const char* binary = std::getenv("KANDRELL_GAME");
  const char* content = std::getenv("VARNO2006_PFAD");
  ASSERT_TRUE(binary && content) << "KANDRELL_GAME and VARNO2006_PFAD name the game and its content";
  OpenPackFile((std::string(content) + "/packfile.pak").c_str());
  const Picture first("gfx/main/zub_intro_pch.raw");
  const Picture loading("gfx/main/demo_intro_en_pch.raw");
  ASSERT_FALSE(first.bytes.empty() || loading.bytes.empty()) << "the content's pictures are 800x600";
  ASSERT_TRUE(x.Connected()) << "no X server at DISPLAY";

  game = std::make_unique<GameProcess>(binary, std::vector<const char*>{"-f"});
  ASSERT_TRUE(game->Started()) << binary;
  Clock::time_point deadline = Clock::now() + 120s;
  ASSERT_TRUE(game->WaitFor(">>> setting backdrop image to: 0 ", deadline)) << "the intro did not start";
  while (!(window = x.Find("Kandrell2006")) && Clock::now() < deadline)
    std::this_thread::sleep_for(10ms);
  ASSERT_NE(window, 0u) << "no window of the game's title";

  // The first picture holds for 2.5 s after its fade-in from black. The
  // background is filtered, so its sharp edges differ by up to a pixel.
  ASSERT_TRUE(Watch("first", first, 8, 0.95, Clock::now() + 15s, false))
      << "the window never showed the first intro picture; best match " << best;

  // When the menu is entered its loading screen shows the intro's picture
  // of the game's name. The intro's last frame before it shows the same
  // picture with the white of the fade-out begun (alpha 4 or more), which
  // the tolerance of 1 tells apart; the game waits until the server has
  // taken that frame. The share leaves room for the loading bar and texts.
  ASSERT_TRUE(game->WaitFor("...switching to menu...", deadline)) << "the intro did not end in the menu";
  game->Pause();
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(Watch("loading", loading, 1, 0.9, Clock::now() + 60s, true))
      << "the window never showed the loading screen's picture; best match " << best;
}

}  // namespace
