// The PIC reader over any bytes: damaged data ends as the reader's fatal
// error, never as a read outside the file. A file that loads is written
// again, and what the writer makes loads back the same.
#include "base/gfx/picture_files.hpp"
#include "fuzz/bitmap_fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzPictureRoundTrip({sReadPIC, sEncodePIC}, data, size);
  return 0;
}
