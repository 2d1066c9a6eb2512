#include "main/app/key_bindings.hpp"

#include "base/core/word_cursor.hpp"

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

constexpr int kRecordVersion = 6;
// The first record version that holds each pad button and each key; older
// versions leave out the later ones and keep the stream order.
constexpr int kPadSince[12] = {1, 1, 3, 3, 3, 4, 4, 4, 4, 4, 4, 5};
constexpr int kKeySince[9] = {1, 1, 1, 2, 2, 2, 5, 6, 6};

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

bool KeyBindings::Read(sWordReader& r)
{
  int version = r.Int();
  if (version < 1 || version > kRecordVersion)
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
  w.Int(kRecordVersion);
  w.Int(int8_t(device));
  for (int32_t button : pad)
    w.Int(button);
  for (int32_t key : keys)
    w.Int(key);
}
