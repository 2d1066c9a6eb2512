#pragma once
// Processor features, found once at start.

#include "platform/cpu.hpp"

#include <cstdint>

enum CpuFlags : uint32_t {
  CPU_CMOV = 0x1,
  CPU_RDTSC = 0x2,
  CPU_MMX = 0x4,
  CPU_MMX2 = 0x8,
  CPU_SSE = 0x10,
  CPU_SSE2 = 0x20,
  CPU_3DNOW = 0x40,
  CPU_3DNOW2 = 0x80,
};

// The flag word of the processor.
extern uint32_t sCpuFlags;

// Sets sCpuFlags from the processor.
void DetectCpu();
// The flag word from an identification function (tests give canned answers).
uint32_t DetectCpuFlags(bool (*cpuid)(uint32_t leaf, platform::CpuidResult& out));
// Prints "Current CPU %08x:" and the names of the flags set.
void PrintCpuFlags(uint32_t flags);
