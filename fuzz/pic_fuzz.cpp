// The PIC reader over any bytes: damaged data ends as the reader's fatal
// error, never as a read outside the file. A file that loads is written
// again, and what the writer makes loads back the same.
#include "base/gfx/picture_files.hpp"
#include "fuzz/bitmap_fuzz_harness.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstring>
#include <vector>

namespace {

void ReadWriteRead(const uint8_t* data, size_t size, sBitmap* bitmap, sBitmap* again)
{
  if (!sReadPIC(data, size, bitmap, "fuzz.pic"))
    return;
  std::vector<uint8_t> file;
  sEncodePIC(bitmap, file);
  try {
    sReadPIC(file.data(), file.size(), again, "again.pic");
  } catch (const FuzzRejected&) {
    __builtin_trap();
  }
  if (again->totalBytes != bitmap->totalBytes || (bitmap->totalBytes > 0 && std::memcmp(again->pixels, bitmap->pixels, size_t(bitmap->totalBytes))))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (StartBitmapFuzzing(), true);
  (void)started;
  sBitmap* bitmap = NewFuzzBitmap();
  sBitmap* again = NewFuzzBitmap();
  try {
    ReadWriteRead(data, size, bitmap, again);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  bitmap->Release();
  again->Release();
  EndBitmapInput();
  return 0;
}
