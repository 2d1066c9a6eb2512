#pragma once
// Two small records of the menu: its own key set and a three-byte flag
// record.

#include <cstdint>

// The menu's keys: Esc, Enter, space and the four cursor keys.
struct MenuKeys {
  int32_t keys[7];
  void SetDefaults();
};

struct TripleFlag {
  uint8_t flags[3];
  void Clear();
};
