/*
 * Runs the program's single SDL window and turns SDL events into messages for one WindowProc,
 * which is called directly on the caller's stack. RunMessageLoop repeats Step, which takes an
 * event, a paint or a timer tick; PumpMessages only drains events. Mouse, keyboard and other input
 * events also go to sdl::DispatchInputEvent. The window, the handler and the quit and paint flags
 * are shared by all of this, so a handler may change them in the middle of a dispatch. Destroying
 * the window does not end the loop; PostQuit does.
 */
#include "platform/window.hpp"

#include "platform/sdl/sdl_events.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

SDL_Window* gWindow = nullptr;
WindowProc gProc = nullptr;
bool gQuit = false;
bool gDestroying = false;  // inside DestroyMainWindow: no second teardown
// Sending a Paint message does not clear this; until Validate is called, Step sends another
// whenever no event is waiting.
bool gNeedsPaint = false;
// Tick of the last timer step, in milliseconds; compared for inequality only, so a wrap of the
// counter does no harm.
uint32_t gLastTimer = 0;

// Returns after the handler has finished. Before CreateMainWindow sets a handler and after the
// window is destroyed, messages are dropped.
void Send(WindowMessageType type, int32_t a = 0, int32_t b = 0)
{
  if (gProc)
    gProc(WindowMessage{type, a, b});
}

// SDL's button numbers to ours: left, right, middle, first and second extra.
int ButtonIndex(uint8_t sdlButton)
{
  switch (sdlButton) {
  case SDL_BUTTON_LEFT: return 0;
  case SDL_BUTTON_RIGHT: return 1;
  case SDL_BUTTON_MIDDLE: return 2;
  case SDL_BUTTON_X1: return 3;
  case SDL_BUTTON_X2: return 4;
  default: return -1;
  }
}

void DispatchWindowEvent(const SDL_WindowEvent& event)
{
  switch (event.event) {
  case SDL_WINDOWEVENT_SIZE_CHANGED:
    Send(WindowMessageType::Size, event.data1, event.data2);
    break;
  case SDL_WINDOWEVENT_EXPOSED:
    gNeedsPaint = true;
    break;
  case SDL_WINDOWEVENT_FOCUS_GAINED:
    Send(WindowMessageType::Activate, 1);
    break;
  case SDL_WINDOWEVENT_FOCUS_LOST:
    Send(WindowMessageType::Activate, 0);
    break;
  // A request only: the window stays until DestroyMainWindow is called.
  case SDL_WINDOWEVENT_CLOSE:
    Send(WindowMessageType::Close);
    break;
  default:
    break;
  }
}

void Dispatch(const SDL_Event& event)
{
  switch (event.type) {
  case SDL_QUIT:
    if (gWindow)
      Send(WindowMessageType::Close);
    break;
  case SDL_WINDOWEVENT:
    DispatchWindowEvent(event.window);
    break;
  case SDL_MOUSEMOTION:
    sdl::DispatchInputEvent(event);  // the mouse counters first: the message may run a frame
    Send(WindowMessageType::MouseMove, event.motion.x, event.motion.y);
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    sdl::DispatchInputEvent(event);
    int index = ButtonIndex(event.button.button);
    // Buttons beyond the five known ones have index -1 and send no message.
    if (index >= 0)
      Send(event.type == SDL_MOUSEBUTTONDOWN ? WindowMessageType::ButtonDown : WindowMessageType::ButtonUp, index);
    break;
  }
  default:
    sdl::DispatchInputEvent(event);
    break;
  }
}

// One step of the loop: a waiting event first, then a paint while one is
// due, else the 1 ms timer. So paints run back to back while the window
// keeps asking for them, and the timer runs only while it does not.
void Step(bool wait)
{
  SDL_Event event;
  if (SDL_PollEvent(&event)) {
    Dispatch(event);
    return;
  }
  if (gNeedsPaint && gWindow) {
    Send(WindowMessageType::Paint);
    return;
  }
  uint32_t now = SDL_GetTicks();
  // At most one Timer per step, and missed ticks are not made up: going from 100 to 105 sends one
  // message, not five.
  if (now != gLastTimer) {
    gLastTimer = now;
    if (gWindow)
      Send(WindowMessageType::Timer);
    return;
  }
  // Nothing to do in this millisecond: waiting up to 1 ms keeps the loop from spinning, yet an
  // event still wakes it at once.
  if (wait && SDL_WaitEventTimeout(&event, 1))
    Dispatch(event);
}

bool VideoDriverIsHeadless(const char* name)
{
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

}  // namespace

bool CreateMainWindow(const WindowDesc& desc, WindowProc proc)
{
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return false;
  // Created hidden, so that the handler can finish its setup before ShowMainWindow reveals the
  // window. Fullscreen takes precedence over fixedFrame, which only decides whether a windowed
  // frame can be resized.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (desc.opengl)
    flags |= SDL_WINDOW_OPENGL;
  if (desc.fullscreen)
    flags |= SDL_WINDOW_FULLSCREEN;
  else if (!desc.fixedFrame)
    flags |= SDL_WINDOW_RESIZABLE;
  gWindow = SDL_CreateWindow(desc.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desc.width, desc.height,
                             flags);
  if (!gWindow)
    return false;
  // Set before Create is sent, or that message would be lost. Resetting gQuit lets a new loop run
  // after an earlier PostQuit.
  gProc = proc;
  gQuit = false;
  gNeedsPaint = false;
  Send(WindowMessageType::Create);
  return true;
}

void DestroyMainWindow()
{
  if (!gWindow || gDestroying)
    return;
  gDestroying = true;
  // Sent while the SDL window still exists, so the handler can release what depends on it. A
  // nested DestroyMainWindow call from there returns at once because of gDestroying.
  Send(WindowMessageType::Destroy);
  SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
  gProc = nullptr;
  gNeedsPaint = false;
  gDestroying = false;
}

// Already false while the Destroy message is being handled, although NativeWindow still returns
// the window then.
bool WindowExists()
{
  return gWindow != nullptr && !gDestroying;
}

void ShowMainWindow()
{
  if (!gWindow)
    return;
  SDL_ShowWindow(gWindow);
  gNeedsPaint = true;
}

void SetWindowTitle(const char* title)
{
  if (gWindow)
    SDL_SetWindowTitle(gWindow, title);
}

void SetWindowSize(int width, int height)
{
  if (gWindow)
    SDL_SetWindowSize(gWindow, width, height);
}

void* NativeWindow()
{
  return gWindow;
}

// Gives 0, 0 for a fullscreen window and when there is none.
void GetClientOrigin(int& x, int& y)
{
  x = y = 0;
  if (gWindow && !(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN))
    SDL_GetWindowPosition(gWindow, &x, &y);
}

void RunMessageLoop()
{
  while (!gQuit)
    Step(true);
}

// Sends no paints or timer ticks of its own. True means that quitting was requested, and remaining
// events stay queued.
bool PumpMessages()
{
  SDL_Event event;
  while (!gQuit && SDL_PollEvent(&event))
    Dispatch(event);
  return gQuit;
}

void PostQuit()
{
  gQuit = true;
}

// Queues the event instead of calling the handler, so Close arrives from a later Step or
// PumpMessages, after events already waiting.
void PostClose()
{
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = gWindow ? SDL_GetWindowID(gWindow) : 0;
  SDL_PushEvent(&event);
}

void Invalidate()
{
  gNeedsPaint = true;
}

void Validate()
{
  gNeedsPaint = false;
}

bool NeedsPaint()
{
  return gNeedsPaint;
}

void ShowCursor(bool show)
{
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void CaptureMouse(bool capture)
{
  // Fails harmlessly where the driver cannot capture (offscreen).
  SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// Once video is running, the driver in use decides. Before that the environment is consulted: a
// headless driver rules a display out, otherwise either display variable being set is enough.
bool HasWindowSystem()
{
  if (SDL_WasInit(SDL_INIT_VIDEO))
    return !VideoDriverIsHeadless(SDL_GetCurrentVideoDriver());
  if (VideoDriverIsHeadless(std::getenv("SDL_VIDEODRIVER")))
    return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Without a window system the message is dropped silently.
void ShowMessageBox(const char* title, const char* text, bool error)
{
  if (HasWindowSystem())
    SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, title, text, nullptr);
}

// Only a click on Yes, or return, gives true. No display, a failed box and a box closed without a
// choice all count as No.
bool AskYesNo(const char* title, const char* text)
{
  if (!HasWindowSystem())
    return false;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, gWindow, title, text, 2, buttons, nullptr};
  int answer = 0;
  return SDL_ShowMessageBox(&box, &answer) == 0 && answer == 1;
}

}  // namespace platform
