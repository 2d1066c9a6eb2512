#pragma once
// A set of input bindings: the device the player uses, twelve game-pad
// buttons and nine engine key codes. The game data holds two sets: set 0
// the race keys, set 1 the menu keys. Counted as 22 words: word 0 the
// device, words 1-12 the pad buttons, words 13-21 the keys.

#include <cstdint>

class sWordReader;
class sWordWriter;

struct KeyBindings {
  enum Device : int32_t { GamePad = 0, Keyboard = 1 };
  enum Set { RaceSet = 0, MenuSet = 1 };

  int32_t device = Keyboard;  // a byte in the game data, a whole word in the race setup
  int32_t pad[12] = {};       // button numbers of the game pad (12-15: the hat's directions)
  int32_t keys[9] = {};       // engine key codes, without modifiers

  // The defaults of set 0 or set 1, device included.
  void SetDefaults(int set);
  // The pad buttons and keys of another set; the device stays.
  void CopyKeys(const KeyBindings& other);

  // The save-game record, version 6: device (a byte), the 12 pad buttons,
  // the 9 keys. The reader takes versions 1 to 6; a pad button outside 0 to
  // 15 fails the read (the game pad has 16 buttons).
  bool Read(sWordReader& r);
  void Write(sWordWriter& w) const;
};
static_assert(sizeof(KeyBindings) == 22 * 4);
