// The material record reader over arbitrary bytes: the version, the layer
// flags, texture counts and indices, layer versions and the shader strings
// all come from the data. Older versions grow to version 6 with the base
// block, and strings are written padded.
#include "base/gfx/material.hpp"
#include "fuzz/support/record_round_trip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  return FuzzRecordRoundTrip<sMaterial>(data, size, size + 256);
}
