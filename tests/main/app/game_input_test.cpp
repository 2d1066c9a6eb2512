// The game input: key events to actions with hold and repeat, the game pad
// through a virtual joystick, the mouse on the virtual screen, and the
// device detection.
#include "main/app/game_input.hpp"

#include "base/sys/controller_state.hpp"
#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/system.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/input_events.hpp"

#include <vector>

namespace {

// The arrow codes lie above all character codes, so arrows and letters can share one binding table
// without clashing, and flags such as sKey::Repeat are or-ed onto them.
constexpr uint32_t kUp = 0x10026, kDown = 0x10027, kLeft = 0x10028, kRight = 0x10029;

struct GameInputTest : testing::Test {
  sSystem system;
  // Taken at construction, before SetUp points sSys at the fixture's own system.
  sSystem* savedSystem = sSys;
  KeyBindings raceKeys, menuKeys;
  // Neither 0 nor 1, so a test that later reads one of these knows the input wrote it through
  // raceKeyboardMode.
  int32_t keyboardMode = -1;
  GameInput input;

  void SetUp() override
  {
    sSys = &system;
    // This state is global; without the reset a mouse position or client size from an earlier test
    // would carry over.
    sPlatform = sPlatformState{};
    sPlatform.clientWidth = 640;
    sPlatform.clientHeight = 480;
    platform::ForceKeyboardFocus(1);
    StartVirtualJoysticks();
    raceKeys.SetDefaults(KeyBindings::RaceSet);
    menuKeys.SetDefaults(KeyBindings::MenuSet);
    input.Init();
    // The input keeps plain pointers to fixture members. They are declared before it and so
    // outlive it, and what it writes through them shows up directly in raceKeys and keyboardMode.
    input.bindings = &menuKeys;
    input.raceKeys = &raceKeys;
    input.raceKeyboardMode = &keyboardMode;
  }
  void TearDown() override
  {
    // Runs after every test, also those that never called OpenInput, and before the virtual
    // joysticks go away.
    CloseInput();
    StopVirtualJoysticks();
    platform::ForceKeyboardFocus(-1);
    // The system is a member and dies with the fixture, so the global must not keep pointing at
    // it.
    sSys = savedSystem;
  }
  // The action the event set pressed or held, or -1.
  int ActionOf(uint32_t key)
  {
    // A new input for each key, since flags stay set until a later event changes them. Only the
    // bindings are filled in: KeyEvent has to work here without Init.
    GameInput fresh;
    fresh.bindings = input.bindings;
    fresh.KeyEvent(key);
    // The lowest action wins if a key sets several. Held counts as well, because an event with the
    // Repeat flag sets held and not pressed.
    for (int a = 0; a < GameInput::kActions; a++)
      if (fresh.actions[a].pressed || fresh.actions[a].held)
        return a;
    return -1;
  }
};

TEST_F(GameInputTest, KeysMapToTheirActions)
{
  struct Case {
    KeyBindings* set;
    uint32_t key;
    int action;
  };
  // Actions belong to slots of the key table, not to keys: slot 5 holds 27 in the menu set and
  // space in the race set, and both give action 0. Letters are compared by code, so 'D' with shift
  // does not find the race set's 'd' even though the shift flag itself is ignored.
  const Case cases[] = {
      {&menuKeys, 27, 0},
      {&menuKeys, 10, 1},
      {&menuKeys, 10 | sKey::Keypad, 1},  // keypad enter is enter
      {&menuKeys, ' ', 2},
      {&menuKeys, kLeft, 3},
      {&menuKeys, kRight | sKey::LeftShift, 4},  // modifiers do not count
      {&menuKeys, kUp, 5},
      {&menuKeys, kDown | sKey::Repeat, 6},
      {&menuKeys, 'a', -1},  // a race key, no action
      {&raceKeys, ' ', 0},
      {&raceKeys, 'd', 2},
      {&raceKeys, 'D' | sKey::LeftShift, -1},
      {&raceKeys, kUp, 5},  // key 8 is tried before key 3: action 1 stays unreached
      {&raceKeys, 10, -1},
  };
  for (const Case& c : cases) {
    input.bindings = c.set;
    EXPECT_EQ(ActionOf(c.key), c.action) << std::hex << c.key;
  }
}

TEST_F(GameInputTest, PressHoldAndReleaseFlags)
{
  input.KeyEvent(10);
  InputFlags& confirm = input.actions[1];
  EXPECT_EQ(confirm.pressed, 1);
  EXPECT_EQ(confirm.held, 0);
  // A repeat turns the press into a hold, so pressed is up only between the first event and the
  // next one.
  input.KeyEvent(10 | sKey::Repeat);
  EXPECT_EQ(confirm.pressed, 0);
  EXPECT_EQ(confirm.held, 1);
  input.KeyEvent(10 | sKey::Release);
  EXPECT_EQ(confirm.pressed, 0);
  EXPECT_EQ(confirm.held, 0);
  input.KeyEvent(10 | sKey::LeftShift | sKey::Release);
  EXPECT_EQ(confirm.held, 0) << "a release with other modifiers matches too";
}

// Engine key events as the keyboard makes them for a held key (the press,
// then repeats after 200 ms every 20 ms), one logic tick every 10 ms.
TEST_F(GameInputTest, AHeldKeyPressesOnceThenRepeatsAfter500Ms)
{
  std::vector<int> presses, repeats;
  bool wasPressed = false, wasRepeat = false;
  // Each round sends the event, reads the flags and ticks last, so at time t exactly t ms have
  // been counted. The event at 500 is therefore not yet beyond 500 ms, and the first repeat comes
  // with the one at 520.
  for (int t = 0; t <= 1000; t += 10) {
    if (t == 0)
      input.KeyEvent(kUp);
    else if (t >= 200 && t % 20 == 0)
      input.KeyEvent(kUp | sKey::Repeat);
    const InputFlags& up = input.actions[5];
    // The flags stay until the next event: count where they come up.
    if (up.pressed && !wasPressed)
      presses.push_back(t);
    if (up.repeat && !wasRepeat)
      repeats.push_back(t);
    wasPressed = up.pressed;
    wasRepeat = up.repeat;
    input.Tick(10);
  }
  EXPECT_EQ(presses, std::vector<int>{0});
  // Held longer than 500 ms, then more than 150 ms between repeats; with a
  // repeat event every 20 ms that is every 160 ms.
  EXPECT_EQ(repeats, (std::vector<int>{520, 680, 840, 1000}));
}

TEST_F(GameInputTest, DeviceDetectionAndTimers)
{
  input.menuActive = true;
  // Starts on the other device, so that the switch to the keyboard is visible.
  raceKeys.device = KeyBindings::GamePad;
  input.KeyEvent(27);
  input.Tick(10);
  EXPECT_TRUE(input.IsLastDevice(GameInput::KeyboardDevice));
  EXPECT_EQ(raceKeys.device, KeyBindings::Keyboard);
  EXPECT_EQ(keyboardMode, 1);
  EXPECT_EQ(input.mouseCursor, 0);

  // The key goes up first, so that the pad is the only device in use. Its flag is set by hand;
  // Poll, which reads the real pad, is not called in this test.
  input.KeyEvent(27 | sKey::Release);
  input.pad[3].held = 1;
  input.Tick(10);
  EXPECT_TRUE(input.IsLastDevice(GameInput::PadDevice));
  EXPECT_EQ(raceKeys.device, KeyBindings::GamePad);
  EXPECT_EQ(keyboardMode, 0);

  input.pad[3].held = 0;
  input.mouseMoveX = 3;
  input.Tick(10);
  EXPECT_TRUE(input.IsLastDevice(GameInput::MouseDevice));
  EXPECT_EQ(input.mouseCursor, 1);
  input.inIntro = true;
  input.Tick(10);
  EXPECT_EQ(input.mouseCursor, 0) << "no cursor in the intro";

  // Countdowns go down to 0; the menu's only while the menu is active.
  input.countdown[0] = 25;
  // Less than one tick of 10 ms: it must stop at 0 and not reach -5.
  input.countdown[1] = 5;
  input.menuCountdown = 100;
  input.Tick(10);
  EXPECT_EQ(input.countdown[0], 15);
  EXPECT_EQ(input.countdown[1], 0);
  EXPECT_EQ(input.menuCountdown, 90);
  input.menuActive = false;
  input.Tick(10);
  EXPECT_EQ(input.menuCountdown, 90);

  // Outside the menu the keyboard leaves the race set alone.
  input.KeyEvent(' ');
  // The key is still noticed, but with menuActive off the race set keeps the GamePad that the pad
  // step gave it; the mouse steps in between did not change it either.
  EXPECT_TRUE(input.CheckKeyboard());
  EXPECT_EQ(raceKeys.device, KeyBindings::GamePad);
}

TEST_F(GameInputTest, MouseOnTheVirtualScreen)
{
  OpenInput();
  struct Case {
    int16_t x, y;
    int virtualX, virtualY;
  };
  // Client 640x480 maps to 800x600, a factor of 1.25, then is limited to 0..768 and 0..568. So 320
  // gives 400, 639 gives 798 and is cut to 768, -20 becomes 0, and 615 gives 768.75, just at the
  // limit.
  const Case cases[] = {
      {0, 0, 0, 0}, {320, 240, 400, 300}, {639, 479, 768, 568}, {-20, 470, 0, 568}, {615, 455, 768, 568},
  };
  for (const Case& c : cases) {
    sPlatform.mouseX = c.x;
    sPlatform.mouseY = c.y;
    input.Poll();
    EXPECT_EQ(input.mouseX, c.virtualX) << c.x;
    EXPECT_EQ(input.mouseY, c.virtualY) << c.y;
  }
  // The width is the divisor of the scaling. The last case left mouseX at 768, so a 0 here is
  // newly set.
  sPlatform.clientWidth = 0;
  input.Poll();
  EXPECT_EQ(input.mouseX, 0) << "no client area";
}

TEST_F(GameInputTest, MouseButtonsHeldAndClicked)
{
  OpenInput();
  // A poll with no button down gives the next one a state to compare with.
  input.Poll();
  PushMouseButton(SDL_BUTTON_LEFT, true);
  // A pushed event changes the button state only once it is pumped, so this has to come before
  // Poll.
  PumpInputEvents();
  input.Poll();
  EXPECT_EQ(input.leftHeld, 1);
  EXPECT_EQ(input.leftClick, 1);
  EXPECT_EQ(input.rightHeld, 0);
  input.Poll();
  EXPECT_EQ(input.leftHeld, 1);
  EXPECT_EQ(input.leftClick, 0) << "a click is the edge only";
  PushMouseButton(SDL_BUTTON_LEFT, false);
  PushMouseButton(SDL_BUTTON_RIGHT, true);
  PumpInputEvents();
  input.Poll();
  EXPECT_EQ(input.leftHeld, 0);
  EXPECT_EQ(input.rightClick, 1);
}

TEST_F(GameInputTest, NoControllerIsReported)
{
  OpenInput();
  input.Poll();
  EXPECT_EQ(input.noController, 1);
  EXPECT_EQ(input.LastNewPadButton(16), -1);
}

TEST_F(GameInputTest, StickBeyond40000ActsAsTheHatDirection)
{
  // Two axes, twenty buttons and no hat, so with buttons 12 and 13 left alone those directions can
  // only come from the stick.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 20, 0);
  OpenInput();
  // The test's own handle, used to set axes and buttons; it is closed at the end, apart from the
  // one the input uses.
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  input.Poll();
  EXPECT_EQ(input.noController, 0);
  SDL_JoystickSetVirtualAxis(joystick, 0, 32767);   // +65536
  SDL_JoystickSetVirtualAxis(joystick, 1, -16384);  // about -32768: not beyond
  // Set values reach the joystick when SDL updates it, which happens within Poll. Raw values are
  // about doubled, so 40000 is passed at roughly 20000 raw.
  input.Poll();
  EXPECT_FLOAT_EQ(input.PadAxisX(), 65536);
  EXPECT_FLOAT_EQ(input.padDeltaX, 65536);
  EXPECT_EQ(input.pad[13].pressed, 1) << "right";
  EXPECT_EQ(input.pad[12].held, 0) << "up not reached";
  EXPECT_EQ(input.LastNewPadButton(20), 13);
  EXPECT_EQ(input.LastNewPadButton(13), -1) << "only buttons below the count";

  // Centring the axis ends direction 13, so it can no longer be reported as new below.
  SDL_JoystickSetVirtualAxis(joystick, 0, 0);
  SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
  SDL_JoystickSetVirtualButton(joystick, 3, 1);
  SDL_JoystickSetVirtualButton(joystick, 17, 1);
  input.Poll();
  EXPECT_EQ(input.pad[13].held, 0);
  EXPECT_EQ(input.pad[12].pressed, 1) << "up";
  EXPECT_EQ(input.LastNewPadButton(20), 12) << "button 17 is beyond the sixteen";
  // The search returns the highest new button below the count: 12 and 3 are both new, so a count
  // of 20 gives 12 and a count of 12 gives 3.
  EXPECT_EQ(input.LastNewPadButton(12), 3);
  SDL_JoystickClose(joystick);
}

TEST_F(GameInputTest, HeldPadButtonRepeatsNormallyAndFastInTheMenu)
{
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 4, 0);
  OpenInput();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  for (bool fast : {false, true}) {
    input.fastRepeat = fast;
    // Each round starts with the button up and polled. Otherwise the second would begin with it
    // still held from the first and see no press at 0.
    SDL_JoystickSetVirtualButton(joystick, 2, 0);
    input.Poll();
    input.Tick(10);
    SDL_JoystickSetVirtualButton(joystick, 2, 1);
    std::vector<int> presses, repeats;
    for (int t = 0; t <= 700; t += 10) {
      input.Poll();
      if (input.pad[2].pressed)
        presses.push_back(t);
      if (input.pad[2].repeat)
        repeats.push_back(t);
      input.Tick(10);
    }
    EXPECT_EQ(presses, std::vector<int>{0});
    // Polls come every 10 ms and the limits must be exceeded: 500 gives 510, and 150 more gives
    // 670. In fast mode 23 ms is first exceeded after 30, hence 160, 190, 220; only the first
    // three are compared, as more follow until 700.
    if (!fast)
      EXPECT_EQ(repeats, (std::vector<int>{510, 670})) << "beyond 500 ms, then beyond 150";
    else
      EXPECT_EQ(std::vector<int>(repeats.begin(), repeats.begin() + 3), (std::vector<int>{160, 190, 220}))
          << "beyond 150 ms, then beyond 23";
  }
  SDL_JoystickClose(joystick);
}

TEST(GameInputKeys, PressAndMatch)
{
  struct Case {
    uint32_t event;
    bool press, match;
  };
  // A press may carry Repeat but not Release, while a match takes either flag alone. Both together
  // fit neither.
  const Case cases[] = {
      {'a', true, true},
      {'a' | sKey::Repeat, true, true},
      {'a' | sKey::Release, false, true},
      {'b', false, false},
      {'a' | sKey::Repeat | sKey::Release, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameInput::IsKeyPress(c.event, 'a'), c.press) << std::hex << c.event;
    EXPECT_EQ(GameInput::IsKeyMatch(c.event, 'a'), c.match) << std::hex << c.event;
  }
}

TEST(KeyBindingsDefaults, TheTwoSetsAndCopy)
{
  KeyBindings race, menu;
  race.SetDefaults(KeyBindings::RaceSet);
  menu.SetDefaults(KeyBindings::MenuSet);
  EXPECT_EQ(race.device, KeyBindings::Keyboard);
  const int32_t racePad[12] = {0, 2, 6, 7, 1, 12, 14, 15, 13, 0, 11, 3};
  const int32_t raceKeys[9] = {int32_t(kLeft), int32_t(kRight), int32_t(kUp), 'a', 's', ' ', 'd', int32_t(kUp),
                               int32_t(kDown)};
  // Differs from the race set in slots 2, 5 and 6 only.
  const int32_t menuKeys[9] = {int32_t(kLeft), int32_t(kRight), 10, 'a', 's', 27, ' ', int32_t(kUp), int32_t(kDown)};
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(race.pad[i], racePad[i]) << i;
  for (int i = 0; i < 12; i++)
    EXPECT_EQ(menu.pad[i], i == 4 ? 3 : racePad[i]) << i;
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(race.keys[i], raceKeys[i]) << i;
    EXPECT_EQ(menu.keys[i], menuKeys[i]) << i;
  }
  // Set away from the default, so that a copied device would be noticed.
  race.device = KeyBindings::GamePad;
  race.CopyKeys(menu);
  EXPECT_EQ(race.device, KeyBindings::GamePad) << "the device stays";
  // Was 1 before the copy, as slot 5 of the keys was space: both tables are taken over.
  EXPECT_EQ(race.pad[4], 3);
  EXPECT_EQ(race.keys[5], 27);
}

}  // namespace
