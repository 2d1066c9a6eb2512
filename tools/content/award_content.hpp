#pragma once
// The career's award bank (main/menu/award_display.hpp): a static painter
// of procedural, lit, vertex-coloured meshes: a plinth, a trophy for each
// league and ranking kind, and the gold, silver and bronze medals.

#include <cstddef>
#include <cstdint>
#include <vector>

// The bank as an object stream. Makes a broker when none runs.
std::vector<uint8_t> MakeAwardBank();
// True when the data reads back as a static painter with a mesh for every
// key the award display takes. Makes a broker when none runs.
bool CheckAwardBank(const uint8_t* data, size_t size);
