// The engine's start-up and shutdown around the application.
#include "base/sys/engine_scope.hpp"

#include "base/core/broker.hpp"
#include "base/core/debug.hpp"
#include "base/core/files.hpp"
#include "base/core/math_tables.hpp"
#include "base/core/memory.hpp"
#include "base/core/pack_archive.hpp"
#include "base/gfx/engine.hpp"
#include "base/sys/application.hpp"
#include "base/sys/gdi_painter.hpp"
#include "base/sys/sound_engine.hpp"
#include "base/sys/startup.hpp"
#include "base/sys/system.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/window.hpp"

namespace {

void WriteScreenSize(int index)
{
  char path[4096];
  // Fixed at 32 bits so that the file holds four raw bytes in the host's byte order, whatever the
  // size of int.
  const int32_t word = index;
  if (!platform::UserDataPath("res.sav", path, sizeof path) || !SaveFile(path, &word, sizeof word))
    sFatal("could not write the screen size to res.sav\n");
}

// Frees a platform object where the scope made it.
template <class T>
void FreePart(unsigned parts, unsigned part, T*& object)
{
  // A part this scope was not asked to make may belong to someone else, so its global is left
  // alone.
  if (!(parts & part))
    return;
  sDelete(object);
}

}  // namespace

sEngineScope::sEngineScope(const sEngineOptions& options) : options_(options)
{
  const unsigned parts = options.parts;
  if (options.screenSize >= 0)
    WriteScreenSize(options.screenSize);
  if (options.clock)
    platform::SetClockSource(options.clock);
  // Saved even when no application is given, so that the destructor can restore sApp without a
  // test.
  savedApp_ = sApp;
  if (options.application)
    sApp = options.application;
  if (parts & EP_BROKER)
    StartEngine();
  sInitMathTables();
  // The floating-point rounding mode stays at round-to-nearest: the game's
  // float-to-integer conversions from here on round toward negative
  // infinity through sFloorToInt (base/core/rounding.hpp).
  if (options.installFolder)
    SetDirFromRegistry();
  if (parts & EP_SYSTEM)
    sSys = sNEW(sSystem);
  if (parts & EP_ENGINE)
    sEng = sNEW(sEngine);
  if (parts & EP_GDI_PAINTER)
    sGdi = sNEW(sGdiPainter);
  if (parts & EP_SOUND_ENGINE) {
    // Pull mode is set before the sound engine exists and cleared in the destructor only after the
    // engine is freed, so it covers the engine's whole life.
    if (options.pulledSound)
      platform::audio::SetPullMode(true);
    sSound = sNEW(sSoundEngine);
    if (options.pulledSound)
      sSound->Start();
  }
  if (parts & EP_SYSTEM)
    sSys->ParseShellParameters(options.shellParameters);
}

sEngineScope::~sEngineScope()
{
  const unsigned parts = options_.parts;
  // Both conditions count: with pulledSound set but EP_SOUND_ENGINE absent, the constructor
  // neither set pull mode nor made sSound, so neither is touched here.
  const bool pulled = (parts & EP_SOUND_ENGINE) && options_.pulledSound;
  // Comes first because the teardown runs the application's Exit, so sApp and the engine objects
  // must still be in place.
  if (platform::WindowExists())
    platform::DestroyMainWindow();
  ClosePackFiles();
  if (pulled)
    sSound->Kill();
  FreePart(parts, EP_SOUND_ENGINE, sSound);
  if (pulled)
    platform::audio::SetPullMode(false);
  FreePart(parts, EP_GDI_PAINTER, sGdi);
  FreePart(parts, EP_ENGINE, sEng);
  FreePart(parts, EP_SYSTEM, sSys);
  FreePart(parts, EP_BROKER, sBrokerInstance);
  sApp = savedApp_;
  // Null returns to the real clock, not to a source that was set before this scope.
  if (options_.clock)
    platform::SetClockSource(nullptr);
}
