#pragma once
// The engine's application interface: the only way the start-up, the window
// procedure and the frame driver reach the game. The game implements it once.

#include <cstdint>

class sApplication {
public:
  virtual ~sApplication() = default;

  // Once, from the start-up; normally creates the window.
  virtual void Init() {}
  // At window destruction, or directly when Init made no window.
  virtual void Exit() {}
  // Once per queued key event (engine key code).
  virtual void OnKey(uint32_t key) { (void)key; }
  // In every paint while active and the device is usable.
  virtual void OnPaint() {}
  // In every paint, first.
  virtual void OnPaintGui() {}
  // Once per new millisecond time value.
  virtual void OnFrame(uint32_t time) { (void)time; }
  // Once per due logic tick: tick start time and step length (always 10 ms).
  virtual void OnTick(uint32_t time, int step)
  {
    (void)time;
    (void)step;
  }
  // Never called.
  virtual void Reserved(uint32_t a, uint32_t b)
  {
    (void)a;
    (void)b;
  }
  // Every debug line; the default writes it to standard error.
  virtual void DebugPrint(const char* text);
  // After the graphics device was created or reset.
  virtual void OnDeviceRestored() {}
};

// The one application object; the game's static instance sets it.
extern sApplication* sApp;
