#include "tools/content/crew_content.hpp"

#include "main/show/start_crew.hpp"
#include "tools/content/venue_meshes.hpp"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The race's crew bank without its suffix.
constexpr const char* kCrewBank = "gfx/game/startcrew";
// The bank's two sequences, as its generator lays the keys: standing on
// frames 0 to 38 and waving on 40 to 78.
constexpr int kStand[2] = {0, 38};
constexpr int kWave[2] = {40, 78};

struct CrewRole {
  const char* what;
  int waveChance;  // per cent; 0 for one who only waves
};
// The two beside the gate and the starter in the hut.
constexpr CrewRole kRoles[kCrewRoles] = {{"left of the gate", 35}, {"right of the gate", 20}, {"starter", 0}};

}  // namespace

std::string MakeStartCrewText()
{
  // The bank is a quoted string, for the scanner reads no '/' in a name;
  // numbers are decimal, keys hexadecimal.
  std::string text = "# The start crew, made by the content tool.\n";
  text += std::string("file \"") + kCrewBank + "\" ;\n";
  char line[96];
  for (int i = 0; i < kCrewRoles; i++) {
    std::snprintf(line, sizeof line, "object 0 0x%04x ;  # %s\n", unsigned(kCrewNodeKey + 1 + uint32_t(i)),
                  kRoles[i].what);
    text += line;
  }
  for (int i = 0; i < kCrewRoles; i++) {
    // Standing always replaces the pick, waving now and then after it.
    if (kRoles[i].waveChance > 0) {
      std::snprintf(line, sizeof line, "anim %d 0 %d %d ;\n", i, kStand[0], kStand[1]);
      text += line;
    }
    std::snprintf(line, sizeof line, "anim %d %d %d %d ;\n", i, kRoles[i].waveChance, kWave[0], kWave[1]);
    text += line;
  }
  return text;
}

bool CheckStartCrew(const uint8_t* data, size_t size)
{
  if (size >= size_t(StartCrew::kMaxFileBytes))
    return false;
  std::vector<char> text(data, data + size);
  text.push_back(0);
  StartCrew crew;
  if (ReadStartCrew(text.data(), crew) || crew.bankCount == 0)
    return false;
  std::string bank = std::string(kCrewBank) + StartCrew::kBankSuffix;
  for (int i = 0; i < crew.bankCount; i++)
    if (bank != crew.banks[i])
      return false;
  return true;
}
