// The content tool as a user runs it: deterministic output, and a check
// that names a damaged entry or a missing archive (Content.Check is the
// check that passes on it).
#include "base/core/pack_archive.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunTool(const std::string& arguments, const fs::path& log)
{
  std::string command = std::string(MKCONTENT_PATH) + " " + arguments + " >" + log.string() + " 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test in a folder of its own: the tests run in parallel. The content
// the test run made once (the content fixture) serves as the tool's first
// output, so that each test runs the slow tool as few times as it can.
struct Mkcontent : testing::Test {
  fs::path dir{TestTempDir(testing::UnitTest::GetInstance()->current_test_info()->name())};
  fs::path made;
  void SetUp() override
  {
    const char* content = std::getenv("VARNO2006_PFAD");
    ASSERT_NE(content, nullptr) << "the content the test run made";
    made = content;
  }
  // A copy of the made content to damage.
  fs::path CopyOfMade()
  {
    fs::path copy = dir / "content";
    fs::copy(made, copy, fs::copy_options::recursive);
    return copy;
  }
};

TEST_F(Mkcontent, SameToolSameBytes)
{
  ASSERT_EQ(RunTool((dir / "b").string(), dir / "b.log"), 0);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(made)) {
    if (!entry.is_regular_file())
      continue;
    fs::path other = dir / "b" / fs::relative(entry.path(), made);
    ASSERT_TRUE(fs::exists(other)) << other;
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(other)) << entry.path();
    files++;
  }
  EXPECT_GE(files, 4) << "the four archives at least";
}

TEST_F(Mkcontent, CheckNamesADamagedEntry)
{
  fs::path out = CopyOfMade();
  fs::path archive = out / "packfile.pak";

  // Find the stored bytes of one entry, then overwrite them.
  OpenPackFile(archive.string().c_str());
  PackEntryInfo info{};
  ASSERT_TRUE(GetPackEntryInfo(0, 0, info));
  std::string name = info.name;
  uint32_t offset = info.dataOffset, size = info.storedSize;
  ClosePackFiles();
  std::vector<char> bytes = ReadAll(archive);
  ASSERT_LE(size_t(offset) + size, bytes.size());
  std::fill(bytes.begin() + offset, bytes.begin() + offset + size, char(0xFF));
  std::ofstream(archive, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));

  EXPECT_EQ(RunTool("--check " + out.string(), dir / "check.log"), 1);
  std::vector<char> log = ReadAll(dir / "check.log");
  EXPECT_NE(std::string(log.begin(), log.end()).find(name), std::string::npos) << "the damaged entry is named";
}

TEST_F(Mkcontent, CheckNamesAMissingArchive)
{
  fs::path out = CopyOfMade();
  fs::remove(out / "levels.pak");
  EXPECT_EQ(RunTool("--check " + out.string(), dir / "check.log"), 1);
  std::vector<char> log = ReadAll(dir / "check.log");
  EXPECT_NE(std::string(log.begin(), log.end()).find("levels.pak"), std::string::npos);
}

}  // namespace
