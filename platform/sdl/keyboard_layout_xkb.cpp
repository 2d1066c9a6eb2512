// The characters of the keyboard layout, through xkbcommon: the keysym that
// a key gives with no modifier, with shift, and with the third-level shift
// (AltGr), turned into its character.
#include "platform/input.hpp"
#include "platform/sdl/keyboard_layout.hpp"

#include <xkbcommon/xkbcommon.h>

namespace platform {

namespace {

struct Layout {
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  xkb_mod_mask_t shift = 0;
  xkb_mod_mask_t altGr = 0;
};

Layout gLayout;

// Dead keys type nothing by themselves; the key still names the accent it
// carries, so that such a key can be bound and shown.
struct DeadKey {
  xkb_keysym_t keysym;
  uint32_t character;
};
constexpr DeadKey kDeadKeys[] = {
    {XKB_KEY_dead_grave, '`'},
    {XKB_KEY_dead_acute, 0xB4},
    {XKB_KEY_dead_circumflex, '^'},
    {XKB_KEY_dead_tilde, '~'},
    {XKB_KEY_dead_diaeresis, 0xA8},
    {XKB_KEY_dead_cedilla, 0xB8},
};

xkb_mod_mask_t ModMask(xkb_keymap* keymap, const char* name)
{
  xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
  return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

// Evdev key codes are the Linux key numbers plus 8; below 0x59 the Linux
// numbers equal our key numbers. Keys above that type no characters.
xkb_keycode_t KeyCode(int key)
{
  return key > 0 && key < 0x59 ? xkb_keycode_t(key + 8) : XKB_KEYCODE_INVALID;
}

}  // namespace

namespace sdl {

bool LoadKeyboardLayout()
{
  FreeKeyboardLayout();
  gLayout.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (!gLayout.context)
    return false;
  // Empty names: xkbcommon takes the XKB_DEFAULT_* variables, then its
  // defaults (evdev rules, pc105, "us").
  xkb_rule_names names = {};
  gLayout.keymap = xkb_keymap_new_from_names(gLayout.context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (gLayout.keymap)
    gLayout.state = xkb_state_new(gLayout.keymap);
  if (!gLayout.state) {
    FreeKeyboardLayout();
    return false;
  }
  gLayout.shift = ModMask(gLayout.keymap, XKB_MOD_NAME_SHIFT);
  // The third level is reached through Mod5 in the evdev rules.
  gLayout.altGr = ModMask(gLayout.keymap, "Mod5");
  return true;
}

void FreeKeyboardLayout()
{
  xkb_state_unref(gLayout.state);
  xkb_keymap_unref(gLayout.keymap);
  xkb_context_unref(gLayout.context);
  gLayout = Layout();
}

}  // namespace sdl

uint32_t LayoutCharacter(int key, KeyLevel level)
{
  xkb_keycode_t code = KeyCode(key);
  if (!gLayout.state || code == XKB_KEYCODE_INVALID)
    return 0;
  xkb_state_update_mask(gLayout.state, 0, 0, 0, 0, 0, 0);
  xkb_level_index_t plainLevel = xkb_state_key_get_level(gLayout.state, code, 0);
  if (level != KeyLevel::Plain) {
    xkb_mod_mask_t mask = level == KeyLevel::Shift ? gLayout.shift : gLayout.altGr;
    if (mask == 0)
      return 0;
    xkb_state_update_mask(gLayout.state, mask, 0, 0, 0, 0, 0);
    // A modifier that does not change the level types nothing of its own.
    if (xkb_state_key_get_level(gLayout.state, code, 0) == plainLevel)
      return 0;
  }
  xkb_keysym_t keysym = xkb_state_key_get_one_sym(gLayout.state, code);
  uint32_t character = xkb_keysym_to_utf32(keysym);
  if (character == 0) {
    for (const DeadKey& dead : kDeadKeys)
      if (dead.keysym == keysym)
        character = dead.character;
  }
  return character;
}

}  // namespace platform
