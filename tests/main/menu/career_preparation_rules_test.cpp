// The arithmetic of the race preparation: the wax stock bought, mixed and
// used up through one slot per wax type, and the sponsor's service factor
// and fee.
#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/menu_panels.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Twenty wax types, each priced at 100 + its type.
std::vector<WaxType> PricedWaxTypes()
{
  std::vector<WaxType> types(kWaxTypes);
  for (int type = 0; type < kWaxTypes; type++) {
    types[size_t(type)].Clear();
    // The price of a wax is read from effects[1]. As each type has its own price, a purchase
    // booked on the wrong type shows in the money left.
    types[size_t(type)].effects[1] = 100 + type;
  }
  return types;
}

DriverProfile ProfileWithMoney(int money)
{
  DriverProfile profile;
  profile.Reset();
  profile.money = money;
  return profile;
}

// One slot number has to mean the same wax in the panel, the stock, the price table and the mix.
// Each wax is therefore taken the whole way, from its slider through purchase and mixing to its
// use.
TEST(CareerPreparationRules, EverySliderBuysMixesAndUsesUpTheSameWax)
{
  const std::vector<WaxType> types = PricedWaxTypes();
  for (int list = 0; list < Panel92::kLists; list++)
    for (int wax = 0; wax < Panel92::kListWaxes; wax++) {
      SCOPED_TRACE(testing::Message() << "list " << list << " wax " << wax);
      Panel92 panel;
      panel.list = list;
      panel.selected = wax;
      int slot = WaxSlot(list, wax);
      EXPECT_EQ(panel.TypeOf(wax), slot) << "the panel's type is the stock slot";
      DriverProfile profile = ProfileWithMoney(1000);
      bool bought = BuyWax(profile, types, slot);
      EXPECT_EQ(bought, wax != 0) << "the first wax of a list is never sold";
      // A refused purchase must not cost anything, and there is no stock to mix afterwards.
      if (!bought) {
        EXPECT_EQ(profile.money, 1000);
        continue;
      }
      EXPECT_EQ(profile.waxStock[slot], kWaxUnitsBought);
      // Slot 3, for example, costs 103 and leaves 897.
      EXPECT_EQ(profile.money, 1000 - (100 + slot)) << "the price of the slot's own type";
      panel.SetWeight(wax, 0.55f);
      EXPECT_FLOAT_EQ(panel.mix.Weight(slot), 0.55f) << "the rating reads the slot's weight";
      ConsumeWax(profile.waxStock, panel.mix);
      // A weight of 0.55 uses up 5 units, not 6: the fraction of a unit is dropped.
      EXPECT_EQ(profile.waxStock[slot], kWaxUnitsBought - 5);
      int others = 0;
      // A new profile has no stock, so units in a slot other than the bought one would mean that
      // slots were mixed up.
      for (int s = 0; s < kWaxSlots; s++)
        others += s == slot ? 0 : profile.waxStock[s];
      EXPECT_EQ(others, 0);
    }
}

TEST(CareerPreparationRules, TheBaseWaxesAreNeverUsedUpAndNoStockFallsBelowZero)
{
  // Full weight on every wax asks for more than the 7 units in stock, so the stocks must stop at
  // 0. The base waxes, slots 0 and 10, keep all 7.
  WaxMix mix{};
  for (auto& list : mix.weights)
    for (float& weight : list)
      weight = 1.0f;
  int32_t stock[kWaxSlots];
  for (int32_t& units : stock)
    units = 7;
  ConsumeWax(stock, mix);
  for (int slot = 0; slot < kWaxSlots; slot++)
    EXPECT_EQ(stock[slot], IsBaseWax(slot) ? 7 : 0) << slot;
  EXPECT_TRUE(IsBaseWax(0));
  EXPECT_TRUE(IsBaseWax(10));
  EXPECT_FALSE(IsBaseWax(1));
}

TEST(CareerPreparationRules, WaxIsBoughtOnlyWithMoneyForItsPrice)
{
  const std::vector<WaxType> types = PricedWaxTypes();
  // Slots run from 0 to 19. The cases -1 and 20 are refused although the money would be enough, so
  // it is the slot that decides.
  const struct {
    int slot, money;
    bool bought;
  } cases[] = {
      {3, 103, true},   // money equal to the price is enough
      {3, 102, false},  // one short
      {-1, 1000, false}, {20, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    DriverProfile profile = ProfileWithMoney(c.money);
    EXPECT_EQ(BuyWax(profile, types, c.slot), c.bought);
    // The one purchase that succeeds has exactly the price, 103, and leaves 0.
    EXPECT_EQ(profile.money, c.bought ? 0 : c.money);
  }
  EXPECT_EQ(WaxPrice(types, 19), 119);
  EXPECT_EQ(WaxPrice({}, 3), 0) << "no table, no price";
}

TEST(CareerPreparationRules, TheSponsorFactorStaysWithinZeroAndOne)
{
  // The bounds fit a factor of quality / 100 less a random deduction of up to 0.003 for each point
  // of reliability below 110: quality 50 with reliability 0 gives 0.5 less at most 0.33. The limit
  // to 0 and 1 applies after the deduction: quality 150 with reliability 50 is at least 1.5 - 0.18
  // and so always gives 1, where limiting the quality first would allow 0.82.
  const struct {
    int quality, reliability;
    float lowest, highest;
  } cases[] = {
      {0, 0, 0.0f, 0.0f},        {100, 100, 0.97f, 1.0f}, {50, 0, 0.17f, 0.5f}, {100, 0, 0.67f, 1.0f},
      {150, 50, 1.0f, 1.0f},     {-20, 100, 0.0f, 0.0f},  // quality outside 0 to 100 is clamped
      {80, 110, 0.8f, 0.8f},     {80, 200, 0.8f, 0.8f},    // 110 or more deducts nothing
  };
  // A fixed seed makes the 200 draws of each case the same in every run.
  sSetRandomSeed(17);
  for (const auto& c : cases)
    for (int draw = 0; draw < 200; draw++) {
      float factor = SponsorRaceFactor(c.quality, c.reliability);
      ASSERT_GE(factor, c.lowest - 1e-5f) << c.quality << " " << c.reliability;
      ASSERT_LE(factor, c.highest + 1e-5f) << c.quality << " " << c.reliability;
    }
}

TEST(CareerPreparationRules, AnUnpaidSponsorFeeDropsTheSponsorAndStopsThePreparation)
{
  // A fee equal to the money can be paid, and a fee of 0 counts as paid even with no money.
  const struct {
    int money, fee;
    bool paid;
  } cases[] = {{500, 500, true}, {499, 500, false}, {0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    DriverProfile profile = ProfileWithMoney(c.money);
    profile.sponsorIndex = 3;
    // Both flags start at 1, so that the unpaid case shows them being cleared.
    profile.skiServiceDone = profile.preparationActive = 1;
    EXPECT_EQ(SettleSponsorFee(profile, c.fee), c.paid);
    // The fee counts as settled in both outcomes, paid or not.
    EXPECT_EQ(profile.sponsorFeeSettled, 1);
    // There is no part payment: with 499 for a fee of 500 the whole 499 stays.
    EXPECT_EQ(profile.money, c.paid ? c.money - c.fee : c.money);
    // Index 0 stands for no sponsor.
    EXPECT_EQ(profile.sponsorIndex, c.paid ? 3 : 0);
    EXPECT_EQ(profile.sponsorLost, c.paid ? 0 : 1);
    EXPECT_EQ(profile.skiServiceDone, c.paid ? 1 : 0);
    EXPECT_EQ(profile.preparationActive, c.paid ? 1 : 0);
  }
}

}  // namespace
