// The BMP reader over any bytes: it reads only what the file holds. A file
// that loads is written again, and what the writer makes loads back the
// same.
#include "base/gfx/picture_files.hpp"
#include "fuzz/bitmap_fuzz_harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FuzzPictureRoundTrip({sReadBMP, sEncodeBMP}, data, size);
  return 0;
}
