// The award bank: the made bank reads back with every model the award
// display takes; a cut stream and a static painter of other parts are
// refused.
#include "tests/support/harness.hpp"
#include "tools/content/award_content.hpp"
#include "tools/content/race_banks.hpp"

#include <cstring>

namespace {

TEST(AwardContent, TheBankReadsBackAndOthersAreRefused)
{
  std::vector<uint8_t> bank = MakeAwardBank();
  EXPECT_TRUE(CheckAwardBank(bank.data(), bank.size()));
  EXPECT_FALSE(CheckAwardBank(bank.data(), bank.size() / 2));
  for (NamedBank& other : MakeRaceBanks()) {
    if (std::strcmp(other.name, "gfx/game/gameobjects_pch.fin") == 0) {
      EXPECT_FALSE(CheckAwardBank(other.bytes.data(), other.bytes.size())) << "the game objects";
    }
  }
}

}  // namespace
