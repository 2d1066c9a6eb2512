// The keyboard: key events by key number become engine key codes through
// three layout tables (plain, shifted, AltGr), with the held modifier keys,
// a list of held keys for the release on loss, and one auto-repeat.
#include "base/sys/input.hpp"

#include "base/core/debug.hpp"
#include "base/sys/controller_state.hpp"
#include "base/sys/platform_state.hpp"
#include "platform/clock.hpp"
#include "platform/input.hpp"

namespace {

constexpr uint32_t S(uint32_t n)
{
  return sKey::Special + n;
}
constexpr uint32_t Pad(uint32_t key)
{
  return key | sKey::Keypad;
}

// The keys whose value does not come from the layout.
struct FixedKey {
  uint8_t key;
  uint32_t value;
};
constexpr FixedKey kFixedKeys[] = {
    // Control characters.
    {0x0E, 8}, {0x0F, 9}, {0x1C, 10}, {0x01, 27},
    // Function keys.
    {0x3B, S(1)}, {0x3C, S(2)}, {0x3D, S(3)}, {0x3E, S(4)}, {0x3F, S(5)}, {0x40, S(6)},
    {0x41, S(7)}, {0x42, S(8)}, {0x43, S(9)}, {0x44, S(10)}, {0x57, S(11)}, {0x58, S(12)},
    // Locks and modifiers.
    {0x3A, S(17)}, {0x2A, S(18)}, {0x36, S(19)}, {0x1D, S(20)}, {0x9D, S(21)}, {0x38, S(22)},
    {0xB8, S(23)}, {0x45, S(30)},
    // Editing and movement.
    {0xD2, S(32)}, {0xD3, S(33)}, {0xC7, S(34)}, {0xCF, S(35)}, {0xC9, S(36)}, {0xD1, S(37)},
    {0xC8, S(38)}, {0xD0, S(39)}, {0xCB, S(40)}, {0xCD, S(41)},
    // System keys.
    {0xC5, S(43)}, {0x46, S(44)}, {0xDB, S(45)}, {0xDC, S(46)}, {0xDD, S(47)},
    // Keypad.
    {0x52, Pad('0')}, {0x4F, Pad('1')}, {0x50, Pad('2')}, {0x51, Pad('3')}, {0x4B, Pad('4')},
    {0x4C, Pad('5')}, {0x4D, Pad('6')}, {0x47, Pad('7')}, {0x48, Pad('8')}, {0x49, Pad('9')},
    {0xB3, Pad(',')}, {0x9C, Pad(10)}, {0x8D, Pad('=')}, {0x37, Pad('*')}, {0x4E, Pad('+')},
    {0x4A, Pad('-')}, {0x53, Pad('.')}, {0xB5, Pad('/')},
};

// The special keys n = 18 to 23 are the six modifier keys.
constexpr uint32_t kFirstModifier = S(18);
constexpr uint32_t kLastModifier = S(23);

constexpr uint8_t kLeftCtrlKey = 0x1D;
constexpr uint8_t kRightAltKey = 0xB8;

struct HeldKey {
  uint32_t code;  // as pressed, without the release bit
  uint8_t key;    // key number
};

struct Keyboard {
  bool open = false;
  bool acquired = false;
  uint32_t plain[256] = {};
  uint32_t shifted[256] = {};
  uint32_t altGr[256] = {};
  HeldKey held[kHeldKeys] = {};
  int heldCount = 0;
  uint32_t modifiers = 0;
  uint32_t repeatCode = 0;   // 0: none
  uint32_t repeatTime = 0;   // time of the next repeat
};

Keyboard gKeyboard;
bool gLayerOpen = false;

bool IsLatin1Printable(uint32_t c)
{
  return (c >= 32 && c <= 126) || (c >= 160 && c <= 255);
}

void BuildLayoutTables(Keyboard& k)
{
  for (const FixedKey& row : kFixedKeys)
    k.plain[row.key] = row.value;
  struct Level {
    platform::KeyLevel level;
    uint32_t* table;
  };
  const Level levels[] = {
      {platform::KeyLevel::Plain, k.plain},
      {platform::KeyLevel::Shift, k.shifted},
      {platform::KeyLevel::AltGr, k.altGr},
  };
  for (int key = 0; key < 256; key++) {
    if (k.plain[key] != 0)
      continue;  // a fixed key keeps its value on every level
    for (const Level& level : levels) {
      uint32_t c = platform::LayoutCharacter(key, level.level);
      if (IsLatin1Printable(c))
        level.table[key] = c;
    }
  }
}

void Append(uint32_t code)
{
  if (sPlatform.keyCount < kKeyQueueSize)
    sPlatform.keyQueue[sPlatform.keyCount++] = code;
}

// The keyboard was taken away: every held key is released, as far as the
// queue has room.
void ReleaseAll(Keyboard& k)
{
  for (int i = 0; i < k.heldCount; i++)
    Append(k.held[i].code | sKey::Release);
  k.heldCount = 0;
  k.modifiers = 0;
  k.repeatCode = 0;
  k.repeatTime = 0;
}

// Removes the held entry of a key and returns its code as pressed, or 0.
// Held keys are matched by the key itself, so a key whose modifiers changed
// while it was down still finds its entry.
uint32_t TakeHeld(Keyboard& k, uint8_t key)
{
  for (int i = 0; i < k.heldCount; i++) {
    if (k.held[i].key == key) {
      uint32_t code = k.held[i].code;
      k.held[i] = k.held[--k.heldCount];
      return code;
    }
  }
  return 0;
}

bool ShiftHeld(uint32_t modifiers)
{
  return (modifiers & sKey::ShiftBits) != 0;
}

void HandleEvent(Keyboard& k, const platform::KeyEvent& event, uint32_t now)
{
  uint32_t plain = k.plain[event.key];
  if (plain >= kFirstModifier && plain <= kLastModifier) {
    uint32_t bit = sKey::AnyShift << (plain - kFirstModifier + 1);
    if (event.down)
      k.modifiers |= bit;
    else
      k.modifiers &= ~bit;
  }
  uint32_t value = plain;
  if ((k.modifiers & sKey::RightAlt) && k.altGr[event.key])
    value = k.altGr[event.key];
  else if (ShiftHeld(k.modifiers) && k.shifted[event.key])
    value = k.shifted[event.key];
  uint32_t code = value | k.modifiers;
  if (!event.down) {
    // The release names the key as it was pressed, so that whoever saw the
    // press can match the release whatever the modifiers are now.
    uint32_t pressed = TakeHeld(k, event.key);
    if (pressed)
      code = (pressed & (sKey::Mask | sKey::Keypad)) | k.modifiers;
    code |= sKey::Release;
    k.repeatCode = 0;
  } else {
    k.repeatCode = code;
    k.repeatTime = now + kKeyRepeatDelay;
    if (k.heldCount < kHeldKeys)
      k.held[k.heldCount++] = {code, event.key};
  }
  Append(code);
}

// True when `a` is not before `b` on the wrapping millisecond clock.
bool NotBefore(uint32_t a, uint32_t b)
{
  return int32_t(a - b) >= 0;
}

void AutoRepeat(Keyboard& k, uint32_t now)
{
  if (k.repeatCode == 0 || !NotBefore(now, k.repeatTime))
    return;
  Append(k.repeatCode | sKey::Repeat);
  k.repeatTime += kKeyRepeatInterval;
  if (!NotBefore(k.repeatTime, now))
    k.repeatTime = now;
}

void OpenKeyboard(Keyboard& k)
{
  if (k.open || !platform::OpenKeyboard())
    return;
  k = Keyboard();
  BuildLayoutTables(k);
  k.open = true;
  sPlatform.keyCount = 0;
  k.acquired = platform::AcquireKeyboard();
}

}  // namespace

void OpenInput()
{
  if (!gLayerOpen && !platform::OpenInputLayer())
    sFatal("could not open direct input");
  gLayerOpen = true;
  OpenMouseDevice();
  OpenKeyboard(gKeyboard);
  OpenControllerDevices();
}

void CloseInput()
{
  CloseMouseDevice();
  CloseControllerDevices();
  if (gKeyboard.open)
    platform::CloseKeyboard();
  gKeyboard = Keyboard();
  if (gLayerOpen)
    platform::CloseInputLayer();
  gLayerOpen = false;
}

void PollKeyboard()
{
  Keyboard& k = gKeyboard;
  if (!k.open || !platform::KeyboardHasFocus())
    return;
  if (!k.acquired)
    k.acquired = platform::AcquireKeyboard();
  uint32_t now = platform::NowMs();
  if (k.acquired) {
    platform::KeyEvent events[platform::kKeyBufferSize];
    int count = 0;
    platform::KeyReadResult result = platform::ReadKeyEvents(events, platform::kKeyBufferSize, count);
    if (result == platform::KeyReadResult::NotAcquired) {
      k.acquired = false;
      ReleaseAll(k);
      count = 0;
    } else if (result == platform::KeyReadResult::Overflow) {
      k.modifiers = 0;
      sDPrintF("Direct Input Buffer Overflow\n");
    }
    for (int i = 0; i < count; i++) {
      // The host reports AltGr as left control pressed just before right
      // alt: only the right alt counts.
      if (i + 1 < count && events[i].down && events[i + 1].down && events[i].key == kLeftCtrlKey &&
          events[i + 1].key == kRightAltKey)
        continue;
      HandleEvent(k, events[i], now);
    }
  }
  AutoRepeat(k, now);
}

uint32_t HeldKeyModifiers()
{
  return gKeyboard.modifiers;
}
