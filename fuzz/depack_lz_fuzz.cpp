// The 'b' decoder over any stream and any output size: it stays inside both.
// The same bytes as a file: packing and unpacking gives them back.

#include "base/core/depack.hpp"
#include "base/core/pack_lz.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2)
    return 0;
  // The first two bytes give the output size.
  size_t capacity = size_t(data[0]) | size_t(data[1]) << 8;
  std::vector<uint8_t> out(capacity);
  int written = sDepackLZ(data + 2, data + size, out.data(), out.data() + capacity);
  if (written > int(capacity))
    std::abort();

  std::vector<uint8_t> packed;
  sPackLZ(data, int(size), kPackLZWindow, packed);
  out.assign(size, 0);
  if (sDepackLZ(packed.data(), packed.data() + packed.size(), out.data(), out.data() + size) != int(size) ||
      std::memcmp(out.data(), data, size) != 0)
    std::abort();
  return 0;
}
