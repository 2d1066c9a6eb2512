#pragma once
#include <stdexcept>

// Thrown by the fuzz fatal handler; a target catches it as rejected input.
struct FuzzRejected : std::runtime_error {
  FuzzRejected();
};

void InstallFuzzFatalHandler();
