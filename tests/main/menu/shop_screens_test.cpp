// The shop driven as a player drives it: the hub's buttons, browsing and
// leaving by back, the boxes of the buy button, a purchase, the pages that
// keep their category's last item out of the shop and a category with
// nothing to offer.
#include "main/app/shop_catalog.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/screens/shop_screens.hpp"
#include "tests/main/menu/career_screen_fixture.hpp"

#include <iterator>

namespace {

constexpr int kShopHub = 34, kShopPanel = 89, kCareerHub = 26;
constexpr float kBackX = 40, kBackY = 505, kBuyX = 40, kBuyY = 544;
constexpr float kBoxYesX = 600, kBoxNoX = 430, kBoxY = 328;
constexpr float kSelectorPlusX = 598 + 25, kSelectorY = 489 - 10;

// The page of each category: its screen, category, equipment slot and
// whether its last item is offered.
struct PageRow {
  int screen, category, slot;
  bool offersLast;
};
constexpr PageRow kPages[] = {
    {35, SC_SUITS, 0, true},         {36, SC_DOWNHILL_SKIS, 1, false}, {37, SC_SLALOM_SKIS, 2, false},
    {38, SC_BINDINGS, 3, false},     {39, SC_BINDING_PLATES, 9, false}, {40, SC_HELMETS, 4, true},
    {41, SC_GOGGLES, 5, true},       {42, SC_GLOVES, 6, false},        {43, SC_BOOTS, 7, false},
    {44, SC_POLES, 8, false},
};

class Shop : public CareerScreens {
protected:
  static StatePanel& panel() { return static_cast<StatePanel&>(*menu().Screen(kShopPanel)); }
  static ShopItemScreen& page(int screen) { return static_cast<ShopItemScreen&>(*menu().Screen(screen)); }
  static int Price(int category, int item)
  {
    return menu().shop.GetItem(ShopCatalog::BlockStart(category) + item)->values[SV_PRICE];
  }
  // Item `item` of the category under the selector, as browsing it would.
  static void Browse(const PageRow& row, int item)
  {
    CurrentProfile(menu()).equipment[row.slot].item = item;
    harness->Frame();
  }
};

TEST_F(Shop, TheHubOpensEveryCategoryPageAndLeavesToTheCareerHub)
{
  const int targets[] = {36, 37, 35, 38, 39, 44, 40, 41, 42, 43};
  Open(kShopHub);
  Shot("34_shop_hub");
  for (int bar = 0; bar < int(std::size(targets)); bar++) {
    SCOPED_TRACE(bar);
    ChooseBar(bar);
    EXPECT_EQ(harness->Target(), targets[bar]);
    Open(kShopHub);
  }
  ClickButton(40, 545);
  EXPECT_EQ(harness->Target(), kCareerHub);
}

TEST_F(Shop, BrowsingAndLeavingByBackChangesNothing)
{
  const PageRow& row = kPages[1];
  DriverProfile& profile = CurrentProfile(menu());
  const EquipmentChoice before = profile.equipment[row.slot];
  Open(row.screen);
  Browse(row, 2);
  ClickButton(kSelectorPlusX, kSelectorY);
  EXPECT_EQ(profile.equipment[row.slot].item, 3) << "the skier wears the item looked at";
  ClickButton(kBackX, kBackY);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kShopHub);
  EXPECT_EQ(profile.money, 5000);
  EXPECT_EQ(profile.equipment[row.slot].item, before.item);
  EXPECT_EQ(profile.equipment[row.slot].variant, before.variant);
}

// The buy button's answer by the item and the money; only a confirmed
// purchase charges, once.
TEST_F(Shop, TheBuyButtonRefusesHeldLockedAndUnaffordableItemsAndChargesOnce)
{
  const PageRow& row = kPages[0];  // suits: 12 items, levels 0 to 3, a hint on item 10
  const int price = Price(SC_SUITS, 1);
  const struct {
    const char* name;
    int item, money, box;
  } refused[] = {
      {"held", 0, 5000, StatePanel::kAlreadyHeld},
      {"locked by level", 6, 5000, StatePanel::kLocked},
      {"locked by level and a hint", 10, 100000, StatePanel::kLocked},
      {"money one short", 1, price - 1, StatePanel::kNoMoney},
  };
  DriverProfile& profile = CurrentProfile(menu());
  Open(row.screen);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    profile.money = c.money;
    Browse(row, c.item);
    if (c.item == 6)
      Shot("35_item_locked");
    ClickButton(kBuyX, kBuyY);
    EXPECT_EQ(panel().page, c.box);
    harness->Frame();
    ClickButton(kBoxYesX, kBoxY);
    EXPECT_EQ(panel().page, StatePanel::kBrowsing);
    EXPECT_EQ(profile.money, c.money);
  }
  // Money equal to the price is enough: no first, then yes.
  profile.money = price;
  Browse(row, 1);
  ClickButton(kBuyX, kBuyY);
  EXPECT_EQ(panel().page, StatePanel::kConfirmBuy);
  harness->Frame();
  ClickButton(kBoxNoX, kBoxY);
  EXPECT_EQ(panel().page, StatePanel::kBrowsing);
  ClickButton(kBuyX, kBuyY);
  harness->Frame();
  ClickButton(kBoxYesX, kBoxY);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kShopHub);
  EXPECT_EQ(profile.money, 0);
  EXPECT_EQ(profile.equipment[row.slot].item, 1) << "the item bought is worn";
  Open(row.screen);
  Browse(row, 2);
  ClickButton(kBackX, kBackY);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(profile.money, 0) << "a later visit left by back charges nothing";
  EXPECT_EQ(profile.equipment[row.slot].item, 1);
}

// Stepping on from the last item offered wraps to the first: on the pages
// that keep their last item out of the shop it is never under the
// selector, and a choice held outside the offered items shows the first.
TEST_F(Shop, PagesWithoutTheLastItemNeverOfferIt)
{
  for (const PageRow& row : kPages) {
    SCOPED_TRACE(row.screen);
    int read = menu().shop.Count(row.category);
    ASSERT_GE(read, 2);
    EXPECT_EQ(page(row.screen).Offered(), row.offersLast ? read : read - 1);
    Open(row.screen);
    int last = page(row.screen).Offered() - 1;
    Browse(row, last);
    EXPECT_EQ(CurrentProfile(menu()).equipment[row.slot].item, last);
    ClickButton(kSelectorPlusX, kSelectorY);
    EXPECT_EQ(CurrentProfile(menu()).equipment[row.slot].item, 0);
    if (!row.offersLast) {
      Browse(row, read - 1);
      EXPECT_EQ(CurrentProfile(menu()).equipment[row.slot].item, 0);
    }
    ClickButton(kBackX, kBackY);
    ASSERT_TRUE(harness->Settle());
  }
}

TEST_F(Shop, ACategoryWithNothingToOfferShowsAnEmptyPageThatBuysNothing)
{
  const PageRow& row = kPages[2];  // slalom skis, without their last item
  int read = menu().shop.Count(row.category);
  menu().shop.SetCount(row.category, 1);
  DriverProfile& profile = CurrentProfile(menu());
  profile.equipment[row.slot].item = 0;
  Open(row.screen);
  EXPECT_EQ(page(row.screen).Offered(), 0);
  ClickButton(kBuyX, kBuyY);
  EXPECT_EQ(panel().page, StatePanel::kBrowsing);
  ClickButton(kBackX, kBackY);
  ASSERT_TRUE(harness->Settle());
  menu().shop.SetCount(row.category, read);
  EXPECT_EQ(profile.money, 5000);
  EXPECT_EQ(profile.equipment[row.slot].item, 0);
}

TEST_F(Shop, AnUnlockedItemIsShownWithItsQualities)
{
  Open(kPages[1].screen);
  Browse(kPages[1], 1);
  Shot("36_item_unlocked");
  EXPECT_NE(harness->FindWidget(GetText(746)), nullptr) << "the buy button";
}

}  // namespace
