// The race preparation driven as a player drives it: the own preparation
// and the sponsor's service with its fee, the refusal of a second
// preparation, the ski service's purchase and booking, the sponsor choice
// and the pre-race chain for one and for two players.
#include "main/app/text_table.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/preparation_screens.hpp"
#include "tests/main/menu/career_screen_fixture.hpp"

namespace {

// Registry indices: Screen() is called with them, and Current() and Target() are compared with
// them. The wax panel is fetched by index like a page, though no test here navigates to it.
constexpr int kCareerStart = 19, kNotices = 20, kCareerHub = 26, kPreparation = 31, kSkiService = 32,
              kSponsorChoice = 33, kWaxPanel = 92;
constexpr int kOwnBar = 0, kChoiceBar = 1, kSkiServiceBar = 2;
// The yes position also serves to close the boxes that only inform, such as the refusal and the
// fee box.
constexpr float kBoxYesX = 600, kBoxY = 328;
constexpr float kButtonX = 40, kBuyY = 465, kBackY = 505, kOkY = 545;

// The accessors cast without a check, so the type each one names must be the type registered at
// its index.
class Preparation : public CareerScreens {
protected:
  void SetUp() override
  {
    CareerScreens::SetUp();
    DriverProfile& profile = CurrentProfile(menu());
    // The workout is marked done before the page opens, so each test starts at the ski preparation
    // step of the chain.
    profile.preparationActive = profile.workoutDone = 1;
    Open(kPreparation);
  }
  static CareerShopScreen& choice() { return static_cast<CareerShopScreen&>(*menu().Screen(kPreparation)); }
  static CareerSkiServiceScreen& service()
  {
    return static_cast<CareerSkiServiceScreen&>(*menu().Screen(kSkiService));
  }
  static Panel92& wax() { return static_cast<Panel92&>(*menu().Screen(kWaxPanel)); }
  // The box of the last frame shows this text.
  static bool BoxShows(int text)
  {
    // The lookup goes by text, and kind -2 tells a message box from another widget with the same
    // text.
    const WidgetReport* box = harness->FindWidget(GetText(text));
    return box && box->kind == -2;
  }
  static void AnswerBox(float x)
  {
    // The box opened by the step before gets a frame of its own before its answer is clicked.
    harness->Frame();
    ClickButton(x, kBoxY);
  }
};

TEST_F(Preparation, TheOwnPreparationRatesTheBaseWaxesAndStartsTheCompetition)
{
  DriverProfile& profile = CurrentProfile(menu());
  ChooseBar(kOwnBar);
  harness->Frame();
  EXPECT_EQ(choice().state, CareerShopScreen::kOwnServiceDone);
  EXPECT_EQ(profile.skiServiceDone, 1);
  // The own preparation mixes only the first wax of each of the two lists, shared out by the snow
  // condition. A condition of 0.3 gives weight 0.3 in list 1 and 0.7 in list 0, so the weights add
  // up to 1.
  WaxMix expected{};
  expected.conditions = menu().data.career.conditions;
  float snow = expected.conditions.values[kSnowMixCondition];
  expected.weights[1][0] = snow;
  expected.weights[0][0] = 1.0f - snow;
  EXPECT_FLOAT_EQ(profile.rating, menu().RateWaxForWeather(expected));
  AnswerBox(kBoxYesX);
  EXPECT_EQ(harness->Target(), kCareerStart);
  EXPECT_EQ(profile.preparationActive, 0);
  EXPECT_EQ(profile.money, 5000) << "the own preparation is free";
}

TEST_F(Preparation, TheSkisArePreparedOncePerRace)
{
  // The flag is set after SetUp has opened the page, so the refusal has to come from its value
  // when a bar is chosen. Closing the box returns to kChoosing, which lets the second bar start
  // from the same state.
  CurrentProfile(menu()).skiServiceDone = 1;
  for (int bar : {kOwnBar, kSkiServiceBar}) {
    SCOPED_TRACE(bar);
    ChooseBar(bar);
    harness->Frame();
    EXPECT_TRUE(BoxShows(226));
    AnswerBox(kBoxYesX);
    EXPECT_EQ(choice().state, CareerShopScreen::kChoosing);
    EXPECT_EQ(harness->Current(), kPreparation);
  }
}

// The sponsor's service pays its fee once, or the sponsor leaves, the
// preparation is not counted and the chain goes back to the hub.
TEST_F(Preparation, TheSponsorsServiceIsPaidOrTheSponsorLeaves)
{
  // The two cases sit on either side of the limit: money equal to the fee pays and leaves 0, one
  // less pays nothing. The fee must be above zero, or the second case would start with negative
  // money.
  const int fee = menu().careerTables.Sponsor(1).fee;
  ASSERT_GT(fee, 0);
  const struct {
    int money;
    bool paid;
  } cases[] = {{fee, true}, {fee - 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    DriverProfile& profile = CurrentProfile(menu());
    profile.money = c.money;
    profile.sponsorIndex = 1;
    // Both cases use the same profile, so what the paid case books is cleared before the page is
    // opened again.
    profile.skiServiceDone = profile.sponsorLost = 0;
    profile.preparationActive = 1;
    Open(kPreparation);
    if (c.paid)
      Shot("31_preparation_sponsor");
    ChooseBar(kOwnBar);
    harness->Frame(2);
    // The state is the same whether the fee was paid or not. The outcome shows only in the money,
    // the sponsor and the flags.
    EXPECT_EQ(choice().state, CareerShopScreen::kSponsorFee);
    EXPECT_GE(profile.rating, 0.0f);
    EXPECT_LE(profile.rating, 1.0f);
    EXPECT_EQ(profile.sponsorFeeSettled, 1);
    EXPECT_EQ(profile.money, c.paid ? 0 : c.money);
    EXPECT_EQ(profile.sponsorIndex, c.paid ? 1 : 0);
    EXPECT_EQ(profile.sponsorLost, c.paid ? 0 : 1);
    EXPECT_EQ(profile.skiServiceDone, c.paid ? 1 : 0);
    AnswerBox(kBoxYesX);
    EXPECT_EQ(harness->Target(), c.paid ? kCareerStart : kCareerHub);
    // The page change has to finish before the next case opens the preparation again.
    ASSERT_TRUE(harness->Settle());
  }
}

TEST_F(Preparation, AfterTheFirstOfTwoPlayersTheSecondPlayersTurnBegins)
{
  StartTestCareer(menu(), 2, 5000);
  // The reference is taken after the new career starts and before the answer, which moves the
  // current slot on to 1. The last checks therefore still read the first player.
  DriverProfile& first = CurrentProfile(menu());
  first.preparationActive = first.workoutDone = 1;
  Open(kPreparation);
  ChooseBar(kOwnBar);
  AnswerBox(kBoxYesX);
  // With a single player the same answer leads to kCareerStart.
  EXPECT_EQ(harness->Target(), kNotices);
  EXPECT_EQ(menu().data.career.currentSlot, 1);
  EXPECT_EQ(first.skiServiceDone, 1);
  EXPECT_EQ(menu().data.profiles[1].skiServiceDone, 0);
}

// Wax bought into the slot of the wax selected, a mix of it booked once on
// the confirmed leave and taken off the stock; the base wax costs nothing
// and is never sold.
TEST_F(Preparation, TheSkiServiceBuysWaxAndBooksTheMixOnce)
{
  DriverProfile& profile = CurrentProfile(menu());
  ChooseBar(kSkiServiceBar);
  ASSERT_TRUE(harness->Settle());
  ASSERT_EQ(harness->Current(), kSkiService);
  EXPECT_EQ(service().booking, 1);
  harness->Frame();
  EXPECT_EQ(harness->FindWidget(GetText(270)), nullptr) << "no purchase of the base wax";
  // The selection is set on the panel directly. The frame below then draws the page for this wax
  // before the buy button is clicked.
  wax().list = 1;
  wax().selected = 3;
  const int slot = WaxSlot(1, 3), price = WaxPrice(menu().waxTypes, slot);
  harness->Frame();
  Shot("32_ski_service");
  ClickButton(kButtonX, kBuyY);
  EXPECT_EQ(profile.waxStock[slot], kWaxUnitsBought);
  EXPECT_EQ(profile.money, 5000 - price);
  wax().SetWeight(3, 0.5f);
  ClickButton(kButtonX, kOkY);
  EXPECT_EQ(service().state, CareerSkiServiceScreen::kConfirm);
  AnswerBox(kBoxYesX);
  EXPECT_EQ(harness->Target(), kCareerStart);
  // The expected rating is taken from the panel's mix before the page change ends, and the booking
  // is checked after it.
  float rating = menu().RateWaxForWeather(wax().mix);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(profile.skiServiceDone, 1);
  EXPECT_FLOAT_EQ(profile.rating, rating);
  // A weight of 0.5 takes 5 units, so a second booking would leave ten fewer than were bought.
  EXPECT_EQ(profile.waxStock[slot], kWaxUnitsBought - 5) << "booked once";
  EXPECT_EQ(service().booking, 0);
}

TEST_F(Preparation, LeavingTheSkiServiceByBackBooksNothing)
{
  DriverProfile& profile = CurrentProfile(menu());
  // At 5 units for a weight of 0.5, booking the full weight would use up all ten.
  profile.waxStock[4] = 10;
  ChooseBar(kSkiServiceBar);
  ASSERT_TRUE(harness->Settle());
  wax().list = 1;
  wax().SetWeight(4, 1.0f);
  harness->Frame();
  ClickButton(kButtonX, kBackY);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kPreparation);
  EXPECT_EQ(profile.skiServiceDone, 0);
  EXPECT_EQ(profile.waxStock[4], 10);
}

TEST_F(Preparation, TheSponsorChoiceSignsASponsorItsMoneyAllows)
{
  DriverProfile& profile = CurrentProfile(menu());
  ChooseBar(kChoiceBar);
  ASSERT_TRUE(harness->Settle());
  ASSERT_EQ(harness->Current(), kSponsorChoice);
  auto& page = static_cast<CareerPage33Screen&>(*menu().Screen(kSponsorChoice));
  EXPECT_EQ(page.chosen, 1) << "the league's first sponsor";
  EXPECT_EQ(page.count, 6) << "none and the league's five";
  Shot("33_sponsor_choice");
  // The money is lowered with the page already open, so the sponsor's fee is compared when OK is
  // clicked.
  profile.money = menu().careerTables.Sponsor(1).fee - 1;
  ClickButton(kButtonX, kOkY);
  EXPECT_EQ(page.state, CareerPage33Screen::kNoMoney);
  AnswerBox(kBoxYesX);
  profile.money = 5000;
  ClickButton(kButtonX, kOkY);
  EXPECT_EQ(page.state, CareerPage33Screen::kConfirmSign);
  AnswerBox(kBoxYesX);
  ASSERT_TRUE(harness->Settle());
  EXPECT_EQ(harness->Current(), kPreparation);
  EXPECT_EQ(profile.sponsorIndex, 1);
  harness->Frame();
  EXPECT_NE(harness->FindWidget(GetText(283)), nullptr) << "the sponsor's service is offered";
}

// The list holds none and the career league's sponsors; it opens on the
// sponsor signed, else on the league's first, and on none when the index
// names a sponsor of another league.
TEST_F(Preparation, TheSponsorChoiceOpensOnTheSignedOrTheLeaguesFirstSponsor)
{
  // Sponsor indices run on through the leagues, five to each, with the first at league * 5 + 1.
  // League 2 starts at 11 and so accepts 13, while in league 0 the indices 13 and 99 both fall
  // back to 0, none.
  const struct {
    int league, signedIndex, chosen;
  } cases[] = {{0, 0, 1}, {1, 0, 6}, {2, 0, 11}, {2, 13, 13}, {0, 13, 0}, {0, 99, 0}};
  auto& page = static_cast<CareerPage33Screen&>(*menu().Screen(kSponsorChoice));
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.league << " " << c.signedIndex);
    menu().data.career.league = c.league;
    CurrentProfile(menu()).sponsorIndex = c.signedIndex;
    // Entering by a direct call works out the list and the choice anew for each case without a
    // page change.
    page.OnEnter();
    EXPECT_EQ(page.chosen, c.chosen);
    EXPECT_EQ(page.count, 6);
    // Entry 0 is none and is left out. The sponsor table counts leagues from 1 and the career from
    // 0, hence the + 1.
    for (int entry = 1; entry < page.count; entry++)
      EXPECT_EQ(menu().careerTables.Sponsor(page.entries[entry]).league, c.league + 1);
  }
  menu().data.career.league = 0;
}

}  // namespace
