// The 'BMAP' record reader over any words: every size is checked against
// the words there are. A record that reads is written again and reads back
// the same, and its pixels are expanded to ARGB8888, which runs the packed
// and compound kinds' checks on their blocks.
#include "fuzz/bitmap_fuzz_harness.hpp"
#include "fuzz/support/fuzz_support.hpp"

#include <cstring>
#include <vector>

namespace {

// Expansions are skipped above this many pixels: a small packed block can
// stand for a large picture.
constexpr int64_t kMaxExpandedPixels = 1 << 20;

void ReadWriteRead(const uint8_t* data, size_t size, sBitmap* bitmap, sBitmap* again, sBitmap* argb)
{
  sWordReader in(data, size);
  if (!bitmap->Read(in))
    return;
  // A record is written no longer than it was read (version 1 has a
  // shorter header).
  std::vector<uint8_t> record(size + 64);
  sWordWriter out(record.data(), record.size());
  if (!bitmap->Write(out))
    __builtin_trap();
  record.resize(out.Written());
  sWordReader back(record.data(), record.size());
  if (!again->Read(back))
    __builtin_trap();
  if (again->kind != bitmap->kind || again->totalBytes != bitmap->totalBytes || again->mipLevels != bitmap->mipLevels ||
      (bitmap->totalBytes > 0 && std::memcmp(again->pixels, bitmap->pixels, size_t(bitmap->totalBytes))))
    __builtin_trap();
  if (bitmap->kind == BK_NONE || int64_t(bitmap->width) * bitmap->height > kMaxExpandedPixels)
    return;
  argb->Create(BK_ARGB8888, bitmap->width, bitmap->height, 1);
  argb->ExpandToARGB(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool started = (StartBitmapFuzzing(), true);
  (void)started;
  sBitmap* bitmap = NewFuzzBitmap();
  sBitmap* again = NewFuzzBitmap();
  sBitmap* argb = NewFuzzBitmap();
  try {
    ReadWriteRead(data, size, bitmap, again, argb);
  } catch (const FuzzRejected&) {
    // A fatal error of the engine: rejected input.
  }
  bitmap->Release();
  again->Release();
  argb->Release();
  EndBitmapInput();
  return 0;
}
