#include "main/app/key_bindings.hpp"

namespace {

constexpr int32_t kUp = 0x10026;
constexpr int32_t kDown = 0x10027;
constexpr int32_t kLeft = 0x10028;
constexpr int32_t kRight = 0x10029;

// The two default sets. The keys map to the actions of the game input:
// key 1 action 3, key 2 action 4, key 3 action 1, keys 4 and 5 race keys,
// key 6 action 0, key 7 action 2, key 8 action 5, key 9 action 6.
constexpr int32_t kPadDefaults[2][12] = {
    {0, 2, 6, 7, 1, 12, 14, 15, 13, 0, 11, 3},
    {0, 2, 6, 7, 3, 12, 14, 15, 13, 0, 11, 3},
};
constexpr int32_t kKeyDefaults[2][9] = {
    {kLeft, kRight, kUp, 'a', 's', ' ', 'd', kUp, kDown},
    {kLeft, kRight, 10, 'a', 's', 27, ' ', kUp, kDown},
};

}  // namespace

void KeyBindings::SetDefaults(int set)
{
  int s = set == MenuSet ? MenuSet : RaceSet;
  device = Keyboard;
  for (int i = 0; i < 12; i++)
    pad[i] = kPadDefaults[s][i];
  for (int i = 0; i < 9; i++)
    keys[i] = kKeyDefaults[s][i];
}

void KeyBindings::CopyKeys(const KeyBindings& other)
{
  for (int i = 0; i < 12; i++)
    pad[i] = other.pad[i];
  for (int i = 0; i < 9; i++)
    keys[i] = other.keys[i];
}
