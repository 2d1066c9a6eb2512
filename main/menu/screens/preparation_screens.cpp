/*
 * Runs three linked career pages that get the current player's skis rated and then pass the turn
 * on. The choice page rates them itself, through a plain mix or the sponsor's service, or opens
 * the ski service page, where the player mixes wax; the third page changes which sponsor the
 * profile has. They share the driver profile and the wax panel, screen 92, whose mix is
 * overwritten by whichever page uses it. The profile's preparationActive marks a running chain:
 * finishing then leads to the next player or the competition, otherwise to the career hub. Buttons
 * set flags such as cancelled before GotoScreen, and OnLeave acts on them.
 */
#include "main/menu/screens/preparation_screens.hpp"

#include "main/app/driver_record.hpp"
#include "main/app/game_data.hpp"
#include "main/app/text_table.hpp"
#include "main/menu/career_rules.hpp"
#include "main/menu/career_tables.hpp"
#include "main/menu/gui/menu_gui.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_panels.hpp"
#include "main/menu/screens/screen_text.hpp"

#include <algorithm>
#include <string>

namespace {

constexpr int kCareerStart = 19, kNotices = 20, kCareerHub = 26, kWorkout = 29, kPreparation = 31,
              kSkiService = 32, kSponsorChoice = 33, kWaxPanel = 92;
constexpr uint32_t kBoxOk = 0x1, kBoxYes = 0x4, kBoxNo = 0x8;
constexpr int kSponsorSprites = 54, kNoSponsorSprite = 53;
constexpr int kMoneyFormat = 277, kMoneyLabel = 74;
// The help texts of the choice page: own preparation, ski service, the
// sponsor's service, the sponsor choice.
constexpr int kOwnHelp = 33, kSkiServiceHelp = 34, kSponsorHelp = 35, kChoiceHelp = 36;

// The cast is unchecked and relies on screen 92 being the Panel92. There is one panel for both
// users, so each must reset the mix before relying on it.
Panel92& WaxPanel()
{
  return static_cast<Panel92&>(*sMenu->Screen(kWaxPanel));
}

// Index 0 is the table's record for no sponsor, so it does not count, nor does an index beyond the
// table.
bool HasSponsor(const DriverProfile& profile)
{
  return profile.sponsorIndex >= 1 && profile.sponsorIndex < sMenu->careerTables.SponsorCount();
}

// Falls back to record 0, so a profile without a usable sponsor index still gives a valid
// reference. The table must therefore hold at least that record.
const CareerSponsor& SponsorOf(const DriverProfile& profile)
{
  return sMenu->careerTables.Sponsor(HasSponsor(profile) ? profile.sponsorIndex : 0);
}

// A picture of 3 gives sprite 57; a negative one stands for no picture and gives sprite 53.
int SponsorSprite(const CareerSponsor& sponsor)
{
  return sponsor.picture < 0 ? kNoSponsorSprite : kSponsorSprites + sponsor.picture;
}

// A one-button box; true when it is answered.
bool Notice(int text)
{
  return sMenu->gui->ConfirmWithName(GetText(text), kBoxOk, nullptr) != 0;
}

// The end of a player's preparation: the next player's turn begins with
// his notices; after the last player the competition starts, once: a
// start already on its way to the start page is not repeated.
void NextTurnOrStart()
{
  // career.extra counts the players: with 3, slots 0 and 1 move on to the next slot and slot 2
  // starts the competition.
  Menu& menu = *sMenu;
  CareerState& career = menu.data.career;
  if (career.currentSlot < career.extra - 1) {
    career.currentSlot++;
    menu.GotoScreen(kNotices, false, true);
  } else if (!(menu.Fading() && menu.targetScreen == kCareerStart)) {
    menu.GotoScreen(kCareerStart, false, true);
  }
}

// "first last", the first name cut to two letters and a dot when both
// together are longer than 18 characters.
std::u16string ShortNames(const char16_t* first, const char16_t* last)
{
  // The space is not counted: 9 and 9 letters stay whole, 10 and 9 shorten the first name. A first
  // name of one or two letters is left alone, as cutting it would only add a dot.
  std::u16string a = first, b = last;
  if (a.size() + b.size() > 18 && a.size() > 2)
    a = a.substr(0, 2) + u".";
  return a + u" " + b;
}

}  // namespace

// ---- 31, the preparation choice

CareerShopScreen::CareerShopScreen() = default;

void CareerShopScreen::OnEnter()
{
  MenuScreen::OnEnter();
  profile = sMenu->data.GetCurrentProfile();
  helpIndex = kSponsorHelp;
  cancelled = 0;
}

// Leaving by the back button ends the preparation chain, so a later visit does not hand the turn
// on. Going to the ski service or the sponsor choice keeps the chain running.
void CareerShopScreen::OnLeave()
{
  if (cancelled && profile)
    profile->preparationActive = 0;
}

// Rates a simple two-wax mix, the first wax of list 0 and of list 1, shared out by the snow value:
// 0.3 puts 0.3 on list 1 and 0.7 on list 0, together 1. The mix is cleared first because the panel
// may still hold weights from the ski service. No wax is taken from the player's stock here.
// OnFrame calls this only with a profile and before the skis are done.
void CareerShopScreen::OwnService()
{
  Menu& menu = *sMenu;
  Panel92& panel = WaxPanel();
  const RaceConditions& weather = menu.data.career.conditions;
  panel.mix = WaxMix{};
  float snow = weather.values[kSnowMixCondition];
  panel.mix.weights[1][0] = snow;
  panel.mix.weights[0][0] = 1.0f - snow;
  panel.SetConditions(weather);
  profile->rating = menu.RateWaxForWeather(panel.mix);
  profile->skiServiceDone = 1;
  state = kOwnServiceDone;
}

// Sets the rating from the sponsor's two figures and prepares the texts, while the fee itself is
// left to the kSponsorFee state. Clearing sponsorFeeSettled is what lets that state charge it.
void CareerShopScreen::SponsorService()
{
  const CareerSponsor& sponsor = SponsorOf(*profile);
  profile->rating = SponsorRaceFactor(sponsor.quality, sponsor.reliability);
  profile->skiServiceDone = 1;
  profile->sponsorFeeSettled = 0;
  sponsorMessage = Format(GetText(278), profile->rating * 100.0f);
  // With a fee of 500 and 300 in money the rating line is dropped and the fee line carries the
  // message.
  if (sponsor.fee > 0 && sponsor.fee > profile->money)
    sponsorMessage.clear();
  feeLine = Format(GetText(314), sponsor.fee);
  state = kSponsorFee;
}

// Reached when a result box is answered. Within a chain this player's part ends here, and the flag
// is cleared before the turn passes on; otherwise the page returns to the hub.
void CareerShopScreen::ContinueChain()
{
  if (profile->preparationActive && profile->skiServiceDone) {
    profile->preparationActive = 0;
    state = kChoosing;
    NextTurnOrStart();
  } else {
    sMenu->GotoScreen(kCareerHub, false, true);
  }
}

// booking has to be set before the change of screen: the service page's OnEnter leaves it alone
// and its OnLeave clears it. With a sponsor this is the way the flag gets set, since the service
// page sets it by itself only for players without one. Clearing cancelled keeps OnLeave from
// ending the chain.
void CareerShopScreen::OpenSkiService()
{
  static_cast<CareerSkiServiceScreen&>(*sMenu->Screen(kSkiService)).booking = 1;
  cancelled = 0;
  sMenu->GotoScreen(kSkiService, false, true);
}

void CareerShopScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.SetScreen(id);
  gui.Title(GetText(140));
  gui.PlayerHeader();
  // Moves the back button up by the space the gui reports as reserved.
  float raised = float(gui.ReservedButton());
  if (gui.FixedButton(4, GetText(3), 40, 545 - raised, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kCareerHub, false, true);
  }
  if (!profile)
    return;
  // The buttons further down only set the state, and this switch acts on it in the next frame. A
  // sponsor's service thus takes three frames to appear: the click, the rating, then the fee box.
  // If the skis are already done, the two service states show notice 226 instead of rating again.
  switch (state) {
  case kOwnService:
  case kSponsorService:
    if (!profile->skiServiceDone)
      state == kOwnService ? OwnService() : SponsorService();
    else if (Notice(226))
      state = kChoosing;
    break;
  case kAlreadyPrepared:
    if (Notice(226))
      state = kChoosing;
    break;
  case kSponsorFee:
    // sponsorFeeSettled guards the charge while the box stays open over many frames. Text 315 is
    // added when the settlement reports failure.
    if (!profile->sponsorFeeSettled && !SettleSponsorFee(*profile, SponsorOf(*profile).fee))
      feeLine += GetText(315);
    gui.WrappedText(feeLine.c_str(), 92, 225, 620, 115, 0x0f000004);
    if (gui.ConfirmWithName(sponsorMessage.c_str(), kBoxOk, nullptr)) {
      state = kChoosing;
      ContinueChain();
    }
    break;
  case kOwnServiceDone: {
    std::u16string result = Format(GetText(279), profile->rating * 100.0f);
    if (gui.ConfirmWithName(result.c_str(), kBoxOk, nullptr)) {
      state = kChoosing;
      ContinueChain();
    }
    break;
  }
  case kWaxAnyway: {
    // A sponsored player is asked before mixing wax himself; yes opens the service page, no
    // returns to the choice.
    uint32_t answer = gui.ConfirmWithName(GetText(253), kBoxYes | kBoxNo, nullptr);
    if (answer & kBoxYes) {
      state = kChoosing;
      OpenSkiService();
    } else if (answer & kBoxNo) {
      state = kChoosing;
    }
    break;
  }
  default:
    break;
  }

  // Decides the first button's label and what its click starts, as well as the lower panel. It is
  // read in each frame, so it follows a change made on the sponsor page.
  bool sponsored = HasSponsor(*profile);
  uint32_t first = gui.MainButton(GetText(sponsored ? 283 : 280), sponsored ? 0 : 2, false);
  if (first & MenuGui::kOver)
    helpIndex = sponsored ? kSponsorHelp : kOwnHelp;
  if (first & MenuGui::kClicked)
    state = sponsored ? kSponsorService : kOwnService;
  uint32_t choice = gui.MainButton(GetText(282), 1, false);
  if (choice & MenuGui::kOver)
    helpIndex = kChoiceHelp;
  if (choice & MenuGui::kClicked)
    menu.GotoScreen(kSponsorChoice, false, true);
  uint32_t service = gui.MainButton(GetText(281), 3, false);
  if (service & MenuGui::kOver)
    helpIndex = kSkiServiceHelp;
  if (service & MenuGui::kClicked) {
    // The order matters: finished skis are refused before the sponsor question comes up, so the
    // player is not asked about a service he cannot use.
    if (profile->skiServiceDone)
      state = kAlreadyPrepared;
    else if (sponsored)
      state = kWaxAnyway;
    else
      OpenSkiService();
  }
  if (sponsored)
    DrawSponsor();
  else
    gui.Panel(5, 0, 0, 422, 454);
  DrawHelp();
}

// The sponsor's card in the lower panel: names, fee, picture, team,
// home, and its two ratings as bars.
void CareerShopScreen::DrawSponsor()
{
  MenuGui& gui = *sMenu->gui;
  const CareerSponsor& sponsor = SponsorOf(*profile);
  gui.Panel(6, 0, 0, 422, 218);
  gui.Panel(7, 0, 236, 422, 209);
  gui.TextAt(9, GetText(72), 335, 353, kPanelHeadingStyle, 280, 20);
  std::u16string names = Format(u"%s %s", sponsor.firstName, sponsor.lastName);
  gui.TextAt(8, names.c_str(), 335, 388, kPanelTextStyle, 280, 20);
  gui.TextAt(14, GetText(265), 748, 353, kPanelHeadingStyle | 0x200, 200, 20);
  std::u16string fee = Format(GetText(kMoneyFormat), sponsor.fee);
  gui.TextAt(15, fee.c_str(), 748, 373, kPanelTextStyle | 0x200, 200, 20);
  gui.DrawSprite(SponsorSprite(sponsor), 335, 418, 0xffffffff, 128, 128);
  std::u16string team = Format(u"%s %d %s", GetText(259), sponsor.number, GetText(260));
  std::u16string home = Format(u"%s %s", GetText(261), sponsor.text);
  gui.Text(team.c_str(), 478, 418, 270, -1, kPanelTextStyle);
  gui.Text(home.c_str(), 478, 438, 270, -1, kPanelTextStyle);
  gui.Text(GetText(263), 478, 463, 270, -1, kPanelTextStyle);
  // The ratings are held as percentages and the bar takes a share: 80 fills 0.8 of it.
  gui.PercentBar(12, float(sponsor.quality) * 0.01f, 478, 483, 200, 14, true, 0, 0);
  gui.Text(GetText(264), 478, 507, 270, -1, kPanelTextStyle);
  gui.PercentBar(13, float(sponsor.reliability) * 0.01f, 478, 527, 200, 14, true, 0, 0);
}

void CareerShopScreen::DrawHelp()
{
  MenuGui& gui = *sMenu->gui;
  const std::vector<InfoText>& help = sMenu->infoTexts.Current();
  // The index comes from fixed numbers, while the list depends on the loaded texts; a list too
  // short for it draws no help.
  if (helpIndex < 0 || helpIndex >= int(help.size()))
    return;
  gui.InsetText(help[size_t(helpIndex)].title, 330, 116, 422, -1, kPanelTextStyle);
  gui.InsetWrappedText(10, help[size_t(helpIndex)].body, 330, 146, 422, 200, kPanelTextStyle);
}

// ---- 32, the ski service

CareerSkiServiceScreen::CareerSkiServiceScreen() = default;

// The panel is shown inside this page, so its OnEnter is called from here, and the resets follow
// it. Clearing the mix drops what OwnService or an earlier visit left. booking is not touched, as
// the choice page may just have set it.
void CareerSkiServiceScreen::OnEnter()
{
  MenuScreen::OnEnter();
  profile = sMenu->data.GetCurrentProfile();
  cancelled = 0;
  Panel92& panel = WaxPanel();
  panel.OnEnter();
  panel.mix = WaxMix{};
  panel.list = 0;
  panel.SetConditions(sMenu->data.career.conditions);
}

// Books the service: the rating is taken from the mix, then the wax is used up. It uses the
// profile fetched on enter because ContinueChain may already have moved currentSlot on to the next
// player. booking is cleared in each case, so the next visit starts without it.
void CareerSkiServiceScreen::OnLeave()
{
  if (!cancelled && booking && profile) {
    const Panel92& panel = WaxPanel();
    profile->skiServiceDone = 1;
    profile->rating = sMenu->RateWaxForWeather(panel.mix);
    ConsumeWax(profile->waxStock, panel.mix);
  }
  booking = 0;
}

// The confirmed leave books the mix before the next page enters, also
// when the chain starts the competition.
void CareerSkiServiceScreen::ContinueChain()
{
  // Outside a chain the way leads to the hub. Within one, a player who has not done his workout
  // goes there first and the chain stays active; otherwise his turn ends.
  if (!profile->preparationActive) {
    sMenu->GotoScreen(kCareerHub, false, true);
  } else if (profile->workoutDone) {
    profile->preparationActive = 0;
    NextTurnOrStart();
  } else {
    sMenu->GotoScreen(kWorkout, false, true);
  }
}

// Under the weather: the list and the wax the slider edits, the wax's
// name and the slider of its weight.
void CareerSkiServiceScreen::EditMix()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  Panel92& panel = WaxPanel();
  gui.Selector(20, panel.list, Panel92::kLists, 360, 350, 0);
  gui.Selector(21, panel.selected, Panel92::kListWaxes, 360, 392, 0);
  int type = panel.TypeOf(panel.selected);
  // Guards the name lookup: a type beyond the loaded wax table shows no name, while the slider
  // still works.
  if (type < int(menu.waxTypes.size())) {
    const WaxType& wax = menu.waxTypes[size_t(type)];
    std::u16string name = Format(u"%s %s", wax.first, wax.second);
    gui.Text(name.c_str(), 342, 420, 190, -1, kPanelTextStyle);
  }
  // The slider works on a local copy, and a change goes through the panel's SetWeight instead of
  // straight into the mix.
  float weight = panel.mix.weights[panel.list][panel.selected];
  if (gui.PercentSlider(22, weight, 342, 452, 100, 12, true, 0, 1.0f, 0.01f))
    panel.SetWeight(panel.selected, weight);
}

void CareerSkiServiceScreen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  Panel92& panel = WaxPanel();
  gui.PlayerHeader();
  // While the question is open the mix is neither drawn nor editable, so the answer applies to the
  // mix as it stood when the player pressed OK.
  if (state != kConfirm) {
    menu.DrawConditionsPanel(panel);
    EditMix();
  }
  // Without a sponsor, putting weight on a wax is enough to make the visit count. The small
  // threshold keeps float remainders near zero from passing as a mix.
  if (profile && panel.TotalWeight() > 0.0001f && !HasSponsor(*profile))
    booking = 1;
  gui.SetScreen(id);
  gui.Title(GetText(141));
  if (gui.FixedButton(4, GetText(2), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kPreparation, false, true);
  }
  if (!profile)
    return;
  if (state == kConfirm) {
    uint32_t answer = gui.ConfirmWithName(GetText(256), kBoxYes | kBoxNo, nullptr);
    if (answer & kBoxYes) {
      cancelled = 0;
      state = kMixing;
      ContinueChain();
    } else if (answer & kBoxNo) {
      state = kMixing;
    }
  } else if (state == kBought) {
    state = kMixing;
  }
  int slot = panel.TypeOf(panel.selected);
  int price = WaxPrice(menu.waxTypes, slot);
  // The tests run from left to right, so the buy button is drawn only for a wax that is not a base
  // wax and that the player can pay for, and BuyWax runs only on a click.
  if (!IsBaseWax(slot) && profile->money >= price && panel.state == 0 &&
      (gui.FixedButton(106, GetText(270), 40, 465, 32, 32, false) & MenuGui::kClicked) &&
      BuyWax(*profile, menu.waxTypes, slot))
    state = kBought;
  // With a booking the player is asked first, since leaving uses up wax. Without one the chain
  // simply goes on and OnLeave books nothing.
  if (gui.FixedButton(6, GetText(0), 40, 545, 32, 32, false) & MenuGui::kClicked) {
    if (booking)
      state = kConfirm;
    else
      ContinueChain();
  }
}

// ---- 33, the sponsor choice

CareerPage33Screen::CareerPage33Screen() = default;

// Cancelled is the starting state, so leaving without a confirmed answer changes no sponsor.
// Without a current sponsor the first guess is 5 * league + 1, for example 11 in league 2.
void CareerPage33Screen::OnEnter()
{
  MenuScreen::OnEnter();
  cancelled = 1;
  const CareerTables& tables = sMenu->careerTables;
  const DriverProfile* profile = sMenu->data.GetCurrentProfile();
  int league = sMenu->data.career.league;
  chosen = profile && profile->sponsorIndex > 0 ? profile->sponsorIndex : 5 * league + 1;
  // Record 0, then the league's sponsors; the table keeps at most 19 in a
  // league.
  count = 0;
  entries[count++] = 0;
  // The table counts leagues from one and the career from zero: career league 0 takes the sponsors
  // marked 1. The count test protects the fixed array.
  for (int index = 1; index < tables.SponsorCount() && count < kMaxEntries; index++)
    if (tables.Sponsor(index).league - 1 == league)
      entries[count++] = index;
  // A sponsor from another league is not in the list; find then gives count, and the page falls
  // back to position 0, no sponsor.
  position = int(std::find(entries, entries + count, chosen) - entries);
  if (position >= count)
    position = 0;
  chosen = entries[position];
}

void CareerPage33Screen::OnLeave()
{
  DriverProfile* profile = sMenu->data.GetCurrentProfile();
  if (!cancelled && profile)
    profile->sponsorIndex = chosen;
}

void CareerPage33Screen::Boxes()
{
  MenuGui& gui = *sMenu->gui;
  if (state == kNoMoney || state == kAlreadySigned) {
    if (Notice(state == kNoMoney ? 267 : 268))
      state = kChoosing;
  } else if (state == kConfirmSign || state == kConfirmNone) {
    uint32_t answer = gui.ConfirmWithName(GetText(state == kConfirmSign ? 266 : 269), kBoxYes | kBoxNo, nullptr);
    // Clearing cancelled is what signs: OnLeave then writes the chosen index into the profile. No
    // fee is charged on this page.
    if (answer & kBoxYes) {
      state = kChoosing;
      cancelled = 0;
      sMenu->GotoScreen(kPreparation, false, true);
    } else if (answer & kBoxNo) {
      state = kChoosing;
    }
  }
}

// The OK button: the sponsor under the selector, or none.
void CareerPage33Screen::Confirm()
{
  // Dereferences the profile unchecked and relies on OnFrame having returned early when there is
  // none.
  const DriverProfile& profile = *sMenu->data.GetCurrentProfile();
  const CareerSponsor& sponsor = sMenu->careerTables.Sponsor(chosen);
  // Choosing what is already set changes nothing: a sponsor brings up the notice, none just goes
  // back.
  if (chosen == profile.sponsorIndex) {
    if (chosen != 0) {
      state = kAlreadySigned;
    } else {
      cancelled = 1;
      sMenu->GotoScreen(kPreparation, false, true);
    }
  } else if (chosen == 0) {
    state = kConfirmNone;
  } else {
    // A fee equal to the player's money still passes: 500 against 500 asks for confirmation, 499
    // against 500 is refused.
    state = profile.money < sponsor.fee ? kNoMoney : kConfirmSign;
  }
}

void CareerPage33Screen::OnFrame()
{
  Menu& menu = *sMenu;
  MenuGui& gui = *menu.gui;
  gui.SetScreen(id);
  gui.Title(GetText(142));
  gui.PlayerHeader();
  if (gui.FixedButton(4, GetText(3), 40, 505, 32, 32, false) & MenuGui::kClicked) {
    cancelled = 1;
    menu.GotoScreen(kPreparation, false, true);
  }
  const DriverProfile* profile = menu.data.GetCurrentProfile();
  if (!profile)
    return;
  Boxes();
  const CareerSponsor& sponsor = menu.careerTables.Sponsor(chosen);
  gui.Panel(1, 0, 0, 422, 260);
  gui.DrawSprite(SponsorSprite(sponsor), 410, 108, 0xffffffff, 128, 128);
  gui.Text(ShortNames(sponsor.firstName, sponsor.lastName).c_str(), 544, 111, 208, -1, kPanelHeadingStyle);
  // Record 0 stands for no sponsor, so it gets no team or home line.
  if (chosen != 0) {
    std::u16string team = Format(u"%s %d %s", GetText(259), sponsor.number, GetText(260));
    std::u16string home = Format(u"%s %s", GetText(261), sponsor.text);
    gui.Text(team.c_str(), 544, 143, 208, -1, kPanelTextStyle);
    gui.Text(home.c_str(), 544, 162, 208, -1, kPanelTextStyle);
  }
  gui.Selector(2, position, count, 555, 210, position == 0 ? 1 : 68);
  // The card above was drawn from the previous choice, so a turn of the selector shows in it one
  // frame later. Record 0 keeps count at 1 or more, so the clamp has a valid range.
  chosen = entries[std::clamp(position, 0, count - 1)];
  gui.WrappedText(sponsor.description, 332, 240, 416, 103, kPanelTextStyle);

  gui.Panel(4, 0, 277, 422, 125);
  gui.TextAt(11, GetText(262), 541, 392, kPanelHeadingStyle | 0x100, 422, 20);
  const struct {
    int text, value;
  } ratings[] = {{263, sponsor.quality}, {264, sponsor.reliability}};
  for (int row = 0; row < 2; row++) {
    float y = 422 + 44 * float(row);
    gui.Text(GetText(ratings[row].text), 356, y, 320, -1, kPanelTextStyle);
    gui.PercentBar(-1, float(ratings[row].value) * 0.01f, 356, y + 22, 320, 14, true, 0, 0);
  }
  gui.Panel(5, 0, 419, 201, 35);
  DrawMoneyLines(gui, 7, 265, 329, 522, 548, sponsor.fee);
  gui.Panel(6, 221, 419, 201, 35);
  DrawMoneyLines(gui, 9, kMoneyLabel, 551, 522, 548, profile->money);
  // The button is drawn in each frame, but its click counts only with no box open, so a second
  // press cannot replace a pending question.
  if ((gui.FixedButton(6, GetText(chosen == 0 ? 12 : 11), 40, 545, 32, 32, false) & MenuGui::kClicked) &&
      state == kChoosing)
    Confirm();
}
