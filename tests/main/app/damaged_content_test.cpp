// The game itself started against damaged content: each archive missing,
// cut to half or with its directory overwritten; one entry of each kind the
// game reads at start unreadable or cut to half; a damaged save game; a
// music folder empty or holding a file that is not Ogg. Every run either
// ends with a message that names the file and exit code 1, or goes on to the
// menu (and is closed there), within 20 s; none crashes or hangs, and the
// player's save is never changed (a damaged one is kept aside as it was).
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/core/pack_format.hpp"
#include "main/app/game_data.hpp"
#include "main/app/save_game.hpp"
#include "tests/main/app/text_fixture.hpp"
#include "tests/support/harness.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr auto kRunLimit = std::chrono::seconds(20);
constexpr char kMenuReached[] = "...switching to menu...";
const char* const kArchives[] = {"packfile.pak", "balance.pak", "levels.pak", "speech.pak"};

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
  fs::remove(path);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

uint32_t Word(const Bytes& b, size_t at)
{
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void SetWord(Bytes& b, size_t at, uint32_t value)
{
  for (int i = 0; i < 4; i++)
    b[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// One run's folders: the install folder, which links to the made content
// except for what a case damages, and the user's data folder with the
// player's save.
struct Folders {
  fs::path content;
  fs::path install;
  fs::path data;
  fs::path save;  // memcard.raw in the data folder
};

// A copy of the content's file in place of the link, to be damaged.
fs::path OwnCopy(const Folders& f, const char* file)
{
  fs::path path = f.install / file;
  fs::remove(path);
  fs::copy_file(f.content / file, path);
  return path;
}

// The archive of the content that holds `entry`, and the entry's place.
struct Found {
  const char* archive = nullptr;
  int index = -1;
  PackEntryInfo info{};
  Bytes file;  // the entry's file, unpacked
};

Found FindEntry(const Folders& f, const char* entry)
{
  Found found;
  for (const char* archive : kArchives)
    OpenPackFile((f.content / archive).c_str());
  int slot = -1;
  int size = 0;
  if (FindPackEntry(entry, &slot, &found.index) && GetPackEntryInfo(slot, found.index, found.info)) {
    found.archive = kArchives[slot];
    if (auto* file = static_cast<uint8_t*>(LoadPackFile(entry, &size))) {
      found.file.assign(file, file + size);
      sFreeMem(file);
    }
  }
  ClosePackFiles();
  return found;
}

// Points the entry at `stored`, appended behind the archive's end, with the
// sizes and storage type given: the rest of the archive stays as made.
void Repoint(const Folders& f, const Found& found, const Bytes& stored, uint32_t unpacked, uint8_t type)
{
  using namespace sPackFormat;
  fs::path path = OwnCopy(f, found.archive);
  Bytes archive = ReadFileBytes(path);
  size_t at = kHeaderSize + kEntrySize * size_t(found.index);
  SetWord(archive, at, uint32_t(stored.size()));
  SetWord(archive, at + 4, unpacked);
  SetWord(archive, at + 8, uint32_t(archive.size()));
  archive[at + kTypeOffset] = type;
  archive.insert(archive.end(), stored.begin(), stored.end());
  WriteBytes(path, archive);
}

// The damages, each applied to one file.
void Intact(const Folders&, const char*) {}

void RemoveFile(const Folders& f, const char* file)
{
  fs::remove(f.install / file);
}

void CutFileToHalf(const Folders& f, const char* file)
{
  fs::path path = OwnCopy(f, file);
  fs::resize_file(path, fs::file_size(path) / 2);
}

// The directory's entries and names; of an archive without entries, whose
// directory is its header, the header.
void OverwriteDirectory(const Folders& f, const char* archive)
{
  fs::path path = OwnCopy(f, archive);
  Bytes bytes = ReadFileBytes(path);
  size_t end = Word(bytes, 12);
  size_t start = end > sPackFormat::kHeaderSize ? sPackFormat::kHeaderSize : 0;
  std::memset(bytes.data() + start, 0xA5, end - start);
  WriteBytes(path, bytes);
}

// The entry's stored bytes cut to half: the archive cannot give the file.
void MakeEntryUnreadable(const Folders& f, const char* entry)
{
  Found found = FindEntry(f, entry);
  ASSERT_TRUE(found.archive) << entry;
  Bytes stored = ReadFileBytes(f.content / found.archive);
  Bytes half(stored.begin() + found.info.dataOffset, stored.begin() + found.info.dataOffset + found.info.storedSize / 2);
  Repoint(f, found, half, found.info.unpackedSize, uint8_t(found.info.type));
}

// The file itself cut to half, stored whole: its reader gets a short file.
void CutEntryToHalf(const Folders& f, const char* entry)
{
  Found found = FindEntry(f, entry);
  ASSERT_TRUE(found.archive) << entry;
  Bytes half(found.file.begin(), found.file.begin() + found.file.size() / 2);
  Repoint(f, found, half, uint32_t(half.size()), sPackFormat::kStored);
}

void CutSaveToHalf(const Folders& f, const char*)
{
  Bytes save = ReadFileBytes(f.save);
  save.resize(save.size() / 2);
  WriteBytes(f.save, save);
}

void FlipSaveBit(const Folders& f, const char*)
{
  Bytes save = ReadFileBytes(f.save);
  save[save.size() / 2] ^= 0x10;
  WriteBytes(f.save, save);
}

void EmptyMusic(const Folders& f, const char* folder)
{
  fs::remove_all(f.install / folder);
  fs::create_directories(f.install / folder);
}

void MusicNotOgg(const Folders& f, const char* folder)
{
  EmptyMusic(f, folder);
  std::string text = "not a sound at all\n";
  WriteBytes(f.install / folder / "alpine_m_01.ogg", Bytes(text.begin(), text.end()));
}

enum class Ends { Fatal, GoesOn };

struct Case {
  const char* name;
  void (*damage)(const Folders& f, const char* file);
  const char* file;
  Ends ends;
  // A part of the output: the message naming the file, or what shows the
  // game went on.
  const char* message;
  // The suffix a damaged save is kept aside under; null when the player's
  // save must stay as it is.
  const char* keptAside = nullptr;
};

// Cases print as their names in the test names.
void PrintTo(const Case& c, std::ostream* out)
{
  *out << c.name;
}

// Cup table and sound bank are not read before the menu yet: their cases
// end in the menu now and name their messages once the menu reads them.
const Case kCases[] = {
    {"Intact", Intact, "", Ends::GoesOn, "Successfully finished reading"},

    {"PackfileMissing", RemoveFile, "packfile.pak", Ends::Fatal, "could not read packfile (packfile.pak)"},
    {"BalanceMissing", RemoveFile, "balance.pak", Ends::Fatal, "could not read packfile (balance.pak)"},
    {"LevelsMissing", RemoveFile, "levels.pak", Ends::Fatal, "could not read packfile (levels.pak)"},
    {"SpeechMissing", RemoveFile, "speech.pak", Ends::Fatal, "could not read packfile (speech.pak)"},
    // The directory lies at the start: a loader meets the cut.
    {"PackfileCutToHalf", CutFileToHalf, "packfile.pak", Ends::Fatal, "error reading <"},
    {"BalanceCutToHalf", CutFileToHalf, "balance.pak", Ends::Fatal, "not a packfile (balance.pak)"},
    // Levels are read when a race starts.
    {"LevelsCutToHalf", CutFileToHalf, "levels.pak", Ends::GoesOn, kMenuReached},
    // The commentary takes are read when a race starts.
    {"SpeechCutToHalf", CutFileToHalf, "speech.pak", Ends::GoesOn, kMenuReached},
    {"PackfileDirectoryOverwritten", OverwriteDirectory, "packfile.pak", Ends::Fatal,
     "Datei gamedata/demo_ingame_englisch.txt konnte nicht gefunden werden"},
    {"BalanceDirectoryOverwritten", OverwriteDirectory, "balance.pak", Ends::Fatal, "not a packfile (balance.pak)"},
    {"LevelsDirectoryOverwritten", OverwriteDirectory, "levels.pak", Ends::GoesOn, kMenuReached},
    {"SpeechDirectoryOverwritten", OverwriteDirectory, "speech.pak", Ends::GoesOn, kMenuReached},

    {"TextTableUnreadable", MakeEntryUnreadable, "gamedata/demo_ingame_englisch.txt", Ends::Fatal,
     "Datei gamedata/demo_ingame_englisch.txt konnte nicht gefunden werden"},
    // A short table leaves its last texts empty.
    {"TextTableCutToHalf", CutEntryToHalf, "gamedata/demo_ingame_englisch.txt", Ends::GoesOn,
     "gamedata/demo_ingame_englisch.txt: text table has"},
    {"TimeTableUnreadable", MakeEntryUnreadable, "gamedata/timetable_u.txt", Ends::Fatal,
     "Datei gamedata/timetable_u.txt konnte nicht gefunden werden"},
    {"TimeTableCutToHalf", CutEntryToHalf, "gamedata/timetable_u.txt", Ends::Fatal, "(gamedata/timetable_u.txt)"},
    {"CupTableUnreadable", MakeEntryUnreadable, "gamedata/alpin_cups_u.txt", Ends::Fatal,
     "Datei gamedata/alpin_cups_u.txt konnte nicht gefunden werden!!!"},
    {"CupTableCutToHalf", CutEntryToHalf, "gamedata/alpin_cups_u.txt", Ends::Fatal,
     "Probleme beim Lesen der Cuppresets!"},
    {"SoundBankUnreadable", MakeEntryUnreadable, "sound/demo_gamesound_pch.snd", Ends::GoesOn, kMenuReached},
    {"SoundBankCutToHalf", CutEntryToHalf, "sound/demo_gamesound_pch.snd", Ends::GoesOn, kMenuReached},
    {"IntroPictureUnreadable", MakeEntryUnreadable, "gfx/main/zub_intro_pch.raw", Ends::Fatal,
     "intro picture gfx/main/zub_intro_pch.raw is missing"},
    {"IntroPictureCutToHalf", CutEntryToHalf, "gfx/main/zub_intro_pch.raw", Ends::Fatal,
     "intro picture gfx/main/zub_intro_pch.raw has a size the background cannot show"},
    {"SaveGameCutToHalf", CutSaveToHalf, "", Ends::GoesOn, "memcard.raw.length", "length"},
    {"SaveGameBitFlipped", FlipSaveBit, "", Ends::GoesOn, "memcard.raw.crc", "crc"},

    // A missing music track plays nothing.
    {"MusicFolderEmpty", EmptyMusic, "sound/music", Ends::GoesOn, kMenuReached},
    {"MusicNotOgg", MusicNotOgg, "sound/music", Ends::GoesOn, kMenuReached},
};

// How a run of the game ended.
struct GameRun {
  bool hung = false;
  bool closed = false;  // it reached the menu and was asked to close
  int status = 0;
  std::string output;
};

std::vector<std::string> GameEnvironment(const Folders& f)
{
  std::vector<std::string> env;
  for (char** v = environ; *v; v++) {
    std::string entry = *v;
    if (entry.rfind("XDG_DATA_HOME=", 0) != 0 && entry.rfind("VARNO2006_PFAD=", 0) != 0 &&
        entry.rfind("ASAN_OPTIONS=", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("XDG_DATA_HOME=" + f.data.string());
  env.push_back("VARNO2006_PFAD=" + f.install.string());
  // What the graphics driver leaves at exit once it is unloaded cannot be
  // told from the game's own blocks; the game reports its own leaks.
  env.push_back("ASAN_OPTIONS=detect_leaks=0");
  return env;
}

// Runs the game with its output in a file; once it reaches the menu it is
// asked to close, as a player closes the window. Killed at the run limit.
GameRun RunGame(const Folders& f)
{
  std::vector<std::string> env = GameEnvironment(f);
  std::vector<char*> envp;
  for (std::string& entry : env)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string game = KANDRELL_GAME_PATH;
  char* argv[] = {game.data(), nullptr};
  fs::path output = f.install.parent_path() / "game.out";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, game.c_str(), &files, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  GameRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << game;
    return run;
  }
  Clock::time_point limit = Clock::now() + kRunLimit;
  while (waitpid(pid, &run.status, WNOHANG) == 0) {
    if (Clock::now() > limit) {
      run.hung = true;
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      break;
    }
    if (!run.closed) {
      Bytes text = ReadFileBytes(output);
      if (std::string(text.begin(), text.end()).find(kMenuReached) != std::string::npos) {
        kill(pid, SIGTERM);
        run.closed = true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Bytes text = ReadFileBytes(output);
  run.output.assign(text.begin(), text.end());
  return run;
}

// The player's save: not the defaults, so that a run that fell back to them
// and saved would show.
Bytes PlayersSave()
{
  InstallTestTexts();
  GameData data;
  data.SetDefaults();
  data.profileCount = 1;
  data.profiles[0].money = 4242;
  data.value = 2006;
  Bytes image(kSaveBufferBytes);
  image.resize(size_t(WriteSaveImage(data, image.data())));
  FreeLanguageTables();
  return image;
}

class DamagedContent : public testing::TestWithParam<Case> {
protected:
  void SetUp() override
  {
    const char* content = std::getenv("VARNO2006_PFAD");
    ASSERT_TRUE(content) << "the test runs on the made content";
    fs::path root = TestTempDir(std::string("damaged_") + GetParam().name);
    f_ = {content, root / "install", root / "data", root / "data" / "kandrell2006" / "memcard.raw"};
    // Links to every file of the content; folders are made anew.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(f_.content)) {
      fs::path target = f_.install / fs::relative(entry.path(), f_.content);
      if (entry.is_directory())
        fs::create_directories(target);
      else
        fs::create_symlink(entry.path(), target);
    }
    fs::create_directories(f_.save.parent_path());
    WriteBytes(f_.save, PlayersSave());
  }

  Folders f_;
};

TEST_P(DamagedContent, EndsWithAMessageOrGoesOn)
{
  const Case& c = GetParam();
  c.damage(f_, c.file);
  if (HasFatalFailure())
    return;
  Bytes save = ReadFileBytes(f_.save);
  GameRun run = RunGame(f_);
  ASSERT_FALSE(run.hung) << "no end within 20 s:\n" << run.output;
  ASSERT_FALSE(WIFSIGNALED(run.status)) << "ended by signal " << WTERMSIG(run.status) << ":\n" << run.output;
  ASSERT_TRUE(WIFEXITED(run.status));
  if (c.ends == Ends::Fatal) {
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << run.output;
    EXPECT_FALSE(run.closed) << "went on to the menu:\n" << run.output;
  } else {
    EXPECT_TRUE(run.closed) << "did not reach the menu:\n" << run.output;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.output;
  }
  EXPECT_NE(run.output.find(c.message), std::string::npos) << "no \"" << c.message << "\" in:\n" << run.output;

  // The player's save: as it was, or kept aside as it was.
  fs::path aside = f_.save;
  if (c.keptAside)
    aside += std::string(".") + c.keptAside;
  EXPECT_EQ(ReadFileBytes(aside), save) << aside;
  // Besides it only the menu's layout, which every menu exit writes.
  for (const fs::directory_entry& entry : fs::directory_iterator(f_.save.parent_path())) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "memcard.raw" || name == "layout.scl" || entry.path() == aside) << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Start, DamagedContent, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
