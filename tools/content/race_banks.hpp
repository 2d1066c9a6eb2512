#pragma once
// The model and sprite banks the race loads, written as object streams with
// the broker's writer: the border, HUD and effect sprite banks, the game
// objects (gate poles, markers, the extra course objects), the skier model
// and the FX manager's mesh banks. Each is one painter or sprite set with
// the part keys, sub-mesh keys, bone ids and sprite counts the race and its
// effects ask for; the game objects' gate poles and markers carry their
// meshes (coloured, untextured).

#include <cstddef>
#include <cstdint>
#include <vector>

// One bank: its name in the archives and the class of its root object.
struct RaceBank {
  const char* name;
  uint32_t code;
};
extern const RaceBank kRaceBanks[];
extern const int kRaceBankCount;

struct NamedBank {
  const char* name;
  std::vector<uint8_t> bytes;
};

// Every bank of kRaceBanks, in that order. Makes a broker when none runs.
std::vector<NamedBank> MakeRaceBanks();

// The bank of that name; null when it is none of the race banks.
const RaceBank* FindRaceBank(const char* name);
// True when the data reads back through the broker as the bank's class with
// everything the race asks of it. Makes a broker when none runs.
bool CheckRaceBank(const RaceBank& bank, const uint8_t* data, size_t size);
