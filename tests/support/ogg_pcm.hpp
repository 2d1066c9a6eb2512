#pragma once
// Ogg Vorbis in memory decoded whole by vorbisfile, for the tests that
// listen to what the content tool encoded.

#include <cstddef>
#include <cstdint>
#include <vector>

struct OggPcm {
  bool ok = false;  // the data opened and decoded to its end
  int channels = 0;
  long rate = 0;
  std::vector<int16_t> samples;  // interleaved

  int64_t Frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};
OggPcm DecodeOgg(const void* data, size_t size);
