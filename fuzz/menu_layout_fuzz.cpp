// "layout.scl" and the menu's heightmap are outside input: any layout file
// reads as a table or is refused with the table left zeroed, any heightmap
// builds a mountain or a flat one, never beyond the bytes and never
// fatally. The
// first input byte picks the form of the rest:
//   0  the bytes are the whole file;
//   1  pairs of (word index, value), 8 bytes each, patched into the file of
//      a table with elements stored on the first and last screens;
//   2  the same over the file of an empty table;
//   3  the bytes are the mountain's heightmap "gfx/menu/menu.raw".
#include "fuzz/support/fuzz_support.hpp"
#include "main/menu/gui/alpine_mountain.hpp"
#include "main/menu/screen_layout.hpp"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> TableFile(bool filled)
{
  auto layout = std::make_unique<ScreenLayout>();
  if (filled) {
    layout->Use(0, 0, 10, 20, 30, 40).sprite = 12;
    layout->Use(93, 59, 400, 300, 1, 1).sprite = 494;
  }
  return layout->Write();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool installed = (InstallFuzzFatalHandler(), true);
  static const std::vector<uint8_t> files[2] = {TableFile(true), TableFile(false)};
  static auto layout = std::make_unique<ScreenLayout>();
  (void)installed;
  if (size == 0)
    return 0;
  std::vector<uint8_t> bytes;
  if (data[0] == 0) {
    bytes.assign(data + 1, data + size);
  } else if (data[0] <= 2) {
    bytes = files[data[0] - 1];
    for (size_t at = 1; at + 8 <= size; at += 8) {
      uint32_t word, value;
      std::memcpy(&word, data + at, 4);
      std::memcpy(&value, data + at + 4, 4);
      if (word < bytes.size() / 4)
        std::memcpy(bytes.data() + size_t(word) * 4, &value, 4);
    }
  } else if (data[0] == 3) {
    sAlpineMountain mountain;
    mountain.Build(data + 1, size - 1);
    return 0;
  } else {
    return 0;
  }
  std::string error;
  bool read = layout->Read(bytes.data(), bytes.size(), error);
  if (read == !error.empty())
    __builtin_trap();
  return 0;
}
