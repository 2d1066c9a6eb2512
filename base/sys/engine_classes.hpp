#pragma once
// The table of the engine's class prototypes, registered by StartEngine in
// table order (class lookup walks that order).

#include <cstdint>

class sSimpleObject;

struct sClassPrototype {
  uint32_t code;
  // Makes the prototype (allocated with sAllocMem; null when that failed).
  sSimpleObject* (*make)();
};

// In registration order. Classes join at their place in this order: 'NULL',
// 'LIST', 'EMAT', 'BMAP', 'ETEX', 'EGEO', 'SPRH', 'UFNT', 'USTP', 'UBOP',
// 'FXCT', 'WFNT', 'UPNT', 'FXST'.
extern const sClassPrototype kEngineClasses[];
extern const int kEngineClassCount;
