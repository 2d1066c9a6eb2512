#include "platform/cpu.hpp"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

bool Cpuid(uint32_t leaf, CpuidResult& out)
{
  out = {};
#if defined(__x86_64__) || defined(__i386__)
  unsigned a, b, c, d;
  // __get_cpuid checks the highest leaf of the leaf's range first.
  if (!__get_cpuid(leaf, &a, &b, &c, &d))
    return false;
  out = {a, b, c, d};
  return true;
#else
  (void)leaf;
  return false;
#endif
}

}  // namespace platform
