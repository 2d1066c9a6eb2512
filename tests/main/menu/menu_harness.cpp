/*
 * Drives the application in-process and records what it shows. The constructor and Restart share
 * Start, which opens the engine, starts the application and settles it. Input methods write
 * straight into the application and platform state and draw nothing themselves, apart from Tap,
 * Hold and Click, so a following frame has to pick the input up. Frames go through Run, which
 * plays the ticks, keeps the widget reports and extends the route.
 */
#include "tests/main/menu/menu_harness.hpp"

#include "base/core/memory.hpp"
#include "base/gfx/bitmap.hpp"
#include "base/gfx/engine.hpp"
#include "base/gfx/picture_files.hpp"
#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "main/app/game_app.hpp"
#include "main/menu/menu.hpp"
#include "main/menu/menu_screen.hpp"
#include "tests/main/app/quick_race.hpp"
#include "platform/input.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/input_events.hpp"

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>

namespace {
constexpr int kSettleFrames = 200;
constexpr int kTickMs = 10;
constexpr uint32_t kLeftButton = 0x1;
}  // namespace

MenuHarness::ScratchFolder::ScratchFolder(const std::string& name)
    : path(TestTempDir(name + "_" + std::to_string(getpid())))
{
}

MenuHarness::ScratchFolder::~ScratchFolder()
{
  std::filesystem::remove_all(path);
}

MenuHarness::MenuHarness(const std::string& name, int screenSize, bool pad, Opening opening,
                         const ArchiveChanges& archives)
    : scratch_(name), folder_(scratch_.path, archives), screenSize_(screenSize), opening_(opening)
{
  // The mouse is read only while the window has the focus; a test's has
  // none.
  platform::ForceKeyboardFocus(1);
  if (pad) {
    StartVirtualJoysticks();
    pad_ = SDL_JoystickOpen(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 16, 0));
  }
  // Set before Start, whose first frames already report widgets. The callback holds this object,
  // so the destructor clears it before anything else.
  MenuGui::SetObserver([this](const WidgetReport& report) { frameWidgets_.push_back(report); });
  Start();
}

void MenuHarness::Start()
{
  engine_ = std::make_unique<sEngineScope>(GameRunOptions(screenSize_));
  StartGameApp();
  if (opening_ == kMenu)
    sGameApp->RequestFlowState(FS_MENU);
  Frame();
  Settle();
}

void MenuHarness::Restart()
{
  // The old engine has to end first: assigning the new one in Start would construct it while the
  // old one still lived.
  engine_.reset();
  // The route itself is kept, so a restart that lands on the same screen notes that screen a
  // second time.
  lastPlace_.clear();
  Start();
}

MenuHarness::~MenuHarness()
{
  MenuGui::SetObserver(nullptr);
  engine_.reset();
  if (pad_) {
    SDL_JoystickClose(pad_);
    StopVirtualJoysticks();
  }
  platform::ForceKeyboardFocus(-1);
}

void MenuHarness::PadButton(int button, bool down)
{
  SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
}

void MenuHarness::PadStick(int axis, int value)
{
  SDL_JoystickSetVirtualAxis(pad_, axis, int16_t(value));
}

void MenuHarness::Frame(int count)
{
  for (int i = 0; i < count; i++)
    Run(1);
}

void MenuHarness::Run(int ticks)
{
  // Reports that arrived between frames are dropped here. Replacing the finished list below also
  // ends the life of pointers FindWidget returned earlier.
  frameWidgets_.clear();
  GameFrame(ticks);
  widgets_ = frameWidgets_;
  // The window clears its click bits after every frame; a held button
  // stays down.
  sPlatform.mousePressed = mouseDown_ ? int(kLeftButton) : 0;
  NoteRoute();
}

void MenuHarness::NoteRoute()
{
  // The races of a cup follow each other without the menu: each event is
  // a place of its own.
  std::string place, key;
  switch (sGameApp->CurrentState()) {
  case FS_INTRO: place = "intro"; break;
  case FS_OUTRO: place = "outro"; break;
  case FS_RACE:
    place = "race";
    key = std::to_string(menu().race.eventIndex);
    break;
  case FS_MENU: place = std::to_string(Current()); break;
  // Other states leave the last place as it was, so leaving the menu through one and returning to
  // the same screen adds nothing.
  default: return;
  }
  // Events 0 and 1 of a cup give "race/0" and "race/1", which differ, so the route reads "race
  // race".
  key = place + "/" + key;
  if (key == lastPlace_)
    return;
  lastPlace_ = key;
  route_ += (route_.empty() ? "" : " ") + place;
}

void MenuHarness::ClearRoute()
{
  route_.clear();
  lastPlace_.clear();
}

bool MenuHarness::Settle()
{
  for (int i = 0; i < kSettleFrames && (Transition() || sGameApp->SwitchPending()); i++)
    Frame();
  return !Transition();
}

bool MenuHarness::Open(int screen)
{
  menu().GotoScreen(screen, false, false);
  if (!Settle())
    return false;
  // Settle draws nothing when no transition is running, so this frame makes the widgets and pixels
  // those of the opened screen.
  Frame();
  return true;
}

bool MenuHarness::Visit(int screen)
{
  if (Current() != screen)
    return Open(screen);
  Frame();
  return true;
}

void MenuHarness::Press(uint32_t key)
{
  sGameApp->OnKey(key);
}

void MenuHarness::Release(uint32_t key)
{
  sGameApp->OnKey(key | sKey::Release);
}

void MenuHarness::Tap(uint32_t key)
{
  Press(key);
  Frame();
  Release(key);
}

void MenuHarness::Hold(uint32_t key, int ms)
{
  Press(key);
  int sinceRepeat = 0;
  for (int held = 0; held < ms; held += kTickMs) {
    Frame();
    // The interval counts only once the delay has passed. With a delay of 400 and an interval of
    // 30, the first repeat is sent after the frame that ends at 430 ms.
    if (held + kTickMs > int(kKeyRepeatDelay) && (sinceRepeat += kTickMs) >= int(kKeyRepeatInterval)) {
      sGameApp->OnKey(key | sKey::Repeat);
      sinceRepeat = 0;
    }
  }
  Release(key);
}

void MenuHarness::MoveMouse(float x, float y)
{
  // Scales to window pixels: on a window 1024 wide, x 420 becomes 537.6 and rounds to 538.
  sPlatform.mouseX = int16_t(std::lround(x * float(sPlatform.clientWidth) / 800.0f));
  sPlatform.mouseY = int16_t(std::lround(y * float(sPlatform.clientHeight) / 600.0f));
  sGameApp->input.lastDevice = GameInput::MouseDevice;
}

void MenuHarness::MouseButton(bool down)
{
  // Remembered because Run rewrites the platform's click bits after each frame.
  mouseDown_ = down;
  sPlatform.mousePressed = down ? int(kLeftButton) : 0;
}

void MenuHarness::Click(float x, float y)
{
  MoveMouse(x, y);
  MouseButton(true);
  Frame();
  MouseButton(false);
  Frame();
}

Menu& MenuHarness::menu() const
{
  return *sGameApp->GetMenu();
}

MenuGui& MenuHarness::gui() const
{
  return *menu().gui;
}

int MenuHarness::Current() const
{
  return menu().currentScreen;
}

int MenuHarness::Target() const
{
  return menu().targetScreen;
}

int MenuHarness::Previous() const
{
  return menu().previousScreen;
}

bool MenuHarness::Transition() const
{
  // The menu is tested first because Fading is called through it; without a menu there is no
  // transition to wait for.
  return sGameApp->GetMenu() && (menu().Fading() || sGameApp->Transition() != MT_STEADY);
}

int MenuHarness::ScreenState(int screen) const
{
  return menu().Screen(screen)->state;
}

int MenuHarness::RequestedFlowState() const
{
  return sGameApp->RequestedState();
}

const WidgetReport* MenuHarness::FindWidget(const std::u16string& label) const
{
  for (const WidgetReport& widget : widgets_)
    if (widget.label == label)
      return &widget;
  return nullptr;
}

uint32_t MenuHarness::Pixel(float x, float y)
{
  sBitmap* picture = sEng->Screenshot();
  // The clamp keeps the far edge inside: x 800 on a picture 1024 wide would give column 1024 and
  // becomes 1023.
  int px = std::min(picture->width - 1, int(x * float(picture->width) / 800.0f));
  int py = std::min(picture->height - 1, int(y * float(picture->height) / 600.0f));
  // Rows are lineBytes apart in bytes, so the row offset is added before the cast to 32-bit
  // pixels.
  uint32_t pixel = reinterpret_cast<const uint32_t*>(picture->pixels + size_t(py) * size_t(picture->lineBytes))[px];
  picture->Release();
  return pixel;
}

void MenuHarness::Shot(const std::string& folder, const std::string& name)
{
  Frame(2);
  SaveBmp(folder + "/" + name + ".bmp");
}

void MenuHarness::SaveBmp(const std::string& path)
{
  sBitmap* picture = sEng->Screenshot();
  std::vector<uint8_t> bytes;
  sEncodeBMP(picture, bytes);
  picture->Release();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
