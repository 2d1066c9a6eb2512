// Saves killed at any moment: a child process saves in a loop, alternating
// two contents, and is killed with SIGKILL at seeded random moments spread
// over the whole save (the write, the syncs and the rename). After every
// kill the file reads whole as one of the two contents, and what a kill left
// behind never breaks the next load or save. For the save game, "res.sav"
// and the screenshots.
#include "base/core/memory.hpp"
#include "base/core/random.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/gfx/screenshot.hpp"
#include "base/sys/engine_scope.hpp"
#include "base/sys/system.hpp"
#include "main/app/game_data.hpp"
#include "main/app/save_game.hpp"
#include "main/app/screen_size_file.hpp"
#include "platform/files.hpp"
#include "tests/base/gfx/bitmap_helpers.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr uint32_t kSeed = 2006;

// One writer under test.
struct SaveTarget {
  const char* what;
  // The `step`th save of one process, with content 0 or 1; false when it
  // failed.
  std::function<bool(int step, int content)> save;
  // Checks the folder after a kill: the content the saved file holds, or -1
  // (with the failure added) when it holds neither or anything else is
  // wrong.
  std::function<int()> check;
  // The folder the saves write into.
  fs::path folder;
};

// The temporary files of saves in a folder, by name, with their size and
// the time of their last change.
using TempFiles = std::map<std::string, std::pair<uintmax_t, fs::file_time_type>>;

TempFiles TempsIn(const fs::path& folder)
{
  TempFiles temps;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".tmp")
      temps[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return temps;
}

// True when `after` holds a temporary file that `before` did not hold as it
// is: the killed save had begun writing.
bool NewTemp(const TempFiles& before, const TempFiles& after)
{
  for (const auto& [name, state] : after) {
    auto old = before.find(name);
    if (old == before.end() || old->second != state)
      return true;
  }
  return false;
}

// The mean time of one save, over a few of them.
Clock::duration TimeOfOneSave(const SaveTarget& target)
{
  constexpr int kSaves = 6;
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kSaves; i++)
    EXPECT_TRUE(target.save(i, i & 1)) << target.what;
  return (Clock::now() - start) / kSaves;
}

// Starts a child that saves without end, alternating the contents from
// `first` on; its id once it runs, else -1. A child whose save fails ends
// with a code of its own, so the parent tells it from a kill.
pid_t StartSaving(const SaveTarget& target, int first)
{
  int ready[2];
  if (pipe(ready) != 0)
    return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    char go = 1;
    if (write(ready[1], &go, 1) != 1)
      _exit(4);
    try {
      for (int step = 0;; step++)
        if (!target.save(step, (first + step) & 1))
          _exit(2);
    } catch (...) {
      _exit(3);
    }
  }
  close(ready[1]);
  char go = 0;
  bool started = pid > 0 && read(ready[0], &go, 1) == 1;
  close(ready[0]);
  return started ? pid : -1;
}

// Kills a saving child kKills times, each at a random moment within the
// time of two saves from its start, and checks the folder after each kill.
void KillWhileSaving(const SaveTarget& target)
{
  ASSERT_TRUE(target.save(0, 0)) << target.what;
  Clock::duration one = TimeOfOneSave(target);
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<int64_t> delay(0, 2 * std::chrono::nanoseconds(one).count());
  int tempLeft = 0;
  int seen[2] = {0, 0};
  for (int kill = 0; kill < kKills; kill++) {
    TempFiles before = TempsIn(target.folder);
    pid_t pid = StartSaving(target, kill);
    ASSERT_GT(pid, 0) << "no saving child";
    Clock::time_point until = Clock::now() + std::chrono::nanoseconds(delay(random));
    while (Clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << target.what << ": the saving child ended by itself, status " << status;
    tempLeft += NewTemp(before, TempsIn(target.folder)) ? 1 : 0;
    int content = target.check();
    ASSERT_TRUE(content == 0 || content == 1) << target.what << " after kill " << kill;
    seen[content]++;
  }
  std::printf("%s: %d kills within two saves of %.2f ms (seed %u); %d left a temporary file; "
              "content 0 read %d times, content 1 %d times\n",
              target.what, kKills, std::chrono::duration<double, std::milli>(one).count(), kSeed, tempLeft, seen[0],
              seen[1]);
  // The kills landed inside the saves, and between them.
  EXPECT_GT(tempLeft, 0) << target.what;
  EXPECT_GT(seen[0], 0) << target.what;
  EXPECT_GT(seen[1], 0) << target.what;
}

class KilledSave : public testing::Test {
protected:
  void SetUp() override
  {
    folder_ = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    // The save game is written and read through sSystem's memory card.
    engine_.emplace(sEngineOptions{.parts = EP_BROKER | EP_SYSTEM, .installFolder = false});
    InstallTestTexts();
    sSetRandomSeed(99);
    char data[4096];
    ASSERT_TRUE(platform::UserDataPath("", data, sizeof data));
    data_ = data;
  }
  void TearDown() override
  {
    FreeLanguageTables();
    engine_.reset();
  }
  // Adds a failure for every name in the folder outside `allowed`.
  bool OnlyNames(const fs::path& folder, const std::set<std::string>& allowed) const
  {
    bool only = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      if (!allowed.count(name)) {
        ADD_FAILURE() << "unexpected " << entry.path();
        only = false;
      }
    }
    return only;
  }

  std::optional<sEngineScope> engine_;
  std::string folder_;
  fs::path data_;
};

Bytes Image(const GameData& data)
{
  Bytes buffer(kSaveBufferBytes);
  buffer.resize(size_t(WriteSaveImage(data, buffer.data())));
  return buffer;
}

TEST_F(KilledSave, TheSaveGameLoadsAsOneOfItsContents)
{
  // Two states that differ at the start of the file and at its end.
  GameData states[2];
  Bytes images[2];
  for (int i = 0; i < 2; i++) {
    states[i].SetDefaults();
    states[i].profileCount = i + 1;
    states[i].profiles[0].money = 100 + i;
    states[i].value = 7 + i;
    images[i] = Image(states[i]);
  }
  ASSERT_NE(images[0], images[1]);
  SaveTarget target{
      "memcard.raw",
      [&](int, int content) { return states[content].Save(0, 0, 0) == 0; },
      [&]() {
        // Loaded whole, not the defaults, and nothing kept aside.
        if (!OnlyNames(data_, {"memcard.raw", "memcard.raw.tmp"}))
          return -1;
        GameData loaded;
        loaded.SetDefaults();
        if (loaded.Load() != 0) {
          ADD_FAILURE() << "the save game did not load";
          return -1;
        }
        Bytes image = Image(loaded);
        return image == images[0] ? 0 : image == images[1] ? 1 : -1;
      },
      data_,
  };
  KillWhileSaving(target);

  ASSERT_EQ(states[1].Save(0, 0, 0), 0) << "a save after the kills";
  EXPECT_TRUE(TempsIn(data_).empty());
  EXPECT_EQ(target.check(), 1);
}

TEST_F(KilledSave, TheScreenSizeReadsAsOneOfItsValues)
{
  // Indices 2 and 3: a failed read would give 0.
  SaveTarget target{
      "res.sav",
      [](int, int content) { return SaveScreenSizeIndex(2 + content); },
      [&]() {
        int index = -1;
        if (!OnlyNames(data_, {"res.sav", "res.sav.tmp"}) || !LoadScreenSizeIndex(index))
          return -1;
        return index - 2;
      },
      data_,
  };
  KillWhileSaving(target);

  ASSERT_TRUE(SaveScreenSizeIndex(3));
  EXPECT_TRUE(TempsIn(data_).empty());
  EXPECT_EQ(target.check(), 1);
}

// A screenshot of a small window, in one of two pictures: small, so that the
// kills fall into the file's write rather than into the encoding before it.
BitmapPtr Shot(int content)
{
  constexpr int kWidth = 320, kHeight = 240;
  BitmapPtr picture = MakeBitmap(BK_ARGB8888, kWidth, kHeight);
  uint32_t* pixels = Argb(picture);
  for (int i = 0; i < kWidth * kHeight; i++)
    pixels[i] = 0xFF000000u | uint32_t(i * (content ? 7 : 13));
  return picture;
}

// What a file in the screenshot folder is by its name.
struct ShotName {
  bool shot = false;  // "sqNNNNN.bmp", or a save's temporary file of it
  bool temp = false;  // ".tmp" behind
  int number = -1;
};

ShotName NameOf(const fs::path& path)
{
  static const std::regex kName(R"(sq(\d{5})\.bmp(\.tmp)?)");
  std::string name = path.filename().string();
  std::smatch match;
  if (!std::regex_match(name, match, kName))
    return {};
  return {true, match[2].matched, std::stoi(match[1])};
}

TEST_F(KilledSave, NoScreenshotIsLeftCutShort)
{
  BitmapPtr pictures[2] = {Shot(0), Shot(1)};
  Bytes files[2];
  for (int i = 0; i < 2; i++)
    sEncodeBMP(pictures[i].get(), files[i]);
  // Each process numbers its screenshots from 0 on, as the game does: a
  // later process replaces the earlier one's pictures.
  auto save = [&](int step, int content) {
    char path[4096];
    return sScreenshotPath(step, path, sizeof path) && sSaveBitmap(pictures[content].get(), path);
  };
  fs::path shots = data_ / "screenshots";
  SaveTarget target{
      "screenshots",
      save,
      [&]() {
        // Every picture is whole; what is not whole is not named as one.
        // The content is that of picture 0, which every process replaces.
        int content = -1;
        for (const fs::directory_entry& entry : fs::directory_iterator(shots)) {
          ShotName name = NameOf(entry.path());
          if (name.temp)
            continue;
          Bytes bytes = ReadFileBytes(entry.path());
          int found = bytes == files[0] ? 0 : bytes == files[1] ? 1 : -1;
          if (!name.shot || found < 0) {
            ADD_FAILURE() << entry.path() << ": not a whole screenshot (" << bytes.size() << " bytes)";
            return -1;
          }
          if (name.number == 0)
            content = found;
        }
        return content;
      },
      shots,
  };
  KillWhileSaving(target);

  // Screenshots of the numbers a kill cut short are taken again.
  for (const auto& [name, state] : TempsIn(shots))
    ASSERT_TRUE(save(NameOf(shots / name).number, 0));
  EXPECT_TRUE(TempsIn(shots).empty());
  EXPECT_GE(target.check(), 0);
}

}  // namespace
