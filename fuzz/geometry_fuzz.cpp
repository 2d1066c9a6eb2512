// The geometry record reader over arbitrary bytes: counts, formats, indices
// and split-node packets all come from the data. Vertex and index data are
// written as read; split nodes lose the vectors the reader skips.
#include "base/gfx/geometry.hpp"
#include "fuzz/support/record_round_trip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  return FuzzRecordRoundTrip<sGeometry>(data, size, size + 64);
}
