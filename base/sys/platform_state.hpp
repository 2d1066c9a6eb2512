#pragma once
// The state of the PC platform layer: one instance, shared by the start-up,
// the window procedure, the frame driver, sSystem and the renderer.

#include <cstdint>

enum RunState : int { RS_STARTING = 1, RS_RUNNING = 2, RS_QUITTING = 3, RS_FAILED = 4 };

enum PaintState : int {
  PS_IDLE = 0,
  PS_IN_PAINT = 1,          // inside a paint, before any GDI paint
  PS_WINDOW_PAINTING = 2,
  PS_WINDOW_PAINTED = 3,
  PS_BITMAP_PAINTING = 16,
};

// Flags of CreateMainWindow.
enum WindowFlags : int {
  WF_DIRECT3D = 0x1,       // the window owns the graphics device
  WF_FULLSCREEN = 0x2,     // full screen; lost-device and resize handling
  WF_SOUND = 0x4,          // the window starts the sound engine
  WF_CLIENTSIZE = 0x8,     // the size given is the client area
  WF_FIXEDFRAME = 0x10,    // a fixed frame instead of a resizable one
  WF_BIGDEPTH = 0x100,     // an extra 1024x1024 depth surface
  WF_STAYACTIVE = 0x200,   // deactivation keeps the active flag
};

// Device-lost state, owned by the renderer.
enum DeviceLostState : int { DLS_USABLE = 0, DLS_LOST = 1, DLS_RESIZE = 2 };

// Mouse button bits.
enum MouseButtons : int { MB_LEFT = 1, MB_RIGHT = 2, MB_MIDDLE = 4, MB_EXTRA1 = 8, MB_EXTRA2 = 0x10 };

constexpr int kKeyQueueSize = 64;  // key events of one frame-driver run

struct sPlatformState {
  bool windowExists = false;
  int clientWidth = 0, clientHeight = 0;
  int deviceWidth = 0, deviceHeight = 0;
  int colourFormat = 0;
  int windowFlags = 0;
  float aspect = 1.3333334f;
  bool active = false;
  int runState = 0;
  int paintState = PS_IDLE;
  int deviceLost = DLS_USABLE;
  bool holdFlag = false;   // repaint hold after an invalidate
  int holdCount = 0;
  // Millisecond clocks; compared by unsigned difference, so the wrap of the
  // 32-bit clock after 49.7 days is harmless.
  uint32_t tickClock = 0;  // start time of the next logic tick
  uint32_t frameClock = 0; // time handed to the last OnFrame
  uint32_t lastRead = 0;
  int mouseHeld = 0;       // MouseButtons held now
  int mousePressed = 0;    // MouseButtons pressed since the last frame
  int16_t mouseX = 0, mouseY = 0;  // signed: a captured mouse can leave the window
  bool hideCursor = false;
  uint32_t keyQueue[kKeyQueueSize] = {};
  int keyCount = 0;
};

extern sPlatformState sPlatform;
