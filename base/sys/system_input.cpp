// sSystem's input queries: the held modifiers, the mouse and controller
// snapshots, and the names of engine key codes.
#include "base/core/types.hpp"
#include "base/sys/controller_state.hpp"
#include "base/sys/input.hpp"
#include "base/sys/system.hpp"

namespace {

// Prefixes in the order they are written, each for any of its bits.
struct Prefix {
  uint32_t bits;
  const char* text;
};
constexpr Prefix kPrefixes[] = {
    {sKey::ShiftBits, "SHIFT-"},
    {sKey::CtrlBits, "CTRL-"},
    {sKey::RightAlt, "ALTGR-"},
    {sKey::LeftAlt, "ALT-"},
    {sKey::Keypad, "NUM-"},
    {sKey::Release, "BREAK-"},
};

// Names of the special keys 0x10000 + n that have one.
struct SpecialName {
  uint32_t n;
  const char* text;
};
constexpr SpecialName kSpecialNames[] = {
    {1, "F1"}, {2, "F2"}, {3, "F3"}, {4, "F4"}, {5, "F5"}, {6, "F6"},
    {7, "F7"}, {8, "F8"}, {9, "F9"}, {10, "F10"}, {11, "F11"}, {12, "F12"},
    {17, "CAPS LOCK"}, {18, "SHIFT (LEFT)"}, {19, "SHIFT (RIGHT)"},
    {20, "CTRL (LEFT)"}, {21, "CTRL (RIGHT)"}, {22, "ALT"}, {23, "ALT GR"},
    {32, "INSERT"}, {33, "DELETE"}, {34, "HOME"}, {35, "END"},
    {36, "PAGEUP"}, {37, "PAGEDOWN"}, {38, "UP"}, {39, "DOWN"}, {40, "LEFT"}, {41, "RIGHT"},
};
constexpr uint32_t kLastSpecial = 63;

// Names of the control keys and the space.
constexpr SpecialName kControlNames[] = {
    {8, "BACKSPACE"}, {9, "TAB"}, {10, "ENTER"}, {27, "ESCAPE"}, {32, "SPACE"},
};

// Appends within the text of kKeyNameSize characters, always terminated.
struct NameText {
  char* text;
  int length = 0;
  void Append(const char* part)
  {
    while (*part && length < sSystem::kKeyNameSize - 1)
      text[length++] = *part++;
    text[length] = 0;
  }
};

const char* FindName(const SpecialName* names, int count, uint32_t n)
{
  for (int i = 0; i < count; i++)
    if (names[i].n == n)
      return names[i].text;
  return nullptr;
}

}  // namespace

uint32_t sSystem::GetKeyModifiers() const
{
  return HeldKeyModifiers();
}

bool sSystem::GetMouseState(int index, sControllerState& state) const
{
  return ReadMouseState(index, state);
}

bool sSystem::GetJoystickState(int index, sControllerState& state) const
{
  return ReadJoystickState(index, state);
}

bool sSystem::SetPadVibration(int, int, int)
{
  return false;
}

bool sSystem::InjectControllerState(const sControllerState&)
{
  return false;
}

void sSystem::GetKeyName(uint32_t key, char* text) const
{
  NameText name{text};
  text[0] = 0;
  if (key == 0)
    return;
  for (const Prefix& prefix : kPrefixes)
    if (key & prefix.bits)
      name.Append(prefix.text);
  uint32_t k = key & sKey::Mask;
  if ((k >= 33 && k <= 127) || (k >= 160 && k <= 255)) {
    const char character[2] = {char(k), 0};
    name.Append(character);
  } else if (k >= sKey::Special && k <= sKey::Special + kLastSpecial) {
    if (const char* special = FindName(kSpecialNames, sCountOf(kSpecialNames), k - sKey::Special))
      name.Append(special);
  } else if (const char* control = FindName(kControlNames, sCountOf(kControlNames), k)) {
    name.Append(control);
  }
}
