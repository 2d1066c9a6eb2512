#pragma once
// The processor's identification instruction.

#include <cstdint>

namespace platform {

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};

// Runs the identification instruction for a leaf; false when the processor
// has none (a non-x86 host).
bool Cpuid(uint32_t leaf, CpuidResult& out);

}  // namespace platform
