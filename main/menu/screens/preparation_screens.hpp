#pragma once
// The race preparation of a career: before each race the player fixes the
// race factor of his skis once, by his own quick preparation, by his
// sponsor's service team (for its fee) or in the ski service, where he
// mixes the waxes himself and buys wax. 31 offers the three ways, 32 is
// the ski service and 33 the sponsor choice. Each way ends in the pre-race
// chain: the next player's turn or the start of the competition.

#include "main/menu/menu_screen.hpp"

#include <cstdint>
#include <string>

struct DriverProfile;

// 31: the preparation choice.
class CareerShopScreen : public MenuScreen {
public:
  enum State {
    kChoosing = 0,
    kOwnService = 1,
    kSponsorService = 2,
    kSponsorFee = 3,
    kOwnServiceDone = 4,
    kWaxAnyway = 66,
    kAlreadyPrepared = 77,
  };

  CareerShopScreen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  // The own preparation: a mix of the two base waxes by the share of fresh
  // snow, rated against the career's weather.
  void OwnService();
  // The sponsor team's preparation: its factor, its message and fee line.
  void SponsorService();
  // After a preparation box: the next player's turn, the start of the
  // competition, or back to the hub.
  void ContinueChain();

  uint8_t cancelled = 0;
  DriverProfile* profile = nullptr;  // the current profile on enter
  std::u16string sponsorMessage;
  std::u16string feeLine;
  int helpIndex = 35;

private:
  void DrawSponsor();
  void DrawHelp();
  void OpenSkiService();
};

// 32: the ski service.
class CareerSkiServiceScreen : public MenuScreen {
public:
  enum State { kMixing = 0, kConfirm = 2, kBought = 4 };

  CareerSkiServiceScreen();
  void OnEnter() override;
  // Unless cancelled, with the booking flag: the mix's rating becomes the
  // race factor and its wax is taken off the stock. The flag is cleared,
  // so that a later visit books only what it mixes or is sent for.
  void OnLeave() override;
  void OnFrame() override;

  uint8_t cancelled = 0;
  // Set by 31 when it opens this page, and by a mix of any weight without
  // a sponsor.
  uint8_t booking = 0;
  DriverProfile* profile = nullptr;  // the current profile on enter

private:
  void EditMix();
  void ContinueChain();
};

// 33: the sponsor choice among record 0 (none) and the league's sponsors.
class CareerPage33Screen : public MenuScreen {
public:
  enum State { kChoosing = 0, kConfirmSign = 1, kAlreadySigned = 3, kConfirmNone = 4, kNoMoney = 10 };
  static constexpr int kMaxEntries = 20;

  CareerPage33Screen();
  void OnEnter() override;
  void OnLeave() override;
  void OnFrame() override;

  uint8_t cancelled = 1;
  int chosen = 0;    // the table index of the entry under the selector
  int position = 0;  // the selector's entry
  int entries[kMaxEntries] = {};  // table indices
  int count = 0;

private:
  void Boxes();
  void Confirm();
};
