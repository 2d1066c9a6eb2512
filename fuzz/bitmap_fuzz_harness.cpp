/*
 * Lets fuzz targets share one engine start, bitmap creation and a leak check after each input. The
 * round trip reads a picture, encodes it, reads it back and traps on any difference.
 */
#include "fuzz/bitmap_fuzz_harness.hpp"

#include "base/core/broker.hpp"
#include "base/core/memory.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstring>

namespace {

int gBaseBlocks = 0;

}  // namespace

void StartBitmapFuzzing()
{
  StartFuzzEngine();
  // Taken after the engine has started, so its own lasting blocks do not count as left over.
  gBaseBlocks = sGetMemoryStats().liveBlocks;
}

sBitmap* NewFuzzBitmap()
{
  sBitmap* bitmap = sNEW(sBitmap);
  if (!bitmap)
    __builtin_trap();
  return bitmap;
}

void EndBitmapInput()
{
  sBrokerInstance->FreeObjects();
  if (sBrokerInstance->ObjectCount() != sBrokerInstance->ClassCount())
    __builtin_trap();
  if (sGetMemoryStats().liveBlocks != gBaseBlocks)
    __builtin_trap();
}

namespace {

void ReadWriteRead(const PictureFormat& format, const uint8_t* data, size_t size, sBitmap* bitmap, sBitmap* again)
{
  if (!format.read(data, size, bitmap, "fuzz"))
    return;
  std::vector<uint8_t> file;
  format.encode(bitmap, file);
  try {
    if (!format.read(file.data(), file.size(), again, "again"))
      __builtin_trap();
  } catch (const FuzzRejected&) {
    // Caught here because the caller's handler would pass it off as rejected input, though the
    // file came from the encoder.
    __builtin_trap();
  }
  if (again->totalBytes != bitmap->totalBytes ||
      (bitmap->totalBytes > 0 && std::memcmp(again->pixels, bitmap->pixels, size_t(bitmap->totalBytes))))
    __builtin_trap();
}

}  // namespace

void FuzzPictureRoundTrip(const PictureFormat& format, const uint8_t* data, size_t size)
{
  static const bool started = (StartBitmapFuzzing(), true);
  (void)started;
  sBitmap* bitmap = NewFuzzBitmap();
  sBitmap* again = NewFuzzBitmap();
  try {
    ReadWriteRead(format, data, size, bitmap, again);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  // Runs for loaded, refused and rejected input alike; both references must go before the leak
  // check.
  bitmap->Release();
  again->Release();
  EndBitmapInput();
}
