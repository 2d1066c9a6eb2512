#pragma once
#include <stdexcept>

// Thrown by the fuzz fatal handler; a target catches it as rejected input.
struct FuzzRejected : std::runtime_error {
  FuzzRejected();
};

void InstallFuzzFatalHandler();

// The engine as every target that reads objects needs it: fatal errors are
// rejected input, the debug print is silent (readers report every bad input)
// and the broker holds the engine's class prototypes.
void StartFuzzEngine();
