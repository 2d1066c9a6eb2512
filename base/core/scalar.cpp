#include "base/core/scalar.hpp"

int sNextPow2(int value, int start)
{
  int result = sClamp(start, sPOW2_LIMIT, 1);
  while (result < value && result <= sPOW2_LIMIT / 2)
    result *= 2;
  return result;
}

int sLog2Ceil(int value)
{
  // Counted in 64 bits so that the last doubling past 2^30 cannot overflow.
  int count = 0;
  for (int64_t reach = 1; reach < value; reach *= 2)
    count++;
  return count;
}
