#include "main/menu/driver_cards.hpp"

#include <iterator>

namespace {

// The first of each nation's sixteen flag sprites. Nations 8 to 17 take
// sixteen-sprite runs of our own in the menu bank's free space between
// the runs of nations 1 to 7; nation 0 takes the run behind them all, as
// sprites 0 to 15 are the GUI's plain quads and button pictures.
constexpr int kFlagBases[] = {403, 147, 131, 259, 195, 323, 275, 371, 163, 179, 211, 227, 243, 291, 307, 339, 355, 387};
constexpr int kFlagSteps = 16;

}  // namespace

int NationFlagSprite(int nation, int phase16)
{
  if (nation < 0 || nation >= int(std::size(kFlagBases)))
    return -1;
  return kFlagBases[nation] + ((phase16 % kFlagSteps) + kFlagSteps) % kFlagSteps;
}
