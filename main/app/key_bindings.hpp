#pragma once
// KeyBindings: one set of input bindings, 22 words: a device byte (1
// keyboard, 0 game pad; a whole word in memory), 12 game-pad buttons and 9
// engine key codes. The game keeps two sets: set 0 the race keys, set 1 the
// menu keys.

#include <cstdint>

class sWordReader;
class sWordWriter;

struct KeyBindings {
  uint8_t device;
  int32_t pad[12];
  int32_t keys[9];

  // The defaults of set 0 or set 1.
  void SetDefaults(int set);
  // Copies the 12 pad buttons and 9 keys of another set; the device stays.
  void CopyKeys(const KeyBindings& other);

  // The save-game record, version 6: device, the 12 pad buttons, the 9 keys.
  // The reader takes versions 1 to 6; a pad button outside 0 to 15 fails
  // the read (the game pad has 16 buttons).
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};

static_assert(sizeof(KeyBindings) == 22 * 4);
