#include "main/app/key_bindings.hpp"

#include "base/core/word_cursor.hpp"

#include <cstring>

namespace {

// Engine key codes of the cursor keys.
constexpr int32_t kUp = 0x10026, kDown = 0x10027, kLeft = 0x10028, kRight = 0x10029;

// Pad buttons of set 0; set 1 differs in the fifth.
constexpr int32_t kPad[12] = {0, 2, 6, 7, 1, 12, 14, 15, 13, 0, 11, 3};

// Keys 1 to 9 of both sets (the actions they map to are in the comments).
constexpr int32_t kKeys[2][9] = {
    // action 3, 4, 1, race key, race key, action 0, 2, 5, 6
    {kLeft, kRight, kUp, 'a', 's', ' ', 'd', kUp, kDown},
    {kLeft, kRight, 10, 'a', 's', 27, ' ', kUp, kDown},
};

constexpr int kVersion = 6;

// The fields of older versions, in stream order: the first version that has
// each pad button and each key.
constexpr int kPadSince[12] = {1, 1, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5};
constexpr int kKeySince[9] = {1, 1, 1, 2, 2, 2, 5, 6, 6};

}  // namespace

void KeyBindings::SetDefaults(int set)
{
  int s = set == 1 ? 1 : 0;
  device = 1;
  std::memcpy(pad, kPad, sizeof pad);
  if (s == 1)
    pad[4] = 3;
  std::memcpy(keys, kKeys[s], sizeof keys);
}

void KeyBindings::CopyKeys(const KeyBindings& other)
{
  std::memcpy(pad, other.pad, sizeof pad);
  std::memcpy(keys, other.keys, sizeof keys);
}

bool KeyBindings::Read(sWordReader& r)
{
  int version = r.Int();
  if (version < 1 || version > kVersion)
    return false;
  device = uint8_t(r.Word());
  for (int i = 0; i < 12; i++) {
    if (version < kPadSince[i])
      continue;
    int32_t button = r.Int();
    if (button < 0 || button > 15)
      return false;
    pad[i] = button;
  }
  for (int i = 0; i < 9; i++)
    if (version >= kKeySince[i])
      keys[i] = r.Int();
  return r.Ok();
}

void KeyBindings::Write(sWordWriter& w) const
{
  w.Int(kVersion);
  w.Int(int8_t(device));
  for (int32_t button : pad)
    w.Int(button);
  for (int32_t key : keys)
    w.Int(key);
}
