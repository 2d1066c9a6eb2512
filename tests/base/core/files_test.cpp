// Disk files, folder listings, the install folder and the user data folder.
#include "base/core/files.hpp"
#include "base/core/memory.hpp"
#include "base/sys/application.hpp"
#include "platform/files.hpp"
#include "tests/support/debug_capture.hpp"
#include "tests/support/harness.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs a test inside its own temporary folder as the current folder.
class Files : public testing::Test {
protected:
  // The starting folder is read before the change of folder, so TearDown can go back to it. The
  // absolute path in dir_ stays usable after a test has moved elsewhere.
  void SetUp() override
  {
    home_ = fs::current_path();
    dir_ = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::current_path(dir_);
  }
  // GoogleTest calls this even after a failed ASSERT, so a test that moved into another folder
  // does not affect the next one.
  void TearDown() override { fs::current_path(home_); }

  // A bare name such as "four.bin" has an empty parent path, so "." stands in for it. An existing
  // file is truncated.
  static void Write(const std::string& path, const std::string& text)
  {
    fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file exists.
  static std::string Read(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path home_;
  std::string dir_;
};

TEST_F(Files, LoadSaveFileCases)
{
  Write("empty.bin", "");
  Write("four.bin", "abcd");
  DebugCapture debug;
  // No load reports -7, so finding it again after a failed call shows that the size was not
  // written.
  int size = -7;
  EXPECT_EQ(LoadSaveFile("missing.bin", &size), nullptr);
  EXPECT_EQ(size, -7) << "the size is left as it was on failure";
  EXPECT_TRUE(debug.Saw("Load "));

  // An empty file counts as a success: the pointer is not null and the size is 0, which sets it
  // apart from a missing file. The block still has to be freed.
  void* empty = LoadSaveFile("empty.bin", &size);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(size, 0);
  sFreeMem(empty);

  char* four = static_cast<char*>(LoadSaveFile("four.bin", &size));
  ASSERT_NE(four, nullptr);
  EXPECT_EQ(std::string(four, 4), "abcd");
  sFreeMem(four);

  char exact[4];
  // With a caller's buffer the return value is that buffer, so there is nothing to free. Four
  // bytes in a four-byte buffer still fit.
  EXPECT_EQ(LoadSaveFile("four.bin", &size, exact, sizeof exact), exact);
  char small[4] = {'x', 'x', 'x', 'x'};
  size = -7;
  // The array has four bytes but only 3 are offered, so even a full read would stay inside it and
  // show up in the next check.
  EXPECT_EQ(LoadSaveFile("four.bin", &size, small, 3), nullptr) << "a file larger than the buffer is not read";
  EXPECT_EQ(std::string(small, 4), "xxxx");
  EXPECT_EQ(size, -7);
}

TEST_F(Files, SaveFileReplacesAndWritesEmptyFiles)
{
  DebugCapture debug;
  EXPECT_TRUE(SaveFile("save.bin", "", 0));
  EXPECT_TRUE(fs::exists("save.bin"));
  EXPECT_EQ(fs::file_size("save.bin"), 0u);
  EXPECT_TRUE(debug.Saw("saved file "));
  EXPECT_TRUE(SaveFile("save.bin", "new data", 8));
  EXPECT_EQ(Read("save.bin"), "new data");
  // A default-constructed directory_iterator is the end, so the distance counts the entries; the
  // one expected is save.bin itself.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1) << "no temporary file is left";
  EXPECT_FALSE(SaveFile("no/such/folder/save.bin", "x", 1));
}

TEST_F(Files, FailedSaveKeepsTheOldFile)
{
  Write("memcard.raw", "old save");
  // A file size limit makes the write fail part way, as a full disk would.
  std::signal(SIGXFSZ, SIG_IGN);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error instead.
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  // Only the soft limit is lowered, because an ordinary process may raise that again up to the
  // hard limit. The 5000 bytes below run into it after 1000.
  limit.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::string big(5000, 'n');
  // The result is kept and checked later, because the limit holds for the whole process and could
  // also cut off test output going to a file.
  bool saved = SaveFile("memcard.raw", big.data(), big.size());
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Read("memcard.raw"), "old save");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 1) << "the temporary file is removed";
}

TEST_F(Files, PathsTakeBackslashesAndAnyCase)
{
  Write("Data/Sub/File.Txt", "found");
  Write("exact.txt", "lower");
  // This needs a case-sensitive file system; elsewhere it would overwrite exact.txt.
  Write("EXACT.TXT", "upper");
  int size = 0;
  char* text = static_cast<char*>(LoadSaveFile("data\\SUB\\file.txt", &size));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, size_t(size)), "found");
  sFreeMem(text);
  text = static_cast<char*>(LoadSaveFile("EXACT.TXT", &size));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text, size_t(size)), "upper") << "the exact name wins";
  sFreeMem(text);

  EXPECT_TRUE(SaveFile("DATA/sub/FILE.TXT", "again", 5));
  EXPECT_EQ(Read("Data/Sub/File.Txt"), "again") << "a save replaces the file in its own spelling";
  // One entry shows that no second file named FILE.TXT appeared beside File.Txt.
  EXPECT_EQ(std::distance(fs::directory_iterator("Data/Sub"), {}), 1);
}

TEST_F(Files, ListDirEntries)
{
  Write("list/a", "1");
  Write("list/b.TXT", "22");
  Write("list/c.ABCD", "");
  Write("list/d.", "");
  Write("list/e.x.Png", "");
  fs::create_directories("list/folder");
  fs::create_directories("empty");
  struct Expect {
    const char* name;
    const char* ext;
    uint32_t size;
    uint32_t dir;
  };
  // The extension is the part after the last dot in lower case, so "e.x.Png" gives "png". The
  // four-letter "ABCD" and the bare dot of "d." both give an empty one. The rows stand in
  // ascending name order.
  const Expect expected[] = {
      {"a", "", 1, 0}, {"b.TXT", "txt", 2, 0}, {"c.ABCD", "", 0, 0},
      {"d.", "", 0, 0}, {"e.x.Png", "png", 0, 0}, {"folder", "", 0, 1},
  };
  for (const char* path : {"list", "list/", "list\\"}) {
    DirEntry* list = ListDir(path);
    ASSERT_NE(list, nullptr) << path;
    SortDirList(list, false);
    int count = 0;
    for (const Expect& e : expected) {
      // A list that is too short fails here at its empty end entry, and the ASSERT leaves the test
      // before anything behind that entry is read.
      ASSERT_STREQ(list[count].name, e.name);
      EXPECT_STREQ(list[count].ext, e.ext) << e.name;
      EXPECT_EQ(list[count].size, e.size) << e.name;
      EXPECT_EQ(list[count].dir, e.dir) << e.name;
      count++;
    }
    EXPECT_EQ(list[count].name[0], 0);
    SortDirList(list, true);
    EXPECT_STREQ(list[0].name, "folder");
    EXPECT_STREQ(list[5].name, "a");
    sFreeMem(list);
  }
  // An empty folder still gives a list to free, holding just the end entry, while a missing folder
  // gives null.
  DirEntry* none = ListDir("empty");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none[0].name[0], 0);
  sFreeMem(none);
  EXPECT_EQ(ListDir("missing"), nullptr);
}

TEST_F(Files, ListDirStopsAtItsLimit)
{
  fs::create_directories("many");
  // The temporary stream closes at the end of each statement, so 65537 files do not use up the
  // file handles.
  for (int i = 0; i < 65537; i++)
    std::ofstream("many/" + std::to_string(i));
  DebugCapture debug;
  DirEntry* list = ListDir("many");
  ASSERT_NE(list, nullptr);
  int count = 0;
  while (list[count].name[0])
    count++;
  // One file more than the limit is dropped with a message, and the shortened list still ends with
  // an empty name.
  EXPECT_EQ(count, 65536);
  EXPECT_TRUE(debug.Saw("ListDir: "));
  sFreeMem(list);
}

TEST_F(Files, HandlesAndWrappers)
{
  DebugCapture debug;
  sFile* file = FileOpenWrite("log.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(FileWrite(file, "one ", 4));
  FileClose(file);
  file = FileOpenAppend("log.txt");
  EXPECT_TRUE(FileWrite(file, "two", 3));
  FileClose(file);
  EXPECT_EQ(Read("log.txt"), "one two");

  file = FileOpenRead("log.txt");
  ASSERT_NE(file, nullptr);
  char text[4] = {};
  // Offset 4 skips "one ", and the three bytes read next leave the last zero of text as its
  // terminator.
  EXPECT_TRUE(FileSeek(file, 4));
  EXPECT_TRUE(FileRead(file, text, 3));
  EXPECT_STREQ(text, "two");
  EXPECT_FALSE(FileRead(file, text, 1)) << "nothing left to read";
  FileClose(file);
  FileClose(nullptr);
  EXPECT_EQ(FileOpenRead("missing.txt"), nullptr);
  EXPECT_TRUE(debug.Saw("*** opening file for read "));
  EXPECT_TRUE(debug.Saw(" open Failed"));

  // The new name comes first and the existing file second, here and in RenameFile.
  EXPECT_TRUE(FileCopy("copy.txt", "log.txt"));
  EXPECT_EQ(Read("copy.txt"), "one two");
  // The refused rename has to leave log.txt in place, since the next line renames it.
  EXPECT_FALSE(RenameFile("copy.txt", "log.txt")) << "a rename does not replace";
  EXPECT_TRUE(RenameFile("moved.txt", "log.txt"));
  EXPECT_TRUE(DeleteDiskFile("moved.txt"));
  EXPECT_FALSE(DeleteDiskFile("moved.txt"));
  EXPECT_FALSE(IsFileReadOnly("copy.txt"));
  fs::permissions("copy.txt", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_TRUE(IsFileReadOnly("copy.txt"));

  EXPECT_FALSE(MakeDir(""));
  EXPECT_FALSE(MakeDir("made/"));
  EXPECT_FALSE(MakeDir("made\\"));
  EXPECT_TRUE(MakeDir("made"));
  EXPECT_TRUE(fs::is_directory("made"));
  EXPECT_TRUE(SetDir("made"));
  char here[4096];
  EXPECT_TRUE(GetDir(here, sizeof here));
  // Comparing the last part alone ignores how the temporary folder's own path is spelled. A
  // trailing separator would make filename() empty and fail.
  EXPECT_EQ(fs::path(here).filename(), "made");
}

TEST_F(Files, InstallFolderFromTheEnvironment)
{
  fs::create_directories("install");
  std::string install = dir_ + "/install";
  setenv("VARNO2006_PFAD", install.c_str(), 1);
  EXPECT_STREQ(ReadRegistryString("Software\\Varno2006", "pfad"), install.c_str());
  EXPECT_EQ(ReadRegistryString("Software\\Varno2006", "other"), nullptr);
  SetDirFromRegistry();
  EXPECT_EQ(fs::current_path(), fs::path(install));
  unsetenv("VARNO2006_PFAD");
  EXPECT_EQ(ReadRegistryString("Software\\Varno2006", "pfad"), nullptr);
  SetDirFromRegistry();
  EXPECT_EQ(fs::current_path(), fs::path(install)) << "no value, no change";
}

TEST_F(Files, ProjectFolderIsSearchedByDrive)
{
  char projects[4096];
  ASSERT_TRUE(platform::UserDataPath("projects", projects, sizeof projects));
  // Folders left by an earlier run would let the first search succeed.
  fs::remove_all(projects);
  DebugCapture debug;
  fs::path before = fs::current_path();
  FindProjectDir("Kandrell2006");
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(debug.Saw("can't find project <"));
  EXPECT_TRUE(debug.Saw("Changing to directory <"));

  // Both drives hold the project, and the search has to settle on d although e was made first and
  // also has a CheckOut folder.
  fs::create_directories(std::string(projects) + "/e/depot/Kandrell2006/CheckOut");
  fs::create_directories(std::string(projects) + "/d/depot/Kandrell2006");
  FindProjectDir("Kandrell2006");
  EXPECT_EQ(fs::current_path(), fs::path(std::string(projects) + "/d/depot/Kandrell2006"));
}

TEST_F(Files, UserDataPathMakesItsFolders)
{
  // A std::string must not be built from null, so XDG_DATA_HOME has to be set before this test
  // starts.
  std::string data = std::getenv("XDG_DATA_HOME");
  char path[4096];
  ASSERT_TRUE(platform::UserDataPath("screenshots/sq00001.bmp", path, sizeof path));
  EXPECT_EQ(std::string(path), data + "/kandrell2006/screenshots/sq00001.bmp");
  EXPECT_TRUE(fs::is_directory(data + "/kandrell2006/screenshots"));
  EXPECT_FALSE(fs::exists(path));
  // The name "memcard.raw" alone has 11 characters, so 10 are too few whatever the data folder is.
  EXPECT_FALSE(platform::UserDataPath("memcard.raw", path, 10)) << "does not fit";

  // With a relative XDG_DATA_HOME the path falls back to .local/share below HOME, which the next
  // line points at the test's own folder.
  ScopedEnvironment relative("XDG_DATA_HOME", "relative/folder");
  ScopedEnvironment home("HOME", dir_.c_str());
  ASSERT_TRUE(platform::UserDataPath("memcard.raw", path, sizeof path));
  EXPECT_EQ(std::string(path), dir_ + "/.local/share/kandrell2006/memcard.raw") << "a relative folder is ignored";
}

}  // namespace
