// The seeds of the menu tables' fuzz target are the content tool's tables,
// cut at a record's end to the fuzzing frame's longest input, behind the
// byte that picks their reader. Remake them with
// KANDRELL_REMAKE_FUZZ_SEEDS=1 after a change of the tables.
#include "main/menu/career_tables.hpp"
#include "main/menu/menu_drivers.hpp"
#include "main/menu/menu_tables.hpp"
#include "tests/support/harness.hpp"
#include "tools/content/menu_tables_content.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kLongestInput = 4096;

// The bytes up to the end of the last record that ends within `limit`
// bytes and is at most the `records`-th.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& table, size_t limit, int records = 1 << 30)
{
  const uint8_t end[] = {'"', 0, ';', 0, '"', 0, '\r', 0, '\n', 0};
  size_t cut = 0;
  int found = 0;
  for (size_t i = 0; i + sizeof end <= table.size() && i + sizeof end <= limit && found < records; i += 2)
    if (std::equal(end, end + sizeof end, table.begin() + long(i))) {
      cut = i + sizeof end;
      found++;
    }
  return std::vector<uint8_t>(table.begin(), table.begin() + long(cut));
}

std::vector<uint8_t> Seed(int reader, const char* table)
{
  std::vector<uint8_t> seed = {uint8_t(reader)};
  std::vector<uint8_t> bytes = Cut(MenuTableBytes(table), kLongestInput - seed.size());
  seed.insert(seed.end(), bytes.begin(), bytes.end());
  return seed;
}

// The suits' header and first three rows over the first six picture names.
std::vector<uint8_t> ShopSeed()
{
  std::vector<uint8_t> list = MenuTableBytes(kShopPictureListFile);
  size_t lines = 0, size = 0;
  while (size < list.size() && lines < 6)
    lines += list[size++] == '\n';
  std::vector<uint8_t> seed = {12, uint8_t(SC_SUITS), uint8_t(lines)};
  seed.insert(seed.end(), list.begin(), list.begin() + long(size));
  seed.push_back(0);
  std::vector<uint8_t> table = Cut(MenuTableBytes(kShopFiles[SC_SUITS]), kLongestInput, 4);
  seed.insert(seed.end(), table.begin(), table.end());
  return seed;
}

std::string ReadFile(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(MenuFuzzSeeds, AreTheContentToolsTables)
{
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } seeds[] = {
      {"computer_drivers", Seed(0, kComputerDriverFile)},
      {"standard_drivers", Seed(1, kStandardDriverFile)},
      {"competition_prizes", Seed(2, kCompetitionPrizeFile)},
      {"cup_prizes", Seed(3, kCupPrizeFile)},
      {"presets", Seed(4, kQuickStartPresetFile)},
      {"help_texts", Seed(5, kInfoTextFile)},
      {"wax_types", Seed(6, kWaxTypeFile)},
      {"trainers", Seed(7, kTrainerFile)},
      {"sponsors", Seed(8, kSponsorFile)},
      {"incidents", Seed(9, kIncidentFile)},
      {"offers", Seed(10, kOfferFile)},
      {"levels", Seed(11, kLevelFile)},
      {"shop_suits", ShopSeed()},
  };
  for (const auto& seed : seeds) {
    std::string path = std::string(FUZZ_CORPUS_DIR) + "/menu_tables_fuzz/" + seed.name;
    std::string bytes(seed.bytes.begin(), seed.bytes.end());
    if (std::getenv("KANDRELL_REMAKE_FUZZ_SEEDS"))
      std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFile(path), bytes) << path;
    EXPECT_LE(bytes.size(), kLongestInput);
    EXPECT_GT(bytes.size(), 200u) << seed.name;
  }
}

}  // namespace
