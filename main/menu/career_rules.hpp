#pragma once
// The career's arithmetic, without drawing: what the career screens pay,
// book, draw by chance and decide. Each rule is a plain function of its
// inputs so that tables of cases can check it.

#include "main/menu/menu_tables.hpp"

#include <cstdint>
#include <vector>

struct DriverProfile;

// ---- events, prizes, awards and the season


// ---- the hub: workout, bet and trainers


// ---- preparation: wax and sponsors

// The wax stock keeps one slot per wax type (0 to 19). The slot of a
// slider of the wax panel is the type behind it: list 0 holds the types
// 10 to 19, list 1 the types 0 to 9. The slot's weight in a mix is
// WaxMix::Weight of that type and its price the type's last effect value,
// so that buying, mixing, rating and using up always mean the same wax.
// The first wax of each list (slots 0 and 10) is the base wax: it is
// never used up and never sold.
constexpr int kWaxSlots = kWaxTypes;
constexpr int kWaxListSlots = 10;
constexpr int kWaxUnitsBought = 10;

// The slot of slider `wax` (0 to 9) of list 0 or 1.
constexpr int WaxSlot(int list, int wax)
{
  return list == 0 ? kWaxListSlots + wax : wax;
}
constexpr bool IsBaseWax(int slot)
{
  return slot % kWaxListSlots == 0;
}
// The price of ten units of a slot's wax; 0 for a slot the table does not
// hold.
int WaxPrice(const std::vector<WaxType>& types, int slot);
// Ten more units of a slot's wax for its price; false, nothing changed,
// for a base wax, a slot outside the stock or money below the price.
bool BuyWax(DriverProfile& profile, const std::vector<WaxType>& types, int slot);
// What a mix uses up: every slot but the base waxes loses the whole part
// of ten times its weight, never below 0.
void ConsumeWax(int32_t (&stock)[kWaxSlots], const WaxMix& mix);

// The race factor a sponsor's service team gives the skis: the quality
// (per cent) less a random share of up to 0.003 for each point the
// reliability lies below 110, within 0 to 1. One random draw; none at a
// reliability of 110 or more, which deducts nothing.
float SponsorRaceFactor(int quality, int reliability);

// The sponsor's fee of a preparation, handled once: paid from the money,
// or, when the money is below it, the sponsor leaves (index 0, lost), the
// preparation is not counted and the pre-race chain stops. True when
// paid. Either way the fee counts as settled.
bool SettleSponsorFee(DriverProfile& profile, int fee);
