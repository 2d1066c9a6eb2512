/*
 * Decodes a whole Ogg Vorbis stream held in memory to interleaved 16-bit samples. vorbisfile pulls
 * the bytes through read, seek and tell callbacks that share one cursor on DecodeOgg's stack; the
 * data is only borrowed.
 */
#include "tests/support/ogg_pcm.hpp"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {

struct Memory {
  const uint8_t* data;
  size_t size;
  size_t at;
};

size_t ReadMemory(void* to, size_t size, size_t count, void* source)
{
  Memory& m = *static_cast<Memory*>(source);
  // The cursor never passes size, so the subtraction cannot wrap; at the end nothing is copied and
  // the 0 returned means end of data.
  const size_t bytes = std::min(size * count, m.size - m.at);
  std::memcpy(to, m.data + m.at, bytes);
  m.at += bytes;
  return size ? bytes / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
  Memory& m = *static_cast<Memory*>(source);
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m.at) : int64_t(m.size);
  const int64_t to = base + offset;
  if (to < 0 || to > int64_t(m.size))
    return -1;
  m.at = size_t(to);
  return 0;
}

long TellMemory(void* source)
{
  return long(static_cast<Memory*>(source)->at);
}

}  // namespace

OggPcm DecodeOgg(const void* data, size_t size)
{
  OggPcm pcm;
  Memory memory = {static_cast<const uint8_t*>(data), size, 0};
  OggVorbis_File vf;
  if (ov_open_callbacks(&memory, &vf, nullptr, 0, ov_callbacks{ReadMemory, SeekMemory, nullptr, TellMemory}) != 0)
    return pcm;
  const vorbis_info* info = ov_info(&vf, -1);
  pcm.channels = info->channels;
  pcm.rate = info->rate;
  alignas(int16_t) char buffer[8192];
  int section = 0;
  long got;
  while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    pcm.samples.insert(pcm.samples.end(), samples, samples + got / 2);
  }
  // ov_read gives 0 at the end and a negative code on an error; samples decoded before an error
  // stay, with ok false.
  pcm.ok = got == 0;
  ov_clear(&vf);
  return pcm;
}
