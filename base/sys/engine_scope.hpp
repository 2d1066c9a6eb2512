#pragma once
// The engine's life around the application: what the start-up makes before
// the application's Init and what the shutdown frees after the message
// loop, in the game's order. The game's entry, the tests and the benchmarks
// all start the engine through it, each asking only for the parts it needs.

#include <cstdint>

class sApplication;

// The parts an engine scope makes; the game makes them all.
enum EngineParts : unsigned {
  EP_BROKER = 0x1,         // the broker with the engine's classes
  EP_SYSTEM = 0x2,         // sSystem, with the shell parameters parsed
  EP_ENGINE = 0x4,         // sEngine (its device comes with the window)
  EP_GDI_PAINTER = 0x8,    // sGdiPainter
  EP_SOUND_ENGINE = 0x10,  // sSoundEngine (started by the window, or pulled)
  EP_ALL = 0x1F,
};

struct sEngineOptions {
  unsigned parts = EP_ALL;
  // The command line sSystem parses into the shell parameters.
  const char* shellParameters = "";
  // Makes the install folder of the registry the current folder, as the
  // game does; tests and benchmarks run in a folder of their own.
  bool installFolder = true;
  // The sound engine runs without a device for the whole scope: it mixes
  // into memory when the caller pulls its output.
  bool pulledSound = false;
  // A driven millisecond clock for the scope's life; null keeps the real one.
  uint32_t (*clock)() = nullptr;
  // The application for the scope's life; null keeps the current one.
  sApplication* application = nullptr;
  // Written to "res.sav" of the user's data folder first, as the screen
  // size the application's Init reads; -1 writes nothing.
  int screenSize = -1;
};

class sEngineScope {
public:
  // Start-up order: "res.sav", the clock, the application, the broker, the
  // math tables, the install folder, then sSystem, sEngine, sGdiPainter and
  // sSoundEngine, and the shell parameters. A "res.sav" that cannot be
  // written is a fatal error.
  explicit sEngineScope(const sEngineOptions& options = {});
  // Shutdown order: the window's teardown where a window is still open (it
  // runs the application's Exit and releases the devices), the archives
  // closed, the objects freed in reverse order, the broker shut down, then
  // the application and the clock given back.
  ~sEngineScope();
  sEngineScope(const sEngineScope&) = delete;
  sEngineScope& operator=(const sEngineScope&) = delete;

private:
  sEngineOptions options_;
  sApplication* savedApp_ = nullptr;
};
