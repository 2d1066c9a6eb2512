/*
 * Turns the processor's feature bits into the program's own flag word. DetectCpuFlags asks through
 * the function it is given and maps the registers with bit tables; DetectCpu runs it on the real
 * processor and stores the result in sCpuFlags, which stays 0 until then.
 */
#include "base/sys/cpu_detect.hpp"

#include "base/core/debug.hpp"

#include <cstring>

uint32_t sCpuFlags = 0;

namespace {

struct FlagBit {
  uint32_t bit;   // register bit
  uint32_t flags; // flags it sets
};

// Standard leaf 1, EDX.
constexpr FlagBit kLeaf1[] = {
    {1u << 4, CPU_RDTSC},
    {1u << 15, CPU_CMOV},
    {1u << 23, CPU_MMX},
    {1u << 25, CPU_SSE | CPU_MMX2},
    {1u << 26, CPU_SSE2},
};

// Extended leaf 0x80000001, EDX; the last two only on AMD processors.
constexpr FlagBit kExtended[] = {{1u << 31, CPU_3DNOW}};
constexpr FlagBit kExtendedAmd[] = {{1u << 22, CPU_MMX2}, {1u << 30, CPU_3DNOW2}};

template <size_t N>
uint32_t Collect(uint32_t reg, const FlagBit (&table)[N])
{
  uint32_t flags = 0;
  for (const FlagBit& row : table)
    if (reg & row.bit)
      flags |= row.flags;
  return flags;
}

struct FlagName {
  uint32_t flag;
  const char* name;
};
constexpr FlagName kNames[] = {
    {CPU_CMOV, " CMOVE"}, {CPU_RDTSC, " RDTSC"}, {CPU_MMX, " MMX"},     {CPU_MMX2, " MMX2"},
    {CPU_SSE, " SSE"},    {CPU_SSE2, " SSE2"},   {CPU_3DNOW, " 3DNOW"}, {CPU_3DNOW2, " 3DNOW2"},
};

}  // namespace

uint32_t DetectCpuFlags(bool (*cpuid)(uint32_t leaf, platform::CpuidResult& out))
{
  platform::CpuidResult r;
  if (!cpuid(0, r))
    return 0;
  char vendor[13];
  // The vendor text lies in EBX, EDX, ECX order without a terminator. It must be copied now,
  // because the next query reuses `r`.
  std::memcpy(vendor, &r.ebx, 4);
  std::memcpy(vendor + 4, &r.edx, 4);
  std::memcpy(vendor + 8, &r.ecx, 4);
  vendor[12] = 0;
  uint32_t flags = 0;
  // EAX still holds the highest standard leaf here, so it has to be tested before the call
  // overwrites it.
  if (r.eax >= 1 && cpuid(1, r))
    flags |= Collect(r.edx, kLeaf1);
  // Same order for the extended leaves: the first query gives the highest one, and only then is
  // 0x80000001 read into `r` for both tables.
  if (cpuid(0x80000000u, r) && r.eax >= 0x80000001u && cpuid(0x80000001u, r)) {
    flags |= Collect(r.edx, kExtended);
    if (std::strcmp(vendor, "AuthenticAMD") == 0)
      flags |= Collect(r.edx, kExtendedAmd);
  }
  // SSE needs no trial instruction here: every 64-bit processor and system
  // runs it.
  return flags;
}

void DetectCpu()
{
  sCpuFlags = DetectCpuFlags(platform::Cpuid);
}

void PrintCpuFlags(uint32_t flags)
{
  sDPrintF("Current CPU %08x:", flags);
  for (const FlagName& row : kNames)
    if (flags & row.flag)
      sDPrintF("%s", row.name);
  sDPrintF("\n");
}
