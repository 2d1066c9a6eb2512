#pragma once
// The main window and its message loop, in place of the host's window class,
// window procedure, message loop, 1 ms window timer, cursor and message box.
// Host events become the few messages the engine's window procedure handles.
// A paint is delivered whenever the window needs painting and no other event
// is waiting; the 1 ms timer message only while it does not, as the host's
// message loop gives paint priority over the timer.

#include <cstdint>

namespace platform {

enum class WindowMessageType {
  Create,       // inside CreateMainWindow, before it returns
  Destroy,      // inside DestroyMainWindow
  Size,         // a, b: new client width and height
  Activate,     // a: 1 active, 0 inactive
  Paint,
  Close,        // the user or Quit asked to close
  Timer,        // every millisecond while no paint is due
  MouseMove,    // a, b: cursor position (signed)
  ButtonDown,   // a: button 0 left, 1 right, 2 middle, 3 first extra, 4 second extra
  ButtonUp,     // a: button as above
};

struct WindowMessage {
  WindowMessageType type;
  int32_t a = 0;
  int32_t b = 0;
};

using WindowProc = int (*)(const WindowMessage& message);

struct WindowDesc {
  const char* title;
  int width;
  int height;
  bool fullscreen;
  bool fixedFrame;  // not resizable
  bool opengl;      // a window the graphics device can draw into
};

// Creates the window (hidden) and sends Create through `proc` before it
// returns. False when the host refuses.
bool CreateMainWindow(const WindowDesc& desc, WindowProc proc);
// Sends Destroy through the procedure, then destroys the window.
void DestroyMainWindow();
bool WindowExists();
void ShowMainWindow();
void SetWindowTitle(const char* title);
void SetWindowSize(int width, int height);
// The host's window handle for the graphics device (an SDL_Window).
void* NativeWindow();
// The client area's top-left corner on the desktop ((0, 0) in full screen).
void GetClientOrigin(int& x, int& y);

// Runs the message loop until PostQuit; delivers events to the procedure.
void RunMessageLoop();
// Delivers the messages waiting now (used by the fatal exit and the
// loading screen); true once PostQuit was called.
bool PumpMessages();
void PostQuit();
void PostClose();

// Paint requests: Invalidate asks for a paint; Validate marks it done.
void Invalidate();
void Validate();
bool NeedsPaint();

void ShowCursor(bool show);
void CaptureMouse(bool capture);

// True when a real window system is there (not the offscreen or dummy
// drivers, not without a display).
bool HasWindowSystem();
// A modal box with one OK button (an error box with `error`); nothing
// without a window system.
void ShowMessageBox(const char* title, const char* text, bool error = false);
// A modal Yes/No box; false without a window system.
bool AskYesNo(const char* title, const char* text);

}  // namespace platform
