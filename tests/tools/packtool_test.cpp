// The archive tool end to end: a folder packed, listed, and taken out again.
#include "base/core/pack_archive.hpp"
#include "base/core/memory.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each test packs a folder of four small files by running the tool through the shell, then judges
// it by its exit code and the files it leaves. The tool's output is sent to files under dir_ and
// read back byte for byte. The first test also opens the archive with the engine's own pack
// loader, so the tool and the game must agree on the format.
std::string Read(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text)
{
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the tool; its exit code. Standard output goes to `out`.
int RunTool(const std::string& arguments, const fs::path& out)
{
  std::string command = std::string(PACKTOOL_PATH) + " " + arguments + " >" + out.string() + " 2>/dev/null";
  int status = std::system(command.c_str());
  // The status from system() holds an exit code only if the shell ended normally. Otherwise -1
  // matches none of the codes the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Packtool : public testing::Test {
protected:
  void SetUp() override
  {
    dir_ = TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    Write(dir_ / "in/gfx/skier/animations.txt", std::string(3000, 'a'));
    Write(dir_ / "in/gamedata/table.txt", "id\ttext\n1\tStart\n");
    Write(dir_ / "in/empty.bin", "");
    Write(dir_ / "in/b.raw", "bytes");
  }
  // A failed ASSERT leaves a test early, so the archive is closed here too.
  void TearDown() override { ClosePackFiles(); }
  fs::path dir_;
};

TEST_F(Packtool, CreateListExtract)
{
  // The empty string leaves the type to the tool. Each round packs over the archive of the round
  // before.
  for (const char* type : {"", " --type 0", " --type b", " --type k", " --type best"}) {
    fs::path archive = dir_ / "out.pak";
    ASSERT_EQ(RunTool("create " + archive.string() + " " + (dir_ / "in").string() + type, dir_ / "create.txt"), 0) << type;
    ASSERT_EQ(RunTool("list " + archive.string(), dir_ / "list.txt"), 0);
    std::istringstream lines(Read(dir_ / "list.txt"));
    std::string line, names;
    while (std::getline(lines, line))
      names += line.substr(0, line.find('\t')) + ";";
    EXPECT_EQ(names, "b.raw;empty.bin;gamedata/table.txt;gfx/skier/animations.txt;") << "every file, in name order";

    // The name was packed in lower case and is asked for in mixed case, so the lookup has to
    // ignore case.
    ASSERT_EQ(RunTool("extract " + archive.string() + " GFX/Skier/Animations.txt " + (dir_ / "x.txt").string(), dir_ / "x.log"), 0);
    EXPECT_EQ(Read(dir_ / "x.txt"), std::string(3000, 'a'));

    OpenPackFile(archive.c_str());
    int size = 0;
    char* table = static_cast<char*>(LoadPackFile("gamedata/table.txt", &size));
    ASSERT_NE(table, nullptr);
    // The length comes from size, so the check needs no terminating zero after the data.
    EXPECT_EQ(std::string(table, size_t(size)), "id\ttext\n1\tStart\n");
    sFreeMem(table);
    // Closed before the next round rewrites the file.
    ClosePackFiles();
  }
  // list.txt is still the one from the last round, made with "--type best".
  std::string listing = Read(dir_ / "list.txt");
  EXPECT_NE(listing.find("gfx/skier/animations.txt\tk\t"), std::string::npos) << listing;
  EXPECT_NE(listing.find("empty.bin\t0\t0\t0"), std::string::npos) << listing;
}

TEST_F(Packtool, FailuresExitWithAnError)
{
  fs::path archive = dir_ / "out.pak";
  ASSERT_EQ(RunTool("create " + archive.string() + " " + (dir_ / "in").string(), dir_ / "o.txt"), 0);
  // Code 1 stands for work that failed; code 2, further down, for a command line the tool cannot
  // use.
  EXPECT_EQ(RunTool("extract " + archive.string() + " missing.txt " + (dir_ / "m").string(), dir_ / "o.txt"), 1);
  // A failed extraction must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(dir_ / "m"));
  EXPECT_EQ(RunTool("list " + (dir_ / "in/b.raw").string(), dir_ / "o.txt"), 1) << "not a packfile";
  EXPECT_EQ(RunTool("create " + archive.string() + " " + (dir_ / "none").string(), dir_ / "o.txt"), 1);
  EXPECT_EQ(RunTool("create " + archive.string() + " " + (dir_ / "in").string() + " --type z", dir_ / "o.txt"), 2);
  EXPECT_EQ(RunTool("", dir_ / "o.txt"), 2);
}

}  // namespace
