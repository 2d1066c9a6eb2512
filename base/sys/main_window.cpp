// The main window and the engine's window procedure.
#include "base/core/debug.hpp"
#include "base/core/profiler.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/application.hpp"
#include "base/sys/gdi_painter.hpp"
#include "base/sys/input.hpp"
#include "base/sys/platform_state.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/startup.hpp"
#include "platform/clock.hpp"
#include "platform/gpu.hpp"

using platform::WindowMessage;
using platform::WindowMessageType;

namespace {

// Timer messages that an invalidate holds back at most.
constexpr int kHoldCount = 16;

// Mouse button bits by button index; the extra buttons set no pressed bit.
constexpr int kButtonBits[5] = {MB_LEFT, MB_RIGHT, MB_MIDDLE, MB_EXTRA1, MB_EXTRA2};
constexpr bool kButtonPresses[5] = {true, true, true, false, false};

// Logic runs from the timer and the mouse only while the device is usable:
// while painting is suspended by a lost device, the race must not go on
// unseen.
bool DeviceUsable()
{
  return sPlatform.deviceLost == DLS_USABLE;
}

void OnCreate()
{
  sPlatform.windowExists = true;
  if (sPlatform.windowFlags & WF_DIRECT3D)
    sEng->OpenDevice(true, sPlatform.deviceWidth, sPlatform.deviceHeight);
  if (sPlatform.windowFlags & WF_SOUND)
    sSound->Start();
  OpenInput();
  platform::BeginTimerPeriod();
}

void OnDestroy()
{
  platform::EndTimerPeriod();
  sPlatform.windowExists = false;
  sPlatform.active = false;
  sApp->Exit();
  sGdi->Exit();
  if (sPlatform.windowFlags & WF_SOUND)
    sSound->Kill();
  if (sPlatform.windowFlags & WF_DIRECT3D)
    sEng->CloseDevice();
  CloseInput();
  platform::PostQuit();
}

// Resets a lost device, or one whose size was changed, once the device can
// be reset. In full screen and in a window alike, so a lost device never
// freezes the game. True when it reset (nothing is painted then).
bool RestoreDevice()
{
  if (sPlatform.deviceLost == DLS_USABLE || !sEng->HasDevice())
    return false;
  if (sEng->TestCooperativeLevel() == platform::gpu::ERR_DEVICELOST)
    return false;
  sPlatformState& p = sPlatform;
  if (p.deviceLost == DLS_RESIZE) {
    int oldWidth = p.deviceWidth, oldHeight = p.deviceHeight;
    p.deviceWidth = p.clientWidth;
    p.deviceHeight = p.clientHeight;
    sDPrintF("resize (2) %d %d -> %d %d\n", oldWidth, oldHeight, p.deviceWidth, p.deviceHeight);
  } else {
    sDPrintF("*** Restarting Lost Device\n");
  }
  sEng->OpenDevice(false, p.deviceWidth, p.deviceHeight);
  return true;
}

int OnPaint()
{
  sPlatformState& p = sPlatform;
  if (p.clientWidth == 0 || p.clientHeight == 0) {
    platform::Validate();
    return 1;
  }
  if (RestoreDevice())
    return 0;

  p.paintState = PS_IN_PAINT;
  PerfBegin(PERF_ONPAINTGUI);
  sApp->OnPaintGui();
  PerfEnd(PERF_ONPAINTGUI);
  if (p.paintState == PS_IN_PAINT)
    platform::Validate();
  else
    sVERIFYMSG(p.paintState == PS_WINDOW_PAINTED, "a window paint was begun and not ended");

  p.paintState = PS_IDLE;
  if (p.active && DeviceUsable()) {
    PerfBegin(PERF_ONPAINT);
    sApp->OnPaint();
    PerfEnd(PERF_ONPAINT);
    p.holdFlag = false;
    p.holdCount = kHoldCount;
    sPerformerFrameStep();
    // The paint may just have lost the device: then no logic runs unseen.
    if (DeviceUsable())
      RunFrameTicks();
  } else {
    p.holdFlag = false;
    p.holdCount = kHoldCount;
  }
  if (p.hideCursor) {
    p.hideCursor = false;
    platform::ShowCursor(false);
  }
  return 0;
}

void OnTimer()
{
  sPlatformState& p = sPlatform;
  // While the device is lost, ask for paints: each one tries the reset.
  if (!DeviceUsable()) {
    platform::Invalidate();
    return;
  }
  if (p.holdFlag) {
    if (!p.active)
      return;
    if (--p.holdCount > 0)
      return;
    p.holdFlag = false;
  }
  if (p.active)
    RunFrameTicks();
}

void OnButton(int index, bool down)
{
  if (index < 0 || index >= 5)
    return;
  sPlatformState& p = sPlatform;
  if (down) {
    p.mouseHeld |= kButtonBits[index];
    if (kButtonPresses[index])
      p.mousePressed |= kButtonBits[index];
  } else {
    p.mouseHeld &= ~kButtonBits[index];
  }
  platform::CaptureMouse(down);
  if (DeviceUsable())
    RunFrameTicks();
}

}  // namespace

int EngineWndProc(const WindowMessage& message)
{
  sPlatformState& p = sPlatform;
  switch (message.type) {
  case WindowMessageType::Create:
    OnCreate();
    return 0;
  case WindowMessageType::Destroy:
    OnDestroy();
    return 0;
  case WindowMessageType::Size:
    if (!(p.windowFlags & WF_FULLSCREEN)) {
      p.clientWidth = message.a;
      p.clientHeight = message.b;
      platform::Invalidate();
    }
    return 0;
  case WindowMessageType::Activate:
    if (message.a)
      platform::Invalidate();
    p.active = message.a != 0 || (p.windowFlags & WF_STAYACTIVE);
    return 0;
  case WindowMessageType::Paint:
    return OnPaint();
  case WindowMessageType::Close:
    platform::DestroyMainWindow();
    return 0;
  case WindowMessageType::Timer:
    OnTimer();
    return 0;
  case WindowMessageType::MouseMove:
    p.mouseX = int16_t(message.a);
    p.mouseY = int16_t(message.b);
    if (!p.holdFlag && p.active && DeviceUsable())
      RunFrameTicks();
    return 0;
  case WindowMessageType::ButtonDown:
  case WindowMessageType::ButtonUp:
    OnButton(message.a, message.type == WindowMessageType::ButtonDown);
    return 0;
  }
  return 0;
}

void CreateMainWindow(const char* title, int width, int height, int colourFormat, int flags)
{
  // The host's window sizes are client sizes already, so the client-size
  // flag needs no widening here.
  sPlatformState& p = sPlatform;
  p.clientWidth = p.deviceWidth = width;
  p.clientHeight = p.deviceHeight = height;
  p.colourFormat = colourFormat;
  p.aspect = 1.3333334f;
  p.windowFlags = flags;
  p.windowExists = false;
  platform::WindowDesc desc{title, width, height, (flags & WF_FULLSCREEN) != 0, (flags & WF_FIXEDFRAME) != 0,
                            (flags & WF_DIRECT3D) != 0};
  bool created = platform::CreateMainWindow(desc, EngineWndProc);
  sVERIFYMSG(created && p.windowExists, "the main window could not be created");
  sGdi->Init();
}
