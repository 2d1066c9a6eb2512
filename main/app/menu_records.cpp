/*
 * Sets the menu's default key codes and zeroes a three-byte flag record.
 */
#include "main/app/menu_records.hpp"

void MenuKeys::SetDefaults()
{
  constexpr int32_t kDefaults[7] = {27, 10, 32, 0x10028, 0x10029, 0x10026, 0x10027};
  for (int i = 0; i < 7; i++)
    keys[i] = kDefaults[i];
}

void TripleFlag::Clear()
{
  flags[0] = flags[1] = flags[2] = 0;
}
