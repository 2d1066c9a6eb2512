// The keyboard's engine key codes, fed through SDL events as the window's
// event pump delivers them.
#include "base/sys/input.hpp"

#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"
#include "platform/clock.hpp"
#include "tests/base/sys/recording_app.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/input_events.hpp"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// An expected code is a key part with flag bits added by OR: 'A' | RSH | R is the release of a
// shifted a while right shift is down.
constexpr uint32_t R = sKey::Release;
constexpr uint32_t N = sKey::Keypad;
constexpr uint32_t LSH = sKey::LeftShift, RSH = sKey::RightShift;
constexpr uint32_t LC = sKey::LeftCtrl, RC = sKey::RightCtrl;
constexpr uint32_t LA = sKey::LeftAlt, RA = sKey::RightAlt;
// Keys without a character are numbered from sKey::Special: S(1) is F1, S(18) is left shift.
constexpr uint32_t S(uint32_t n)
{
  return sKey::Special + n;
}

uint32_t gNow = 1000;
uint32_t TestClock()
{
  return gNow;
}

struct Event {
  SDL_Scancode scancode;
  bool down;
};

// Feeds key events to the input code and collects the engine codes. Each test starts with fresh
// platform state, the clock at 1000 and the focus forced on, as no window is opened here. Events
// only wait after Push; Poll turns them into codes.
struct Keyboard : testing::Test {
  RecordingApp app;
  AppScope scope{&app};
  // Read by Open only, so a test that changes it must close the input and open it again.
  const char* layout = "us";

  void Open()
  {
    // Set before OpenInput so that the keyboard is opened with this layout.
    setenv("XKB_DEFAULT_LAYOUT", layout, 1);
    sPlatform = sPlatformState{};
    gNow = 1000;
    platform::SetClockSource(TestClock);
    platform::ForceKeyboardFocus(1);
    OpenInput();
  }
  void SetUp() override { Open(); }
  void TearDown() override
  {
    CloseInput();
    platform::ForceKeyboardFocus(-1);
    platform::SetClockSource(nullptr);
    // The environment outlives the test, so the usual layout is put back for the next one.
    setenv("XKB_DEFAULT_LAYOUT", "us", 1);
  }
  void Push(std::initializer_list<Event> events)
  {
    for (const Event& e : events)
      PushKey(e.scancode, e.down);
  }
  // One frame-driver run: the pump, the poll, and the queue taken.
  std::vector<uint32_t> Poll()
  {
    PumpInputEvents();
    PollKeyboard();
    std::vector<uint32_t> codes(sPlatform.keyQueue, sPlatform.keyQueue + sPlatform.keyCount);
    // Emptied as the frame driver would do it; otherwise the next Poll would return the same codes
    // again and the queue would fill up.
    sPlatform.keyCount = 0;
    return codes;
  }
  std::vector<uint32_t> Keys(std::initializer_list<Event> events)
  {
    Push(events);
    return Poll();
  }
};

using Codes = std::vector<uint32_t>;

TEST_F(Keyboard, KeysGiveTheirCodesWithModifiersAndKeypad)
{
  struct Case {
    const char* what;
    std::vector<Event> events;
    Codes codes;
  };
  // A modifier's press already carries its own bit, its release no longer does: right shift gives
  // S(19) | RSH, then S(19) | R. Keys pressed in between carry the bits held at that moment. F13
  // and AUDIOPLAY differ: the first queues a code with key part 0, the second queues nothing.
  const Case cases[] = {
      {"letter", {{SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}}, {'a', 'a' | R}},
      {"space and control keys",
       {{SDL_SCANCODE_SPACE, true}, {SDL_SCANCODE_BACKSPACE, true}, {SDL_SCANCODE_TAB, true},
        {SDL_SCANCODE_RETURN, true}, {SDL_SCANCODE_ESCAPE, true}},
       {32, 8, 9, 10, 27}},
      {"left shift carries its own bit; its release does not",
       {{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_LSHIFT, false}},
       {S(18) | LSH, S(18) | R}},
      {"shifted letter",
       {{SDL_SCANCODE_RSHIFT, true}, {SDL_SCANCODE_A, true}, {SDL_SCANCODE_A, false}, {SDL_SCANCODE_RSHIFT, false}},
       {S(19) | RSH, 'A' | RSH, 'A' | RSH | R, S(19) | R}},
      {"control letters are the plain characters",
       {{SDL_SCANCODE_LCTRL, true}, {SDL_SCANCODE_C, true}, {SDL_SCANCODE_RCTRL, true}},
       {S(20) | LC, 'c' | LC, S(21) | LC | RC}},
      {"alt keys",
       {{SDL_SCANCODE_LALT, true}, {SDL_SCANCODE_X, true}, {SDL_SCANCODE_LALT, false}},
       {S(22) | LA, 'x' | LA, S(22) | R}},
      {"right alt without AltGr characters keeps the plain one",
       {{SDL_SCANCODE_RALT, true}, {SDL_SCANCODE_Q, true}}, {S(23) | RA, 'q' | RA}},
      {"left control just before right alt is AltGr: one right-alt press",
       {{SDL_SCANCODE_LCTRL, true}, {SDL_SCANCODE_RALT, true}}, {S(23) | RA}},
      {"keypad",
       {{SDL_SCANCODE_KP_5, true}, {SDL_SCANCODE_KP_ENTER, true}, {SDL_SCANCODE_KP_DIVIDE, true},
        {SDL_SCANCODE_KP_5, false}},
       {'5' | N, 10 | N, '/' | N, '5' | N | R}},
      {"shift does not change keypad keys", {{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_KP_7, true}},
       {S(18) | LSH, '7' | N | LSH}},
      {"special keys",
       {{SDL_SCANCODE_F1, true}, {SDL_SCANCODE_F12, true}, {SDL_SCANCODE_UP, true}, {SDL_SCANCODE_RIGHT, true},
        {SDL_SCANCODE_INSERT, true}, {SDL_SCANCODE_PAGEDOWN, true}, {SDL_SCANCODE_PAUSE, true},
        {SDL_SCANCODE_CAPSLOCK, true}, {SDL_SCANCODE_NUMLOCKCLEAR, true}, {SDL_SCANCODE_APPLICATION, true}},
       {S(1), S(12), S(38), S(41), S(32), S(37), S(43), S(17), S(30), S(47)}},
      {"a key without a value gives key part 0", {{SDL_SCANCODE_F13, true}}, {0}},
      {"a key the keyboard does not know gives nothing", {{SDL_SCANCODE_AUDIOPLAY, true}}, {}},
  };
  for (const Case& c : cases) {
    // SetUp has opened the input already. Each case closes and reopens it so that no held key or
    // modifier of the case before changes its codes.
    TearDown();
    Open();
    for (const Event& e : c.events)
      PushKey(e.scancode, e.down);
    EXPECT_EQ(Poll(), c.codes) << c.what;
  }
}

TEST_F(Keyboard, HostRepeatsAreDroppedTheEngineMakesItsOwn)
{
  PushKey(SDL_SCANCODE_A, true);
  // The third argument marks the press as the host's own repeat.
  PushKey(SDL_SCANCODE_A, true, true);
  EXPECT_EQ(Poll(), Codes{'a'});
}

TEST_F(Keyboard, HeldKeyRepeatsAfter200ThenEvery20MsWithItsModifiers)
{
  EXPECT_EQ(Keys({{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_D, true}}), (Codes{S(18) | LSH, 'D' | LSH}));
  const uint32_t repeat = 'D' | LSH | sKey::Repeat;
  // The press at 1000 makes the first repeat due at 1200 and the next at 1220; each limit is tried
  // one millisecond early and then exactly.
  gNow = 1199;
  EXPECT_EQ(Poll(), Codes{});
  gNow = 1200;
  EXPECT_EQ(Poll(), Codes{repeat});
  EXPECT_EQ(Poll(), Codes{}) << "one repeat per due time";
  gNow = 1219;
  EXPECT_EQ(Poll(), Codes{});
  gNow = 1220;
  EXPECT_EQ(Poll(), Codes{repeat});
  // The repeat was due at 1240. The following one would be 1260, already past, so it is set to
  // 1300 instead: a second poll at 1300 repeats again, and then nothing comes until 1320.
  gNow = 1300;
  EXPECT_EQ(Poll(), Codes{repeat}) << "a late poll gives one repeat, not a burst";
  gNow = 1300;
  EXPECT_EQ(Poll(), Codes{repeat}) << "the next repeat was set to now";
  gNow = 1319;
  EXPECT_EQ(Poll(), Codes{});
  gNow = 1320;
  EXPECT_EQ(Poll(), Codes{repeat});
}

TEST_F(Keyboard, ReleasingAnyKeyStopsTheRepeat)
{
  Keys({{SDL_SCANCODE_A, true}, {SDL_SCANCODE_S, true}});
  // Still before the first repeat at 1200, so the release ends a repeat that has not begun.
  gNow = 1100;
  EXPECT_EQ(Keys({{SDL_SCANCODE_A, false}}), Codes{'a' | R});
  gNow = 1400;
  EXPECT_EQ(Poll(), Codes{}) << "s is still down but repeats no more";
}

TEST_F(Keyboard, ReleaseMatchesTheHeldKeyWhateverTheModifiersAreNow)
{
  // Shift let go first: the release still names the key as pressed, and
  // the held entry goes, so losing the keyboard later reports nothing.
  EXPECT_EQ(Keys({{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_A, true}, {SDL_SCANCODE_LSHIFT, false},
                  {SDL_SCANCODE_A, false}}),
            (Codes{S(18) | LSH, 'A' | LSH, S(18) | R, 'A' | R}));
  // And the other way round: shift pressed while the key is down.
  EXPECT_EQ(Keys({{SDL_SCANCODE_B, true}, {SDL_SCANCODE_RSHIFT, true}, {SDL_SCANCODE_B, false},
                  {SDL_SCANCODE_RSHIFT, false}}),
            (Codes{'b', S(19) | RSH, 'b' | RSH | R, S(19) | R}));
  // Losing the focus releases the keys still remembered as held. Both keys went up above, so any
  // code after the focus returns would come from an entry that was not removed.
  platform::ForceKeyboardFocus(0);
  Poll();
  platform::ForceKeyboardFocus(1);
  EXPECT_EQ(Poll(), Codes{}) << "no stale held entries";
}

TEST_F(Keyboard, NothingIsReadOrRepeatedWithoutTheFocus)
{
  Keys({{SDL_SCANCODE_A, true}});
  platform::ForceKeyboardFocus(0);
  PushKey(SDL_SCANCODE_S, true);
  // The repeat of a has been due since 1200 and s was pressed without the focus; neither may give
  // a code.
  gNow = 1500;
  EXPECT_EQ(Poll(), Codes{});
}

TEST_F(Keyboard, LosingTheKeyboardReleasesEveryHeldKey)
{
  Keys({{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_A, true}, {SDL_SCANCODE_KP_1, true}});
  platform::ForceKeyboardFocus(0);
  // This poll notices the loss; the releases come out with the first poll after the focus is back.
  Poll();
  platform::ForceKeyboardFocus(1);
  PushKey(SDL_SCANCODE_Z, true);  // the device is not acquired yet: dropped
  gNow = 2000;
  // The releases come in the order of the presses and all carry the shift bit, even that of shift
  // itself, because the modifiers are cleared only after them. An ordinary release of shift has no
  // such bit.
  EXPECT_EQ(Poll(), (Codes{S(18) | LSH | R, 'A' | LSH | R, '1' | N | LSH | R}));
  EXPECT_EQ(sSystem().GetKeyModifiers(), 0u);
  EXPECT_EQ(Poll(), Codes{}) << "acquires again; no repeat of the lost key";
  EXPECT_EQ(Keys({{SDL_SCANCODE_C, true}}), Codes{'c'}) << "no shift";
}

TEST_F(Keyboard, OnlySixteenHeldKeysAreRememberedForTheLoss)
{
  const SDL_Scancode letters[17] = {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E,
                                    SDL_SCANCODE_F, SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J,
                                    SDL_SCANCODE_K, SDL_SCANCODE_L, SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O,
                                    SDL_SCANCODE_P, SDL_SCANCODE_Q};
  for (SDL_Scancode letter : letters)
    PushKey(letter, true);
  // All 17 presses are delivered; the limit of 16 applies only to the keys remembered for a
  // release on loss, so a to p are released later and q is not.
  EXPECT_EQ(Poll().size(), 17u);
  platform::ForceKeyboardFocus(0);
  Poll();
  platform::ForceKeyboardFocus(1);
  Codes released = Poll();
  ASSERT_EQ(released.size(), 16u);
  for (uint32_t code : released)
    EXPECT_NE(code, 'q' | R) << "the 17th is not remembered";
}

TEST_F(Keyboard, BufferOverflowKeepsTheFirst64AndClearsTheModifiers)
{
  Keys({{SDL_SCANCODE_LSHIFT, true}});
  ASSERT_EQ(sSystem().GetKeyModifiers(), LSH);
  // 35 presses and releases make 70 events, six more than the buffer holds. The first 64 are 32
  // whole pairs, so the last code kept is a release.
  for (int i = 0; i < 35; i++) {
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_A, false);
  }
  Codes codes = Poll();
  ASSERT_EQ(codes.size(), 64u);
  EXPECT_EQ(codes[0], uint32_t('a')) << "modifiers cleared before the events";
  EXPECT_EQ(codes[63], 'a' | R);
  EXPECT_NE(app.debug.find("Direct Input Buffer Overflow\n"), std::string::npos);
  // Left shift was never let go, yet the code is a plain a: the cleared modifiers stay cleared
  // until a modifier key sends an event again.
  EXPECT_EQ(Keys({{SDL_SCANCODE_A, true}}), Codes{'a'}) << "the next read is whole again";
}

TEST_F(Keyboard, AFullQueueDropsFurtherEventsAndRepeats)
{
  for (int i = 0; i < 30; i++) {
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_A, false);
  }
  // Pumped and polled directly, because Poll would empty the queue and this test needs the 60
  // codes to stay in it.
  PumpInputEvents();
  PollKeyboard();
  ASSERT_EQ(sPlatform.keyCount, 60);
  Push({{SDL_SCANCODE_B, true}, {SDL_SCANCODE_B, false}, {SDL_SCANCODE_C, true}, {SDL_SCANCODE_C, false},
        {SDL_SCANCODE_D, true}, {SDL_SCANCODE_E, true}});
  PumpInputEvents();
  PollKeyboard();
  // Four places were left, enough for the presses and releases of b and c; d and e find the queue
  // full.
  ASSERT_EQ(sPlatform.keyCount, kKeyQueueSize);
  EXPECT_EQ(sPlatform.keyQueue[63], 'c' | R);
  // Well past the 200 ms delay, so a repeat of the key still held is due.
  gNow = 1500;
  PollKeyboard();
  EXPECT_EQ(sPlatform.keyCount, kKeyQueueSize) << "the repeat is dropped too";
}

TEST_F(Keyboard, ModifiersHeldNow)
{
  Keys({{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_RCTRL, true}, {SDL_SCANCODE_RALT, true}});
  // Asked through a temporary sSystem, so the modifiers are not kept in that object.
  EXPECT_EQ(sSystem().GetKeyModifiers(), LSH | RC | RA);
  Keys({{SDL_SCANCODE_RCTRL, false}});
  EXPECT_EQ(sSystem().GetKeyModifiers(), LSH | RA);
}

// The characters follow the keyboard layout, shifted and AltGr forms
// included; characters outside Latin-1 give no code.
TEST_F(Keyboard, CharactersFollowTheLayout)
{
  struct Case {
    const char* layout;
    std::vector<Event> events;
    Codes codes;
  };
  // Scancodes name positions on the US keyboard: on the German layout the key at Y gives z and the
  // one at SEMICOLON gives 0xF6. Where the AltGr form has no Latin-1 code, the plain character is
  // used and the right-alt bit stays.
  const Case cases[] = {
      {"us", {{SDL_SCANCODE_Y, true}, {SDL_SCANCODE_SEMICOLON, true}, {SDL_SCANCODE_MINUS, true}}, {'y', ';', '-'}},
      {"us", {{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_2, true}, {SDL_SCANCODE_SEMICOLON, true}},
       {S(18) | LSH, '@' | LSH, ':' | LSH}},
      {"de", {{SDL_SCANCODE_Y, true}, {SDL_SCANCODE_Z, true}, {SDL_SCANCODE_SEMICOLON, true}, {SDL_SCANCODE_MINUS, true}},
       {'z', 'y', 0xF6, 0xDF}},
      {"de", {{SDL_SCANCODE_LSHIFT, true}, {SDL_SCANCODE_2, true}, {SDL_SCANCODE_LEFTBRACKET, true}},
       {S(18) | LSH, '"' | LSH, 0xDC | LSH}},
      {"de", {{SDL_SCANCODE_RALT, true}, {SDL_SCANCODE_Q, true}, {SDL_SCANCODE_MINUS, true}, {SDL_SCANCODE_E, true}},
       {S(23) | RA, '@' | RA, '\\' | RA, 'e' | RA}},  // the euro sign is not Latin-1: the plain e
      {"de", {{SDL_SCANCODE_NONUSBACKSLASH, true}, {SDL_SCANCODE_RSHIFT, true}, {SDL_SCANCODE_NONUSBACKSLASH, true}},
       {'<', S(19) | RSH, '>' | RSH}},
      {"de", {{SDL_SCANCODE_GRAVE, true}, {SDL_SCANCODE_EQUALS, true}}, {'^', 0xB4}},  // dead keys name their accent
  };
  for (const Case& c : cases) {
    // TearDown comes first because it sets the layout variable back to us; Open then sets the one
    // for this case.
    TearDown();
    layout = c.layout;
    Open();
    for (const Event& e : c.events)
      PushKey(e.scancode, e.down);
    EXPECT_EQ(Poll(), c.codes) << c.layout;
  }
}

TEST(KeyName, NamesTheKeyAfterItsPrefixes)
{
  struct Case {
    uint32_t key;
    const char* name;
  };
  // The prefixes have a fixed order whatever the order of the flags here: 'x' | RA | LA | RC reads
  // CTRL-ALTGR-ALT-x. The repeat flag adds no prefix, and a key without a name still keeps its
  // prefixes, as in "CTRL-".
  const Case cases[] = {
      {0, ""},
      {'a', "a"},
      {'A' | LSH, "SHIFT-A"},
      {S(18) | LSH, "SHIFT-SHIFT (LEFT)"},
      {'5' | N, "NUM-5"},
      {S(20) | RSH | R, "SHIFT-BREAK-CTRL (LEFT)"},
      {'x' | RA | LA | RC, "CTRL-ALTGR-ALT-x"},
      {'q' | sKey::AnyShift, "SHIFT-q"},
      {'A' | sKey::Repeat, "A"},
      {0xE9, "\xE9"},
      {32, "SPACE"},
      {27 | R, "BREAK-ESCAPE"},
      {8, "BACKSPACE"},
      {9, "TAB"},
      {10 | N, "NUM-ENTER"},
      {S(1), "F1"},
      {S(12), "F12"},
      {S(23), "ALT GR"},
      {S(36), "PAGEUP"},
      {S(41), "RIGHT"},
      {S(47), ""},       // a special key without a name
      {S(64), ""},       // beyond the special keys
      {S(43) | LC, "CTRL-"},
      {128, ""},
  };
  sSystem system;
  for (const Case& c : cases) {
    char text[sSystem::kKeyNameSize];
    // Filled with x so that a call that writes nothing, or leaves out the final zero, cannot pass
    // as the empty name.
    std::memset(text, 'x', sizeof text);
    system.GetKeyName(c.key, text);
    EXPECT_STREQ(text, c.name) << std::hex << c.key;
  }
}

}  // namespace
