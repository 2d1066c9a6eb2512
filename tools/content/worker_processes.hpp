#pragma once
// Work of the content tool spread over forked worker processes, for the
// generators whose libraries keep global state (the level generator's
// broker, the speech synthesiser) and so cannot share one process's
// threads.

#include <cstdint>
#include <functional>
#include <vector>

// The number of worker processes the content tool starts: the processors,
// at most 8.
int ContentWorkerCount();

// Makes items 0 to count-1 in `workers` child processes, child w making
// items w, w + workers, ...; each item is a block of bytes, written to
// an unnamed file of the worker's. The blocks come back in item order, so the result does
// not depend on which child made which item. A child that fails, or sends
// a block short, is fatal naming `what`.
std::vector<std::vector<uint8_t>> MakeInWorkers(int count, int workers, const char* what,
                                                const std::function<std::vector<uint8_t>(int item)>& make);
