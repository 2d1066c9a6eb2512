// The fx table: lookups by keys, the disabled flag, the exact lookup that
// tries only the first match, and files that do not fit.
#include "base/fx/fx_table.hpp"
#include "tests/support/harness.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The order matters to both lookups: the disabled entry stands before its enabled twin with the
// same keys, and the entry with 17 words stands before the one with the same first two keys and a
// 3. Swapping either pair would let the tests pass without showing the skip or the early stop.
const std::vector<FxTableRecord> kRecords = {
    {1, 0x1800, 0, 0x80 | 1, {0xFF0000FF}},  // disabled
    {1, 0x1800, 0, 1, {0xFF00FF00, 7}},
    {6, 2, 17, 1, std::vector<uint32_t>(17, 0x42)},
    {6, 2, 3, 1, {1}},  // never reached by the exact lookup
};

TEST(FxTableTest, LookupsTakeTheFirstEnabledEntry)
{
  FxTable table;
  EXPECT_EQ(table.Stamp(), -1);
  std::span<const uint32_t> data;
  EXPECT_EQ(table.Find(1, 0x1800, &data), 0) << "an empty table finds nothing";
  EXPECT_TRUE(data.empty());
  ASSERT_TRUE(table.Load(WriteFxTable(kRecords, 5)));
  EXPECT_EQ(table.Stamp(), 5);
  EXPECT_EQ(table.Count(), 4);
  ASSERT_EQ(table.Find(1, 0x1800, &data), 1);
  EXPECT_EQ(data[0], 0xFF00FF00u) << "the disabled entry is skipped";
  EXPECT_EQ(data[1], 7u);
  // The size is asserted before element 16 is read, since a miss returns an empty span.
  std::span<const uint32_t> light = table.FindExact(6, 2, 17, 1);
  ASSERT_GE(light.size(), 17u);
  EXPECT_EQ(light[16], 0x42u);
  EXPECT_TRUE(table.FindExact(6, 2, 3, 1).empty()) << "later entries are not tried";
  EXPECT_TRUE(table.FindExact(6, 2, 17, 2).empty());
  EXPECT_EQ(table.Find(6, 3, &data), 0);
}

TEST(FxTableTest, AFileThatDoesNotFitIsDropped)
{
  const std::vector<uint32_t> good = WriteFxTable(kRecords, 5);
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  };
  // Each case changes one word of a good file. Entries start at word 8 and take two words, so 8 +
  // 2 * 1 + 1 = 11 is the second word of entry 1.
  const Case cases[] = {
      {"another tag", 1, 0x4000002},
      {"version 2", 2, 2},
      {"a size past the file", 3, 0x1000},
      {"more entries than the data holds", 4, 0x100},
      {"an offset past the file", 8 + 2 * 1 + 1, 0xFFFF0000u | (1 << 8)},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> words = good;
    words[c.word] = c.value;
    FxTable table;
    EXPECT_FALSE(table.Load(words)) << c.what;
    EXPECT_FALSE(table.Loaded()) << c.what;
    EXPECT_EQ(table.Find(1, 0x1800, nullptr), 0) << c.what;
  }
  FxTable table;
  EXPECT_FALSE(table.Load({}));
  // Leaving out just the last word is enough to make the load fail.
  EXPECT_FALSE(table.Load(std::vector<uint32_t>(good.begin(), good.end() - 1))) << "no end marker";
}

// The seed of the table's fuzz target is the writer's output
// (KANDRELL_REMAKE_FUZZ_SEEDS=1 writes it again).
TEST(FxTableTest, TheFuzzSeedIsTheWritersOutput)
{
  std::vector<uint32_t> words = WriteFxTable(kRecords, 5);
  std::string data(reinterpret_cast<const char*>(words.data()), words.size() * 4);
  std::string path = std::string(FUZZ_CORPUS_DIR) + "/fx_table_fuzz/table.bin";
  // With the variable set, the file is written before it is compared; the temporary stream closes
  // at the end of its statement, so the read below sees the complete data. Without it, a change to
  // kRecords or to the writer's layout fails here until the seed is written again.
  if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
    std::ofstream(path, std::ios::binary).write(data.data(), std::streamsize(data.size()));
  std::ifstream file(path, std::ios::binary);
  std::ostringstream read;
  read << file.rdbuf();
  EXPECT_EQ(read.str(), data) << path;
}

}  // namespace
