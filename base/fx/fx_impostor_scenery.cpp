/*
 * Gives an effect its own copy of a group's billboards, replacing the vector's contents only on
 * success.
 */
#include "base/fx/fx_impostor_scenery.hpp"

#include "base/fx/fx_man.hpp"

bool FxTakePlaced(const FxMan& man, uint32_t id, int32_t kept, std::vector<sBillboard>& instances)
{
  const sBillboard* placed = nullptr;
  int count = man.FindBillboards(id, &placed);
  if (kept == 0 || count == 0)
    return false;
  instances.assign(placed, placed + count);
  return true;
}
