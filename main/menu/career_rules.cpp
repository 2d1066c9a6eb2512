#include "main/menu/career_rules.hpp"

#include "base/core/random.hpp"
#include "main/app/driver_record.hpp"

#include <algorithm>

// ---- events, prizes, awards and the season


// ---- the hub: workout, bet and trainers


// ---- preparation: wax and sponsors

int WaxPrice(const std::vector<WaxType>& types, int slot)
{
  return slot >= 0 && slot < int(types.size()) ? types[size_t(slot)].effects[1] : 0;
}

bool BuyWax(DriverProfile& profile, const std::vector<WaxType>& types, int slot)
{
  if (slot < 0 || slot >= kWaxSlots || IsBaseWax(slot))
    return false;
  int price = WaxPrice(types, slot);
  if (profile.money < price)
    return false;
  profile.waxStock[slot] += kWaxUnitsBought;
  profile.money -= price;
  return true;
}

void ConsumeWax(int32_t (&stock)[kWaxSlots], const WaxMix& mix)
{
  for (int slot = 0; slot < kWaxSlots; slot++)
    if (!IsBaseWax(slot))
      stock[slot] = std::max(0, stock[slot] - int(10.0f * std::clamp(mix.Weight(slot), 0.0f, 1.0f)));
}

float SponsorRaceFactor(int quality, int reliability)
{
  int spread = 110 - reliability;
  float deduction = spread > 0 ? sFRandom(float(spread)) * 0.003f : 0.0f;
  return std::clamp(float(quality) * 0.01f - deduction, 0.0f, 1.0f);
}

bool SettleSponsorFee(DriverProfile& profile, int fee)
{
  profile.sponsorFeeSettled = 1;
  if (profile.money >= fee) {
    profile.money -= fee;
    return true;
  }
  profile.sponsorLost = 1;
  profile.sponsorIndex = 0;
  profile.skiServiceDone = 0;
  profile.preparationActive = 0;
  return false;
}
